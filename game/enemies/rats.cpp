/*
 * Makes a rat wander and lets its bite hurt the player. Update counts up to wanderTimer, picks a
 * spot on the mesh, holds the rat still for waitingTimer seconds and then lets it run there.
 * ratRunning and ratStopped follow the agent's real velocity, not the plan, and switch animation
 * and collider once per change of state. A bite reaches into the same cycle through Waittimer, the
 * clock of the hold.
 */
#include "game/enemies/rats.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/math/math.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/enemies/creature_util.h"

namespace moat {

using creature::componentOn;

void ratController::setAnim(const char* s) {
    if (auto* a = componentOn<Animator>(ratAnim)) a->crossFade(s, 0.1f);
}

void ratController::start() {
    m_rng = creature::ownStream(*this);
    setAnim("Idle");
    if (NavMeshAgent* a = agent.get()) a->setSpeed(kRunSpeed);
    wanderTimer = static_cast<float>(m_rng.range(10, 29));
    ratS = ratR = false;
}

void ratController::onEnable() {
    if (!agent) agent = getComponent<NavMeshAgent>();
    // A full timer makes a rat that is switched on again pick a spot at its next update.
    timer = wanderTimer;
}

bool ratController::standing() const {
    // Still, with nowhere left to go: a rat that is only starting off, or whose path is being worked
    // out, is not yet standing, or it would pick a new spot before it ever left the old one.
    const NavMeshAgent* a = agent.get();
    if (!a) return true;
    if (magnitude(a->velocity()) > 0.05f) return false;
    // While it is held at speed 0, a still rat counts as standing even though a path lies ready
    // for it.
    if (wait) return true;
    if (a->pathPending()) return false;
    return !a->hasPath() || a->remainingDistance() <= a->stoppingDistance() + 0.1f;
}

void ratController::update() {
    const float dt = time().deltaTime();
    NavMeshAgent* a = agent.get();
    if (!wait) timer += dt;
    if (wait) {
        Waittimer += dt;
        if (a) a->setSpeed(0);
        if (Waittimer >= waitingTimer) {
            wait = false;
            Waittimer = 0;
            if (a) a->setSpeed(kRunSpeed);
        }
    }
    if (timer >= wanderTimer) {
        // A spot within its radius, moved onto its mesh.
        const Vec3 here = transform().position();
        Vec3 dir{m_rng.range(-1.0f, 1.0f), m_rng.range(-1.0f, 1.0f), m_rng.range(-1.0f, 1.0f)};
        // The direction has height as well, so the wish may lie above or below the floor; with
        // wanderRadius 10 and a draw of 0.5 it is 5 units away.
        const Vec3 wish = here + normalizeSafe(dir) * (wanderRadius * m_rng.value());
        Vec3 onMesh;
        if (a && nav().samplePosition(wish, wanderRadius, onMesh, a->agentType())) {
            a->setDestination(onMesh);
            distanceWaypoint = distance(here, onMesh);
            m_picked++;
        }
        // Reset even when no spot was found: the rat then keeps its old destination and tries
        // again later.
        timer = 0;
        wait = true;
        wanderTimer = static_cast<float>(m_rng.range(10, 29));
    }
    const bool moving = a && magnitude(a->velocity()) > 0.05f;
    if (moving && !ratR) ratRunning();
    else if (!moving && standing() && !ratS) ratStopped();
}

void ratController::ratRunning() {
    ratR = true;
    ratS = false;
    if (NavMeshAgent* a = agent.get()) a->setSpeed(kRunSpeed);
    setAnim("Run");
    if (Collider* c = boxCol.get()) c->setEnabled(false);
}

void ratController::ratStopped() {
    ratS = true;
    ratR = false;
    if (!wait)
        if (NavMeshAgent* a = agent.get()) a->setSpeed(0);
    setAnim("Idle");
    // 50 lies above the largest wanderTimer drawn, 29 at most, so the next update picks a new
    // spot.
    timer = 50;  // sat down where it ran to: off again after a short wait
    if (Collider* c = boxCol.get()) c->setEnabled(true);
}

void ratController::getShoot() {
    if (auto* src = componentOn<AudioSource>(ratNoise)) src->play();
}

void ratBite::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    // The moat:: is needed because the member ratController hides the class of that name.
    auto* rat = componentOn<moat::ratController>(ratController);
    if (o.compareTag("Player")) {
        m_bites++;
        if (auto* a = componentOn<Animation>(playerAnim)) a->play("playerHurt");
        if (noiseobject)
            if (GameObject* at = noiseDropPoint.get())
                scene().instantiate(noiseobject, at->transform().position(), at->transform().rotation());
        // With waitingTimer at 100 or less, this ends a running hold at the rat's next update; if
        // none is running, the next one ends at its first update.
        if (rat) rat->Waittimer = 100;
        if (auto* src = componentOn<AudioSource>(ratNoise)) src->play();
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "ratBite"); });
    } else if (o.compareTag("arrow") || o.compareTag("brimla")) {
        if (rat) rat->Waittimer = 100;
        if (auto* src = componentOn<AudioSource>(ratNoise2)) src->play();
    }
}

}  // namespace moat

/*
 * Runs the crow's reactions and the triggers around it, with flags as the link between them. The
 * watch volume sets playerNear, outside code sets playerSteal or calls CrowShot, and update or
 * CrowShot starts a timed sequence that plays clips and clears its own flags at the end. The bat
 * classes are separate: triggers show the bats object and destroyBats hides it again after a time.
 */
#include "game/enemies/crow.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/math/math.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/run/capture_util.h"

namespace moat {

using capture::componentOn;
using capture::show;

namespace {

void traceCrow(const Behaviour& b, const char* what) {
    b.trace().emit(TraceCat::Game, [what] { return TraceData().field("event", "crow").field("step", what); });
}

}  // namespace

void CrowControl::crossFade(const char* clip) {
    if (auto* a = componentOn<Animation>(CrowAnimHolder)) a->crossFade(clip);
}

void CrowControl::onEnable() {
    // A dead crow that is shown again starts no landing sequence, and update and CrowShot refuse
    // it as well.
    if (crowDead) return;
    startSequence(CrowFlying(), "CrowControl.CrowFlying");
}

Sequence CrowControl::CrowFlying() {
    co_await wait(kLandSeconds);
    crossFade("idle");
}

void CrowControl::update() {
    if (crowDead) return;
    if (playerNear && !crowGetShot) {
        GameObject* t = target.get();
        // Its body turns on the ledge; the nest it sits on stays put.
        GameObject* body = CrowAnimHolder.get();
        // Without an animation holder the crow's own object is turned instead.
        if (!body) body = &gameObject();
        if (t) {
            const Vec3 from = body->transform().position();
            Vec3 to = t->transform().position() - from;
            // The range is measured in full 3D, before the height is dropped; the turn itself is
            // only horizontal. A player straight below has no horizontal direction, which the
            // second test catches.
            distanceTarget = glm::length(to);
            to.y = 0;
            if (distanceTarget < kWatchRange && glm::length(to) > 1e-4f) {
                const Quat want = lookRotation(glm::normalize(to));
                // speed is in radians and rotateTowards gets degrees: at 3 radians a second, a
                // step of 0.02 s allows 0.06 radians, about 3.4 degrees.
                const float maxDeg = glm::degrees(speed * static_cast<float>(time().deltaTime()));
                body->transform().setRotation(rotateTowards(body->transform().rotation(), want, maxDeg));
            }
        }
    }
    if (playerSteal && !isAttacking) {
        // Set before the sequence starts, so the updates during the attack do not start another
        // while playerSteal is still set.
        isAttacking = true;
        startSequence(crowProtectItem(), "CrowControl.crowProtectItem");
    }
}

Sequence CrowControl::crowProtectItem() {
    traceCrow(*this, "attack");
    if (auto* a = componentOn<Animation>(CrowAnimHolder)) {
        a->setSpeed("attack", kAttackSpeed);
        a->crossFade("attack");
    }
    co_await wait(kAttackSeconds);
    crossFade("idle");
    isAttacking = false;
    // Cleared only after the attack, so a second reach during those 1.5 s belongs to the same
    // attack and does not queue another.
    playerSteal = false;
}

void CrowControl::CrowShot() {
    // Hits that come during a dodge are ignored; crowGetShot is cleared when AvoidShot ends. It
    // also stops update from turning the body meanwhile.
    if (crowDead || crowGetShot) return;
    crowGetShot = true;
    startSequence(AvoidShot(), "CrowControl.AvoidShot");
}

Sequence CrowControl::AvoidShot() {
    traceCrow(*this, "dodge");
    // Two animations run together: "FlyShoot" on this object and "fly" on the holder below.
    if (auto* a = gameObject().getComponent<Animation>()) a->play("FlyShoot");
    crossFade("fly");
    show(crowShootLjud, true);
    co_await wait(kDodgeSeconds);
    crossFade("idle");
    crowGetShot = false;
    show(crowShootLjud, false);
}

// ---- the watch volume and the nest's cry -----------------------------------------------------------

void playerNearCrowTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* c = componentOn<CrowControl>(Crow)) c->playerNear = true;
}

void playerNearCrowTrigger::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* c = componentOn<CrowControl>(Crow)) c->playerNear = false;
}

void crowArrowShotEat::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("arrow") || !crowShootLjud) return;
    if (Audio* a = engine().findService<Audio>()) a->playClipAtPoint(crowShootLjud, transform().position(), kVolume);
}

// ---- the bats --------------------------------------------------------------------------------------

void batsTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // An empty std::function throws when called, so it is tested first.
    if (startChase) startChase();
    show(bats, true);
    show(nextTrigger, true);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "bats"); });
    // Switching the volume off is what makes it fire once.
    gameObject().setActive(false);
}

void TriggerBats::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("floor")) return;
    show(bats, true);
    if (GameObject* h = triggerHolder.get()) scene().destroy(h);
}

void destroyBats::start() { timer = kFlySeconds; }

void destroyBats::update() {
    GameObject* b = bats.get();
    // Time runs only while the bats are shown, so the count begins when something activates them.
    if (!b || !b->activeSelf()) return;
    timer -= static_cast<float>(time().deltaTime());
    if (timer < 0) {
        // Refilled before hiding, so the next showing gets its full 2 s.
        timer = kFlySeconds;
        b->setActive(false);
    }
}

}  // namespace moat

/*
 * Handles a shot enemy's body from its first push to its removal, and a door that moves for the
 * old woman. The push is given once, and landing sounds are chosen by tag. The fade runs in
 * update: it lowers the alpha of the materials while a countdown runs, then signals the recovery
 * component on gameController if the enemy still counts as down, and destroys the whole copy. The
 * old man's version shares that countdown, overrides the three virtual methods that reach his own
 * controller, and may drop a shotgun at its start.
 */
#include "game/enemies/ragdolls.h"

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/run/capture_util.h"
#include "game/run/restart_real.h"
#include "game/world/doors.h"

namespace moat {

using capture::componentOn;
using capture::show;

namespace {

// The top of the copy a component sits in: the whole ragdoll.
GameObject& rootOf(GameObject& g) {
    // Climbs to the topmost parent. The fade later destroys what is found here, so a copy must
    // hang under nothing else, or its holder would go with it.
    Transform* t = &g.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

void collectRenderers(GameObject& g, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* r : g.getComponents<MeshRenderer>()) out.push_back(r);
    for (Transform* c : g.transform().children()) collectRenderers(c->gameObject(), out);
}

void collectSolids(GameObject& g, std::vector<Collider*>& out) {
    for (Collider* c : g.getComponents<Collider>())
        if (!c->isTrigger()) out.push_back(c);
    for (Transform* c : g.transform().children()) collectSolids(c->gameObject(), out);
}

}  // namespace

// ---- Thrown, replaced, heard ---------------------------------------------------------------------

void adForceToBody::start() { shotgun = scene().find("ShotgunParent"); }

void adForceToBody::fixedUpdate() {
    // Once, as soon as the body is in the physics world (a copy made this frame joins it at the next
    // step): a push given before that would be lost.
    if (m_pushed) return;
    GameObject* gun = shotgun.get();
    auto* body = getComponent<Rigidbody>();
    if (!gun || !body) {
        m_pushed = true;
        return;
    }
    physics().prepare();
    if (!body->inWorld()) return;
    m_pushed = true;
    // kPush is negative, which turns the vector towards the gun round. With the gun 3 units behind
    // the body on z, the force is -200 * -3 = 600 along +z; at 6 units it is 1200.
    body->addForce(kPush * (gun->transform().position() - transform().position()), ForceMode::Force);
}

void spawnRagdoll::start() { startSequence(replace(), "spawnRagdoll"); }

Sequence spawnRagdoll::replace() {
    co_await wait(kDelay);
    // The copy takes its place and rotation from this object, so it is made before the object is
    // destroyed; with no template set, the object simply goes.
    if (brimlaRagdoll) scene().instantiate(brimlaRagdoll, transform().position(), transform().rotation());
    scene().destroy(&gameObject());
}

void ragdollFallSound::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("floor") || !ObjectLjud) return;
    if (auto* s = getComponent<AudioSource>()) s->playOneShot(ObjectLjud, 1.0f);
}

void RagdollTrigger::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    auto* s = getComponent<AudioSource>();
    if (o.compareTag("floor")) {
        if (s && bodyFall) s->playOneShot(bodyFall);
    } else if (o.compareTag("grus")) {
        if (s && bodyFallGrus) s->playOneShot(bodyFallGrus);
    } else if (o.compareTag("vallgrav")) {
        if (s && waterSplash) s->playOneShot(waterSplash);
    } else if (o.compareTag("Player")) {
        std::vector<Collider*> parts;
        collectSolids(rootOf(gameObject()), parts);
        // Each solid part of the whole body is paired with the one collider that entered, so a
        // second collider of the player needs its own entry.
        for (Collider* c : parts) physics().ignoreCollision(*c, other, true);
    }
}

// ---- The fade ------------------------------------------------------------------------------------

void RagdollShotFade::start() {
    gameController = scene().find("GameController");
    if (!rend) rend = &rootOf(gameObject());
    startSequence(waitToFade(), "RagdollShotFade");
}

Sequence RagdollShotFade::waitToFade() {
    const bool extreme = stored::read(prefs(), stored::DifficultyData) == stored::Extreme;
    co_await wait(extreme ? kExtremeDelay : fadeStartTime);
    ragdollFade = true;
}

std::vector<MeshRenderer*> RagdollShotFade::renderers() const {
    std::vector<MeshRenderer*> out;
    if (GameObject* r = rend.get()) collectRenderers(*r, out);
    return out;
}

void RagdollShotFade::fadeStep(float dt) {
    show(weapon, false);
    for (MeshRenderer* r : renderers()) {
        for (size_t i = 0; i < r->materialCount(); i++) {
            Material& m = r->material(i);
            // Swapped on the first step only: m_shaded is raised after the loops, when each
            // material has had its turn.
            if (!m_shaded) m.setShader(ShaderKind::Transparent);
            // From alpha 1 at 0.2 per second a material is clear after 5 s, the default
            // timerCount; change one and the other must follow.
            m.color.a = std::max(0.0f, m.color.a - kFadeRate * dt);
        }
    }
    m_shaded = true;
}

// A missing controller, enemy or AI component counts as not down, so the body then goes without
// starting a return.
bool RagdollShotFade::enemyDown() const {
    auto* back = componentOn<brimlaRestartReal>(gameController);
    auto* ai = back ? componentOn<EnemyAIBrimla>(back->Brimla) : nullptr;
    return ai && (ai->ragdollSpawn || ai->hitByGun);
}

bool RagdollShotFade::dayEnds() const {
    auto* back = componentOn<brimlaRestartReal>(gameController);
    return back && back->playerDead;
}

void RagdollShotFade::handOver() {
    auto* back = componentOn<brimlaRestartReal>(gameController);
    if (!back) return;
    back->setTime2();
    back->startTimer2 = true;
    back->haveFinishedSpawn = false;
}

void RagdollShotFade::update() {
    const float dt = time().deltaTime();
    if (dayEnds()) ragdollFade = true;
    if (!ragdollFade) return;
    timerCount -= dt;
    fadeStep(dt);
    // Ends only below zero: from 5 with steps of 0.5, the tenth gives 0 and still waits, and the
    // eleventh ends it. m_handedOver keeps the ending to a single run.
    if (timerCount >= 0 || m_handedOver) return;
    m_handedOver = true;
    ragdollFade = false;
    // A body left over from a day that has already ended (its enemy is back on its feet) starts no
    // second return.
    if (enemyDown()) handOver();
    trace().emit(TraceCat::Game, [this] { return TraceData().field("event", "ragdollGone").field("object", gameObject().name()); });
    scene().destroy(&rootOf(gameObject()));
}

void GranpaRagdollShotFade::start() {
    // Comes first because it looks up gameController, which the lines below and enemyDown read.
    RagdollShotFade::start();
    auto* back = componentOn<granpaRestartReal>(gameController);
    if (!back || !back->granpaHoldWeapon || !enemyDown()) return;
    if (GameObject* at = dropShotgunPoint.get(); at && newShotgun)
        scene().instantiate(newShotgun, at->transform().position(), at->transform().rotation());
    // Cleared even when the template or the drop point is unset, so another body of his drops
    // nothing until the flag is raised again.
    back->granpaHoldWeapon = false;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaDropsShotgun"); });
}

bool GranpaRagdollShotFade::enemyDown() const {
    auto* back = componentOn<granpaRestartReal>(gameController);
    auto* ai = back ? componentOn<EnemyAIGrandpa>(back->Grandpa) : nullptr;
    return ai && (ai->ragdollSpawn || ai->hitByGun);
}

bool GranpaRagdollShotFade::dayEnds() const {
    auto* back = componentOn<granpaRestartReal>(gameController);
    return back && back->playerDead;
}

void GranpaRagdollShotFade::handOver() {
    auto* back = componentOn<granpaRestartReal>(gameController);
    if (!back) return;
    back->setTime2();
    back->startTimer2 = true;
    back->haveFinishedSpawn = false;
}

// ---- The doorway ---------------------------------------------------------------------------------

void BrimlaGranpaOpenDoorTrigger::onTriggerEnter(Collider& other) {
    GameObject* d = door.get();
    if (!d || !other.gameObject().compareTag("brimla")) return;
    // Her body and her head both enter: the door moves for the first and shuts after the last.
    if (m_inside++ > 0) return;
    // Only a shut door opens; a locked one stays locked, an open one is left alone.
    if (!d->compareTag("innerdoorclosed")) return;
    if (playDoorClip(*d, "HouseDoorOpen")) m_opened = true;
}

void BrimlaGranpaOpenDoorTrigger::onTriggerExit(Collider& other) {
    GameObject* d = door.get();
    if (!d || !other.gameObject().compareTag("brimla")) return;
    // Two colliders entering give 2; the first exit leaves 1 and returns below, the second leaves
    // 0 and goes on to the door. The guard keeps an exit without an entry from making the count
    // negative.
    if (m_inside > 0) m_inside--;
    if (m_inside > 0 || !m_opened) return;
    if (!d->compareTag("innerdooropen")) return;
    m_opened = false;
    playDoorClip(*d, "HouseDoorClose");
}

}  // namespace moat

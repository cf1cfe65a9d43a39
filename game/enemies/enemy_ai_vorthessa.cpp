#include "game/enemies/enemy_ai_vorthessa.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/props/disable_text.h"
#include "game/props/sound_effects.h"
#include "game/run/capture_util.h"
#include "game/run/end_day.h"
#include "game/run/player_caught.h"

namespace moat {

using capture::componentOn;

namespace {

// How far below the spot in front of him the floor may lie (stairs going down), beyond his eye height.
constexpr float kFloorBelowFeet = 2.5f;
// The spot is tried from her usual distance inward, in these steps, down to her minimum range.
constexpr float kCloserStep = 0.5f;
// Her body must fit where she stands: spheres of this radius up her height touch nothing solid.
constexpr float kBodyRadius = 0.45f;
constexpr float kBodyProbes[] = {0.6f, 1.15f, 1.7f, 2.25f, 2.8f, 3.35f, 3.9f, 4.45f};
// Her feet must be on the old people's walkable floor, within this much of the nav mesh.
constexpr float kOnMesh = 0.35f;

bool isFloor(const GameObject& o) { return o.compareTag("floor") || o.compareTag("grus"); }

bool belongsTo(const GameObject& o, const GameObject* root) {
    return root && (&o == root || o.transform().isChildOf(root->transform()));
}

Vec3 flat(Vec3 v) {
    v.y = 0;
    return normalizeSafe(v);
}

}  // namespace

// ---- Start, hiding and appearing --------------------------------------------------------------

void EnemyAIVorthessa::start() {
    myTransform = &gameObject();
    if (!myRigidbody) myRigidbody = getComponent<Rigidbody>();
    if (Rigidbody* rb = myRigidbody.get()) rb->setFreezeRotation(true);
    if (!target) target = scene().find("Player");
    // Shown first where the player is out of the play (the escape film stands her at the gate), she
    // stays where she was put; otherwise she starts in her hiding place.
    if (playerInPlay()) Teleportaway();
    else waitToTeleport = true;
    if (isVorthessa) {
        // A repeat timer outlives her being hidden and shown (the day start does both), so the
        // appearances go on from day to day without being re-armed.
        invokeRepeating("TeleportEnemy", teleportStart, teleportRepeating * 1.3, [this] { TeleportEnemy(); });
        if (!target) target = scene().find("Player");
    }
}

void EnemyAIVorthessa::moveTo(const Vec3& position, const Quat& rotation) {
    // Her parent carries her: both go, so that she is where her parent is.
    if (GameObject* parent = VorthessaParent.get(); parent && parent != &gameObject()) {
        parent->transform().setPositionAndRotation(position, rotation);
        transform().setLocalPositionAndRotation(Vec3(0), Quat(1, 0, 0, 0));
    } else {
        transform().setPositionAndRotation(position, rotation);
    }
    if (Rigidbody* rb = myRigidbody.get(); rb && !rb->isKinematic()) {
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
}

void EnemyAIVorthessa::hideAt(GameObject* place) {
    if (!place) return;
    moveTo(place->transform().position(), place->transform().rotation());
}

bool EnemyAIVorthessa::playerInPlay() const {
    GameObject* p = target.get();
    return p && p->activeInHierarchy();
}

void EnemyAIVorthessa::stopStareClip() {
    if (auto* a = componentOn<Animation>(PlayerAnim)) a->stop("LookAtVorthessa");
}

void EnemyAIVorthessa::resetPlayerView() {
    // The stare turned his eye and neck toward her; with her gone his view is his own again.
    for (const Ref<GameObject>* part : {&playerCam, &playerNeck}) {
        if (GameObject* g = part->get()) g->transform().setLocalRotation(Quat(1, 0, 0, 0));
    }
    if (GameObject* cam = playerCam.get())
        if (auto* a = cam->getComponent<Animation>()) a->setEnabled(true);
}

void EnemyAIVorthessa::Teleportaway() {
    if (!playerIsDead && !teddyInVagga) {
        if (vorthessaActive) trace("vorthessaGone");
        waitToTeleport = true;
        hideAt(vorthessaHidePos.get());
        letThePlayerGo();
    }
    stopStareClip();
}

// She is no longer there for him: her stare stops counting and his view and the blood go back.
void EnemyAIVorthessa::letThePlayerGo() {
    vorthessaActive = false;
    vorthessaSeePlayer = false;
    if (auto* pc = componentOn<playerCaught>(Player)) {
        pc->VorthessaSeeTimer = 0;
        pc->faceVorthessaTime = 0;
    }
    if (auto* end = componentOn<EndDay>(gameController)) end->FadingBlood = false;
    resetPlayerView();
}

void EnemyAIVorthessa::CheckIfVisible() {
    GameObject* player = target.get();
    GameObject* from = targetSeePoint.get();
    GameObject* eyes = vorthessaEyes.get();
    if (!player || !from || !eyes) return;
    const Vec3 f = player->transform().forward();
    const Vec3 d = normalizeSafe(eyes->transform().position() - from->transform().position());
    if (glm::dot(f, d) > offScreenDot) {
        isVisible = true;
    } else {
        isVisible = false;
        vorthessaSeePlayer = false;
    }
}

bool EnemyAIVorthessa::clearPlace(const Vec3& feet) const {
    const GameObject* player = target.get();
    for (float h : kBodyProbes) {
        for (Collider* c : physics().overlapSphere(feet + Vec3(0, h, 0), kBodyRadius)) {
            if (c->isTrigger()) continue;
            const GameObject& o = c->gameObject();
            if (belongsTo(o, &gameObject()) || belongsTo(o, player)) continue;
            return false;
        }
    }
    return true;
}

bool EnemyAIVorthessa::appearancePoint(Vec3& feet) const {
    GameObject* player = target.get();
    GameObject* seePoint = targetSeePoint.get();
    if (!player || !seePoint) return false;
    Physics& phys = physics();
    // His view, and the height of her eyes above her feet.
    const Vec3 fwd = flat(player->transform().forward());
    const Vec3 eye = seePoint->transform().position();
    const float eyeAboveFeet = std::max(0.5f, eye.y - player->transform().position().y);
    float herEyeHeight = 4.38f;
    if (GameObject* eyes = vorthessaEyes.get()) herEyeHeight = eyes->transform().position().y - transform().position().y;
    float lift = 0;
    if (GameObject* check = playerCheckPos.get()) lift = check->transform().localPosition().y / 6.0f;
    Navigation* nav = engine().findService<Navigation>();

    // The spot in front of him at her distance; where a wall or the floor's edge is in the way, a
    // step closer, but never nearer than her minimum range.
    for (float d = VorthessaTeleportPos * minimumRangeSqr; d >= minimumRangeSqr - 1e-3f; d -= kCloserStep) {
        const Vec3 ahead = eye + fwd * d;
        if (auto wall = phys.linecast(eye, ahead); wall && !belongsTo(*wall->gameObject, player)) continue;
        RaycastHit ground;
        if (!phys.raycast(ahead, {0, -1, 0}, ground, eyeAboveFeet + kFloorBelowFeet)) continue;
        if (!ground.gameObject || !isFloor(*ground.gameObject)) continue;
        const Vec3 at = ground.point;
        if (nav && nav->hasMesh(0)) {
            Vec3 onMesh;
            if (!nav->samplePosition(at, kOnMesh, onMesh, 0)) continue;
            if (glm::length(Vec2(onMesh.x - at.x, onMesh.z - at.z)) > kOnMesh || std::fabs(onMesh.y - at.y) > kOnMesh)
                continue;
        }
        if (!clearPlace(at)) continue;
        // He must see her there: her eyes within his view and nothing in between.
        const Vec3 herEyes = at + Vec3(0, lift + herEyeHeight, 0);
        if (glm::dot(player->transform().forward(), normalizeSafe(herEyes - eye)) <= offScreenDot) continue;
        if (auto between = phys.linecast(eye, herEyes); between && !belongsTo(*between->gameObject, player)) continue;
        feet = at + Vec3(0, lift, 0);
        return true;
    }
    return false;
}

bool EnemyAIVorthessa::TeleportEnemy() {
    if (playerIsDead || vorthessaPassive || teddyInVagga || waitToTeleport || vorthessaIsGone) return false;
    if (!gameObject().activeInHierarchy() || !playerInPlay()) return false;
    CheckIfVisible();
    if (vorthessaSeePlayer) return false;
    Vec3 feet;
    if (!appearancePoint(feet)) return false;
    GameObject* player = target.get();
    const Vec3 toHim = flat(player->transform().position() - feet);
    moveTo(feet, lookRotation(toHim, {0, 1, 0}));
    vorthessaActive = true;
    hasPlayedSeenSound = hasPlayedSeenSoundFar = false;
    trace("vorthessaAppears");
    return true;
}

void EnemyAIVorthessa::startVorthessa() {
    // A timer rather than a sequence: the next day hides her at its start, which would end a sequence.
    invoke("startVorthessa", kComeBackAfterCapture, [this] {
        playerIsDead = false;
        goHide = false;
    });
}

void EnemyAIVorthessa::teddyFellIntoNiche() {
    teddyInVagga = true;
    if (vorthessaIsGone) return;
    if (GameObject* parent = VorthessaParent.get()) parent->setActive(true);
    gameObject().setActive(true);
}

// ---- The physics step ---------------------------------------------------------------------------

void EnemyAIVorthessa::fixedUpdate() {
    const float dt = time().deltaTime();
    GameObject* player = target.get();
    if (player) sqrDist = glm::length(player->transform().position() - transform().position());

    // A hidden player (a film, a hiding place) is nobody she can show herself to.
    const bool inPlay = playerInPlay();
    if (isVorthessa && !waitToTeleport && !vorthessaIsGone && inPlay) VorthessaDecisions();

    if (playerIsDead && !goHide) {
        goHide = true;
        if (GameObject* parent = VorthessaParent.get()) {
            parent->setActive(false);
            hideAt(vorthessaHidePos.get());
            parent->setActive(true);
        }
        vorthessaActive = false;
        vorthessaSeePlayer = false;
    }

    if (teddyInVagga && !vorthessaIsGone) niche(dt);

    if (player && inPlay && !teddyInVagga) {
        const Vec3 toHim = flat(player->transform().position() - transform().position());
        if (glm::length(toHim) > 0.5f) transform().setRotation(lookRotation(toHim, {0, 1, 0}));
    }
    if (Rigidbody* rb = myRigidbody.get(); rb && !rb->isKinematic()) {
        // She never walks: only a fall is hers.
        const Vec3 v = rb->velocity();
        rb->setVelocity({0, v.y, 0});
    }

    if (waitToTeleport) {
        timeWaitTeleport += dt;
        if (timeWaitTeleport > kWaitAfterTeleport) {
            timeWaitTeleport = 0;
            waitToTeleport = false;
        }
    }
}

bool EnemyAIVorthessa::lineHitsPlayer(bool& anyHit) const {
    Physics& phys = physics();
    std::optional<RaycastHit> hit;
    if (GameObject* a = vorthessaRight.get(); a && playerRight)
        hit = phys.linecast(a->transform().position(), playerRight->transform().position());
    if (!hit)
        if (GameObject* a = vorthessaLeft.get(); a && playerLeft)
            hit = phys.linecast(a->transform().position(), playerLeft->transform().position());
    anyHit = hit.has_value();
    return hit && hit->gameObject && hit->gameObject->compareTag("Player");
}

void EnemyAIVorthessa::VorthessaDecisions() {
    CheckIfVisible();
    const float D = sqrDist;
    if (isVisible && vorthessaActive && !vorthessaPassive && !teddyInVagga && !playerIsDead) {
        if (D > maximumRangeSqr) return;
        bool anyHit = false;
        const bool seesHim = lineHitsPlayer(anyHit);
        auto* pc = componentOn<playerCaught>(Player);
        if (!anyHit) {
            if (pc) pc->faceVorthessaTime = 0;
            return;
        }
        if (seesHim) {
            if (pc) pc->faceVorthessa();
            if (auto* end = componentOn<EndDay>(gameController)) end->FadingBlood = true;
            if (!vorthessaSeePlayer) trace("vorthessaStare");
            vorthessaSeePlayer = true;
            auto* bank = componentOn<soundEffects>(SeeSound);
            if (D <= middleRangeSqr) {
                if (!hasPlayedSeenSound && bank) bank->seePlayerNear();
                hasPlayedSeenSound = true;
            } else {
                if (!hasPlayedSeenSoundFar && bank) bank->seePlayerFar();
                hasPlayedSeenSoundFar = true;
            }
        } else {
            // Something stands between them.
            if (pc) pc->faceVorthessaTime = 0;
            Teleportaway();
        }
        return;
    }
    if (playerIsDead) {
        hasPlayedSeenSound = hasPlayedSeenSoundFar = false;
        return;
    }
    if (!teddyInVagga && vorthessaActive) {
        // Seen once, and he has looked away: she is gone.
        if ((D < middleRangeSqr && hasPlayedSeenSound) || (D < maximumRangeSqr && hasPlayedSeenSoundFar)) {
            Teleportaway();
            waitToTeleport = true;
        }
    }
    hasPlayedSeenSound = hasPlayedSeenSoundFar = false;
}

// ---- The teddy's niche -------------------------------------------------------------------------

void EnemyAIVorthessa::setAlpha(const Ref<GameObject>& part, float a) {
    GameObject* g = part.get();
    if (!g) return;
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) r->material().color.a = a;
}

float EnemyAIVorthessa::alphaOf(const Ref<GameObject>& part) const {
    GameObject* g = part.get();
    if (!g) return 0;
    auto* r = g->getComponent<MeshRenderer>();
    return r ? r->material().color.a : 0;
}

void EnemyAIVorthessa::niche(float dt) {
    if (!vorthessaVagga) {
        vorthessaVagga = true;
        setAlpha(vorthessaTexture, 0);
        setAlpha(hairTexture, 0);
        if (GameObject* place = vorthessaVaggaPos.get()) {
            // She shows herself in the niche, looking out of it.
            if (GameObject* parent = VorthessaParent.get()) parent->setActive(true);
            gameObject().setActive(true);
            moveTo(place->transform().position(), place->transform().rotation());
        }
        letThePlayerGo();
        stopStareClip();
        trace("vorthessaInNiche");
    }
    timerCount += dt;
    if (timerCount < kNicheFadeIn) {
        const float body = alphaOf(vorthessaTexture), hair = alphaOf(hairTexture);
        if (body < kNicheBodyAlpha) setAlpha(vorthessaTexture, body + kNicheFadeInSpeed * dt);
        if (hair < kNicheHairAlpha) setAlpha(hairTexture, hair + kNicheFadeInSpeed * dt);
    }
    if (timerCount > kNicheFadeOutAfter) {
        const float body = alphaOf(vorthessaTexture) - kNicheFadeOutSpeed * dt;
        setAlpha(vorthessaTexture, body);
        setAlpha(hairTexture, alphaOf(hairTexture) - kNicheFadeOutSpeed * dt);
        if (body < 0) {
            if (auto* texts = componentOn<disableText>(gameController)) texts->startVorthessaGoneText();
            capture::show(keyDropPosition, true);
            hideAt(vorthessaHidePos.get());
            vorthessaIsGone = true;
            cancelInvoke();
            trace("vorthessaBanished");
            gameObject().setActive(false);
        }
    }
}

// ---- Touch ----------------------------------------------------------------------------------------

void EnemyAIVorthessa::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (!vorthessaActive) return;
    if (o.compareTag("Player") || o.compareTag("brimla") || o.compareTag("granpa")) Teleportaway();
}

void EnemyAIVorthessa::trace(const char* what) const {
    const Vec3 p = transform().position();
    engine().trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", what)
            .field("x", double(p.x))
            .field("y", double(p.y))
            .field("z", double(p.z))
            .field("distance", double(sqrDist));
    });
}

// ---- The apparitions ------------------------------------------------------------------------------

namespace {

void fadeAll(GameObject* g, float delta) {
    if (!g) return;
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) {
        Material& m = r->material();
        m.color.a = std::clamp(m.color.a + delta, 0.0f, 1.0f);
    }
}

void setAll(GameObject* g, float a) {
    if (!g) return;
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) r->material().color.a = a;
}

}  // namespace

void VorthessaLookAtPlayer::onEnable() { startSequence(appear(), "VorthessaLookAtPlayer.appear"); }

void VorthessaLookAtPlayer::update() {
    if (GameObject* t = target.get()) {
        const Vec3 to = t->transform().position() - transform().position();
        if (glm::length(to) > 1e-3f) transform().setRotation(lookRotation(normalizeSafe(to), {0, 1, 0}));
    }
    if (!VorthessaAppear) return;
    const float step = 0.05f * fadeSpeed * time().deltaTime() * (fadeUpDown ? -1.0f : 1.0f);
    fadeAll(vorthessaTexture.get(), step);
    fadeAll(vorthessaHairTexture.get(), step);
}

Sequence VorthessaLookAtPlayer::appear() {
    setAll(vorthessaTexture.get(), 0);
    setAll(vorthessaHairTexture.get(), 0);
    VorthessaAppear = true;
    // In and out, a little longer or shorter each time, so that it never settles into a rhythm.
    for (double s : {5.0, 4.0, 4.0, 5.0, 4.0, 3.0, 5.0, 8.5}) {
        co_await wait(s);
        fadeUpDown = !fadeUpDown;
    }
    VorthessaAppear = false;
    capture::show(ParentHead, false);
}

void vorthessaAppear::start() { startSequence(fade(), "vorthessaAppear.fade"); }

void vorthessaAppear::update() {
    if (!VorthessaAppear || !fadeUpDown) return;
    fadeAll(NosTexture.get(), -time().deltaTime() * fadeSpeed);
}

Sequence vorthessaAppear::fade() {
    co_await wait(10);
    if (GameObject* g = NosTexture.get())
        for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) r->material().setShader("fade");
    VorthessaAppear = true;
    fadeUpDown = true;
    capture::show(eyeLock, false);
    co_await wait(5);
    scene().destroy(&gameObject());
}

void deactivateVorthessa::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* v = vorthessa.get()) {
        if (auto* ai = v->getComponent<EnemyAIVorthessa>()) ai->Teleportaway();
        v->setActive(false);
    }
    scene().destroy(&gameObject());
}

}  // namespace moat

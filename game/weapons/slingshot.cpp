#include "game/weapons/slingshot.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"
#include "game/enemies/crow.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/items/inventory_system.h"
#include "game/props/sound_effects.h"
#include "game/run/restart_real.h"

namespace moat {

namespace {

void playOn(const Ref<GameObject>& o, const char* clip) {
    if (auto* a = componentOn<Animation>(o)) a->play(clip);
}

// The turn that brings the up axis onto `n`.
Quat upOnto(const Vec3& n) {
    const Vec3 to = normalizeSafe(n);
    const Vec3 axis = glm::cross(vec3::up, to);
    const float angle = angleBetween(vec3::up, to);
    if (glm::dot(axis, axis) < 1e-12f) return angle > 90 ? angleAxis(180, vec3::right) : kIdentity;
    return angleAxis(angle, glm::normalize(axis));
}

}  // namespace

// ---- The button ----------------------------------------------------------------------------------

void shootSlingshotButton::start() {
    if (!btn1) btn1 = &gameObject();
    if (auto* b = componentOn<Button>(btn1)) b->onClick.addListener(this, [this] { TaskOnClick(); });
}

void shootSlingshotButton::TaskOnClick() {
    if (auto* s = componentOn<CheckSlingshot>(shootHolder)) s->shooting = true;
}

// ---- The slingshot -------------------------------------------------------------------------------

bool CheckSlingshot::slingshotInHand() const {
    auto* inv = componentOn<InventorySystem>(GameController);
    if (!inv) inv = gameObject().getComponent<InventorySystem>();
    return inv && inv->handslingshot;
}

void CheckSlingshot::update() {
    // 1. Fire. A press is answered in the frame it arrives in: one made during the pause, or after
    // the slingshot has left the hand, is gone rather than kept to fire by itself later.
    if (shooting) {
        shooting = false;
        if (!haveShot && HowMuchStones >= 1 && slingshotInHand()) fire();
    }

    const bool inHand = slingshotInHand();
    // 2. The icons by the stones carried. The ready lamp belongs to the slingshot and shows only while
    // it is in the hand; the stones show whenever some are carried.
    if (HowMuchStones < 1) {
        show(SlingshotReady, false);
        show(SlingshotNotReady, inHand);
        show(stone1Pic, false);
        show(stone2Pic, false);
        show(stone3Pic, false);
        show(shootButton, false);
    } else {
        if (!haveShot) {
            show(SlingshotReady, inHand);
            show(SlingshotNotReady, false);
        }
        show(stone1Pic, true);
        show(stone2Pic, HowMuchStones >= 2);
        show(stone3Pic, HowMuchStones >= 3);
        // The first stone after none: fitted into the slingshot if it is in the hand.
        if (HowMuchStones == 1 && !animPlayed) {
            animPlayed = true;
            if (inHand) fitStone();
        }
    }

    // 3. The pause after a shot.
    if (!haveShot) return;
    shootAgainTimer += time().deltaTime();
    show(SlingshotNotReady, inHand);
    show(SlingshotReady, false);
    if (shootAgainTimer > kReloadAt && HowMuchStones >= 1 && !reload) {
        // The next stone goes in once, here; the count's own step above leaves it alone.
        reload = true;
        animPlayed = true;
        if (inHand) {
            if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->loadSlingshot();
            playOn(slingshotAnim, "slingshotReload");
        }
    }
    if (shootAgainTimer > kReadyAgain) {
        // With no stone fitted during the pause (the last one was fired), the next stone taken is
        // fitted when it comes.
        if (!reload) animPlayed = false;
        haveShot = false;
        reload = false;
        shootAgainTimer = 0;
        show(SlingshotReady, inHand && HowMuchStones >= 1);
        show(SlingshotNotReady, inHand && HowMuchStones < 1);
    }
}

void CheckSlingshot::fire() {
    haveShot = true;
    shootAgainTimer = 0;
    GameObject* at = shootPoint.get();
    if (at && stone) scene().instantiate(stone, at->transform().position(), at->transform().rotation());
    HowMuchStones -= 1;
    animPlayed = true;
    playOn(slingshotAnim, "slingshotShoot");
    if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->shootSlinshot();
    trace().emit(TraceCat::Game, [&] {
        TraceData d;
        d.field("event", "slingshotFires").field("stones", static_cast<double>(HowMuchStones));
        if (at) {
            const Vec3 p = at->transform().position(), f = at->transform().forward();
            d.field("x", p.x).field("y", p.y).field("z", p.z).field("dx", f.x).field("dy", f.y).field("dz", f.z);
        }
        return d;
    });
}

void CheckSlingshot::fitStone() {
    playOn(slingshotAnim, "slingshotReload");
    if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->loadSlingshot();
    show(shootButton, true);
}

void CheckSlingshot::reloadPickup() {
    if (!slingshotInHand() || HowMuchStones < 1) return;
    fitStone();
    // This stone is fitted now: the count's step must not fit it a second time.
    animPlayed = true;
}

// ---- The fired stone -----------------------------------------------------------------------------

void StoneProjectileMoves::start() {
    stretchTrigger(0);
    Ref<GameObject> self = &gameObject();
    invoke("StoneProjectileMoves.life", kLife, [this, self] {
        if (!self) return;
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "stoneGone"); });
        scene().destroy(self.get());
    });
}

void StoneProjectileMoves::fixedUpdate() {
    if (m_struck) {
        strike();
        return;
    }
    if (speed == 0) return;
    const float dt = time().deltaTime();
    const Vec3 from = transform().position();
    const Vec3 dir = transform().forward();
    const float way = std::fabs(speed) * dt;
    const Vec3 heading = speed > 0 ? dir : -dir;
    float travelled = way;
    if (auto hit = physics().sphereCast(from, kRadius, heading, way, strikeMask)) {
        // It stops against what it met, touching it, so that its trigger reports it this step.
        travelled = hit->distance + kRadius;
        m_struck = true;
        m_hitPoint = hit->point;
        m_hitNormal = hit->normal;
        m_hitName = hit->gameObject ? hit->gameObject->name() : std::string();
    }
    transform().setPosition(from + heading * travelled);
    stretchTrigger(travelled);
}

void StoneProjectileMoves::stretchTrigger(float travelled) {
    // The trigger runs from the stone back over the way it came this step.
    auto* c = gameObject().getComponent<CapsuleCollider>();
    if (!c) return;
    c->setDirection(2);
    c->setHeight(travelled + 2 * kRadius);
    c->setCenter({0, 0, -travelled * 0.5f * (speed < 0 ? -1.0f : 1.0f)});
}

void StoneProjectileMoves::strike() {
    speed /= 10;
    if (hitPrefab)
        if (GameObject* fx = scene().instantiate(hitPrefab, m_hitPoint, upOnto(m_hitNormal))) scene().destroy(fx, kEffectLife);
    trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "stoneStrikes")
            .field("object", m_hitName)
            .field("x", m_hitPoint.x)
            .field("y", m_hitPoint.y)
            .field("z", m_hitPoint.z);
    });
    scene().destroy(&gameObject());
}

// ---- What a stone does ---------------------------------------------------------------------------

void StoneHitTrigger::start() {
    // Found once, hidden or not: the old woman is hidden at times, the crow while the fire burns.
    Scene& s = scene();
    if (!brimla) brimla = s.find("BrimlaParent");
    if (!granpa) granpa = s.find("GranpaParent");
    if (!gameController) gameController = s.find("GameController");
    if (!crow) crow = s.find("CrowParent");
    if (!player) player = s.find("Player");
}

void StoneHitTrigger::onTriggerEnter(Collider& other) {
    // A stone strikes bodies, not the volumes around them: an old person's hearing and reach volumes
    // carry her tag too, and a stone passing near her must not stun her.
    if (other.isTrigger()) return;
    GameObject& o = other.gameObject();
    const std::string& name = o.name();
    const char* what = nullptr;
    auto* her = componentOn<EnemyAIBrimla>(brimla);
    auto* him = componentOn<EnemyAIGrandpa>(granpa);

    if (name == "Bip01 Head") {
        if (her) her->hitByGun = true;
        what = "brimlaHead";
    } else if (o.compareTag("brimla")) {
        if (her) her->getStunned = true;
        what = "brimlaBody";
    }
    if (name == "granpaHead") {
        if (him) him->hitByGun = true;
        what = "granpaHead";
    } else if (o.compareTag("granpa")) {
        if (him) him->getStunned = true;
        what = "granpaBody";
    }
    if (name == "granpaHeadSleep") {
        if (him) him->hitByGun = true;
        if (auto* sleep = componentOn<granpaKilledSleep>(gameController)) sleep->granpaHitByGun();
        what = "granpaHeadSleep";
    } else if (o.compareTag("granpasoffa")) {
        if (him) him->Sleepingtimer = 0;
        what = "granpasoffa";
    } else if (o.compareTag("crownest")) {
        if (auto* c = componentOn<CrowControl>(crow)) c->CrowShot();
        what = "crownest";
    } else if ((o.compareTag("vas") || o.compareTag("vas2")) && !hitVas) {
        hitVas = true;
        Rigidbody* body = other.attachedRigidbody();
        if (!body) body = o.getComponent<Rigidbody>();
        if (GameObject* p = player.get(); body && p) body->addForce(-kVasePush * (p->transform().position() - o.transform().position()));
        what = "vase";
    }
    if (!what) return;
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "stoneHits").field("hit", what).field("object", name); });
}

// ---- The spawn areas -----------------------------------------------------------------------------

void StoneSpawner::onEnable() { startSequence(spawning(), "StoneSpawner.spawning"); }

Sequence StoneSpawner::spawning() {
    co_await wait(timerStart);
    for (;;) {
        spawn();
        // A timer of 0 would spawn every frame; one stone a second is the most an area gives.
        co_await wait(timer > 1 ? timer : 1);
    }
}

int StoneSpawner::lying() {
    int n = 0;
    for (const Ref<GameObject>& s : m_stones)
        if (GameObject* o = s.get(); o && o->compareTag("stone")) n++;
    return n;
}

void StoneSpawner::spawn() {
    std::erase_if(m_stones, [](const Ref<GameObject>& s) { return !s; });
    if (lying() >= kMaxLying || !stone) return;
    if (!m_seeded) {
        // The places come from the run's seed in a stream of this area's own: the same seed lays the
        // same stones, and laying them changes no other draw of the run.
        m_seeded = true;
        const uint64_t salt = std::hash<std::string>{}(gameObject().name());
        m_draws.reseed(random().seed() * 0x9E3779B97F4A7C15ull + salt);
    }
    const Vec3 at = center + Vec3(m_draws.range(-size.x, size.x), m_draws.range(-size.y, size.y), m_draws.range(-size.z, size.z));
    GameObject* s = scene().instantiate(stone, at, kIdentity);
    if (!s) return;
    m_stones.push_back(s);
    trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "stoneSpawn").field("area", gameObject().name()).field("x", at.x).field("y", at.y).field("z", at.z);
    });
}

}  // namespace moat

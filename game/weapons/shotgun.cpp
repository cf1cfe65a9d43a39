/*
 * Carries a shot from the button press to what it strikes. The button only raises a flag on the
 * gun; the gun's own update checks the shells, fires, and about 0.15 s later casts the ray that
 * decides what was hit. The shell counter and the gun work as a pair: firing takes a shell and
 * starts the counter's pause, and the end of that pause lets the gun fire again. The gas can and
 * the noise object hold their own reactions, and each of them acts once.
 */
#include "game/weapons/shotgun.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/controls.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/moat_monster.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/props/fireplace_timer.h"
#include "game/props/sound_effects.h"
#include "game/run/capture_util.h"
#include "game/run/restart_real.h"

namespace moat {

using capture::componentOn;
using capture::show;

// ---- The button ----------------------------------------------------------------------------------

void shootGunButton::start() {
    if (!btn1) btn1 = &gameObject();
    if (auto* b = componentOn<Button>(btn1)) b->onClick.addListener(this, [this] { TaskOnClick(); });
}

// Only leaves a request. shootGun::update takes it up and decides whether it becomes a shot, an
// empty click or nothing.
void shootGunButton::TaskOnClick() {
    if (auto* gun = componentOn<shootGun>(shootHolder)) gun->shooting = true;
}

// ---- The shot ------------------------------------------------------------------------------------

bool shootGun::gunInHand() const {
    // With no InventorySystem to ask, the gun counts as held, so a scene without an inventory can
    // still fire.
    auto* inv = componentOn<InventorySystem>(gameController);
    return !inv || inv->handshotgun;
}

void shootGun::update() {
    if (shooting) {
        // A press is answered in its own frame and never kept for later.
        shooting = false;
        auto* shells = componentOn<checkShotgun>(gameController);
        auto* bank = componentOn<soundEffects>(soundHolder);
        // The shells are checked before the pause, so a press on an empty gun clicks even while
        // the pause after the last shot still runs.
        if (!shells || shells->HowMuchAmmo < 1) {
            if (bank) bank->emptyShotgun();
            readyToShoot = false;
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "shotgunEmpty"); });
        } else if (!readyToShoot && gunInHand()) {
            fire();
        }
    }
    // A shot fired above falls through to here, so the firing frame's own time already counts
    // towards the delay. At 0.02 s a frame the sum is 0.14 after seven frames and 0.16 after
    // eight, and the eighth casts the ray.
    if (!bulletHit) return;
    // A shot still waiting for something to hit is spent once the gun leaves the hand (dropped,
    // swapped, or taken off the player by a capture): it must not strike whatever is looked at later.
    if (!gunInHand()) {
        bulletHit = false;
        shootHitTime = 0;
        return;
    }
    shootHitTime += time().deltaTime();
    if (shootHitTime > kHitDelay) resolveHit();
}

// Starts a shot without resolving it. The caller must have found checkShotgun with at least one
// shell, because shells is used here without a check.
void shootGun::fire() {
    auto* shells = componentOn<checkShotgun>(gameController);
    // Read this flag the other way round from its name: true means the gun is still in its pause,
    // and update fires only while it is false. checkShotgun::update puts it back.
    readyToShoot = true;
    bulletHit = true;
    shootHitTime = 0;
    shells->HowMuchAmmo -= 1;
    // Starts the pause clock in checkShotgun::update. Without it readyToShoot would stay set and
    // block the next shot.
    shells->haveShot = true;
    if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->GunShoot();
    capture::playClip(shotgunAnim, "shotgunShootAnim");
    capture::playClip(playerShootAnim, "playerShootNew");
    if (GameObject* muzzle = shootPoint.get(); muzzle && muzzleSmoke)
        if (GameObject* smoke = scene().instantiate(muzzleSmoke, muzzle->transform().position(), muzzle->transform().rotation()))
            scene().destroy(smoke, kEffectLife);
    if (GameObject* at = noiceDP.get(); at && theyHearSound)
        scene().instantiate(theyHearSound, at->transform().position(), at->transform().rotation());
    trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "shotgunFires").field("shells", static_cast<double>(shells->HowMuchAmmo));
    });
}

// Casts the shot's ray and hands the result to whatever it meets. Both early returns leave
// bulletHit set, so update tries again each frame, along the aim of that moment, until something
// within weaponRange is met or the gun leaves the hand.
void shootGun::resolveHit() {
    GameObject* aim = SeeRay1.get();
    if (!aim) return;
    const Vec3 from = aim->transform().position();
    const Vec3 dir = aim->transform().forward();
    RaycastHit hit;
    // The eye sits inside the player's own sight spheres: the ray looks past the player's body.
    Transform* self = &aim->transform();
    while (self->parent()) self = self->parent();
    if (!physics().raycastPast(*self, from, dir, hit, weaponRange) || !hit.gameObject) return;
    GameObject& struck = *hit.gameObject;
    // The push comes before the tags are looked at, so anything with a rigidbody gets it, whatever
    // else the shot does to it.
    if (hit.rigidbody) hit.rigidbody->addForceAtPosition(dir * static_cast<float>(power), hit.point);

    const char* what = "other";
    if (struck.compareTag("gascan")) {
        // A can that has already gone up is left alone, and the trace then reports the hit as
        // "other".
        if (auto* can = struck.getComponent<explode>(); can && !can->exploded) {
            shootingOnGascan = true;
            can->explodeNow();
            what = "gascan";
        }
    } else if (struck.compareTag("brimla")) {
        // The tag on the struck object tells who was hit, but the flag goes to the AI found
        // through the brimla reference. The granpa branches work the same way.
        if (auto* her = componentOn<EnemyAIBrimla>(brimla)) her->hitByGun = true;
        what = "brimla";
    } else if (struck.compareTag("granpa")) {
        if (auto* him = componentOn<EnemyAIGrandpa>(granpa)) him->hitByGun = true;
        what = "granpa";
    } else if (struck.compareTag("granpasoffa")) {
        if (auto* him = componentOn<EnemyAIGrandpa>(granpa)) him->hitByGun = true;
        if (auto* sleep = componentOn<granpaKilledSleep>(gameController)) sleep->granpaHitByGun();
        what = "granpasoffa";
    } else if (struck.compareTag("crownest")) {
        show(crow, false);
        auto* fire = componentOn<FireplaceTimer>(FireplaceHolder);
        if (!fire) fire = componentOn<FireplaceTimer>(gameController);
        if (fire) fire->crowDead = true;
        show(crowFeathers, true);
        if (auto* her = componentOn<EnemyAIBrimla>(brimla)) her->playerHaveTeddy = true;
        if (auto* him = componentOn<EnemyAIGrandpa>(granpa)) him->playerHaveTeddy = true;
        what = "crownest";
    } else if (struck.compareTag("monster")) {
        if (auto* m = componentOn<MoatMonsterControls>(Monster)) m->hitByGun = true;
        what = "monster";
    }
    if (impactSound)
        if (GameObject* fx = scene().instantiate(impactSound, hit.point, Quat(1, 0, 0, 0))) scene().destroy(fx, kEffectLife);
    trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "shotgunHits").field("hit", what).field("object", struck.name());
    });
    // A hit ends the shot. Clearing bulletHit keeps update from casting again, so one shell
    // strikes one thing.
    shootHitTime = 0;
    bulletHit = false;
}

// ---- The shells ----------------------------------------------------------------------------------

void checkShotgun::start() { HowMuchAmmo = static_cast<float>(random().range(1, 2)); }

void checkShotgun::update() {
    // The shells are the gun's: they show beside its fire button only while it is in the hand, not
    // from the first frame of the run as if the player had been given it.
    auto* inv = gameObject().getComponent<InventorySystem>();
    const bool inHand = !inv || inv->handshotgun;
    // Two shells light both icons, one lights only the first.
    show(ammo1Pic, inHand && HowMuchAmmo >= 1);
    show(ammo2Pic, inHand && HowMuchAmmo >= 2);
    if (!haveShot) return;
    shootAgainTimer += time().deltaTime();
    // Plays once in a pause, since reload stays set until the pause ends. Firing the first of two
    // shells leaves 1, so the sound comes just after 0.7 s; firing the last leaves 0 and the pause
    // passes without it.
    if (shootAgainTimer > kReloadAt && HowMuchAmmo == 1 && !reload) {
        reload = true;
        if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->loadShotgun();
    }
    // The pause ends here whether or not a shell is left. The gun is released and the clock set
    // back to zero together, so the next shot starts a full pause.
    if (shootAgainTimer > kReadyAgain) {
        if (auto* gun = componentOn<shootGun>(gunHolder)) gun->readyToShoot = false;
        haveShot = false;
        reload = false;
        shootAgainTimer = 0;
    }
}

// ---- The gas can ---------------------------------------------------------------------------------

void explode::explodeNow() {
    if (exploded) return;
    exploded = true;
    show(explosion, true);
    // Only the drawing of the parent is switched off. The objects remain, and exploded is what
    // marks the can as used.
    if (GameObject* p = parent.get())
        for (MeshRenderer* r : p->getComponents<MeshRenderer>()) r->setEnabled(false);
    trace().emit(TraceCat::Game, [this] { return TraceData().field("event", "gascanExplodes").field("object", gameObject().name()); });
}

// ---- The shot's noise ----------------------------------------------------------------------------

void gunShotNoise::start() {
    Ref<GameObject> her, him;
    // One place and turn, read once, serve both marker sequences, so both old people are drawn to
    // the same spot.
    const Vec3 at = transform().position();
    const Quat turn = transform().rotation();
    noise::alertBrimla(engine(), her, noise::kFullSet, "gunShot");
    noise::alertGranpa(engine(), him, noise::kFullSet, "gunShot");
    startSequence(noise::markerSequence(engine(), brimlaMarker, at, turn, noise::kContract, noise::kBrimlaMarkers),
                  "gunShotNoise.brimla");
    startSequence(noise::markerSequence(engine(), granpaMarker, at, turn, noise::kContract, noise::kGranpaMarkers),
                  "gunShotNoise.granpa");
    // The object ends itself after a second, so whoever spawns it has no need to remove it.
    scene().destroy(&gameObject(), 1.0);
}

}  // namespace moat

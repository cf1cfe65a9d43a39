/*
 * Clip events on the old man's animation drive his footsteps, his turning and his gun. A shot
 * passes through two stages in update: the event's flag sets off the flash, smoke and sound and
 * starts a timer, and once the delay is over a ray finds what was struck and raises flags on the
 * components concerned. The spread is drawn ahead of the shot, in start and again after each hit,
 * so the range must be settled before the first draw.
 */
#include "game/enemies/granpa_footstep.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/run/player_caught.h"

namespace moat {

// On false, lo and hi are left untouched, so the caller's own values serve as the fallback.
bool GranpaFootstep::difficultySpread(int difficulty, float& lo, float& hi) {
    const EnemyAIGrandpa::Settings s = EnemyAIGrandpa::settings(difficulty, stored::BothEnemies);
    if (!s.spreadSet) return false;
    lo = s.hitAccMin;
    hi = s.hitAccMax;
    return true;
}

void GranpaFootstep::start() {
    if (auto* a = gameObject().getComponent<Animation>()) {
        a->addEventHandler(this, "step", [this] { step(); });
        a->addEventHandler(this, "granpaShoot", [this] { granpaShoot(); });
        a->addEventHandler(this, "granpaNoRotate", [this] { granpaNoRotate(); });
        a->addEventHandler(this, "granpaRotate", [this] { granpaRotate(); });
    }
    // Must come before the draw, which uses whichever range is now in the fields.
    difficultySpread(stored::read(prefs(), stored::DifficultyData), hitAccMin, hitAccMax);
    drawInaccuracy();
}

void GranpaFootstep::drawInaccuracy() { Inaccuracy = random().range(hitAccMin, hitAccMax); }

void GranpaFootstep::step() {
    if (stored::read(prefs(), stored::DifficultyData) == stored::Practice ||
        stored::read(prefs(), stored::brimlagrampsboth) == stored::OnlyOldWoman)
        return;
    // walkGrus is tested first, so it wins when walkWater is set too.
    const std::vector<AudioClipPtr>& list = walkGrus ? footstepGrusBrimla : walkWater ? footstepWaterBrimla : footstepBrimla;
    if (list.empty()) return;
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    source->playOneShot(list[static_cast<size_t>(random().range(0, static_cast<int>(list.size()) - 1))], 1.0f);
}

void GranpaFootstep::granpaShoot() { shoot = true; }

// The hold lasts until granpaRotate clears it, so a clip that raises this event needs the other
// one as well.
void GranpaFootstep::granpaNoRotate() {
    if (GameObject* g = granpa.get())
        if (auto* ai = g->getComponent<EnemyAIGrandpa>()) ai->noRotate = true;
}

void GranpaFootstep::granpaRotate() {
    if (GameObject* g = granpa.get())
        if (auto* ai = g->getComponent<EnemyAIGrandpa>()) ai->noRotate = false;
}

void GranpaFootstep::update() {
    GameObject* muzzle = shootPoint.get();
    // A shot fired while an earlier one is still pending restarts the timer, and the two end in a
    // single hit.
    if (shoot) {
        shoot = false;
        bulletHit = true;
        shootHitTime = 0;
        if (GameObject* flash = muzzleFlash.get()) {
            // Shown again, the flash plays again.
            flash->setActive(false);
            flash->setActive(true);
        }
        if (auto* source = gameObject().getComponent<AudioSource>(); source && shotgunSound)
            source->playOneShot(shotgunSound, 1.0f);
        if (muzzle && muzzleSmoke)
            if (GameObject* smoke = scene().instantiate(muzzleSmoke, muzzle->transform().position(), muzzle->transform().rotation()))
                scene().destroy(smoke, kEffectLife);
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaFires"); });
    }
    if (!bulletHit) return;
    shootHitTime += time().deltaTime();
    // The firing frame's own time already counts: at 0.06 s a frame the sum runs 0.06, 0.12, 0.18,
    // and the third update casts the ray.
    if (shootHitTime <= kHitDelay || !muzzle) return;

    EnemyAIGrandpa* ai = granpa ? granpa->getComponent<EnemyAIGrandpa>() : nullptr;
    const Vec3 from = muzzle->transform().position();
    // Without his AI the distance is 0, which counts as near and gives an aimed shot.
    const float dist = ai ? ai->distance : 0.0f;
    Vec3 dir;
    // With the default range of -0.5 to 0.4, a draw of -0.2 goes straight from any distance, while
    // 0.3 does so only below 8.
    if (aimedShot(Inaccuracy, dist) && playerHitpoint) {
        dir = playerHitpoint->transform().position() - from;
    } else {
        // A random point in the unit circle, drawn by rejection so that it is uniform.
        float cx = 0, cy = 0;
        // For example, (0.9, 0.9) sums to 1.62 and is drawn again.
        do {
            cx = random().range(-1.0f, 1.0f);
            cy = random().range(-1.0f, 1.0f);
        } while (cx * cx + cy * cy > 1.0f);
        const Vec3 fwd = granpa ? granpa->transform().forward() : muzzle->transform().forward();
        dir = fwd + Vec3(cx * Inaccuracy, cy * Inaccuracy, 0);
    }
    // Past his own gun and body.
    RaycastHit hit;
    const Transform& self = granpa ? granpa->transform() : transform();
    // Leaving here keeps bulletHit and the timer as they are, so the next update casts again with
    // the same Inaccuracy but a fresh random point.
    if (!physics().raycastPast(self, from, dir, hit, weaponRange) || !hit.gameObject) return;

    GameObject& struck = *hit.gameObject;
    const char* what = "other";
    if (struck.compareTag("Player")) {
        what = "player";
        if (GameObject* p = player.get())
            if (auto* caught = p->getComponent<playerCaught>()) caught->playerIsShot = true;
        if (GameObject* b = brimla.get())
            if (auto* her = b->getComponent<EnemyAIBrimla>()) her->granpaGetPlayer = true;
        if (ai) ai->playerGetCaught = true;
    } else if (struck.compareTag("brimla")) {
        what = "brimla";
        if (GameObject* b = brimla.get())
            if (auto* her = b->getComponent<EnemyAIBrimla>()) her->hitByGun = true;
    }
    if (impactSound)
        if (GameObject* fx = scene().instantiate(impactSound, hit.point, Quat(1, 0, 0, 0))) scene().destroy(fx, kEffectLife);
    trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "granpaShotHits").field("hit", what).field("object", struck.name());
    });
    // Reached only after a hit: this closes the shot and draws the spread for the next one.
    shootHitTime = 0;
    bulletHit = false;
    drawInaccuracy();
}

}  // namespace moat

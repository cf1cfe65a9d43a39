/*
 * Drives the old woman through flags and timers, advanced by the ordered decision parts of
 * fixedUpdate. Patrol is a loop: newNav takes the point that number names, arrival notices she has
 * reached it, and waiting draws the next. Sight, the teddy or a noise break the loop, and
 * lostSight and search lead back to it. Doors, searches, captures and trap drops hold her by
 * setting the agent's speed to 0, so a change to one of them must keep a path that gives the speed
 * back. Captures also set flags on the old man, so that both do not take the player.
 */
#include "game/enemies/enemy_ai_brimla.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/look_at.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/names.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"
#include "game/enemies/brimla_footstep.h"
#include "game/enemies/brimla_sounds.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/props/sound_effects.h"
#include "game/run/bed_eyes.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/run/player_caught.h"
#include "game/run/player_caught_under_bed.h"
#include "game/run/player_dead.h"
#include "game/run/restart_real.h"
#include "game/run/sound_effects_beds.h"
#include "game/world/doors.h"

namespace moat {

namespace {

// Markers are told apart by exact name. arrival starts a search only at the first name, while an
// old marker sends her to nav9.
constexpr const char* kMarker = "TempNavObjects(Clone)";
constexpr const char* kOldMarker = "TempNavObjects(Clone)Old";
constexpr const char* kNoiseTag = "noiseobject";
// Below this an agent counts as standing: the same test for every "when she stands".
constexpr float kStill = 1e-3f;

template <class T>
T* on(const Ref<GameObject>& o) {
    // Null covers both an empty reference and an object without the component, so callers need a
    // single test.
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

// The component of the object `field` names, kept in `cache` while the field stays on that object.
template <class T>
T* cachedOn(const Ref<GameObject>& field, Ref<GameObject>& of, Ref<T>& cache) {
    GameObject* g = field.get();
    if (!g) return nullptr;
    // Looked up again when the field points to another object or the cached component is gone. A
    // component that was not found is not remembered as missing, so the lookup repeats on each
    // call.
    if (of.get() != g || !cache) {
        of = g;
        cache = g->getComponent<T>();
    }
    return cache.get();
}

}  // namespace

EnemyAIBrimla::ChaseSettings EnemyAIBrimla::chaseSettings(int difficulty, int whoHunts) {
    // -1 means "leave the field as it is"; start copies only values of 0 or more.
    ChaseSettings s{-1, -1, -1, false};
    switch (difficulty) {
        case stored::Easy: s = {2.5f, 1.25f, 6.0f, false}; break;
        case stored::Normal: s = {3.8f, 1.9f, 8.0f, false}; break;
        case stored::Hard: s = {5.0f, 2.5f, 10.0f, false}; break;
        case stored::Extreme: s = {8.5f, 4.25f, 12.0f, false}; break;
        case stored::Practice: s = {4.0f, 2.0f, -1, true}; break;
        default: break;
    }
    // Comes after the switch, so it overrides the difficulty's speeds but not its follow time:
    // Hard with only the old man gives 4, 2, 10 and avoidance off.
    if (whoHunts == stored::OnlyOldMan) {
        s.followSpeed = 4.0f;
        s.animFollowSpeed = 2.0f;
        s.avoidanceOff = true;
    }
    return s;
}

GameObject* EnemyAIBrimla::patrolPoint(float n) const {
    // Written as a negated range so that NaN is refused too. Callers that get null keep the target
    // they had.
    if (!(n >= 1 && n <= 32)) return nullptr;
    const std::array<const Ref<GameObject>*, 16> points{&nav1,  &nav2,  &nav3,  &nav4,  &nav5,  &nav6,
                                                         &nav7,  &nav8,  &nav9,  &nav10, &nav11, &nav12,
                                                         &nav13, &nav14, &nav15, &nav16};
    // Two numbers share each point: 1 and 2 give nav1, 13 and 14 give nav7, 31 and 32 give nav16.
    // The ranges passed to pickPatrol are in these doubled numbers.
    const int index = static_cast<int>(std::ceil(n / 2.0f));
    return points[static_cast<size_t>(index - 1)]->get();
}

bool EnemyAIBrimla::reducedMode() const {
    // In this mode the teddy, the standing-still limit, the doors and the trap drop are all
    // skipped.
    return stored::read(prefs(), stored::DifficultyData) == stored::Practice ||
           stored::read(prefs(), stored::brimlagrampsboth) == stored::OnlyOldMan;
}

// ---- Start and enable ----------------------------------------------------------------------------

void EnemyAIBrimla::resolveReferences() {
    // onEnable and start both call this and the first one does the work. The lookups run once, so
    // the named objects must be in the scene by then.
    if (m_resolved) return;
    m_resolved = true;
    Scene& s = scene();
    navComponent = gameObject().getComponent<NavMeshAgent>();
    player = s.find(names::kPlayer);
    playerPos = s.find(names::kMainCamera);
    std::array<Ref<GameObject>*, 16> points{&nav1, &nav2,  &nav3,  &nav4,  &nav5,  &nav6,  &nav7,  &nav8,
                                            &nav9, &nav10, &nav11, &nav12, &nav13, &nav14, &nav15, &nav16};
    // The objects are numbered from 1, so index 0 looks for "brimlaNav1" and index 15 for
    // "brimlaNav16".
    for (size_t i = 0; i < points.size(); i++) *points[i] = s.find("brimlaNav" + std::to_string(i + 1));
}

void EnemyAIBrimla::onEnable() {
    // Shown before her start has run (the day start shows her), the references must already be there.
    resolveReferences();
    // A trap drop that began before this moment holds the older number and gives up when it
    // resumes.
    m_generation++;
    // A fallback that holds only if newNav does not replace it, for instance when number is
    // outside 1 to 32.
    target = nav1;
    newNav();
}

void EnemyAIBrimla::onDisable() {
    // Raised here as well as in onEnable, so a drop that resumes while she is disabled also sees
    // that its time is over.
    m_generation++;
    // A trap drop cut short by hiding or disabling must not leave her standing for good.
    if (m_trapDropRunning) {
        m_trapDropRunning = false;
        droppingBeartrap = false;
    }
}

void EnemyAIBrimla::start() {
    resolveReferences();
    if (auto* look = on<LookAtMotor>(boneController)) look->setTarget(playerPos.get());
    headLook(false);
    hitByGun = false;
    getStunned = false;
    BrimlaGonnaSmack = false;
    // She begins as if she had just arrived, so waiting runs its clock and then sends her to the
    // first drawn point.
    waypointStop = true;
    target = nav7;
    if (GameObject* p = patrolPoint(number)) target = p;

    if (NavMeshAgent* a = navComponent.get()) a->setSpeed(walkSpeed);
    // The walk clip runs at half the agent's speed, the same ratio as in the chase settings (2.5
    // and 1.25, 8.5 and 4.25), which keeps the feet in step with the ground covered.
    walkAnimSpeed = walkSpeed * 0.5f;

    const ChaseSettings c = chaseSettings(stored::read(prefs(), stored::DifficultyData),
                                          stored::read(prefs(), stored::brimlagrampsboth));
    if (c.followSpeed >= 0) brimlasFollowSpeed = c.followSpeed;
    if (c.animFollowSpeed >= 0) brimlasAnimFollowSpeed = c.animFollowSpeed;
    if (c.howLongFollow >= 0) howLongFollow = c.howLongFollow;
    if (c.avoidanceOff)
        if (NavMeshAgent* a = navComponent.get()) a->setObstacleAvoidance(false);
}

// ---- Operations ----------------------------------------------------------------------------------

void EnemyAIBrimla::newNav() {
    // The two halves are independent: a caught, ended, shot or stunned state blocks the new patrol
    // leg, but the marker clean-up further down still runs.
    if (!playerGetCaught && !PlayerEscaped && !PlayerDead && !shotOrStunned()) {
        headLook(false);
        forgetNoise();
        // doors may have just set stopSeeLockedDoor for a door she gave up on; this clears it
        // after she has had time to turn away.
        startSequence(resetLockedDoorSee(), "EnemyAIBrimla.resetLockedDoorSee");
        setWalkClipSpeed(walkAnimSpeed);
        // During a trap drop she must stay at speed 0, and dropBearTrap gives the walk speed back
        // itself.
        if (!droppingBeartrap) setAgentSpeed(walkSpeed);
        // A new leg gets the watchdog's full time.
        safeTimer = 0;
        // A half-cancelled search (a source that cleared only the search clock's flag) must not keep
        // her from ever arriving anywhere again.
        if (!startTimerSearch) BrimlaSearching = false;
        if (GameObject* p = patrolPoint(number)) {
            target = p;
            trace().emit(TraceCat::Game, [&] {
                return TraceData().field("event", "brimlaPatrol").field("point", p->name());
            });
        }
    }
    // While a noise is still being followed the markers must stay, because bedChaseNoise looks
    // them up by name to find her target.
    if (!brimlaHearObject) {
        // Only her own markers: the old man's carry the same tag and are his to clear.
        NPoints.clear();
        for (GameObject* g : scene().findAllWithTag(kNoiseTag)) {
            if (g->name() != kMarker && g->name() != kOldMarker) continue;
            NPoints.emplace_back(g);
            scene().destroy(g);
        }
    }
}

void EnemyAIBrimla::followPlayer() {
    if (playerGetCaught || PlayerEscaped || PlayerDead || shotOrStunned()) return;
    // A chase overrides a trap drop: with the flag down, the drop no longer keeps newNav from
    // giving her walk speed.
    droppingBeartrap = false;
    // A door in front of her sets the pace until doors lets her go, so the chase speed must not
    // overwrite its stop.
    if (!brimlaSeeDoor && !brimlaSeeLockedDoor) setAgentSpeed(brimlasFollowSpeed);
    // Holds only until reachAndStopping next runs, which sets the stopping distance again from the
    // player's posture.
    setStopping(2);
    walkOrIdle();
    setWalkClipSpeed(brimlasAnimFollowSpeed);
    target = player;
    // The search is dropped with its clock at zero, so the one that follows a lost chase runs its
    // full time.
    startTimerSearch = false;
    BrimlaSearching = false;
    timerSearch = 0;
}

void EnemyAIBrimla::facePlayer() {
    // Turns to the current target, which is the player only while target is set to him.
    if (GameObject* t = target.get()) turnToward(t->transform().position(), time().deltaTime());
}

void EnemyAIBrimla::facePlayerBed() {
    // In the bed check the target is the point beside the bed, so this turns her to the bed rather
    // than to the player.
    if (GameObject* t = target.get()) turnToward(t->transform().position(), time().deltaTime());
}

void EnemyAIBrimla::BrimlaDecisions() {
    if (shotOrStunned()) return;
    if (chasing()) {
        if (distance < 4 && seePlayer) facePlayer();
        // playerNearBrimla is set by the body volume at close range and dropped only beyond 6, so
        // she does not flicker between facing and not facing at the volume's edge.
        if (distance > 6) playerNearBrimla = false;
    } else if (distance > 6 && !(target == player.get()) && !BrimlaGonnaSmack) {
        playerNearBrimla = false;
    }
}

void EnemyAIBrimla::playerFallDead() {
    // This makes decides() false, so the decision parts stop, while step 1 of fixedUpdate still
    // turns her toward her target.
    playerGetCaught = true;
    setAgentSpeed(0);
    crossFade("idle");
}

void EnemyAIBrimla::disableHeadFollow() {
    headLook(false);
    // Either flag alone makes decides() false and stops newNav and followPlayer; with both set,
    // brimlaHitByGun also shows no text.
    PlayerEscaped = true;
    PlayerDead = true;
}

void EnemyAIBrimla::disableOnlyHeadFollow() { headLook(false); }

void EnemyAIBrimla::brimlaHitByGun() {
    // Shots while the game-over film runs change nothing.
    if (auto* dead = on<playerDead>(gameController); dead && dead->endSceneRunning) return;
    if (brimlaForceRagdoll)
        scene().instantiate(brimlaForceRagdoll, transform().position(), transform().rotation());
    show(brimlaDisaper, false);
    setEnabled(false);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaShot"); });
    // The ragdoll and the hiding happen in any case; the texts below are only for a run still
    // going on.
    if (PlayerEscaped || PlayerDead) return;
    const Ref<GameObject>* text = nullptr;
    switch (stored::read(prefs(), stored::DifficultyData)) {
        case stored::Easy: text = &brimlaGoneEasyShotText; break;
        case stored::Normal: text = &brimlaGoneNormalShotText; break;
        case stored::Hard: text = &brimlaGoneHardShotText; break;
        case stored::Extreme: text = &brimlaGoneExtremeShotText; break;
        // Practice has no text of its own, so text stays null and the method returns.
        default: break;
    }
    if (!text) return;
    auto* fps = on<FPSControllerNEW>(player);
    // The text is held back while someone has the player, so that it does not appear over a
    // capture.
    if (!playerGetCaught && !(fps && fps->playerCaught) && !anotherEnemyHasPlayer()) show(*text, true);
}

// ---- Timed sequences -----------------------------------------------------------------------------

Sequence EnemyAIBrimla::resetLockedDoorSee() {
    // For this half second doors ignores locked doors, which lets her turn from one she has given
    // up before she looks at doors again.
    co_await wait(0.5);
    stopSeeLockedDoor = false;
}

// Has two outcomes, chosen by playerCaughtLastTime. When it is false she stops and hands over to
// the playerCaught component on the player. When it is true she strikes, waits out the blow and
// goes back to patrol. captureReach has already set playerGetCaught, so her decision parts stand
// still while this runs.
Sequence EnemyAIBrimla::Playercaught() {
    if (anotherEnemyHasPlayer() || shotOrStunned()) co_return;
    playerCrawl* crawl = this->crawl();
    auto* caught = on<playerCaught>(player);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaCapture"); });
    // The old man stands and waits while she has the player (and wakes, if he sleeps): he must not
    // shoot into her capture, nor take the player a second time.
    auto* him = on<EnemyAIGrandpa>(granpa);
    if (him) {
        him->brimlaGetPlayer = true;
        him->playerGetCaught = true;
    }
    if (!playerCaughtLastTime) {
        // A crawling player is stood up first, before the capture takes hold of him.
        if (crawl) crawl->standUp();
        show(playerHukaKnappParent, false);
        if (!agentMoving()) crossFade("idle");
        // The player's capture sequence takes over from here, with the zoom on her.
        if (caught) {
            caught->startFOV = true;
            caught->brimlaTakePlayer = true;
        }
        BrimlaGonnaSmack = false;
        setAgentSpeed(0);
        co_return;
    }
    // The blow: she hits the player and walks on.
    if (playerHidingUnderBed) {
        setAgentSpeed(0);
        co_return;
    }
    playerNearBrimla = false;
    BrimlaGonnaSmack = false;
    setAgentSpeed(0);
    beforeHitTimer = 0;
    // captureReach clears dontHitPlayer before it starts this sequence, so only something that
    // sets it afterwards leads here.
    if (dontHitPlayer) {
        crossFade("idle");
        setAgentSpeed(0);
        co_return;
    }
    headLook(false);
    if (crawl) crawl->standUp();
    show(playerHukaKnappParent, false);
    crossFade("Hit");
    if (caught) caught->brimlaTakePlayer = true;
    if (auto* fps = on<FPSControllerNEW>(player)) {
        fps->playerCaught = true;
        fps->PlayerIsFalling = false;
        fps->tempGravity = true;
    }
    if (auto* hunt = on<fadeUpDownBrimlaHunt>(BrimlaHuntMusicHolder)) {
        // Both hunters' flags go down, since the one music holder serves the two of them.
        hunt->brimlaHunting = false;
        hunt->granpaHunting = false;
    }
    if (auto* s = on<soundEffects>(playerSounds)) s->playerCaught();
    // The hit sound falls 0.6 s into the "Hit" clip, and she walks on 0.3 s later, 0.9 s after the
    // blow began.
    co_await wait(0.6);
    if (auto* s = on<soundEffects>(playerSounds)) s->playerGetHit();
    co_await wait(0.3);
    headLook(true);
    // 1 to 18 covers nav1 to nav9 only. It must come before newNav, which reads number.
    pickPatrol(1, 18);
    newNav();
    brimlaIsFollow = false;
}

Sequence EnemyAIBrimla::dropBearTrap() {
    // Every resume asks whether the drop still makes sense: a capture, the end of the run, a shot or
    // stun, or her being put away (the day's end disables and moves her) cancels it.
    const uint64_t generation = m_generation;
    // The generation is copied at the start, so any disable or enable since then makes the numbers
    // differ, even if she is enabled again by now.
    auto cancelled = [this, generation] {
        return m_generation != generation || playerGetCaught || anotherEnemyHasPlayer() || PlayerEscaped ||
               PlayerDead || shotOrStunned();
    };
    co_await wait(10);
    // Besides a cancel, a chase held up at a door with the player out of sight also drops the
    // plan. Nothing has been changed yet, so there is nothing to undo.
    if ((chasing() && brimlaSeeDoor && seePlayerTimer) || cancelled()) co_return;
    // Set only once she really stops. From here on onDisable knows it has to clear
    // droppingBeartrap.
    m_trapDropRunning = true;
    setAgentSpeed(0);
    // Keeps movingAndStanding and newNav from giving her speed back while she stands over the
    // trap.
    droppingBeartrap = true;
    crossFade("idle");
    co_await wait(1);
    if (cancelled()) {
        // With a different generation the flags are left alone: onDisable has already cleared
        // them, and a later drop may have set them again.
        if (m_generation == generation) {
            m_trapDropRunning = false;
            droppingBeartrap = false;
        }
        co_return;
    }
    // A noise heard during the one second pause means no trap is laid, though the sequence still
    // runs to its end.
    if (!brimlaHearObject && !getStunned) {
        const bool nightmare = stored::read(prefs(), stored::NightMareOnOff) != 0;
        const Prefab& trap = nightmare ? bearTrapNightmare : bearTrap;
        GameObject* at = bearTrapSP.get();
        if (trap && at) scene().instantiate(trap, at->transform().position(), at->transform().rotation());
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaBearTrap"); });
    }
    co_await wait(4);
    // The order matters: first leave if the flags may belong to a later drop, then lower them, and
    // only then ask whether she may walk. Testing cancelled() first would leave the flags up after
    // a capture.
    if (m_generation != generation) co_return;
    m_trapDropRunning = false;
    droppingBeartrap = false;
    if (cancelled()) co_return;
    // After a cancel the speed is not touched, since the capture, shot or stun holds her at 0.
    setAgentSpeed(walkSpeed);
    walkOrIdle();
}

// ---- The physics step ----------------------------------------------------------------------------

bool EnemyAIBrimla::decides() const {
    // hitByGun is not tested here, so parts that must stop for a shot test it themselves.
    return !playerGetCaught && !PlayerEscaped && !PlayerDead && !anotherEnemyHasPlayer() && !getStunned;
}

void EnemyAIBrimla::fixedUpdate() {
    const float dt = time().deltaTime();
    // Set by the bed capture and read later in the same call of bedChaseNoise; it must not last
    // into the next step.
    m_bedCaptureThisStep = false;
    // Read once a step, so all parts of the step agree on the mode.
    m_reducedStep = reducedMode();

    // A target that vanished (a noise marker destroyed under her) is replaced before anything turns
    // toward it.
    if (!target) target = nav1;

    // 1. While the player is being taken she keeps facing her target.
    if (playerGetCaught)
        if (GameObject* t = target.get()) turnToward(t->transform().position(), dt);

    // 2. Another enemy has the player: she stands and waits.
    if (anotherEnemyHasPlayer()) {
        // Repeated each step while it lasts, so nothing that ran in between can start her walking.
        setAgentSpeed(0);
        crossFade("idle");
        attackingPlayer = false;
        huntPlayer = false;
        brimlaIsFollow = false;
        beforeHitTimer = 0;
    }

    // 3. The teddy: red eyes while it is carried, grey again 7 s after.
    if (!m_reducedStep) {
        if (playerHaveTeddy && !shotOrStunned()) {
            setEyeColor(kEyeRed);
            // Held at zero while the teddy is carried, so the fade time starts when it is put
            // down.
            brimlaEyeColorTimer = 0;
            brimlaEyeColorTimerOn = true;
            teddyMusic(true);
            huntMusic(true);
        } else if (brimlaEyeColorTimerOn) {
            brimlaEyeColorTimer += dt;
            if (brimlaEyeColorTimer > kEyeFade) {
                brimlaEyeColorTimerOn = false;
                brimlaEyeColorTimer = 0;
                setEyeColor(kEyeCalm);
                teddyMusic(false);
                // A chase still under way keeps its music; lostSight turns it off later.
                if (!chasing()) huntMusic(false);
            }
        }
    }

    // 4. Distances.
    if (!shotOrStunned()) {
        // Two different measures: distanceWaypoint runs from her body to the target, for the bed
        // check, and distance from her eye to the camera, for the capture and for facing.
        if (GameObject* t = target.get()) distanceWaypoint = moat::distance(transform().position(), t->transform().position());
        if (playerPos && brimlaEye)
            distance = moat::distance(playerPos->transform().position(), brimlaEye->transform().position());
    }

    // 5.
    if (!target) target = nav1;

    // 6. Her decisions; each part checks the guard afresh, since an earlier one may have changed it.
    if (decides()) watchdog(dt);
    if (decides()) movingAndStanding(dt);
    // Before arrival, which compares the remaining distance with the stopping distance set here.
    if (decides()) reachAndStopping();
    if (decides()) arrival();
    if (decides()) waiting(dt);
    // Before lostSight, so a chase that begins in this step already gets its lost-sight
    // bookkeeping.
    if (decides()) sight();
    if (decides()) lostSight(dt);
    if (decides()) search(dt);
    if (decides()) doors(dt);
    if (decides()) ground();
    // A catch here sets playerGetCaught, which closes decides() for the bed check and the facing
    // below in the same step.
    if (decides()) captureReach(dt);
    if (decides() && !shotOrStunned()) bedChaseNoise(dt);
    if (decides()) facing(dt);

    // 7. Shot.
    if (hitByGun) {
        huntMusic(false);
        // The music is turned off on each step after a shot, but the death itself must run once,
        // or each step would spawn another ragdoll.
        if (!ragdollSpawn) {
            ragdollSpawn = true;
            setAgentSpeed(0);
            brimlaHitByGun();
            huntPlayer = false;
            playerHaveTeddy = false;
            teddyMusic(false);
        }
    }

    // 8. Stunned.
    if (getStunned && !hitByGun) {
        setAgentSpeed(0);
        crossFade("Stunned");
        huntMusic(false);
        // Speed and clip are held each step, the rest happens once. Without this latch
        // stunnedTimer would go back to 0 every step and the recovery would not get any further.
        if (!brimlaIsStunned) {
            brimlaIsStunned = true;
            // The recovery's clock: she stands under the stars for the difficulty's time, then walks on.
            if (auto* r = on<brimlaRestartReal>(gameController)) {
                r->BrimlaIsStunned = true;
                r->stunnedTimer = 0;
            }
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaStunned"); });
            huntPlayer = false;
            headLook(false);
            playerHaveTeddy = false;
            brimlaIsFollow = false;
            teddyMusic(false);
        }
    }
}

void EnemyAIBrimla::watchdog(float dt) {
    // Chases and the bed look have ends of their own, so the watchdog leaves them alone.
    if (chasing() || brimlaLookUnderBed || hitByGun) return;
    safeTimer += dt;
    // A way out when a patrol leg does not finish: there is one limit for walking and one for
    // standing. sight, lostSight and newNav also zero the clock, so it measures time without
    // progress.
    if ((safeTimer >= kWatchdogMoving && BrimlaMoving) || (safeTimer >= kWatchdogStanding && !BrimlaMoving)) {
        safeTimer = 0;
        forgetNoise();
        // A valid target in case newNav cannot set one; otherwise the drawn point replaces it.
        target = nav1;
        headLook(false);
        pickPatrol(1, 32);
        newNav();
    }
}

void EnemyAIBrimla::movingAndStanding(float dt) {
    if (agentMoving()) {
        if (!brimlaLookUnderBed && !shotOrStunned() && !anotherEnemyHasPlayer()) {
            BrimlaMoving = true;
            // stopWalk remembers that she stood, so the clip and speeds are set once as she sets
            // off and not on every step.
            if (stopWalk) {
                if (chasing() && seePlayer) {
                    stopWalk = false;
                    crossFade("Walk");
                    setWalkClipSpeed(brimlasAnimFollowSpeed);
                    setStopping(2);
                } else if (!chasing() && !doorStopsHer() && !droppingBeartrap) {
                    // Some agent movement while a door or a trap drop holds her is not a fresh
                    // start, so the latch stays.
                    stopWalk = false;
                    crossFade("Walk");
                    setWalkClipSpeed(walkAnimSpeed);
                    setAgentSpeed(walkSpeed);
                }
            }
        }
        safeTimerStandStill = 0;
        return;
    }
    if (!shotOrStunned() && !brimlaLookUnderBed) {
        BrimlaMoving = false;
        if (!stopWalk) {
            stopWalk = true;
            // During an attack or hunt the clip is left to the code that runs it; otherwise she
            // looks about if a noise drew her.
            if (!attackingPlayer && !huntPlayer) crossFade(brimlaHearObject ? "Look" : "idle");
        }
    }
    if (!m_reducedStep) {
        safeTimerStandStill += dt;
        // Shakes her loose if she stands too long for whatever reason; moving at all sets this
        // clock back to zero.
        if (safeTimerStandStill > kStandStillLimit) {
            safeTimerStandStill = 0;
            pickPatrol(1, 32);
            newNav();
        }
    }
}

void EnemyAIBrimla::reachAndStopping() {
    GameObject* t = target.get();
    if (!t) return;
    const bool onPlayer = t == player.get();
    playerCrawl* crawl = this->crawl();
    // Sets how close she walks and how near counts as caught, by posture: 1.2 and 4 for a player
    // with PlayerHukarSig set, 1.0 and 4 for a hiding one, 1.5 and 3.5 otherwise. Each reach is
    // longer than its stopping distance, so she can catch him from where she halts.
    if (onPlayer && crawl && crawl->PlayerHukarSig && !playerHiding) {
        setStopping(1.2f);
        attackDistance = 4;
    } else if (onPlayer && playerHiding) {
        setStopping(1.0f);
        attackDistance = 4;
    } else {
        setStopping(1.5f);
        attackDistance = 3.5f;
    }
    // Sent each step because the target may be the player, who moves.
    if (NavMeshAgent* a = navComponent.get()) a->setDestination(t->transform().position());
}

void EnemyAIBrimla::arrival() {
    NavMeshAgent* a = navComponent.get();
    GameObject* t = target.get();
    if (!a || !t) return;
    if (brimlaLookUnderBed || shotOrStunned() || seePlayer || chasing() || BrimlaSearching) return;
    // While a path is still being computed the remaining distance does not describe the new
    // target, so nothing is decided yet.
    if (a->pathPending() || a->remainingDistance() > a->stoppingDistance()) return;
    if (a->hasPath() && agentMoving()) return;
    if (t == nav1.get()) {
        forgetNoise();
        // Starts at 3 because 1 and 2 mean nav1, where she now stands; the draw gives nav2 to
        // nav16.
        pickPatrol(3, 32);
        newNav();
    } else if (t == nav7.get()) {
        forgetNoise();
        // Starts at 15, so the draw gives nav8 to nav16 and cannot return nav7.
        pickPatrol(15, 32);
        newNav();
    } else if (waypointStart && !waypointStop) {
        setStopping(2);
        // These two flags alternate: arrival moves her to waiting, and waiting arms arrival again.
        // Testing them keeps the arrival from being counted on each step she stands there.
        waypointStop = true;
        waypointStart = false;
        timer = 0;
        if (t->name() == kMarker) {
            // At a noise the search takes the place of the wait, since waiting returns while
            // startTimerSearch is set.
            startTimerSearch = true;
            BrimlaSearching = true;
            // Where she stands when she has come to the noise.
            trace().emit(TraceCat::Game, [this] {
                const Vec3 p = transform().position();
                return TraceData().field("event", "brimlaSearch").field("why", "noise").field("x", double(p.x)).field("y", double(p.y)).field("z", double(p.z));
            });
        }
    }
}

void EnemyAIBrimla::waiting(float dt) {
    if (!waypointStop || hitByGun || startTimerSearch) return;
    timer += dt;
    if (timer >= kWaitAtPoint && !brimlaLookUnderBed && !hitByGun) {
        waypointStop = false;
        // Armed again even in a chase, so that arrivals count once she is back on patrol.
        waypointStart = true;
        timer = 0;
        setStopping(2);
        if (!chasing()) {
            pickPatrol(1, 32);
            newNav();
        }
    }
}

void EnemyAIBrimla::sight() {
    if (brimlaLookUnderBed || shotOrStunned()) return;
    if (seePlayer) {
        forgetNoise();
        timerSee = 0;
        safeTimer = 0;
        // huntPlayer latches the start of a hunt, so music, chase and trace begin once; lostSight
        // lowers it when the hunt ends.
        if (!huntPlayer) {
            huntPlayer = true;
            if (!playerGetCaught && !PlayerEscaped && !PlayerDead) huntMusic(true);
            if (!chasing()) {
                // Set before followPlayer, which sets only pace, target and search state and
                // leaves the chase flag to its caller.
                brimlaIsFollow = true;
                followPlayer();
                trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaChase").field("why", "sight"); });
            }
        }
    } else if (playerHaveTeddy && !m_reducedStep) {
        forgetNoise();
        timerSee = 0;
        safeTimer = 0;
        if (!huntPlayer) {
            huntPlayer = true;
            // The teddy starts a real chase: without the chase flag the hunt would latch on and no
            // later sighting could ever start one.
            brimlaIsFollow = true;
            followPlayer();
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaChase").field("why", "teddy"); });
        }
    }
}

void EnemyAIBrimla::lostSight(float dt) {
    if (!chasing() || shotOrStunned()) return;
    if (seePlayer) {
        seePlayerTimer = false;
        timerSee = 0;
        safeTimer = 0;
        if (!playerGetCaught) headLook(true);
    } else {
        seePlayerTimer = true;
    }
    if (!seePlayerTimer) return;
    timerSee += dt;
    // Counts unbroken time out of sight, since seeing him sets it to zero. On Easy start sets
    // howLongFollow to 6, so a glimpse after 5 s gives her 6 more.
    if (timerSee >= howLongFollow) {
        seePlayerTimer = false;
        huntPlayer = false;
        brimlaIsFollow = false;
        if (!playerGetCaught && !PlayerEscaped && !PlayerDead) huntMusic(false);
        timerSee = 0;
        safeTimer = 0;
        // The target may still be the player, so search must hold her at speed 0; newNav gives her
        // another target at the end.
        startTimerSearch = true;
        BrimlaSearching = true;
        setStopping(2);
        headLook(false);
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaSearch").field("why", "lost"); });
    }
}

void EnemyAIBrimla::search(float dt) {
    if (!startTimerSearch || brimlaLookUnderBed) return;
    // startTimerSearch alone runs the clock; this flag is what makes her stand still for it.
    if (BrimlaSearching) {
        setAgentSpeed(0);
        if (!agentMoving()) crossFade("Look");
    }
    timerSearch += dt;
    if (timerSearch < kSearchTime) return;
    walkOrIdle();
    setWalkClipSpeed(walkAnimSpeed);
    forgetNoise();
    if (chasing()) return;
    // Both flags go down before newNav, which sets the walk speed and starts the next leg.
    startTimerSearch = false;
    BrimlaSearching = false;
    timerSearch = 0;
    if (!doorStopsHer()) setAgentSpeed(walkSpeed);
    // The number is drawn here, ahead of newNav, so that she leaves for the new point at once.
    pickPatrol(1, 32);
    if (auto* voice = on<BrimlaSounds>(brimlaSounds)) voice->startBrimlaSound();
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaSearchEnd"); });
    newNav();
    // The drop has its own 10 s delay, so she is already on her way when she stops to lay the
    // trap.
    if (!m_reducedStep) startSequence(dropBearTrap(), "EnemyAIBrimla.dropBearTrap");
}

void EnemyAIBrimla::restoreSpeeds() {
    // Used after a door opens: the same door may have held up a chase or a patrol.
    setAgentSpeed(chasing() ? brimlasFollowSpeed : walkSpeed);
    walkOrIdle();
    setWalkClipSpeed(chasing() ? brimlasAnimFollowSpeed : walkAnimSpeed);
}

void EnemyAIBrimla::doors(float dt) {
    if (m_reducedStep || anotherEnemyHasPlayer()) return;
    GameObject* origin = doorRay.get();
    if (!origin) return;
    const Vec3 from = origin->transform().position();
    const Vec3 fwd = transform().forward();
    const Vec3 right = transform().right();
    // Straight ahead along the ray object, then 45 degrees to the right and left of her body. The
    // sum of two unit vectors is about 1.41 long, hence the normalising.
    const std::array<Vec3, 3> dirs{origin->transform().forward(), normalizeSafe(fwd + right), normalizeSafe(fwd - right)};
    std::optional<RaycastHit> hit;
    for (const Vec3& d : dirs) {
        hit = physics().raycast(from, d, kDoorRay, ~LayerMask{0});
        // The first direction that hits anything decides, so a wall ahead hides a door at her
        // side.
        if (hit) break;
    }
    if (!hit || !hit->gameObject) {
        brimlaSeeDoor = false;
        brimlaSeeLockedDoor = false;
        stopSeeLockedDoor = false;
        brimlaNOTSeeDoor = true;
        return;
    }
    if (shotOrStunned()) return;
    GameObject& door = *hit->gameObject;
    const std::string& tag = door.tag();
    const bool standing = !agentMoving();

    if (tag == "innerdoorclosed") {
        brimlaSeeDoor = true;
        brimlaNOTSeeDoor = false;
        // If she sees the player, her speed is kept as long as she is moving.
        if (!seePlayer) setAgentSpeed(0);
        seeClosedDoorTimer += dt;
        if (standing) {
            setAgentSpeed(0);
            crossFade("idle");
        }
        // One timer serves the three door kinds, and it goes back to 0 after the door opens, so
        // the clip is not asked for again on the next step.
        if (seeClosedDoorTimer >= 2) {
            playDoorClip(door, "HouseDoorOpen");
            traceDoor(door, "open");
            restoreSpeeds();
            seeClosedDoorTimer = 0;
        }
        return;
    }
    // The two doors named here are not forced; they fall through to the last part, like any other
    // object.
    if (tag == "innerdoorlocked" && door.name() != "CellarDoor" && door.name() != "ShedDoorHolder") {
        if (stopSeeLockedDoor) return;
        brimlaNOTSeeDoor = false;
        brimlaSeeLockedDoor = true;
        seeClosedDoorTimer += dt;
        if (!seePlayer) setAgentSpeed(0);
        if (standing) {
            crossFade("idle");
            setAgentSpeed(0);
        }
        // The timer gives the stages: up to 2 s she tries the locked door, from 4 s she opens it,
        // and at 10 s, if it is still in her way, she gives up.
        if (seeClosedDoorTimer <= 2) playDoorClip(door, "HouseDoorLocked");
        if (seeClosedDoorTimer >= 4) {
            playDoorClip(door, "HouseDoorOpen");
            // True only on the step that crosses 4: with steps of 0.02, 4.01 - 0.02 is below 4 and
            // the next 4.03 - 0.02 is not. The trace is written once though the clip is asked for
            // repeatedly.
            if (seeClosedDoorTimer - dt < 4) traceDoor(door, "force");
            restoreSpeeds();
        }
        if (seeClosedDoorTimer >= 10) {
            seeClosedDoorTimer = 0;
            brimlaSeeLockedDoor = false;
            // Must be set before newNav, whose short delay clears it again.
            stopSeeLockedDoor = true;
            forgetNoise();
            traceDoor(door, "giveUp");
            pickPatrol(1, 32);
            newNav();
        }
        return;
    }
    if (tag == "gardeclosed" || tag == "luckalclosed") {
        brimlaSeeDoor = true;
        brimlaNOTSeeDoor = false;
        // On patrol these doors are noted but left shut; she opens one only in a chase, with the
        // player unseen and hiding.
        if (!chasing()) return;
        if (seePlayer) {
            // Seeing him through or past the door keeps the chase fresh, as in lostSight.
            seePlayerTimer = false;
            timerSee = 0;
            safeTimer = 0;
            return;
        }
        if (playerHiding) {
            setAgentSpeed(0);
            seeClosedDoorTimer += dt;
            if (standing) crossFade("idle");
            if (seeClosedDoorTimer >= 2) {
                playDoorClip(door, tag == "gardeclosed" ? "openGardedoor" : "luckaLopen");
                traceDoor(door, "open");
                restoreSpeeds();
                seeClosedDoorTimer = 0;
            }
        }
        // Keeps the lost-sight clock running at the door, so she does not wait there without end.
        seePlayerTimer = true;
        return;
    }
    // Something that is no door was hit. The flag makes what follows happen once, when she has
    // just left a door, so the speeds are not overwritten on each step.
    if (brimlaNOTSeeDoor) return;
    brimlaSeeDoor = false;
    brimlaSeeLockedDoor = false;
    stopSeeLockedDoor = false;
    brimlaNOTSeeDoor = true;
    if (chasing()) {
        setAgentSpeed(brimlasFollowSpeed);
        crossFade("Walk");
        setWalkClipSpeed(brimlasAnimFollowSpeed);
    } else {
        setAgentSpeed(walkSpeed);
        walkOrIdle();
        setWalkClipSpeed(walkAnimSpeed);
    }
}

void EnemyAIBrimla::ground() {
    GameObject* origin = checkGround.get();
    // Cached because this runs on every deciding step.
    auto* steps = cachedOn(animationHolder, m_stepsOf, m_steps);
    if (!origin || !steps) return;
    std::optional<RaycastHit> hit = physics().raycast(origin->transform().position(), vec3::down, kGroundRay, ~LayerMask{0});
    if (!hit || !hit->gameObject) return;
    const std::string& tag = hit->gameObject->tag();
    // Water is told by a flag and not by the ray, and it wins over the ground's tag. Each branch
    // writes all three flags, so one surface holds at a time; an unknown tag keeps the last one.
    if (walkingWater) {
        steps->walkGrus = false;
        steps->walkFloor = false;
        steps->walkWater = true;
    } else if (tag == "grus") {
        steps->walkGrus = true;
        steps->walkFloor = false;
        steps->walkWater = false;
    } else if (tag == "floor") {
        steps->walkGrus = false;
        steps->walkFloor = true;
        steps->walkWater = false;
    }
}

void EnemyAIBrimla::captureReach(float dt) {
    // All three must hold without a break: one step out of reach, out of sight or with
    // playerHidingNotTouch set starts the count again.
    if (!(distance < attackDistance && seePlayer && !playerHidingNotTouch)) {
        beforeHitTimer = 0;
        return;
    }
    beforeHitTimer += dt;
    if (beforeHitTimer <= kBeforeHit || brimlaLookUnderBed || shotOrStunned()) return;
    if (playerGetCaught || granpaGetPlayer) return;
    if (monsterGetPlayer || vorthessaGetPlayer) return;
    dontHitPlayer = false;
    // Set before the sequence starts, so the next step cannot begin a second capture.
    playerGetCaught = true;
    attackingPlayer = true;
    startSequence(Playercaught(), "EnemyAIBrimla.Playercaught");
    if (GameObject* eye = playerPos.get()) {
        Vec3 d = eye->transform().position() - transform().position();
        // Height is dropped so that she turns level and does not tip toward the camera. The length
        // test avoids a look direction of zero.
        d.y = 0;
        if (magnitude(d) > 1e-4f) transform().setRotation(lookRotation(d));
    }
}

void EnemyAIBrimla::bedChaseNoise(float dt) {
    // The bed: a chased player under a bed is found when she stays near the bed point for 3 s.
    if (playerHidingUnderBed && distanceWaypoint < 4 && chasing()) {
        if (!brimlaLookUnderBed && agentMoving()) crossFade("idle");
        setAgentSpeed(0);
        facePlayerBed();
        // Counted only before the look begins, so the bed capture fires once.
        if (!brimlaLookUnderBed) timerBed += dt;
        if (timerBed >= kBedLook && playerHidingUnderBed) {
            // Closes her decision parts from the next step on, while the rest of this method still
            // runs.
            playerGetCaught = true;
            headLook(false);
            crossFade("lookBed");
            brimlaLookUnderBed = true;
            timerBed = 0;
            safeTimer = 0;
            show(allBedButtons, false);
            // The view under that bed turns to her face, the sting plays once, and the day ends.
            const Ref<GameObject>* views[] = {&bedCam1, &bedCam2, &bedCam3};
            const Ref<GameObject>* stings[] = {&soundHolder1, &soundHolder2, &soundHolder3};
            const bool under[] = {hidingUnderBed1, hidingUnderBed2, hidingUnderBed3};
            for (int i = 0; i < 3; i++) {
                if (!under[i]) continue;
                if (auto* eyes = on<bedEyes>(*views[i])) eyes->lookAtBrimla = true;
                // One sting even if more than one bed flag is set; the view, by contrast, turns
                // for each flagged bed.
                if (!soundPlaying) {
                    soundPlaying = true;
                    if (auto* sting = on<soundEffectsBeds>(*stings[i])) sting->playerCaught();
                }
            }
            if (auto* him = on<EnemyAIGrandpa>(granpa)) {
                him->brimlaGetPlayer = true;
                him->playerGetCaught = true;
            }
            if (auto* bedEnd = on<playerCaughtUnderBed>(gameController)) bedEnd->EndDayUnderBed();
            soundPlaying = false;
            m_bedCaptureThisStep = true;
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaLookUnderBed"); });
        }
    } else {
        // A check broken off early starts from nothing next time.
        timerBed = 0;
        // Puts the target back on the player at each step of a chase. It must not do so while he
        // is under a bed, or it would undo the bed target chosen below.
        if (!playerHidingUnderBed && chasing()) followPlayer();
    }

    if (brimlaHearObject && !seePlayer && !chasing()) {
        GameObject* current = scene().find(kMarker);
        GameObject* old = scene().find(kOldMarker);
        if (current) {
            // A current marker is preferred; with only an old one left she goes to nav9, and with
            // none she keeps her target.
            target = current;
        } else if (old) {
            target = nav9;
        }
        // She goes to a noise at chase pace, though no chase is running.
        if (!doorStopsHer()) setAgentSpeed(brimlasFollowSpeed);
        setWalkClipSpeed(brimlasAnimFollowSpeed);
        droppingBeartrap = false;
        stopSeeLockedDoor = false;
        // Once per noise: zeroing the watchdog on each step would switch it off for as long as she
        // hears something.
        if (!resetSafeTimer) {
            resetSafeTimer = true;
            safeTimer = 0;
            trace().emit(TraceCat::Game, [&] {
                return TraceData().field("event", "brimlaHears").field("marker", current ? "current" : old ? "old" : "none");
            });
        }
    } else if (m_bedCaptureThisStep && scene().find(kOldMarker)) {
        GameObject* current = scene().find(kMarker);
        target = current ? current : nav1.get();
    }

    if (playerHidingUnderBed && seePlayer && chasing()) {
        // She has seen him slip under, so she heads for the point beside that bed.
        // distanceWaypoint is measured to it from the next step, which lets the bed check above
        // begin.
        if (hidingUnderBed1) target = bedtargetTemp1;
        if (hidingUnderBed2) target = bedtargetTemp2;
        if (hidingUnderBed3) target = bedtargetTemp3;
        // He is out of sight under there, so lostSight starts counting unless she reaches the bed
        // first.
        seePlayer = false;
        setStopping(2);
        droppingBeartrap = false;
    }

    BrimlaDecisions();
}

void EnemyAIBrimla::facing(float dt) {
    // The facing is for a player in the open; turning to a hidden one would give away that she
    // knows where he is.
    if (!playerNearBrimla || playerHiding) return;
    if (GameObject* eye = playerPos.get()) turnToward(eye->transform().position(), dt);
}

// ---- Her body volume -----------------------------------------------------------------------------

void EnemyAIBrimla::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player") || shotOrStunned()) return;
    // Hiding clears both flags even while he stays inside her volume.
    playerNearBrimla = !playerHiding;
    BrimlaGonnaSmack = !playerHiding;
}

void EnemyAIBrimla::onTriggerExit(Collider& other) {
    // playerNearBrimla is left standing on purpose of range: BrimlaDecisions drops it only once he
    // is more than 6 away.
    if (other.gameObject().compareTag("Player")) BrimlaGonnaSmack = false;
}

// ---- Helpers -------------------------------------------------------------------------------------

void EnemyAIBrimla::turnToward(const Vec3& point, float dt) {
    // About the vertical axis only, so her feet stay on the floor however close the point is; by yaw,
    // so a point straight behind her turns her round rather than over.
    const Vec3 to = point - transform().position();
    const Vec3 fwd = transform().forward();
    // A point straight above or below gives no heading, so she keeps hers.
    if (std::abs(to.x) + std::abs(to.z) < 1e-4f) return;
    const float current = std::atan2(fwd.x, fwd.z);
    const float wanted = std::atan2(to.x, to.z);
    // Brings the difference into -pi to pi, so she turns the short way: from 3.0 to -3.0 the raw
    // -6.0 becomes about 0.28.
    float delta = std::remainder(wanted - current, 2.0f * kPi);
    // speed is in radians a second; a turn larger than this step allows is cut and goes on in the
    // next step.
    const float maxTurn = speed * dt;
    if (delta > maxTurn) delta = maxTurn;
    if (delta < -maxTurn) delta = -maxTurn;
    transform().setRotation(euler(0, (current + delta) * kRad2Deg, 0));
}

Animation* EnemyAIBrimla::anim() const { return cachedOn(animationHolder, m_animOf, m_anim); }

playerCrawl* EnemyAIBrimla::crawl() const { return cachedOn(playerHukaKnapp, m_crawlOf, m_crawl); }

// Skips the request only if the clip has full weight and was also the last one asked for. Full
// weight alone is not enough: just after a fade to "idle" begins, "Walk" may still have nearly all
// the weight, and a new wish for "Walk" must go through.
void EnemyAIBrimla::crossFade(const char* clip) {
    Animation* a = anim();
    if (!a) return;
    // Asked every step while a state holds: a fade already under way toward the clip goes on.
    if (AnimationState* s = a->state(clip); s && s->enabled() && s->weight() >= 0.999f && m_lastFade == clip) return;
    m_lastFade = clip;
    a->crossFade(clip);
}

void EnemyAIBrimla::walkOrIdle() { crossFade(agentMoving() ? "Walk" : "idle"); }

void EnemyAIBrimla::setWalkClipSpeed(float s) {
    // Sets the speed of "Walk" whichever clip is playing, so it is ready when she next walks.
    if (Animation* a = anim()) a->setSpeed("Walk", s);
}

void EnemyAIBrimla::setAgentSpeed(float s) {
    if (NavMeshAgent* a = navComponent.get()) a->setSpeed(s);
}

void EnemyAIBrimla::setStopping(float d) {
    if (NavMeshAgent* a = navComponent.get()) a->setStoppingDistance(d);
}

bool EnemyAIBrimla::agentMoving() const {
    NavMeshAgent* a = navComponent.get();
    // Looks at the real velocity, not the speed that was set, so she counts as moving until she
    // has come to rest.
    return a && magnitude(a->velocity()) > kStill;
}

void EnemyAIBrimla::huntMusic(bool on_) {
    if (auto* f = on<fadeUpDownBrimlaHunt>(BrimlaHuntMusicHolder)) f->brimlaHunting = on_;
}

void EnemyAIBrimla::teddyMusic(bool on_) {
    if (auto* f = on<fadeUpDownTeddyMusic>(teddyMusicHolder)) f->startFade = on_;
}

void EnemyAIBrimla::headLook(bool on_) {
    if (auto* look = on<LookAtMotor>(boneController)) look->setEnabled(on_);
}

void EnemyAIBrimla::setEyeColor(const Vec3& c) {
    if (auto* r = on<MeshRenderer>(brimlaEyeColor)) {
        // The glow is the ratio of the brightest emission to the brightest colour channel, so it
        // must be taken before the colour is overwritten. With 0.5 and 1.0 it is 2, and the new
        // emission is twice the new colour; a black eye gives 0, which avoids dividing by zero.
        Material& m = r->material();
        // Eyes that glow keep glowing in the new colour, at the same strength.
        const float glow = std::max({m.color.r, m.color.g, m.color.b}) > 0
                               ? std::max({m.emission.r, m.emission.g, m.emission.b}) /
                                     std::max({m.color.r, m.color.g, m.color.b})
                               : 0.0f;
        m.color = Vec4(c, 1.0f);
        m.emission = c * glow;
    }
}

// Only stores the draw; she does not change course until newNav reads it.
void EnemyAIBrimla::pickPatrol(int lo, int hi) { number = static_cast<float>(random().range(lo, hi)); }

void EnemyAIBrimla::traceDoor(GameObject& door, const char* what) {
    trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "brimlaDoor").field("door", door.name()).field("what", what);
    });
}

}  // namespace moat

/*
 * Drives one enemy through a fixed step: patrol between nine points, chase, search, nap, shoot,
 * open doors and catch the player. fixedUpdate() is the hub. It measures distances first, lets the
 * walking stages choose a target and send the agent there, then runs sight, chase, search, doors,
 * shooting and capture in a fixed order. The stages talk through shared flags and timers rather
 * than return values, so their order decides whether a change is seen in the same step or the
 * next. newNav() and followPlayer() are the two ways into patrol and chase. A raised gun
 * (granpaWillShoot) freezes walking speed and clips until it is lowered.
 */
#include "game/enemies/enemy_ai_grandpa.h"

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
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"
#include "game/enemies/brimla_sounds.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/granpa_footstep.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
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

const std::string kMarker(noise::kGranpaMarkers.current);
const std::string kOldMarker(noise::kGranpaMarkers.old);
constexpr const char* kShootClip = "shootGun";
// Below this an agent counts as standing.
constexpr float kStill = 1e-3f;

// Gives null both for an empty reference and for an object without the component, so callers can
// test one pointer and simply skip the work when a scene object is not wired up.
template <class T>
T* on(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

// Looks the component up again only when the field points at another object or the cached
// reference is empty. A lookup that found nothing is therefore retried on the next call, so a
// component added later is still picked up.
template <class T>
T* cachedOn(const Ref<GameObject>& field, Ref<GameObject>& of, Ref<T>& cache) {
    GameObject* g = field.get();
    if (!g) return nullptr;
    if (of.get() != g || !cache) {
        of = g;
        cache = g->getComponent<T>();
    }
    return cache.get();
}

void show(const Ref<GameObject>& o, bool visible) {
    if (GameObject* g = o.get()) g->setActive(visible);
}

}  // namespace

// Negative numbers mean "leave the field as it is": start() copies the chase speeds and times only
// when they are 0 or more, and shooting() applies the clip speed only when it is above 0. An
// unknown difficulty thus changes no timing. In each row the clip speed is half the running speed,
// the same ratio start() uses for walking, so change both together.
EnemyAIGrandpa::Settings EnemyAIGrandpa::settings(int difficulty, int whoHunts) {
    Settings s{-1, -1, -1, -1, 0, 0, -1, false, false};
    switch (difficulty) {
        case stored::Easy: s = {2.5f, 1.25f, 6.0f, 1.5f, -0.1f, 0.4f, 0.7f, false, true}; break;
        case stored::Normal: s = {3.8f, 1.9f, 8.0f, 1.2f, -0.5f, 0.4f, 0.8f, false, true}; break;
        case stored::Hard: s = {5.0f, 2.5f, 10.0f, 0.7f, -0.9f, 0.3f, 1.0f, false, true}; break;
        case stored::Extreme: s = {8.5f, 4.25f, 12.0f, 0.6f, -1.2f, 0.2f, 1.2f, false, true}; break;
        case stored::Practice: s = {4.0f, 2.0f, -1, -1, 0, 0, -1, true, false}; break;
        default: break;
    }
    // Comes after the switch so that it overrides the chosen difficulty: both chase speeds are
    // replaced by 4.0 and 2.0 even on Extreme, while the remaining values of that row stay.
    if (whoHunts == stored::OnlyOldWoman) {
        s.followSpeed = 4.0f;
        s.animFollowSpeed = 2.0f;
        s.avoidanceOff = true;
    }
    return s;
}

// Two neighbouring numbers share one point: 1 and 2 give nav1, 7 gives ceil(3.5) = 4 and so nav4,
// 17 and 18 give nav9. The negated range test also turns away NaN. The result may be null, either
// for a number out of range or for a point that was not found, and callers then keep the target
// they had.
GameObject* EnemyAIGrandpa::patrolPoint(float n) const {
    if (!(n >= 1 && n <= 18)) return nullptr;
    const std::array<const Ref<GameObject>*, 9> points{&nav1, &nav2, &nav3, &nav4, &nav5, &nav6, &nav7, &nav8, &nav9};
    const int index = static_cast<int>(std::ceil(n / 2.0f));
    return points[static_cast<size_t>(index - 1)]->get();
}

// Reads the stored settings on each call. fixedUpdate() keeps the answer in m_reducedStep so that
// all stages of one step agree; the trigger callback asks afresh.
bool EnemyAIGrandpa::reducedMode() const {
    return stored::read(prefs(), stored::DifficultyData) == stored::Practice ||
           stored::read(prefs(), stored::brimlagrampsboth) == stored::OnlyOldWoman;
}

// Without the restart component he counts as armed; only an explicit false takes the gun from him.
bool EnemyAIGrandpa::holdsWeapon() const {
    auto* r = on<granpaRestartReal>(gameController);
    return !r || r->granpaHoldWeapon;
}

// Wider than playerGetCaught alone: it also covers another enemy's catch and the player's own
// caught flag, which Playercaught() raises during the blow.
bool EnemyAIGrandpa::anyoneHasPlayer() const {
    auto* fps = on<FPSControllerNEW>(player);
    return playerGetCaught || anotherEnemyHasPlayer() || (fps && fps->playerCaught);
}

// ---- Start and enable ----------------------------------------------------------------------------

void EnemyAIGrandpa::resolveReferences() {
    // Both onEnable() and start() call this, and the guard makes the first call do the work.
    // Enabling him again later does not overwrite references that have been set since.
    if (m_resolved) return;
    m_resolved = true;
    Scene& s = scene();
    navComponent = gameObject().getComponent<NavMeshAgent>();
    player = s.find("Player");
    playerPos = s.find("Main Camera");
    playerSeePoint = s.find("PlayerSee");
    std::array<Ref<GameObject>*, 9> points{&nav1, &nav2, &nav3, &nav4, &nav5, &nav6, &nav7, &nav8, &nav9};
    for (size_t i = 0; i < points.size(); i++) *points[i] = s.find("granpaNav" + std::to_string(i + 1));
}

void EnemyAIGrandpa::onEnable() {
    resolveReferences();
    // Set before newNav() because newNav() can return early, or find no point for the current
    // number; he then still has somewhere to go.
    target = nav1;
    newNav();
}

void EnemyAIGrandpa::onDisable() {}

void EnemyAIGrandpa::start() {
    resolveReferences();
    if (auto* look = on<LookAtMotor>(boneController)) look->setTarget(playerPos.get());
    headLook(false);
    hitByGun = false;
    getStunned = false;
    BrimlaGonnaSmack = false;
    // Begins in the waiting state, so waiting() counts down first and then draws a patrol point
    // and arms arrival().
    waypointStop = true;
    Sleepingtimer = Sleepingtime;
    // nav4 is the fallback for when the current number names no point.
    target = nav4;
    if (GameObject* p = patrolPoint(number)) target = p;

    if (NavMeshAgent* a = navComponent.get()) a->setSpeed(walkSpeed);
    walkAnimSpeed = walkSpeed * 0.5f;

    const Settings c = settings(stored::read(prefs(), stored::DifficultyData),
                                stored::read(prefs(), stored::brimlagrampsboth));
    if (c.followSpeed >= 0) brimlasFollowSpeed = c.followSpeed;
    if (c.animFollowSpeed >= 0) brimlasAnimFollowSpeed = c.animFollowSpeed;
    if (c.howLongFollow >= 0) howLongFollow = c.howLongFollow;
    if (c.beforeShootTime >= 0) beforeShootTime = c.beforeShootTime;
    // Copied even when negative, unlike the values above; shooting() then leaves the clip at its
    // own speed.
    m_shootClipSpeed = c.shootClipSpeed;
    if (c.avoidanceOff)
        if (NavMeshAgent* a = navComponent.get()) a->setObstacleAvoidance(false);
}

// ---- Operations ----------------------------------------------------------------------------------

void EnemyAIGrandpa::newNav() {
    if (playerGetCaught || PlayerEscaped || PlayerDead || shotOrStunned()) return;
    headLook(false);
    if (granpaSleeping) return;
    setWalkClipSpeed(walkAnimSpeed);
    // While he aims, shooting() has set his speed to 0; restoring the walk here would make him
    // slide along with the gun raised.
    if (!granpaWillShoot) setAgentSpeed(walkSpeed);
    // Releases the locked door he may have just given up on, but half a second late, so that he
    // can turn away before doors() reacts to it again.
    startSequence(resetLockedDoorSee(), "EnemyAIGrandpa.resetLockedDoorSee");
    forgetNoise();
    safeTimer = 0;
    granpaSeeSound = false;
    // A half-cancelled search must not keep him from ever arriving anywhere again.
    if (!startTimerSearch) BrimlaSearching = false;
    if (GameObject* p = patrolPoint(number)) {
        target = p;
        trace().emit(TraceCat::Game, [&] {
            return TraceData().field("event", "granpaPatrol").field("point", p->name());
        });
    }
}

// Switches him to the chase and cancels a running search, including its timer, so that search()
// cannot pull him back on patrol. It does not set brimlaIsFollow; sight() does that before
// calling. bedChaseNoise() calls it again on each chasing step while the player is not under a
// bed, which brings the target back to the player after a detour.
void EnemyAIGrandpa::followPlayer() {
    if (playerGetCaught || PlayerEscaped || PlayerDead || shotOrStunned()) return;
    if (!granpaWillShoot) {
        if (!doorStopsHim()) setAgentSpeed(brimlasFollowSpeed);
        walkOrIdle();
    }
    setStopping(2);
    setWalkClipSpeed(brimlasAnimFollowSpeed);
    target = playerSeePoint ? playerSeePoint : player;
    startTimerSearch = false;
    BrimlaSearching = false;
    timerSearch = 0;
}

// Turns toward the current target, not toward the player as such. The two coincide only while
// followPlayer() has chosen the target.
void EnemyAIGrandpa::facePlayer() {
    if (GameObject* t = target.get()) turnToward(t->transform().position(), time().deltaTime());
}

void EnemyAIGrandpa::facePlayerBed() {
    if (GameObject* t = target.get()) turnToward(t->transform().position(), time().deltaTime());
}

// Runs last in bedChaseNoise(), when the target for this step is settled. playerNearBrimla is
// raised by contact in onTriggerStay() and dropped only beyond 6 units, so stepping just outside
// his volume does not make him stop turning toward the player.
void EnemyAIGrandpa::BrimlaDecisions() {
    if (shotOrStunned()) return;
    // He keeps the gun on the player while he aims, unless the shot's kick holds him.
    if (distance < shootDistance && granpaWillShoot && !noRotate) facePlayer();
    if (chasing()) {
        if (distance < 4 && seePlayer) facePlayer();
        if (distance > 6) playerNearBrimla = false;
    } else if (distance > 6 && !(target == playerSeePoint.get()) && !BrimlaGonnaSmack) {
        playerNearBrimla = false;
    }
}

void EnemyAIGrandpa::playerFallDead() {
    // Raising this flag makes decides() false, so the walking stages cannot give him back his
    // speed on the next step.
    playerGetCaught = true;
    setAgentSpeed(0);
    crossFade("idle");
}

// Raises both end flags whichever ending it was. Either one is enough to stop decides(), newNav()
// and followPlayer(), so after this call he neither patrols nor starts a chase;
// disableOnlyHeadFollow() leaves his behaviour alone.
void EnemyAIGrandpa::disableHeadFollow() {
    headLook(false);
    PlayerEscaped = true;
    PlayerDead = true;
}

void EnemyAIGrandpa::disableOnlyHeadFollow() { headLook(false); }

void EnemyAIGrandpa::brimlaHitByGun() {
    if (auto* dead = on<playerDead>(gameController); dead && dead->endSceneRunning) return;
    // Asleep, the sofa's own ragdoll falls (granpaKilledSleep); his walking body is not there to fall.
    if (brimlaForceRagdoll && !granpaSleeping)
        scene().instantiate(brimlaForceRagdoll, transform().position(), transform().rotation());
    show(brimlaDisaper, false);
    // Switches off later steps, but the current one goes on: fixedUpdate() still clears the hunt,
    // the teddy music and the red eyes after this returns.
    setEnabled(false);
    traceEvent("granpaShot");
    // The message is for a running game only. Nothing is shown after an ending, when he was shot
    // asleep, or while the player is held; practice has no text, so the pointer stays null.
    if (PlayerEscaped || PlayerDead || granpaSleeping) return;
    const Ref<GameObject>* text = nullptr;
    switch (stored::read(prefs(), stored::DifficultyData)) {
        case stored::Easy: text = &brimlaGoneEasyShotText; break;
        case stored::Normal: text = &brimlaGoneNormalShotText; break;
        case stored::Hard: text = &brimlaGoneHardShotText; break;
        case stored::Extreme: text = &brimlaGoneExtremeShotText; break;
        default: break;
    }
    if (text && !anyoneHasPlayer()) show(*text, true);
}

// Ends the sleep without choosing a destination. sleep() relies on that when a noise wakes him, so
// that the noise is kept for bedChaseNoise(); wake() adds the new patrol point. The timer is
// refilled here for the next nap.
void EnemyAIGrandpa::leaveBed() {
    if (granpaSleeping) traceEvent("granpaWakes");
    granpaSleeping = false;
    Sleepingtimer = Sleepingtime;
    show(SleepingGranpa, false);
    show(brimlaDisaper, true);
}

// ---- Timed sequences -----------------------------------------------------------------------------

Sequence EnemyAIGrandpa::resetLockedDoorSee() {
    co_await wait(0.5);
    stopSeeLockedDoor = false;
}

// Started by captureReach(), which has already raised playerGetCaught. There are two outcomes:
// with playerCaughtLastTime false he hands the player over to the playerCaught component and
// stands; otherwise he strikes, waits 0.6 + 0.3 = 0.9 seconds and draws a new patrol number.
// Another enemy's catch, a shot or a stun ends it at once.
Sequence EnemyAIGrandpa::Playercaught() {
    if (anotherEnemyHasPlayer() || shotOrStunned()) co_return;
    playerCrawl* crawl = this->crawl();
    auto* caught = on<playerCaught>(player);
    auto* her = on<EnemyAIBrimla>(brimla);
    traceEvent("granpaCapture");
    if (!playerCaughtLastTime) {
        if (crawl) crawl->standUp();
        show(playerHukaKnappParent, false);
        if (!agentMoving()) crossFade("idle");
        if (caught) caught->granpaTakePlayer = true;
        // She stands and waits while he has the player.
        if (her) her->granpaGetPlayer = true;
        BrimlaGonnaSmack = false;
        setAgentSpeed(0);
        co_return;
    }
    // The blow with the gun's stock: he hits the player and walks on.
    if (playerHidingUnderBed) {
        setAgentSpeed(0);
        co_return;
    }
    playerNearBrimla = false;
    BrimlaGonnaSmack = false;
    setAgentSpeed(0);
    // A later blow must again build up the full delay in captureReach().
    beforeHitTimer = 0;
    if (dontHitPlayer) {
        crossFade("idle");
        co_return;
    }
    headLook(false);
    if (crawl) crawl->standUp();
    show(playerHukaKnappParent, false);
    crossFade("attack");
    if (her) her->granpaGetPlayer = true;
    if (auto* fps = on<FPSControllerNEW>(player)) {
        // Makes anyoneHasPlayer() true and stops captureReach() and shooting() from acting on a
        // player who is already being struck.
        fps->playerCaught = true;
        fps->PlayerIsFalling = false;
        fps->tempGravity = true;
    }
    if (auto* hunt = on<fadeUpDownBrimlaHunt>(BrimlaHuntMusicHolder)) {
        hunt->brimlaHunting = false;
        hunt->granpaHunting = false;
    }
    co_await wait(0.6);
    co_await wait(0.3);
    headLook(true);
    pickPatrol(1, 18);
    newNav();
    brimlaIsFollow = false;
}

// ---- The physics step ----------------------------------------------------------------------------

bool EnemyAIGrandpa::decides() const {
    return !playerGetCaught && !PlayerEscaped && !PlayerDead && !anotherEnemyHasPlayer() && !getStunned;
}

void EnemyAIGrandpa::fixedUpdate() {
    const float dt = time().deltaTime();
    // Valid for one step: bedChaseNoise() raises it on the look under the bed and reads it again
    // further down.
    m_bedCaptureThisStep = false;
    // Read once per step so that a setting changed midway cannot leave some stages in reduced mode
    // and others not.
    m_reducedStep = reducedMode();
    if (!target) target = nav1;

    // 1. The teddy.
    if (!m_reducedStep) teddy(dt);

    // 2. While the player is being taken he keeps facing his target.
    if (playerGetCaught)
        if (GameObject* t = target.get()) turnToward(t->transform().position(), dt);

    // 3. Another enemy has the player: he stands and waits.
    if (anotherEnemyHasPlayer()) {
        setAgentSpeed(0);
        crossFade("idle");
    }

    // 4. Distances.
    if (!shotOrStunned()) {
        // Two different measures: distanceWaypoint runs from his body to his current target,
        // distance from his eye to the player's camera. The bed check uses the first, shooting and
        // capture the second. Both keep their last value while he is shot or stunned.
        if (GameObject* t = target.get()) distanceWaypoint = moat::distance(transform().position(), t->transform().position());
        if (playerPos && granpaEye)
            distance = moat::distance(playerPos->transform().position(), granpaEye->transform().position());
    }
    if (!target) target = nav1;

    // 5. His walking decisions.
    if (decides()) watchdog(dt);
    if (decides()) movingAndStanding(dt);
    if (decides()) reachAndStopping();
    if (decides()) arrival();

    // 6 - 19 carry only their own guards: his doors, sight and reach keep working while another
    // enemy holds the player.
    sleep(dt);
    waiting(dt);
    sight();
    chaseUpkeep(dt);
    search(dt);
    doors(dt);
    ground();
    shooting(dt);
    captureReach(dt);
    // Must follow captureReach(): a catch made there raises playerGetCaught, and this guard then
    // keeps the bed and noise logic from changing his target in the same step.
    if (!playerGetCaught && !anotherEnemyHasPlayer() && !granpaSleeping && !shotOrStunned()) bedChaseNoise(dt);
    if (!granpaSleeping) facing(dt);

    // 18. Shot.
    if (hitByGun) {
        huntMusic(false);
        granpaWillShoot = false;
        // Latch: the fall, the vanishing body and the message happen once, however long hitByGun
        // stays true.
        if (!ragdollSpawn) {
            ragdollSpawn = true;
            setAgentSpeed(0);
            brimlaHitByGun();
            huntPlayer = false;
            playerHaveTeddy = false;
            teddyMusic(false);
            show(redEyes, false);
        }
    }

    // 19. Stunned.
    if (getStunned && !hitByGun) {
        // Repeated on each stunned step, because other stages can still write a speed or a clip.
        // The single effects sit behind granpaIsStunned below.
        setAgentSpeed(0);
        crossFade("Stunned");
        huntMusic(false);
        if (!granpaIsStunned) {
            granpaIsStunned = true;
            huntPlayer = false;
            headLook(false);
            playerHaveTeddy = false;
            brimlaIsFollow = false;
            teddyMusic(false);
            show(redEyes, false);
            granpaWillShoot = false;
            // While he reels his gun can be taken from his hands.
            if (GameObject* gun = shotgunHand.get()) gun->setTag("shotgungranpa");
            if (auto* r = on<granpaRestartReal>(gameController)) {
                r->GranpaIsStunned = true;
                r->stunnedTimer = 0;
            }
            traceEvent("granpaStunned");
        }
    }
}

// Red eyes and music outlast the teddy by kTeddyFade seconds. While it is carried the timer is
// held at 0; once it is dropped, or he is shot or stunned, the countdown runs and then switches
// them off. The hunt music stays on if he is chasing by then.
void EnemyAIGrandpa::teddy(float dt) {
    if (playerHaveTeddy && !shotOrStunned()) {
        show(redEyes, true);
        teddyTimer = 0;
        teddyTimerOn = true;
        teddyMusic(true);
        if (auto* f = on<fadeUpDownBrimlaHunt>(BrimlaHuntMusicHolder)) f->granpaHunting = true;
    } else if (teddyTimerOn) {
        teddyTimer += dt;
        if (teddyTimer > kTeddyFade) {
            teddyTimerOn = false;
            teddyTimer = 0;
            show(redEyes, false);
            teddyMusic(false);
            if (!chasing()) huntMusic(false);
        }
    }
}

// Frees him when too long passes without a new destination or a sighting; newNav() and sight() set
// the counter back to 0. Moving, he is sent elsewhere at any time past kWatchdogMoving. Standing,
// it happens only inside the one-second window after kWatchdogStanding, so halting later than that
// does not trigger it by itself.
void EnemyAIGrandpa::watchdog(float dt) {
    if (granpaSleeping || chasing() || brimlaLookUnderBed || hitByGun) return;
    safeTimer += dt;
    const bool standingFires = !BrimlaMoving && safeTimer >= kWatchdogStanding && safeTimer <= kWatchdogStanding + 1;
    if ((safeTimer >= kWatchdogMoving && BrimlaMoving) || standingFires) {
        safeTimer = 0;
        forgetNoise();
        // Fallback in case the number drawn below names no point.
        target = nav1;
        headLook(false);
        pickPatrol(1, 18);
        newNav();
    }
}

// stopWalk remembers which clip state he is in, so walk and idle are started on the change and not
// on each step. A raised gun blocks both changes, which leaves the shooting clip in charge.
void EnemyAIGrandpa::movingAndStanding(float dt) {
    if (agentMoving()) {
        if (!brimlaLookUnderBed && !shotOrStunned() && !anotherEnemyHasPlayer()) {
            BrimlaMoving = true;
            // One laugh per chase: granpaSeeSound stays true until newNav() puts him back on
            // patrol.
            if (chasing() && seePlayer && !granpaSeeSound) {
                granpaSeeSound = true;
                if (auto* voice = on<BrimlaSounds>(brimlaSounds)) voice->brimlaSkrattar();
            }
            if (stopWalk && !granpaWillShoot) {
                if (chasing() && seePlayer) {
                    stopWalk = false;
                    crossFade("walk");
                    setWalkClipSpeed(brimlasAnimFollowSpeed);
                    setStopping(2);
                } else if (!chasing() && !doorStopsHim()) {
                    stopWalk = false;
                    crossFade("walk");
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
        if (!stopWalk && !granpaWillShoot) {
            stopWalk = true;
            if (!attackingPlayer && !huntPlayer) crossFade(brimlaHearObject ? "search" : "idle");
        }
    }
    // A second way out of being stuck, separate from watchdog(): only unbroken standing counts,
    // since a single moving step returns above with the counter at 0.
    if (!m_reducedStep && !granpaSleeping) {
        safeTimerStandStill += dt;
        if (safeTimerStandStill > kStandStillLimit) {
            safeTimerStandStill = 0;
            pickPatrol(1, 18);
            newNav();
        }
    }
}

void EnemyAIGrandpa::reachAndStopping() {
    // He runs at a point on the player's chest, never at the body itself, so the crouch and hiding
    // cases of her reach never apply to him.
    GameObject* t = target.get();
    if (!t) return;
    // Written on each deciding step before arrival() reads it, so a stopping distance set by a
    // later stage lasts until here.
    setStopping(kStopping);
    attackDistance = kAttackDistance;
    // Sent again each step because the target may move, as the player does in a chase, or may have
    // been swapped by any stage of the previous step.
    if (NavMeshAgent* a = navComponent.get()) a->setDestination(t->transform().position());
}

void EnemyAIGrandpa::arrival() {
    NavMeshAgent* a = navComponent.get();
    GameObject* t = target.get();
    if (!a || !t) return;
    // Reaching a point only matters on a calm patrol or when going to a noise. Chase, search,
    // sleep and the look under the bed each have their own ending.
    if (brimlaLookUnderBed || shotOrStunned() || seePlayer || chasing() || BrimlaSearching || granpaSleeping) return;
    // The pending test comes first, so the remaining distance is read only for a finished path.
    if (a->pathPending() || a->remainingDistance() > a->stoppingDistance()) return;
    if (a->hasPath() && agentMoving()) return;
    if (t == nav9.get()) {
        if (m_reducedStep) {
            forgetNoise();
            // Numbers 1 to 8 cover nav1 to nav4, so the new point cannot be nav9 again. wake()
            // draws from the same range for the same reason.
            pickPatrol(1, 8);
            newNav();
        } else {
            fallAsleep();
        }
    } else if (t == nav3.get()) {
        // 7 is the lowest number that gives nav4 (ceil(3.5) = 4), so he does not draw the point he
        // stands on or the two before it. At nav2 the draw starts at 5, which gives nav3.
        pickPatrol(7, 18);
        newNav();
    } else if (t == nav2.get()) {
        forgetNoise();
        pickPatrol(5, 18);
        newNav();
    } else if (waypointStart && !waypointStop) {
        setStopping(2);
        waypointStop = true;
        waypointStart = false;
        timer = 0;
        if (!granpaWillShoot) crossFade("idle");
        // Only a noise marker turns the stop into a search. Raising startTimerSearch makes
        // waiting() stand aside, so search() alone decides how long he stays.
        if (t->name() == kMarker) {
            startTimerSearch = true;
            BrimlaSearching = true;
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaSearch").field("why", "noise"); });
        }
    }
}

// His walking body is hidden and a separate sleeping figure shown; leaveBed() swaps them back. The
// remembered noise is dropped first, otherwise sleep() would wake him on the following check.
void EnemyAIGrandpa::fallAsleep() {
    granpaSleeping = true;
    Sleepingtimer = Sleepingtime;
    forgetNoise();
    show(SleepingGranpa, true);
    show(brimlaDisaper, false);
    safeTimer = 0;
    setAgentSpeed(0);
    traceEvent("granpaSleeps");
}

void EnemyAIGrandpa::wake() {
    // Has to come first: newNav() refuses to send him anywhere while granpaSleeping is true.
    leaveBed();
    forgetNoise();
    pickPatrol(1, 8);
    newNav();
}

// Runs before bedChaseNoise() in the step. When a noise wakes him, that later stage can replace
// nav9 with the noise marker before the next arrival() finds him still standing at nav9 and puts
// him back to sleep.
void EnemyAIGrandpa::sleep(float dt) {
    if (!granpaSleeping) return;
    Sleepingtimer -= dt;
    if (shotOrStunned()) {
        // Refills the nap, so his time does not run out while he is shot or stunned.
        Sleepingtimer = Sleepingtime;
        return;
    }
    if (anyoneHasPlayer() || PlayerEscaped || PlayerDead) {
        wake();
        return;
    }
    if (Sleepingtimer <= 0) {
        wake();
        return;
    }
    // A noise of his wakes him, and he goes to see what it was.
    if (brimlaHearObject) leaveBed();
}

// Partner of arrival(): waypointStop means the pause is running, waypointStart that the next
// arrival may begin one. Exactly one is set when the pause ends. During a chase the flags still
// flip, but no patrol point is drawn.
void EnemyAIGrandpa::waiting(float dt) {
    if (!waypointStop || hitByGun || startTimerSearch) return;
    timer += dt;
    if (timer >= kWaitAtPoint && !hitByGun) {
        waypointStop = false;
        waypointStart = true;
        timer = 0;
        setStopping(2);
        if (!chasing()) {
            pickPatrol(1, 18);
            newNav();
        }
    }
}

void EnemyAIGrandpa::sight() {
    // Asleep he sees nothing: the body that would chase is not there.
    if (shotOrStunned() || granpaSleeping) return;
    if (seePlayer) {
        // Seeing the player outranks a noise, and the watchdog and lost-sight counters start over
        // on each step of sight.
        forgetNoise();
        timerSee = 0;
        safeTimer = 0;
        // huntPlayer makes the start of a chase a single event. chaseUpkeep() clears it when he
        // loses the player, after which a new sighting starts the next chase.
        if (!huntPlayer) {
            huntPlayer = true;
            if (!playerGetCaught && !PlayerEscaped && !PlayerDead) huntMusic(true);
            if (!chasing()) {
                brimlaIsFollow = true;
                followPlayer();
                trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaChase").field("why", "sight"); });
            }
        }
    } else if (playerHaveTeddy && !m_reducedStep && !brimlaLookUnderBed) {
        forgetNoise();
        // Reset on each step the teddy is carried, so the lost-sight time in chaseUpkeep() cannot
        // build up: he keeps hunting without seeing the player until the teddy is dropped.
        timerSee = 0;
        safeTimer = 0;
        if (!huntPlayer) {
            huntPlayer = true;
            brimlaIsFollow = true;
            followPlayer();
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaChase").field("why", "teddy"); });
        }
    }
}

// Runs after sight(), whose resets it relies on, and before shooting(), which needs timerSee at 0.
// With howLongFollow at 8, eight seconds without a glimpse end the chase and begin a search on the
// spot; one glimpse in between restarts the count.
void EnemyAIGrandpa::chaseUpkeep(float dt) {
    if (!chasing() || shotOrStunned()) return;
    // The delay before a shot must be spent in unbroken sight; losing him for one step starts it
    // anew.
    if (!seePlayer) beforeShootTimer = 0;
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
    if (timerSee >= howLongFollow) {
        seePlayerTimer = false;
        huntPlayer = false;
        brimlaIsFollow = false;
        if (!playerGetCaught && !PlayerEscaped && !PlayerDead) huntMusic(false);
        timerSee = 0;
        safeTimer = 0;
        startTimerSearch = true;
        BrimlaSearching = true;
        setStopping(2);
        headLook(false);
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaSearch").field("why", "lost"); });
    }
}

// Holds him in place for kSearchTime, after a noise or a lost chase, then sends him on patrol. If
// a chase has begun meanwhile it leaves the patrol part out, and followPlayer() is what clears the
// search flags.
void EnemyAIGrandpa::search(float dt) {
    if (!startTimerSearch || brimlaLookUnderBed || granpaSleeping) return;
    if (BrimlaSearching && !granpaWillShoot) {
        setAgentSpeed(0);
        if (!agentMoving()) crossFade("search");
    }
    timerSearch += dt;
    if (timerSearch < kSearchTime) return;
    if (!granpaWillShoot) walkOrIdle();
    setWalkClipSpeed(walkAnimSpeed);
    forgetNoise();
    if (chasing()) return;
    // Cleared before newNav(), which drops BrimlaSearching only when no search timer is running.
    startTimerSearch = false;
    BrimlaSearching = false;
    timerSearch = 0;
    if (!doorStopsHim() && !granpaWillShoot) setAgentSpeed(walkSpeed);
    pickPatrol(1, 18);
    if (auto* voice = on<BrimlaSounds>(brimlaSounds)) voice->startBrimlaSound();
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaSearchEnd"); });
    newNav();
}

// Gives him back the pace that fits his state after a door has held him. With the gun raised it
// does nothing, so he stays rooted.
void EnemyAIGrandpa::restoreSpeeds() {
    if (granpaWillShoot) return;
    setAgentSpeed(chasing() ? brimlasFollowSpeed : walkSpeed);
    walkOrIdle();
    setWalkClipSpeed(chasing() ? brimlasAnimFollowSpeed : walkAnimSpeed);
}

void EnemyAIGrandpa::doors(float dt) {
    if (m_reducedStep || anotherEnemyHasPlayer() || granpaSleeping) return;
    GameObject* origin = doorRay.get();
    if (!origin) return;
    const Vec3 from = origin->transform().position();
    const Vec3 fwd = transform().forward();
    const Vec3 right = transform().right();
    // Straight ahead first, then 45 degrees to the right and to the left of his body. The loop
    // stops at the first ray that hits anything, a door or not, so a nearer result straight ahead
    // hides what the slanted rays would find.
    const std::array<Vec3, 3> dirs{origin->transform().forward(), normalizeSafe(fwd + right), normalizeSafe(fwd - right)};
    std::optional<RaycastHit> hit;
    for (const Vec3& d : dirs) {
        hit = physics().raycast(from, d, kDoorRay, ~LayerMask{0});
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
    // While he aims, the door waits: neither his speed nor his clip change.
    auto stand = [this] {
        if (!granpaWillShoot) setAgentSpeed(0);
    };
    auto fade = [this](const char* clip) {
        if (!granpaWillShoot) crossFade(clip);
    };
    GameObject& door = *hit->gameObject;
    const std::string& tag = door.tag();
    const bool standing = !agentMoving();

    // An unlocked door holds him for 2 seconds and is then opened. While he sees the player he
    // does not brake for it, unless he has already come to a halt. seeClosedDoorTimer is shared by
    // all kinds of door below.
    if (tag == "innerdoorclosed") {
        brimlaSeeDoor = true;
        brimlaNOTSeeDoor = false;
        if (!seePlayer) stand();
        seeClosedDoorTimer += dt;
        if (standing) {
            stand();
            fade("idle");
        }
        if (seeClosedDoorTimer >= 2) {
            playDoorClip(door, "HouseDoorOpen");
            traceDoor(door, "open");
            restoreSpeeds();
            seeClosedDoorTimer = 0;
        }
        return;
    }
    // One timer tells the whole story: up to 2 seconds he rattles the door, from 4 he forces it
    // and gets his speed back, at 10 he gives up and patrols elsewhere. The two named doors are
    // left out and fall through to the last block, so he does not try to force them.
    if (tag == "innerdoorlocked" && door.name() != "CellarDoor" && door.name() != "ShedDoorHolder") {
        if (stopSeeLockedDoor) return;
        brimlaNOTSeeDoor = false;
        brimlaSeeLockedDoor = true;
        seeClosedDoorTimer += dt;
        if (!seePlayer) stand();
        if (standing) {
            fade("idle");
            stand();
        }
        if (seeClosedDoorTimer <= 2) playDoorClip(door, "HouseDoorLocked");
        if (seeClosedDoorTimer >= 4) {
            playDoorClip(door, "HouseDoorOpen");
            // True only on the step that crosses 4, so the event is traced once. With dt 0.02 and
            // the timer at 4.01, the previous value 3.99 is below 4; one step later 4.01 is not.
            if (seeClosedDoorTimer - dt < 4) traceDoor(door, "force");
            restoreSpeeds();
        }
        if (seeClosedDoorTimer >= 10) {
            seeClosedDoorTimer = 0;
            brimlaSeeLockedDoor = false;
            // Makes him ignore locked doors until the sequence started by newNav() clears it, or
            // until the rays meet nothing or something else.
            stopSeeLockedDoor = true;
            forgetNoise();
            traceDoor(door, "giveUp");
            pickPatrol(1, 18);
            newNav();
        }
        return;
    }
    // These doors matter only in a chase. If he sees the player he keeps the chase alive and
    // leaves the door alone; if the player is hiding he stands 2 seconds and opens it. Otherwise
    // the lost-sight count goes on.
    if (tag == "gardeclosed" || tag == "luckalclosed") {
        brimlaSeeDoor = true;
        brimlaNOTSeeDoor = false;
        if (!chasing()) return;
        if (seePlayer) {
            seePlayerTimer = false;
            timerSee = 0;
            safeTimer = 0;
            return;
        }
        if (playerHiding) {
            stand();
            seeClosedDoorTimer += dt;
            if (standing) fade("idle");
            if (seeClosedDoorTimer >= 2) {
                playDoorClip(door, tag == "gardeclosed" ? "openGardedoor" : "luckaLopen");
                traceDoor(door, "open");
                restoreSpeeds();
                seeClosedDoorTimer = 0;
            }
        }
        seePlayerTimer = true;
        return;
    }
    // Latch for leaving a door: the flags are cleared and his pace restored on the first step that
    // something other than a handled door is ahead, not on each one after.
    if (brimlaNOTSeeDoor) return;
    brimlaSeeDoor = false;
    brimlaSeeLockedDoor = false;
    stopSeeLockedDoor = false;
    brimlaNOTSeeDoor = true;
    restoreSpeeds();
}

// Picks the footstep surface from what lies straight below. walkingWater outranks the tag, and a
// tag that is neither "grus" nor "floor" keeps the surface he was on.
void EnemyAIGrandpa::ground() {
    GameObject* origin = checkGround.get();
    auto* steps = cachedOn(animationHolder, m_stepsOf, m_steps);
    if (!origin || !steps) return;
    std::optional<RaycastHit> hit = physics().raycast(origin->transform().position(), vec3::down, kGroundRay, ~LayerMask{0});
    if (!hit || !hit->gameObject) return;
    const std::string& tag = hit->gameObject->tag();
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

// Fires only in the band between attackDistance and shootDistance; closer than that,
// captureReach() takes over. With beforeShootTime at 1.2 and steps of 0.02 he needs about 60 steps
// of unbroken sight. Raising granpaWillShoot then stops the other stages from touching his speed
// and walking clips.
void EnemyAIGrandpa::shooting(float dt) {
    // Unseen (practice, or the old woman alone) or asleep, he never raises the gun.
    if (!holdsWeapon() || m_reducedStep || granpaSleeping) return;
    auto* fps = on<FPSControllerNEW>(player);
    const bool beingCaught = playerGetCaught || (fps && fps->playerCaught);
    if (distance < shootDistance && distance > attackDistance && !beingCaught) {
        if (!chasing()) return;
        if (!playerHidingNotTouch && timerSee == 0 && seePlayer) {
            beforeShootTimer += dt;
            if (beforeShootTimer > beforeShootTime) {
                granpaWillShoot = true;
                if (!brimlaLookUnderBed && !shotOrStunned() && !anyoneHasPlayer()) {
                    // Asked before the fade starts, so that an aim already in progress is not
                    // traced as a new one.
                    if (!clipPlaying(kShootClip)) traceEvent("granpaAims");
                    crossFade(kShootClip);
                    if (m_shootClipSpeed > 0)
                        if (Animation* a = anim()) a->setSpeed(kShootClip, m_shootClipSpeed);
                    setAgentSpeed(0);
                    beforeShootTimer = 0;
                }
            }
        }
    } else if (!clipPlaying(kShootClip)) {
        granpaWillShoot = false;
    }
    // The clip itself is the clock: when it has ended the gun comes down even inside the band, and
    // the next shot needs the full delay again because the timer was zeroed when this one began.
    if (chasing() && !clipPlaying(kShootClip) && !playerHidingNotTouch) granpaWillShoot = false;
}

// The player must stay seen and within attackDistance for longer than kBeforeHit without a break;
// any step that fails the test starts the delay over.
void EnemyAIGrandpa::captureReach(float dt) {
    if (m_reducedStep || granpaSleeping) {
        beforeHitTimer = 0;
        return;
    }
    if (!(distance < attackDistance && seePlayer && !playerHidingNotTouch)) {
        beforeHitTimer = 0;
        return;
    }
    beforeHitTimer += dt;
    if (beforeHitTimer <= kBeforeHit || brimlaLookUnderBed || shotOrStunned()) return;
    if (playerGetCaught || anotherEnemyHasPlayer()) return;
    if (auto* fps = on<FPSControllerNEW>(player); fps && fps->playerCaught) return;
    dontHitPlayer = false;
    // Raised before the sequence starts, so neither the next step nor the bed check later in this
    // one can begin a second catch.
    playerGetCaught = true;
    attackingPlayer = true;
    granpaWillShoot = false;
    startSequence(Playercaught(), "EnemyAIGrandpa.Playercaught");
    if (GameObject* eye = playerPos.get()) {
        Vec3 d = eye->transform().position() - transform().position();
        // Flattened so he stays upright while he snaps round to the player at once. When the
        // player is straight above or below there is no direction left, and he keeps his heading.
        d.y = 0;
        if (magnitude(d) > 1e-4f) transform().setRotation(lookRotation(d));
    }
}

// Three matters in order: catching a player under a bed, going to a noise, and aiming a chase at
// the bed instead of the player. The last one sets the target that distanceWaypoint is measured to
// on the next step, which is how he gets within 4 units of the bed and starts timerBed.
void EnemyAIGrandpa::bedChaseNoise(float dt) {
    if (playerHidingUnderBed && distanceWaypoint < 4 && chasing()) {
        if (!brimlaLookUnderBed && agentMoving()) crossFade("idle");
        setAgentSpeed(0);
        facePlayerBed();
        if (!brimlaLookUnderBed) timerBed += dt;
        if (timerBed >= kBedLook && playerHidingUnderBed) {
            // With this set fixedUpdate() no longer calls this method, so the look under the bed
            // begins once.
            playerGetCaught = true;
            granpaWillShoot = false;
            headLook(false);
            crossFade("underbed");
            if (Animation* a = anim()) a->setSpeed("underbed", 1.25f);
            brimlaLookUnderBed = true;
            timerBed = 0;
            safeTimer = 0;
            show(allBedButtons, false);
            if (auto* her = on<EnemyAIBrimla>(brimla)) {
                her->granpaGetPlayer = true;
                her->playerGetCaught = true;
            }
            const Ref<GameObject>* views[] = {&bedCam1, &bedCam2, &bedCam3};
            const Ref<GameObject>* stings[] = {&soundHolder1, &soundHolder2, &soundHolder3};
            const bool under[] = {hidingUnderBed1, hidingUnderBed2, hidingUnderBed3};
            for (int i = 0; i < 3; i++) {
                if (!under[i]) continue;
                if (auto* eyes = on<bedEyes>(*views[i])) eyes->lookAtGranpa = true;
                // At most one sting is played, even if more than one bed flag is set, while each
                // flagged bed still gets its camera turned.
                if (!soundPlaying) {
                    soundPlaying = true;
                    if (auto* sting = on<soundEffectsBeds>(*stings[i])) sting->playerCaught();
                }
            }
            if (auto* bedEnd = on<playerCaughtUnderBed>(gameController)) bedEnd->EndDayUnderBed();
            soundPlaying = false;
            m_bedCaptureThisStep = true;
            traceEvent("granpaLookUnderBed");
        }
    } else {
        timerBed = 0;
        if (!playerHidingUnderBed && chasing()) followPlayer();
    }

    if (brimlaHearObject && !seePlayer && !chasing()) {
        GameObject* current = scene().find(kMarker);
        GameObject* old = scene().find(kOldMarker);
        // The marker is looked up again on each step, so a newer noise redirects him on the way.
        // With neither marker present he keeps his target.
        if (current) {
            target = current;
        } else if (old) {
            // The noise he was running to is already being replaced: he heads for the hall, never for
            // his sofa (arriving there would put him to sleep in the middle of a hunt).
            target = nav1;
        }
        if (!doorStopsHim() && !granpaWillShoot) setAgentSpeed(brimlasFollowSpeed);
        setWalkClipSpeed(brimlasAnimFollowSpeed);
        stopSeeLockedDoor = false;
        // The watchdog gets a fresh start once per noise. Doing it on each step would hold its
        // counter at 0 and leave him stuck if he could not reach the marker.
        if (!resetSafeTimer) {
            resetSafeTimer = true;
            safeTimer = 0;
            trace().emit(TraceCat::Game, [&] {
                return TraceData().field("event", "granpaHears").field("marker", current ? "current" : old ? "old" : "none");
            });
        }
    } else if (m_bedCaptureThisStep && scene().find(kOldMarker)) {
        GameObject* current = scene().find(kMarker);
        target = current ? current : nav1.get();
    }

    if (playerHidingUnderBed && seePlayer && chasing()) {
        // If several flags are set the last one wins. Dropping seePlayer afterwards lets the
        // lost-sight time run in chaseUpkeep() until he is seen again.
        if (hidingUnderBed1) target = bedtargetTemp1;
        if (hidingUnderBed2) target = bedtargetTemp2;
        if (hidingUnderBed3) target = bedtargetTemp3;
        seePlayer = false;
        setStopping(2);
    }

    BrimlaDecisions();
}

// Turns his body to the player's camera at close range, whatever his target is. A hiding player is
// left out, so his turning does not give the hiding place away.
void EnemyAIGrandpa::facing(float dt) {
    if (!playerNearBrimla || playerHiding) return;
    if (GameObject* eye = playerPos.get()) turnToward(eye->transform().position(), dt);
}

// ---- His body volume -----------------------------------------------------------------------------

void EnemyAIGrandpa::onTriggerEnter(Collider& other) {
    // A shotgun lying in his way: he takes it up (once he has none of his own in his hands).
    if (!other.gameObject().compareTag("shotgun")) return;
    if (granpaSleeping || shotOrStunned() || reducedMode()) return;
    if (auto* r = on<granpaRestartReal>(gameController)) r->granpaHoldWeapon = true;
    // The flag above and this model belong together: holdsWeapon() reads only the flag, while the
    // player sees only the model.
    show(shotgunHand, true);
    scene().destroy(&other.gameObject());
    traceEvent("granpaTakesShotgun");
}

// Refreshed while the two touch, so hiding inside his volume drops both flags at once. Leaving it
// clears only BrimlaGonnaSmack; playerNearBrimla waits for the distance test in BrimlaDecisions().
void EnemyAIGrandpa::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player") || shotOrStunned() || granpaSleeping) return;
    playerNearBrimla = !playerHiding;
    BrimlaGonnaSmack = !playerHiding;
}

void EnemyAIGrandpa::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) BrimlaGonnaSmack = false;
}

// ---- Helpers -------------------------------------------------------------------------------------

void EnemyAIGrandpa::turnToward(const Vec3& point, float dt) {
    const Vec3 to = point - transform().position();
    const Vec3 fwd = transform().forward();
    // With the point straight above, below or on him there is no heading to compute, so he keeps
    // his own.
    if (std::abs(to.x) + std::abs(to.z) < 1e-4f) return;
    const float current = std::atan2(fwd.x, fwd.z);
    const float wanted = std::atan2(to.x, to.z);
    // Brings the difference into half a turn either way, so he takes the short way round: from 170
    // to -170 degrees the raw difference is -340, and this makes it +20.
    float delta = std::remainder(wanted - current, 2.0f * kPi);
    // speed is in radians per second here, since both angles come from atan2; the conversion to
    // degrees happens only when the rotation is set. Pitch and roll are set to 0, which keeps him
    // upright on slopes.
    const float maxTurn = speed * dt;
    if (delta > maxTurn) delta = maxTurn;
    if (delta < -maxTurn) delta = -maxTurn;
    transform().setRotation(euler(0, (current + delta) * kRad2Deg, 0));
}

Animation* EnemyAIGrandpa::anim() const { return cachedOn(animationHolder, m_animOf, m_anim); }

playerCrawl* EnemyAIGrandpa::crawl() const { return cachedOn(playerHukaKnapp, m_crawlOf, m_crawl); }

// Cheap to call on each step: a clip that was the last one requested and has reached full weight
// is not faded again. A clip still blending in, or one overtaken by another request, is.
void EnemyAIGrandpa::crossFade(const char* clip) {
    Animation* a = anim();
    if (!a) return;
    if (AnimationState* s = a->state(clip); s && s->enabled() && s->weight() >= 0.999f && m_lastFade == clip) return;
    m_lastFade = clip;
    a->crossFade(clip);
}

bool EnemyAIGrandpa::clipPlaying(const char* clip) const {
    Animation* a = anim();
    return a && a->isPlaying(clip);
}

void EnemyAIGrandpa::walkOrIdle() { crossFade(agentMoving() ? "walk" : "idle"); }

void EnemyAIGrandpa::setWalkClipSpeed(float s) {
    if (Animation* a = anim()) a->setSpeed("walk", s);
}

void EnemyAIGrandpa::setAgentSpeed(float s) {
    if (NavMeshAgent* a = navComponent.get()) a->setSpeed(s);
}

void EnemyAIGrandpa::setStopping(float d) {
    if (NavMeshAgent* a = navComponent.get()) a->setStoppingDistance(d);
}

// Judged by real velocity, not by the speed he was given, so an agent that is blocked counts as
// standing. Without an agent the answer is false.
bool EnemyAIGrandpa::agentMoving() const {
    NavMeshAgent* a = navComponent.get();
    return a && magnitude(a->velocity()) > kStill;
}

void EnemyAIGrandpa::huntMusic(bool on_) {
    if (auto* f = on<fadeUpDownBrimlaHunt>(BrimlaHuntMusicHolder)) f->granpaHunting = on_;
}

void EnemyAIGrandpa::teddyMusic(bool on_) {
    if (auto* f = on<fadeUpDownTeddyMusic>(teddyMusicHolder)) f->startFade = on_;
}

void EnemyAIGrandpa::headLook(bool on_) {
    if (auto* look = on<LookAtMotor>(boneController)) look->setEnabled(on_);
}

// Only draws the number; nothing changes course until newNav() turns it into a target.
void EnemyAIGrandpa::pickPatrol(int lo, int hi) { number = static_cast<float>(random().range(lo, hi)); }

void EnemyAIGrandpa::traceEvent(const char* event) const {
    trace().emit(TraceCat::Game, [event] { return TraceData().field("event", event); });
}

void EnemyAIGrandpa::traceDoor(GameObject& door, const char* what) {
    trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "granpaDoor").field("door", door.name()).field("what", what);
    });
}

}  // namespace moat

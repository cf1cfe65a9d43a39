/*
 * Carries out the player's capture or death and then ends the day. Request flags say who or what
 * got him; update() picks one, raises playerLostLife as a latch and starts the matching sequence.
 * The sequence takes the controls away, waits while the scene is seen, lowers the latch and the
 * flags together, and calls ToEndDay(). Meanwhile update() goes on running the zoom and turning
 * the eye toward the taker. faceVorthessa() feeds in from the side: enough staring raises a
 * request of its own.
 */
#include "game/run/player_caught.h"

#include <array>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/player/camera_follow_example.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/props/disable_text.h"
#include "game/props/sound_effects.h"
#include "game/run/capture_util.h"
#include "game/run/end_day.h"
#include "game/world/lockpick_door.h"
#include "game/world/open_doors_system.h"

namespace moat {

using capture::componentOn;
using capture::show;
using capture::showAll;

namespace {

constexpr float kZoomRate = 100;  // degrees of field of view per second
constexpr float kZoomEnd = 30;
constexpr float kStareLimit = 5;  // accumulated stare (seconds times the difficulty factor)

// The order matters twice: it indexes raised and kRequestNames, and it settles which request wins
// when all of them are blocked. A new entry needs its place in both arrays.
enum Request { Brimla, Granpa, Monster, Fall, Vorthessa, Shot, kRequestCount };
constexpr const char* kRequestNames[kRequestCount] = {"brimlaTakePlayer",    "granpaTakePlayer", "monsterTakePlayer",
                                                      "playerFallDead", "vorthessaTakePlayer", "playerIsShot"};

}  // namespace

void playerCaught::start() {
    // The camera object serves two purposes: its follow script is switched off by freeze(), and
    // its Camera is narrowed by the zoom in update().
    playerStop = scene().find(names::kMainCamera);
    playerStopscript = componentOn<CameraFollowExample>(playerStop);
    // The factor scales how fast staring counts toward kStareLimit. The time to the limit is 5
    // divided by it: 5 s on Easy and Practice, about 1.7 s on Normal, 1.25 s on Hard and about 0.8
    // s on Extreme.
    switch (stored::read(prefs(), stored::DifficultyData)) {
        case stored::Easy: faceVorthessaDiffTime = 1; break;
        case stored::Normal: faceVorthessaDiffTime = 3; break;
        case stored::Hard: faceVorthessaDiffTime = 4; break;
        case stored::Extreme: faceVorthessaDiffTime = 6; break;
        case stored::Practice: faceVorthessaDiffTime = 1; break;
        default: break;  // the scene's value
    }
}

bool playerCaught::dayEnding() const {
    const auto* end = componentOn<EndDay>(gameController);
    // Without an EndDay on the controller the day counts as not ending, so requests are still
    // served.
    return end && end->dayEnding();
}

void playerCaught::update() {
    // Runs before the flags are copied into raised, so a stare that passes the limit here can be
    // dispatched in the same update.
    if (testFacingVorthessa) faceVorthessa();

    // The dispatch. A request starts its sequence when no other request stands in its way; the fall
    // gives way only to the old people and the stare. When every raised request is in another's way
    // (two takers in the same frame), the first in this order starts instead: waiting would hold the
    // player frozen for good, as nothing would ever clear the flags.
    const std::array<bool, kRequestCount> raised{brimlaTakePlayer, granpaTakePlayer, monsterTakePlayer,
                                                 playerFallDead,   vorthessaTakePlayer, playerIsShot};
    if (!playerLostLife && anyRequest()) {
        if (dayEnding()) {
            // The day is already ending (a capture has been served, the house is being reset or the
            // next day is still starting): a late request would end a second day. It is dropped.
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "captureIgnored"); });
            clearRequests();
            // Lowered by hand, as clearRequests() leaves this flag alone.
            playerFallDead = false;
        } else {
            // True when another raised request stands in r's way. Monster and Fall together: the
            // monster is blocked by the fall, but not the other way round, so the fall starts.
            // Brimla and Fall block each other, so neither passes this test.
            auto blocked = [&](int r) {
                for (int o = 0; o < kRequestCount; o++) {
                    if (o == r || !raised[o]) continue;
                    if (r == Fall && o != Brimla && o != Granpa && o != Vorthessa) continue;
                    return true;
                }
                return false;
            };
            int chosen = -1;
            for (int r = 0; r < kRequestCount && chosen < 0; r++)
                if (raised[r] && !blocked(r)) chosen = r;
            // Reached with nothing chosen when all raised requests block each other. Brimla and
            // Fall then give Brimla, and Fall and Vorthessa give Fall, by their order in the enum.
            for (int r = 0; r < kRequestCount && chosen < 0; r++)
                if (raised[r]) chosen = r;
            // Raised before the sequence starts and held through its waits, so later updates start
            // no second one while the request flags are still up.
            playerLostLife = true;
            m_captures++;
            if (auto* end = componentOn<EndDay>(gameController)) end->beginDayEnding();
            trace().emit(TraceCat::Game,
                         [&] { return TraceData().field("event", "capture").field("request", kRequestNames[chosen]); });
            switch (chosen) {
                case Brimla: startSequence(faceBrimla(), "playerCaught.faceBrimla"); break;
                case Granpa: startSequence(faceGranpa(), "playerCaught.faceGranpa"); break;
                case Monster: startSequence(faceMonster(), "playerCaught.faceMonster"); break;
                case Fall: startSequence(fallingDead(), "playerCaught.fallingDead"); break;
                case Vorthessa: startSequence(vorthessaKill(), "playerCaught.vorthessaKill"); break;
                case Shot: startSequence(playerGetShot(), "playerCaught.playerGetShot"); break;
                default: break;
            }
        }
    }

    // The zoom toward the taker.
    if (startFOV && !stopFOV) {
        // At 100 degrees a second, going from 60 to 30 takes 0.3 s. The last step may end slightly
        // below 30, and stopFOV then keeps the zoom from going on.
        if (auto* cam = componentOn<Camera>(playerStop)) {
            cam->fieldOfView -= kZoomRate * time().deltaTime();
            if (cam->fieldOfView <= kZoomEnd) {
                stopFOV = true;
                startFOV = false;
            }
        }
    }

    // The eyes follow whoever holds the player.
    const Ref<GameObject>* takerEye = brimlaTakePlayer    ? &brimlaEye
                                      : granpaTakePlayer  ? &granpaEye
                                      : monsterTakePlayer ? &monsterEye
                                                          : nullptr;
    // The taker's flag stays up until the sequence ends, so the turn goes on in each update
    // through its waits. A fall, a stare or a shot alone gives no target here.
    if (takerEye)
        if (GameObject* target = takerEye->get()) {
            // The eye's own Animation is kept off while code turns it; endStep(true) switches it
            // back on.
            eyeAnimation(false);
            turnToward(playerEye.get(), target->transform().position(), speed * time().deltaTime());
        }
}

// Adds one frame of staring per call, so it has to be called on each frame the stare lasts. With
// teddyInVagga set nothing happens and the timer stands still.
void playerCaught::faceVorthessa() {
    if (teddyInVagga) return;
    capture::playClip(playerSeeVorthessaAnim, "LookAtVorthessa");
    if (Graphic* tint = bloodScreenVorthessa.get()) tint->crossFadeColor({1, 1, 1, 1}, 3, true, true);
    const float dt = time().deltaTime();
    // The sum is kept between calls, so separate looks add up until vorthessaKill() sets it back
    // to 0.
    VorthessaSeeTimer += dt * faceVorthessaDiffTime;
    if (VorthessaSeeTimer > kStareLimit) vorthessaTakePlayer = true;
    eyeAnimation(false);
    if (GameObject* eye = vorthessaEye.get()) {
        const Vec3 at = eye->transform().position();
        // Eye and neck each turn toward the same point, by up to the same angle per frame.
        turnToward(playerEye.get(), at, speedTurnVorthessa * dt);
        turnToward(PlayerNeck.get(), at, speedTurnVorthessa * dt);
    }
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->vorthessaAttack();
}

void playerCaught::ToEndDay() {
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "ToEndDay"); });
    if (auto* end = componentOn<EndDay>(gameController)) end->endDay();
}

// ---- The sequences ---------------------------------------------------------------------------------

Sequence playerCaught::faceTaker(Ref<GameObject> takerEye, bool brimlaSide) {
    // A first turn at once; update() continues it while the request flag is up.
    if (GameObject* target = takerEye.get())
        turnToward(playerEye.get(), target->transform().position(), speed * time().deltaTime());
    freeze(false);
    thirdEnemyHides();
    nightmareSound();
    // The "hit" variant of the old woman (a scene switch, off in this house): a blow before the fall.
    bool hitFirst = false;
    if (brimlaSide)
        if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) hitFirst = ai->playerCaughtLastTime;
    // With the blow the sequence lasts 0.8 + 2.8 = 3.6 s and calls PlayerGetsCaught; without it,
    // 2.8 s and no such call.
    if (hitFirst) {
        co_await wait(0.8);
        callPlayerGetsCaught();
    }
    co_await wait(2.8);
    endStep(true);
}

Sequence playerCaught::faceBrimla() { return faceTaker(brimlaEye, true); }

Sequence playerCaught::faceGranpa() { return faceTaker(granpaEye, false); }

Sequence playerCaught::faceMonster() {
    if (GameObject* target = monsterEye.get())
        turnToward(playerEye.get(), target->transform().position(), speed * time().deltaTime());
    if (splashAttackSound)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(splashAttackSound);
    freeze(false);
    thirdEnemyHides();
    nightmareSound();
    // The catch comes 1.3 s after the splash, and the day ends 2.8 s later, 4.1 s in all.
    co_await wait(1.3);
    callPlayerGetsCaught();
    co_await wait(2.8);
    endStep(true);
}

Sequence playerCaught::playerGetShot() {
    freeze(true);
    thirdEnemyHides();
    nightmareSound();
    callPlayerGetsCaught();
    co_await wait(2.8);
    // Passes false because this sequence does not switch the eye's Animation off, so there is
    // nothing to switch back on.
    endStep(false);
}

// Takes much the same steps as freeze() but leaves the camera's follow script enabled and plays no
// nightmare sound.
Sequence playerCaught::vorthessaKill() {
    if (auto* steps = componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
    if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) ai->vorthessaGetPlayer = true;
    // faceVorthessa() switched this off while it turned the eye.
    eyeAnimation(true);
    hideControls(false);
    takeAway();
    callPlayerGetsCaught();
    thirdEnemyHides();
    co_await wait(2.8);
    playerLostLife = false;
    VorthessaSeeTimer = 0;
    clearRequests();
    if (auto* a = componentOn<Animation>(playerSeeVorthessaAnim)) a->stop("LookAtVorthessa");
    ToEndDay();
}

Sequence playerCaught::fallingDead() {
    freeze(false);
    if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) ai->playerFallDead();
    co_await wait(2.2);
    // Lowered here because clearRequests() does not cover it; left up, it would ask for another
    // fall once the latch is down.
    playerFallDead = false;
    playerLostLife = false;
    clearRequests();
    eyeAnimation(true);
    ToEndDay();
}

// ---- The common steps ------------------------------------------------------------------------------

void playerCaught::hideControls(bool alsoBeartrapButton) {
    showAll({&joystick, &swipe, &duckaKnapp, &optionButton}, false);
    showAll({&pickUpButton, &OpenDoorButton, &mittenring, &ShootButton, &allBedButtons, &bedButton1, &bedButton2,
             &bedButton3, &lockpickButton},
            false);
    // Of the sequences here, only playerGetShot() asks for this.
    if (alsoBeartrapButton) show(beartrapButton, false);
}

// Tells the door, pick-up and lockpick systems that the player is taken and makes him drop what he
// holds. The end steps here do not lower these flags again.
void playerCaught::takeAway() {
    if (auto* doors = componentOn<OpenDoorsSystem>(dooropener)) doors->playerTaken = true;
    if (auto* pick = componentOn<PickUpSystem>(seeHolder)) pick->playerTaken = true;
    if (auto* picker = scene().findComponent<LockpickDoor>(true)) picker->playerTaken = true;
    if (auto* inventory = componentOn<InventorySystem>(gameController)) inventory->DropObject();
    if (auto* texts = componentOn<disableText>(gameController)) texts->closeAllObjectsTexts();
}

// Stops walking, input and looking around. The speeds, the buttons and the follow script stay that
// way when the sequence ends; nothing in the end steps restores them.
void playerCaught::freeze(bool alsoBeartrapButton) {
    if (auto* steps = componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
    hideControls(alsoBeartrapButton);
    if (CameraFollowExample* look = playerStopscript.get()) look->setEnabled(false);
    takeAway();
}

void playerCaught::nightmareSound() {
    if (soundPlaying) return;
    // Set before the setting is read, so the latch is used up even when the nightmare sound is
    // turned off.
    soundPlaying = true;
    if (stored::read(prefs(), stored::NightMareOnOff) == 1)
        if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->playerCaughtNightmare();
}

// Leaves out playerFallDead: code that has to drop a fall must lower that flag itself.
void playerCaught::clearRequests() {
    playerIsShot = false;
    brimlaTakePlayer = false;
    granpaTakePlayer = false;
    monsterTakePlayer = false;
    vorthessaTakePlayer = false;
}

void playerCaught::endStep(bool eyeAnimationOn) {
    // Latch and flags go down with no wait between them. With the latch down and a flag still up,
    // the next update() would see a fresh request.
    playerLostLife = false;
    clearRequests();
    if (eyeAnimationOn) eyeAnimation(true);
    ToEndDay();
}

void playerCaught::thirdEnemyHides() {
    if (auto* her = componentOn<EnemyAIVorthessa>(vorthessa)) her->playerIsDead = true;
}

void playerCaught::eyeAnimation(bool on) {
    if (auto* a = componentOn<Animation>(playerEye)) a->setEnabled(on);
}

void playerCaught::turnToward(GameObject* node, const Vec3& target, float maxRadians) {
    if (!node) return;
    Transform& t = node->transform();
    const Vec3 to = target - t.position();
    // A target at the node's own position gives no direction, and normalizing such a tiny vector
    // would yield a useless one, so the node keeps its rotation.
    if (glm::length(to) < 1e-5f) return;
    // Turns by at most maxRadians per call. With a speed of 5 and a frame of 0.02 s that is 0.1
    // radians, about 5.7 degrees.
    const Vec3 f = rotateTowards(t.forward(), glm::normalize(to), maxRadians, 0);
    t.setRotation(lookRotation(f));
}

void playerCaught::callPlayerGetsCaught() {
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->PlayerGetsCaught();
}

}  // namespace moat

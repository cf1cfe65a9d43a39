/*
 * A trap that arms on touching the ground, fires at the next body it reacts to, and passes a
 * caught player to PlayerFreeze on the game controller. PlayerFreeze holds him with zero speeds
 * and hidden controls until its countdown ends or a capture cuts it short. playerStuckTimer is the
 * hold itself, which the bear trap code also reads; freezeON and freezeOFF follow only the
 * screen's fades. Thawing returns movement only if no bear trap still has him.
 */
#include "game/world/traps_freeze.h"

#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/core/noise.h"
#include "game/core/objects.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_eye.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/props/deactivate_ice_break_sound.h"
#include "game/run/capture_util.h"
#include "game/world/traps_bear.h"
#include "game/world/traps_noise.h"

namespace moat {

// ---- freezeTrap ------------------------------------------------------------------------------------

void freezeTrap::start() {
    if (!Brimla) Brimla = scene().find(names::kBrimlaParent);
    if (!gameController) gameController = scene().find(names::kGameController);
    setLook(red);
}

void freezeTrap::setLook(const ImagePtr& t) {
    // Without an image the present texture stays.
    if (!t) return;
    if (auto* r = componentOn<MeshRenderer>(rend)) r->material().setTexture("_MainTex", t);
}

void freezeTrap::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("golv") || o.compareTag("grus")) {
        // Ground contact is what arms the trap, and a fired trap that touches such ground again is
        // armed again.
        trapActivated = true;
        setLook(green);
        return;
    }
    if (!Brimla) Brimla = scene().find(names::kBrimlaParent);
    auto* her = componentOn<EnemyAIBrimla>(Brimla);
    // Before it has touched the ground, or while she has the player, a contact neither fires the
    // trap nor spends it.
    if ((her && her->playerGetCaught) || !trapActivated) return;
    const bool isHer = o.compareTag("brimla"), isPlayer = o.compareTag("Player"), isSpider = o.compareTag("Spider");
    if (!isHer && !isPlayer && !isSpider) return;
    // The tag is gone while the steam runs, and steamOut puts it back. Disarming here, before the
    // effects, keeps a second body from firing the same trap.
    gameObject().setTag("Untagged");
    trapActivated = false;
    // Her own contact spends the trap with steam and sound, but it does not pin the body, freeze
    // anyone or reach a marker call below.
    if (!isHer)
        if (auto* body = getComponent<Rigidbody>()) body->setIsKinematic(true);
    if (auto* p = componentOn<ParticleSystem>(steam)) p->play();
    setLook(red);
    if (freezeSound)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(freezeSound);
    startSequence(steamOut(), "freezeTrap.steam");
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "freezeTrap").field("by", o.tag()); });
    if (isPlayer) {
        if (auto* ice = componentOn<PlayerFreeze>(gameController)) ice->playerFreezeStuck();
        traps::markerOnly(*this, spawnObject);
    } else if (isSpider) {
        traps::markerOnly(*this, spawnObject);
    }
}

Sequence freezeTrap::steamOut() {
    co_await wait(kSteamTime);
    if (auto* p = componentOn<ParticleSystem>(steam)) p->stop();
    // Only the tag returns; trapActivated stays as it is, so this does not arm the trap.
    gameObject().setTag(kTag);
}

// ---- PlayerFreeze ----------------------------------------------------------------------------------

void PlayerFreeze::fade(float alpha, float seconds) {
    if (UIImage* f = FreezeScreen.get()) f->crossFadeAlpha(alpha, seconds, false);
}

void PlayerFreeze::start() {
    if (UIImage* f = FreezeScreen.get()) f->setFadeAlpha(0);
    timerCount = kFreezeTime;
}

void PlayerFreeze::playerFreezeStuck() {
    playerStuckTimer = true;
    // A second freeze during the first restarts the full time; it does not add to what was left.
    timerCount = kFreezeTime;
    auto* her = componentOn<EnemyAIBrimla>(Brimla);
    if (her) her->timerSearch = 0;
    if (auto* steps = componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (GameObject* eye = BrimlaEye.get(); eye && eye->activeInHierarchy())
        if (auto* e = eye->getComponent<EnemyEye>()) e->seeRange = kFrozenSeeRange;
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
    if (her) {
        her->brimlaHearObject = true;
        her->startTimerSearch = false;
        her->BrimlaSearching = false;
    }
    // Hiding the two ray holders along with the controls stops doors and pick-ups too. Whatever is
    // hidden here has to be shown again by the thaw, or by the capture's path.
    capture::showAll({&joystick, &crawlButtonParent, &allBedButtons, &doorRay, &pickUpRay}, false);
    show(FreezeScreenTexture, true);
    freezeON = true;
    // A thaw fade still under way would otherwise hide the texture under the new freeze once its
    // alpha read below 0.1.
    freezeOFF = false;
    fade(1, kInFade);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "playerFrozen"); });
}

void PlayerFreeze::update() {
    // A capture takes a frozen player: the day ends without him thawing into the next one.
    if (auto* fps = componentOn<FPSControllerNEW>(player); playerStuckTimer && fps && fps->playerCaught) {
        // The return matters as well: the countdown below must not go on to thaw him during the
        // capture.
        cancel();
        return;
    }
    if (playerStuckTimer) {
        timerCount -= time().deltaTime();
        if (timerCount <= 0) {
            // Must be false before playerFreezeFree runs: freeSpeeds writes nothing while it is
            // set, and his speeds would stay at zero.
            playerStuckTimer = false;
            freezeOFF = true;
            freezeON = false;
            timerCount = kFreezeTime;
            fade(0, kOutFade);
            playerFreezeFree();
        }
    }
    UIImage* f = FreezeScreen.get();
    // A missing screen reads as faded out, so the texture is hidden in the same frame the thaw
    // begins.
    const float a = f ? f->fadeAlpha() : 0;
    if (freezeON && a > 0.9f) freezeON = false;
    if (freezeOFF && a < 0.1f) {
        freezeOFF = false;
        show(FreezeScreenTexture, false);
    }
}

void PlayerFreeze::cancel() {
    // Read before the flags are cleared, since it decides whether there is a freeze to undo.
    const bool was = playerStuckTimer || freezeON;
    playerStuckTimer = false;
    freezeON = false;
    freezeOFF = false;
    timerCount = kFreezeTime;
    // Set at once and not faded, so no ice lingers on the view.
    if (UIImage* f = FreezeScreen.get()) f->setFadeAlpha(0);
    show(FreezeScreenTexture, false);
    // With no freeze running, the ray holders are left as they are, whoever hid them.
    if (!was) return;
    if (auto* e = componentOn<EnemyEye>(BrimlaEye)) e->PlayerUnhideShadow();
    // The door and pick-up holders are not the day's to show again: they come back now (their buttons
    // stay with the capture), or doors and pick-ups would be dead from the next day on.
    capture::showAll({&doorRay, &pickUpRay}, true);
}

void PlayerFreeze::playerFreezeFree() {
    // She sees as before once the ice is gone.
    if (auto* e = componentOn<EnemyEye>(BrimlaEye)) e->PlayerUnhideShadow();
    auto* her = componentOn<EnemyAIBrimla>(Brimla);
    // She already has him: the joystick, the crawl button and the bed buttons stay hidden, and
    // just the two ray holders return, as in cancel.
    if (her && her->playerGetCaught) {
        capture::showAll({&doorRay, &pickUpRay}, true);
        return;
    }
    // A bear trap that still holds him keeps him where he is: only its release frees his legs.
    auto* crawl = componentOn<playerCrawl>(crouchButton);
    const bool trapped = crawl && crawl->playerIsStuck;
    if (!trapped) show(joystick, true);
    // These come back even in a bear trap, which withholds only the joystick and the speeds.
    capture::showAll({&crawlButtonParent, &allBedButtons}, true);
    if (auto* ice = componentOn<deactivateIceBreakSound>(iceBreakSoundHolder)) ice->playIceBreak();
    // freeSpeeds picks the speeds by posture, so a player who thaws crouched gets the crouched
    // speed and not these three.
    if (auto* fps = componentOn<FPSControllerNEW>(player); fps && !trapped)
        traps::freeSpeeds(engine(), *fps, kForward, kBackward, kSideways);
    capture::showAll({&doorRay, &pickUpRay}, true);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "playerThawed"); });
}

}  // namespace moat

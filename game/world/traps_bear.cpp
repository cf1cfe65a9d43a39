/*
 * Carries a bear trap from the floor to its release. A trigger contact shuts the jaws, and the
 * trap then either holds the player or is spent on whatever sprang it. A hold is spread over
 * several objects: zero speeds, a hidden joystick, playerIsStuck on the crawl script and the tag
 * kCaughtTag, which the release ray looks for. The release runs both ways: the button tells the
 * ray that it is held, and the ray tells the button whether a trap is in view, fills the shared
 * bar and undoes the hold. Ice can hold the player at the same time, so the ice is checked before
 * movement is given back.
 */
#include "game/world/traps_bear.h"

#include <array>
#include <optional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/core/objects.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/new_joystick_script.h"
#include "game/player/player_crawl.h"
#include "game/world/traps_freeze.h"
#include "game/world/traps_noise.h"

namespace moat {

namespace traps {

bool isItemTag(std::string_view tag) {
    // Tags match whole, so "vas" does not cover "vas2" and both are listed. The count is part of
    // the type: a longer list needs a larger number here.
    static constexpr std::array<std::string_view, 22> kItems{
        "gatefuse", "teddy",  "matches", "firewood",  "bridgecrank", "planka",      "safekey",   "slingshot",
        "vas",      "vas2",   "shotgun", "weaponkey", "generatorcable", "coconut",  "padlockkey", "shedkey",
        "carbattery", "topplock", "sparkplug", "fuelcan", "crowbar", "wellcrank"};
    for (std::string_view t : kItems)
        if (t == tag) return true;
    return false;
}

void freeSpeeds(Engine& engine, FPSControllerNEW& fps, float forward, float backward, float sideways) {
    // Leaving before the writes keeps the zeros the ice put in. The thaw clears playerStuckTimer
    // before it calls this, so its own call gets through.
    if (auto* ice = engine.scene().findComponent<PlayerFreeze>(true); ice && ice->playerStuckTimer) return;
    if (fps.playerCrouch) forward = backward = sideways = PlayerFreeze::kCrouchedSpeed;
    fps.forwardSpeed = forward;
    fps.backwardSpeed = backward;
    fps.sidestepSpeed = sideways;
}

}  // namespace traps

namespace {

void setFill(const Ref<UIImage>& bar, float f) {
    if (UIImage* b = bar.get()) b->setFillAmount(f);
}

float fillOf(const Ref<UIImage>& bar) {
    UIImage* b = bar.get();
    // A missing bar reads as empty, so the full-bar test in seeBearTrap::update cannot pass
    // without one.
    return b ? b->fillAmount() : 0;
}

// Looked up again whenever the reference reads empty (hidden objects are found too).
void lookUp(Scene& s, Ref<GameObject>& ref, std::string_view name) {
    if (!ref) ref = s.find(name);
}

}  // namespace

// ---- BearTrap --------------------------------------------------------------------------------------

void BearTrap::resolve() {
    Scene& s = scene();
    lookUp(s, Brimla, names::kBrimlaParent);
    lookUp(s, gameController, names::kGameController);
    lookUp(s, joystick, names::kJoystick);
    lookUp(s, crouchButton, "PlayerHukarSigButton");
    lookUp(s, footstepScriptHolder, names::kMainCamera);
    lookUp(s, player, names::kPlayer);
    lookUp(s, playerHead, names::kPlayerHead);
    lookUp(s, BrimlaEye, names::kBrimlaEyes);
}

void BearTrap::start() {
    resolve();
    // Starts the life clock and also arms the catch: onTriggerEnter holds the player only once
    // this is set.
    timerStart = true;
    trace().emit(TraceCat::Game, [&] {
        const Vec3 p = transform().position();
        return TraceData().field("event", "bearTrapLaid").field("x", p.x).field("y", p.y).field("z", p.z);
    });
}

void BearTrap::update() {
    // Repeated each frame so that an object which appears after the trap was laid is still picked
    // up.
    resolve();
    // The clock stands still from the catch on, so a trap cannot time out under the player and
    // leave him held with nothing to release.
    if (timerStart && !playerStuck) {
        timer -= time().deltaTime();
        if (timer < 0) {
            scene().destroy(&gameObject());
            return;
        }
    }
    if (beartrapShot) {
        // Cleared first, so one hidden crossing is handled once.
        beartrapShot = false;
        beartrapDestroyed();
    }
}

void BearTrap::snap() {
    // Comes before the repeat check, so a second call still pins the body.
    if (auto* body = getComponent<Rigidbody>()) body->setIsKinematic(true);
    if (m_snapped) return;  // the jaws shut once; a second snap has nothing left to close
    m_snapped = true;
    if (auto* a = getComponent<Animation>()) a->play(traps::kSnapClip);
    if (ObjectLjud)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(ObjectLjud);
}

void BearTrap::alert() { traps::alert(*this, Brimla, spawnObject, "bearTrap"); }

void BearTrap::catchPlayer() {
    // Set before anything else: with it on, later contacts by an item or by the player no longer
    // count.
    beartrapOn = true;
    playerStuck = true;
    // The jaws close on his leading leg, a step ahead of where he stands, where looking down finds it.
    if (GameObject* p = player.get()) {
        // Only the heading counts, and the trap keeps its own height. With the player at x 2, z 5
        // facing along +z, the trap moves to x 2, z 5.6.
        Vec3 ahead = p->transform().forward();
        ahead.y = 0;
        Vec3 at = p->transform().position() + normalizeSafe(ahead) * kLegAhead;
        at.y = transform().position().y;
        transform().setPosition(at);
        Vec3 along = normalizeSafe(ahead);
        // A normalised heading has length 1 and passes; with no usable heading the trap keeps the
        // rotation it had.
        if (magnitude(along) > 0.5f) transform().setRotation(lookRotation(along));
    }
    show(caughtLeg, true);
    snap();
    alert();
    if (auto* steps = componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (auto* fps = componentOn<FPSControllerNEW>(player)) {
        fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
        fps->resetPlayerMovement();
    }
    show(joystick, false);
    // The thaw in PlayerFreeze reads this flag too, and leaves the joystick and the speeds alone
    // while it is set.
    if (auto* crawl = componentOn<playerCrawl>(crouchButton)) crawl->playerIsStuck = true;
    if (auto* blood = componentOn<playerInBeartrap>(gameController)) blood->playerStuck();
    // From here on seeBearTrap accepts the trap; one that was merely sprung lacks this tag and
    // never shows the button.
    gameObject().setTag(std::string(traps::kCaughtTag));
    trace().emit(TraceCat::Game, [&] {
        const Vec3 p = transform().position();
        return TraceData().field("event", "bearTrapCaught").field("x", p.x).field("y", p.y).field("z", p.z);
    });
}

void BearTrap::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("Player")) {
        auto* fps = componentOn<FPSControllerNEW>(player);
        // Contacts during a capture are ignored, so a player already taken is not held a second
        // time.
        if (!fps || !fps->playerCaught) {
            auto* her = componentOn<EnemyAIBrimla>(Brimla);
            if (her && her->playerHiding) {
                // A player crawling past in a hiding place springs it without being held.
                if (!beartrapOn && !m_snapped) {
                    snap();
                    // beartrapOn stays false here on purpose of the next step: beartrapDestroyed
                    // returns early when it is set, and would then skip the noise and the shorter
                    // life.
                    beartrapShot = true;
                }
            } else if (timerStart && !beartrapOn) {
                catchPlayer();
            }
        }
    } else if ((traps::isItemTag(o.tag()) || o.name() == traps::kStoneName) && !beartrapOn) {
        beartrapOn = true;
        // Replaces whatever time was left, in either direction: 90 s drops to 20, and 5 s rises to
        // 20. playerStuck stays false, so the clock keeps running.
        timer = kLifeSprung;
        snap();
        alert();
        trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "bearTrapSprung").field("by", o.name()); });
    }
    // Whatever ground it lands on, it settles there: a trap she drops must not be kicked along by her
    // own feet as she walks on.
    if (o.compareTag("floor") || o.compareTag("balkong") || o.compareTag("grus") || o.compareTag("Terrain")) {
        if (!beartrapSounded) {
            beartrapSounded = true;
            if (BeartrapOnFloor)
                if (auto* src = getComponent<AudioSource>()) src->playOneShot(BeartrapOnFloor);
        }
        // Each ground contact starts its own wait, while the sound above plays once. The earliest
        // wait to end pins the body, and later ones repeat the same setting.
        startSequence(settle(), "BearTrap.settle");
    }
}

Sequence BearTrap::settle() {
    co_await wait(kSettle);
    if (auto* body = getComponent<Rigidbody>()) body->setIsKinematic(true);
}

void BearTrap::beartrapDestroyed() {
    // An item that fell in between the snap and this call has already claimed the trap, and its 20
    // s stand.
    if (beartrapOn) return;
    beartrapOn = true;
    timer = kLifeHiding;
    // After a hidden crossing the jaws are already shut, so this plays no second clip or sound;
    // the alert below is what is new.
    snap();
    alert();
}

// ---- organicBeartrap -------------------------------------------------------------------------------

void organicBeartrap::start() {
    if (!trap) trap = &gameObject();
    startSequence(wake(), "organicBeartrap.wake");
}

Sequence organicBeartrap::wake() {
    co_await wait(2.0);
    auto* t = componentOn<BearTrap>(trap);
    // Checked after the wait because the trap may have snapped during those two seconds. live then
    // stays false and update has nothing to stop.
    if (t && t->beartrapOn) co_return;
    if (auto* a = componentOn<Animation>(trap)) a->play(traps::kLiveClip);
    live = true;
}

void organicBeartrap::update() {
    auto* t = componentOn<BearTrap>(trap);
    if (!live || !t || !t->beartrapOn) return;
    // Cleared so the clip is stopped once and not on every later frame.
    live = false;
    if (auto* a = componentOn<Animation>(trap)) a->stop(traps::kLiveClip);
}

// ---- playerInBeartrap ------------------------------------------------------------------------------

void playerInBeartrap::start() {
    if (UIImage* b = bloodScreen.get()) b->crossFadeAlpha(0, 1, false);
}

void playerInBeartrap::playerStuck() {
    if (GameObject* h = lockpickButtonHolder.get()) {
        // The earlier answer is kept: a second catch before playerFree finds the holder already
        // hidden and would otherwise forget that it had been showing.
        m_lockpickWasShown = m_lockpickWasShown || h->activeSelf();
        h->setActive(false);
    }
    // An earlier flash still waiting would fade the new one out too soon. bloodON goes off as
    // well, or update could hide the texture while the new fade is still near zero.
    stopAllSequences();
    bloodON = false;
    startSequence(flash(), "playerInBeartrap.flash");
}

void playerInBeartrap::playerFree() {
    if (m_lockpickWasShown) show(lockpickButtonHolder, true);
    m_lockpickWasShown = false;
}

Sequence playerInBeartrap::flash() {
    show(bloodScreenTexture, true);
    if (UIImage* b = bloodScreen.get()) b->crossFadeAlpha(1, kInFade, false);
    co_await wait(kHold);
    // Set only after the hold, because update hides the texture below 0.1 alpha and the fade-in
    // starts there. The 3 s count from the start of the fade-in, so the blood is gone about 3.8 s
    // after the catch.
    bloodON = true;
    if (UIImage* b = bloodScreen.get()) b->crossFadeAlpha(0, kOutFade, false);
}

void playerInBeartrap::update() {
    if (!bloodON) return;
    UIImage* b = bloodScreen.get();
    // With no image there is no fade to wait for, and the texture is hidden at once.
    if (b && b->fadeAlpha() >= 0.1f) return;
    bloodON = false;
    show(bloodScreenTexture, false);
}

// ---- seeBearTrap -----------------------------------------------------------------------------------

void seeBearTrap::start() {
    // A bit mask, not a layer number: 9 is 1 + 8, bits 0 and 3. The 512 it replaces is bit 9
    // alone.
    layerMask = 9;
    setShown(false);
}

void seeBearTrap::setShown(bool on) {
    if (UIImage* b = button.get()) b->setEnabled(on);
    show(buttonParts, on);
}

void seeBearTrap::releaseTheButton() {
    if (removeBeartrap* r = releaseButton.get()) {
        // With seeTrap off, the button's own update empties the bar. With PressButton off, a
        // finger still down has to lift and press again.
        r->seeTrap = false;
        r->PressButton = false;
    }
    setShown(false);
    destroyTrap = false;
}

void seeBearTrap::update() {
    // A capture takes the player out of the trap's hands: the button stays dark and does nothing.
    auto* fps = componentOn<FPSControllerNEW>(player);
    const bool taken = playerTaken || (fps && fps->playerCaught);
    // Passed on before any return below, so the button refuses presses for as long as the capture
    // lasts.
    if (removeBeartrap* r = releaseButton.get()) r->playerTaken = taken;
    if (taken) {
        // Acts only on the change from seen to unseen, not on every frame without a trap.
        if (seeTrap) {
            seeTrap = false;
            releaseTheButton();
        }
        return;
    }
    GameObject* origin = SeeRay.get();
    if (!origin) return;
    const Transform& t = origin->transform();
    std::optional<RaycastHit> hit =
        physics().raycast(t.position(), t.forward(), kRayLength, static_cast<LayerMask>(layerMask));
    GameObject* trap = nullptr;
    if (hit && hit->gameObject) {
        // The hit may be a part of the trap; the trap is what carries BearTrap.
        for (Transform* p = &hit->gameObject->transform(); p; p = p->parent()) {
            if (p->gameObject().getComponent<BearTrap>()) {
                trap = &p->gameObject();
                break;
            }
        }
        if (trap && !trap->compareTag(traps::kCaughtTag)) trap = nullptr;
    }
    if (!trap) {
        if (seeTrap) {
            seeTrap = false;
            releaseTheButton();
        }
        return;
    }
    setShown(true);
    seeTrap = true;
    if (removeBeartrap* r = releaseButton.get()) r->seeTrap = true;
    if (!destroyTrap) return;
    // At 0.5 a second a 60 fps frame adds about 0.0083, so some 120 held frames fill the bar.
    setFill(removeBar, fillOf(removeBar) + kFillRate * time().deltaTime());
    if (fillOf(removeBar) < 1) return;
    setFill(removeBar, 0);
    free(*trap);
}

void seeBearTrap::free(GameObject& trap) {
    scene().destroy(&trap);
    seeTrap = false;
    releaseTheButton();
    // Cleared even under ice: the thaw then finds him untrapped and gives back the joystick and
    // speeds withheld here.
    if (auto* crawl = componentOn<playerCrawl>(crouchButton)) crawl->playerIsStuck = false;
    auto* ice = scene().findComponent<PlayerFreeze>(true);
    const bool frozen = ice && ice->playerStuckTimer;
    if (auto* fps = componentOn<FPSControllerNEW>(player)) traps::freeSpeeds(engine(), *fps, kForward, kBackward, kSideways);
    if (!frozen) {
        show(joystick, true);
        if (auto* j = componentOn<NewJoystickScript>(joystickReset)) j->resetJoystick();
    }
    if (auto* blood = componentOn<playerInBeartrap>(gameController)) blood->playerFree();
    if (removeBeartrapSound)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(removeBeartrapSound);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "bearTrapReleased"); });
}

// ---- removeBeartrap --------------------------------------------------------------------------------

seeBearTrap* removeBeartrap::ray() const { return componentOn<seeBearTrap>(rayHolder); }

void removeBeartrap::start() { setFill(removeBar, 0); }

void removeBeartrap::update() {
    // Drains at 1 a second, twice the filling rate: one second of holding is lost in half a
    // second.
    if (!PressButton) setFill(removeBar, fillOf(removeBar) - time().deltaTime());
    if (!seeTrap) setFill(removeBar, 0);
}

void removeBeartrap::onPointerDown(const PointerEventData&) {
    if (playerTaken) return;
    seeBearTrap* r = ray();
    // A press made before the trap is in view does not count, and moving the aim onto the trap
    // with the finger down does not start the bar.
    if (!seeTrap) {
        setFill(removeBar, 0);
        if (r) r->destroyTrap = false;
        return;
    }
    PressButton = true;
    if (r) r->destroyTrap = true;
}

// Runs without checking for a trap or a capture, so a hold cannot outlast the finger.
void removeBeartrap::onPointerUp(const PointerEventData&) {
    PressButton = false;
    if (seeBearTrap* r = ray()) r->destroyTrap = false;
}

}  // namespace moat

#pragma once
// Bear traps. A trap lies open on the floor (the old woman also drops fresh ones behind her). The
// player stepping in is held: he cannot walk, the screen flashes blood, and she hears it. He gets
// free by looking down at the trap and holding the release button until its bar fills (2 s); letting
// go drains the bar, looking away empties it. A dropped item or a slingshot stone falling in snaps it
// too, with the same noise, so a trap can be sprung from a distance; it then goes 20 s later. A trap
// that catches nothing goes after 120 s. A snapped trap never opens again.
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/ui/pointer.h"

namespace moat {

class FPSControllerNEW;
class UIImage;
class removeBeartrap;

namespace traps {
// What snaps a trap from outside: the items the player carries and drops, by tag, and the fired stone.
bool isItemTag(std::string_view tag);
inline constexpr std::string_view kStoneName = "StoneShoot(Clone)";
inline constexpr std::string_view kCaughtTag = "BearTrapActivated";
inline constexpr std::string_view kSnapClip = "Beartrap";
inline constexpr std::string_view kLiveClip = "BeartrapLive";

// The speeds a held player walks off with, by his posture: standing 5.5/4/5.5, crouched 1/1/1. Writes
// nothing while another hold (the ice) still keeps him.
void freeSpeeds(Engine& engine, FPSControllerNEW& fps, float forward, float backward, float sideways);
}  // namespace traps

class BearTrap : public Behaviour {
public:
    static constexpr float kLife = 120;
    static constexpr float kLifeSprung = 20;   // snapped on an item or a stone
    static constexpr float kLifeHiding = 10;   // snapped while the player hid
    static constexpr double kSettle = 3.0;     // s after landing until it no longer moves
    static constexpr float kLegAhead = 0.6f;   // the caught leg, ahead of the body's centre

    bool beartrapOn = false;
    bool beartrapShot = false;
    Ref<GameObject> Brimla;
    Prefab spawnObject;  // her marker template
    Ref<GameObject> joystick, crouchButton, footstepScriptHolder, player, playerHead, BrimlaEye;
    AudioClipPtr ObjectLjud;
    AudioClipPtr BeartrapOnFloor;
    float timer = kLife;
    bool timerStart = false;
    bool playerStuck = false;
    Ref<GameObject> gameController;
    bool beartrapSounded = false;
    Ref<GameObject> caughtLeg;  // the leg shown in the shut jaws while it holds the player

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    // The hiding case, a frame after the snap: the trap counts as sprung, goes 10 s later, and she hears it.
    void beartrapDestroyed();

private:
    bool m_snapped = false;
    void resolve();
    void snap();
    void catchPlayer();
    void alert();
    Sequence settle();
};

// On a nightmare trap: the living trap stirs 2 s after it appears, and stops once it has snapped.
class organicBeartrap : public Behaviour {
public:
    Ref<GameObject> trap;  // carries BearTrap and the clip "BeartrapLive"; its own object when unset
    bool live = false;
    void start() override;
    void update() override;

private:
    Sequence wake();
};

// On the game controller: the blood over the view while a trap holds the player.
class playerInBeartrap : public Behaviour {
public:
    static constexpr float kInFade = 0.1f;
    static constexpr double kHold = 3.0;
    static constexpr float kOutFade = 0.8f;

    Ref<UIImage> bloodScreen;
    Ref<GameObject> bloodScreenTexture;
    bool bloodON = false;
    Ref<GameObject> lockpickButtonHolder;

    void start() override;
    void update() override;
    void playerStuck();
    // The trap let go: the lockpick's button comes back if the catch had hidden it.
    void playerFree();

private:
    bool m_lockpickWasShown = false;
    Sequence flash();
};

// The release: a ray from the eye (5 units, layers 0 and 3) finds a trap that holds the player; the
// release button shows while it rests there, and holding it fills the bar at 0.5 a second.
class seeBearTrap : public Behaviour {
public:
    static constexpr float kRayLength = 5.0f;
    static constexpr float kFillRate = 0.5f;
    static constexpr float kForward = 5.5f, kBackward = 4, kSideways = 5.5f;

    int layerMask = 512;  // layers 0 and 3 once started
    Ref<UIImage> button;              // the release button's image
    Ref<GameObject> buttonParts;      // its bar's background, shown with it
    Ref<UIImage> removeBar;
    Ref<GameObject> SeeRay;
    bool destroyTrap = false;         // the release button is held
    bool playerTaken = false;         // a capture runs (also read from the controller's playerCaught)
    Ref<GameObject> player, joystick, joystickReset, crouchButton, gameController;
    Ref<removeBeartrap> releaseButton;
    AudioClipPtr removeBeartrapSound;
    bool seeTrap = false;

    void start() override;
    void update() override;

private:
    void setShown(bool on);
    void releaseTheButton();
    void free(GameObject& trap);
};

// On the release button: pointer down and up; the bar drains while it is not held.
class removeBeartrap : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    Ref<UIImage> removeBar;
    bool PressButton = false;
    Ref<GameObject> rayHolder;  // carries seeBearTrap
    bool seeTrap = false;
    bool playerTaken = false;

    void start() override;
    void update() override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

private:
    seeBearTrap* ray() const;
};

}  // namespace moat

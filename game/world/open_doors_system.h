#pragma once
// The door button. Every frame OpenDoorsSystem casts a short aiming ray from the centre of the view,
// decides from the tag or the name of what it hits whether the button is shown, and when the player
// has pressed it plays the matching clip on that object (or does the row's one-off action). It never
// moves a door itself: the door's own script watches its clip (game/world/doors.h).
//
// A press belongs to the thing aimed at when it was made: if the aim moves to another object, the
// press is dropped, so a rattled door never opens the drawer next to it without a new press.
#include <functional>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class Button;

class OpenDoorsSystem : public Behaviour {
public:
    static constexpr float kRayLength = 4.5f;
    static constexpr float kCrowBloodDelay = 0.3f;
    // How far off the aim, and how far in front of it something else may be, before the thing last
    // aimed at loses the button.
    static constexpr float kKeepAimDegrees = 20.0f;
    static constexpr float kKeepAimSlack = 0.3f;
    static constexpr float kKeepAimNear = 0.6f;

    // Controllers that live elsewhere in the game; the scene connects each to its owner. A row whose
    // link is empty does the rest of its work (clip, sound, button) and skips the call.
    struct Links {
        std::function<bool()> haveFoundLockpick;  // LockpickDoor.haveFoundLockpick
        std::function<void()> crowPlayerSteal;    // CrowControl.playerSteal = true
        std::function<bool()> crowGone;           // the crow has been shot or burnt: the nest is dead
        std::function<bool()> generatorOn;        // generatorController.generatorOn
        std::function<void()> startGenerator;     // generatorController.startGenerator()
        std::function<void()> pressHissButton;    // MathissControls.pressHissButton()
        std::function<void()> newText;            // disableText.newText()
        std::function<void()> garagedoorOpen;     // carFrontSensor.garagedoorOpen = true
        std::function<void()> gateRattled;        // CheckExitDoors.textOn = true
        std::function<int()> day;                 // the day under way (1..5), for the first day's hint
    };

    int layerMask = int(kDefaultRaycastLayers);
    Ref<GameObject> gameController;
    Ref<GameObject> player;         // carries FPSControllerNEW
    Ref<GameObject> doorRay;        // origin and forward axis of the aim
    bool playerTaken = false;
    Ref<GameObject> openDoorButton;
    bool openTheDoor = false;
    bool playSound = false;
    Ref<GameObject> BrimlaHearSound;
    Ref<GameObject> BrimlaHearPianoSound;
    Ref<GameObject> Crow;
    Ref<GameObject> CrowAttackSound, CrowAttackBlood;
    Ref<GameObject> Giljotin;
    AudioClipPtr giljotinLjud, safeOpenLjud, klickButton, lockedLjud, luckaOpen, gateLocked, spolaLjud;
    AudioClipPtr bakluckaOpenLjud, bakluckaCloseLjud, pianoOpenLjud, playPianoLjud;
    Ref<GameObject> gateOpenSound;
    Ref<GameObject> lockpickHolder;
    Ref<GameObject> NoElectricityText;
    Ref<GameObject> YouCantLeaveYetText;  // said when the locked gate is rattled
    Ref<GameObject> GarageShutter;  // the garage's electric shutter, opened by "GarageDoorButton"
    bool buttonBort = false;
    // The hints a locked door gives when tried, so that a rattle says why: any locked door, and on the
    // first day the start room's door, which points at the vent once.
    Ref<GameObject> doorIsLockedText, ventHintText;
    Ref<GameObject> startRoomDoor;
    bool ventHintShown = false;

    Links links;

    // Called by pressOpenDoor: one more press, one more rattle or one-shot action.
    void press();

    void update() override;

    // What the aim rests on now (null when nothing actionable): for tests and the trace.
    GameObject* aimed() const { return m_aimed.get(); }

private:
    void show();
    void hide();
    bool dispatch(GameObject& hit);  // false: no row matched
    // The aim slipped off what it rested on: keep that thing aimed at if it is still in front.
    bool keepAim(const Transform& origin, float clearTo);
    bool guarded();
    void playOnce(const AudioClipPtr& clip);
    void hint(const Ref<GameObject>& text);
    // A locked door was tried: the door itself (a lock answers for the door it holds).
    void lockedHint(GameObject& door);
    Sequence crowAttack();
    void trace(const char* what, const GameObject& on) const;

    Ref<GameObject> m_aimed;      // what the aim rested on last frame
    Vec3 m_aimPoint{0, 0, 0};     // where the aim met it
};

// The door button's own script: the click feeds the controller one press.
class pressOpenDoor : public Behaviour {
public:
    Ref<GameObject> doorScriptHolder;
    Ref<Button> btn1;

    void start() override;
    void TaskOnClick();
};

// A simpler aim check beside the controller: shows hitDoorButton while aiming at a "dooropener".
class SeeDooropener : public Behaviour {
public:
    static constexpr float kRayLength = 3.0f;
    Ref<GameObject> yellowRay1;
    Ref<GameObject> hitDoorButton;
    void update() override;
};

// The door lock a lockpick can open (tag "lockpickcollider" on its collider).
class lockHealth : public Behaviour {
public:
    Ref<GameObject> door;
    // The lock is tried: the door it holds rattles.
    void doorLocked();
    // The lock is picked: the lock goes, and a door it still holds shut becomes merely closed.
    void unlockingTheDoor();
};

}  // namespace moat

#pragma once
// Picking a lock. Once the lockpick has been found, aiming at a door lock (tag "lockpickcollider")
// shows the lockpick button in place of the door button; holding it fills a bar, and a full bar
// opens the lock (lockHealth.unlockingTheDoor). Every lock picked makes the next one quicker;
// letting go drains the bar, looking away empties it.
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer.h"

namespace moat {

class GameObject;
class UIImage;
class lockpickButton;

class LockpickDoor : public Behaviour {
public:
    static constexpr float kRayLength = 3.0f;
    static constexpr const char* kPickClip = "PicklockMove";
    static constexpr float kSkillStep = 0.05f;

    int layerMask = 512;            // layers 0 and 3 from start
    Ref<UIImage> button;            // the lockpick button's image
    Ref<GameObject> buttonHolder;   // the lockpick button
    Ref<GameObject> buttonAnim;     // carries "PicklockMove"
    Ref<UIImage> lockpickBar;
    Ref<GameObject> SeeRay;
    Ref<GameObject> LockpickImage;  // the icon shown while no lock is aimed at
    bool lockpicking = false;       // the button is held (written by lockpickButton)
    bool playerTaken = false;
    Ref<GameObject> lockpickSound;  // looping, sounds while shown
    AudioClipPtr unlockDoorSound;
    float skillCheck = 0.1f;        // bar fill per second
    bool haveFoundLockpick = false;
    bool seeLock = false;
    bool seeLockFirstTime = false;
    Ref<GameObject> HoldToPickLockText;
    Ref<lockpickButton> pickButton;  // the button's own script, which also keeps seeLock
    // The hint list's timer (disableText.newText), so the hold hint goes like every other hint.
    std::function<void()> newText;

    void start() override;
    void update() override;

private:
    void leaveLock();
    void setButton(bool shown);
    void setSeeLock(bool on);
};

class lockpickButton : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    Ref<UIImage> lockpickBar;
    bool PressButton = false;
    Ref<GameObject> rayHolder;  // carries LockpickDoor
    bool seeLock = false;
    bool playerTaken = false;
    Ref<GameObject> lockpickSound;

    void start() override;
    void update() override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

private:
    LockpickDoor* door() const;
};

}  // namespace moat

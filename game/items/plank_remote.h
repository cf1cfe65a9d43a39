#pragma once
// Two item uses without the hand button: the plank, laid over the garage loft's gap with its own place
// button, and the remote control button that unlocks the ice house's small door, but only while the
// player stands near its lock.
#include "engine/scene/behaviour.h"

namespace moat {

class Button;
class GameObject;

// The volume at the near edge of the gap.
class placePlanka : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries InventorySystem and disableText
    Ref<GameObject> plankaInPlace;   // the laid plank, hidden until laid
    Ref<GameObject> highlightPlanka; // where the plank goes
    Ref<GameObject> startText;       // the first visit without the plank
    Ref<GameObject> PlaceButton, DropButton;
    bool readyToPlace = false;
    bool plankaIsInPlace = false;
    Ref<GameObject> plankaHand;      // the plank's hand model
    Ref<Button> placeButton;         // its press lays the plank

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void placingPlanka();

private:
    bool holdingPlank() const;
    void offer(bool on);
    bool m_startTextShown = false;
};

// The laid plank's far end: the player walks through its blocking edge, nothing else does.
class plankaHitSpot : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

// The outline of the plank shows while the player is in the volume.
class TriggerSilouettePlanka : public Behaviour {
public:
    Ref<GameObject> silouettePlanka;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// The volume around the small door's lock.
class remoteLocktrigger : public Behaviour {
public:
    bool playerNearDoorLock = false;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Hides the "get closer" hint 3 s after it was last shown.
class remoteTextScript : public Behaviour {
public:
    static constexpr float kSeconds = 3;
    Ref<GameObject> needToGetCloserText;
    bool textTimerOnOff = false;
    float textTimer = 0;
    void update() override;
};

// On the remote's button.
class UseRemote : public Behaviour {
public:
    Ref<GameObject> doorLock;        // carries remoteLocktrigger
    Ref<GameObject> lamp;            // the lock's lamp
    Ref<GameObject> doorLockCollider;
    Ref<GameObject> lockSound;
    Ref<GameObject> door;
    Ref<GameObject> doorLockOpen, doorLockClosed;
    Ref<GameObject> needToGetCloserText;
    Ref<GameObject> remoteTextHolder;  // carries remoteTextScript
    bool doorUnlocked = false;
    Ref<Button> btn1;

    void start() override;
    void TaskOnClick();
};

}  // namespace moat

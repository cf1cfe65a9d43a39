#pragma once
// Small scripts on trigger volumes and props that play door clips, change door tags or set enemy
// flags when the player or an enemy passes: doors that close behind the enemies, doors that open for
// them, hiding places that tell the enemies the player is hiding, the shelf that blocks the nursery
// door, the trap door in the attic floor, the secret door in the cellar and the two-door wardrobe.
// None of them moves a door itself: they play the door's clips and the door's own script does the
// rest (game/world/doors.h).
//
// Who passes is told by tag: "Player", the old woman "brimla", the old man "granpa" and the
// creatures "bob" and "buck".
#include "engine/audio/audio_clip.h"
#include "engine/scene/ref.h"
#include "engine/scene/behaviour.h"

namespace moat {

class AudioSource;
class GameObject;

// Closes an open inner door when an old person leaves the volume beside it.
class openDoorTrigger : public Behaviour {
public:
    Ref<GameObject> door;
    void onTriggerExit(Collider& other) override;
};

// The security door closes behind an old person; the player entering puts `landarTrigger` away.
class closeSecDoor : public Behaviour {
public:
    Ref<GameObject> securityDoor;
    Ref<GameObject> landarTrigger;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// The refuse-room door opens for the creatures and the old people.
class openSopdoorTrigger : public Behaviour {
public:
    Ref<GameObject> door;
    void onTriggerEnter(Collider& other) override;
};

// The library door opens for the old woman always, for the old man only while the player carries the
// teddy; a locked door opens this way too.
class playerTeddyDoorOpen : public Behaviour {
public:
    Ref<GameObject> brimla;  // EnemyAIBrimla: whether the player carries the teddy
    Ref<GameObject> door;
    void onTriggerEnter(Collider& other) override;
};

// Inside a wardrobe or cupboard: the old people are told the player hides while he is inside.
class gardeTrigger : public Behaviour {
public:
    Ref<GameObject> brimla, granpa;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Inside the cell: only the old woman is told the player hides.
class closePrisonDoorSimple : public Behaviour {
public:
    Ref<GameObject> brimla;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// On the floor in front of a door: while the shelf "Hylla" stands in the volume the closed door counts
// as locked (the door button only rattles it); pushed out of it, the door is an ordinary closed door
// again and the shelf stays where it was pushed.
class HyllaBlockDoor : public Behaviour {
public:
    Ref<GameObject> door;   // OpenCloseDoors
    Ref<GameObject> hylla;  // the shelf
    // The shelf stands in the volume: the level places it there, and it can be pushed back in. Kept
    // here rather than left to the volume's stay events, which a shelf at rest may not raise.
    bool blocking = true;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool isShelf(const GameObject& o) const;
    void lockWhileBlocked();
};

// On the shelf: the scraping sound while it slides; switched off for good once it no longer blocks.
class moveHylla : public Behaviour {
public:
    static constexpr float kStartsMoving = 0.05f, kStops = 0.1f;
    bool hyllaMoves = false;
    bool noMoreFlytta = false;
    bool hyllaNotBlocking = false;
    Ref<GameObject> hyllaSound;
    void update() override;
};

// The trap door: the player standing on it drops through; 8 s later it swings back up and can fire
// again.
class FallluckaTrigger : public Behaviour {
public:
    static constexpr double kBackUpAfter = 8.0;
    Ref<GameObject> fallLucka;
    bool falluckaInActive = false;
    bool falluckaDisarmed = false;
    AudioClipPtr open, close;
    Ref<AudioSource> audioSource;
    void onTriggerStay(Collider& other) override;

private:
    Sequence backUp();
};

// The secret door swings open when the player comes near, once.
class openSecretDoorTrigger : public Behaviour {
public:
    Ref<GameObject> door;
    Ref<GameObject> doorljud;
    Ref<GameObject> doorTrigger;
    void onTriggerEnter(Collider& other) override;
};

// The two-door wardrobe. Stepping inside shuts both leaves on the player; opening either leaf from
// inside opens both and gives him his speed back.
class IfgarderobDoorOpens : public Behaviour {
public:
    Ref<GameObject> gardeDoorH;
    Ref<GameObject> doorButton;
    Ref<GameObject> nos;  // the follower (its AIfollow), where one is placed
    Ref<GameObject> doorV, doorH;
    bool doorsClosed = true;
    Ref<GameObject> player;
    AudioClipPtr gardeDoorsOpen;
    void update() override;
};

class IfHgarderobDoorOpens : public Behaviour {
public:
    Ref<GameObject> gardeDoorV;
    Ref<GameObject> doorButton;
    Ref<GameObject> nos;
    Ref<GameObject> doorV, doorH;
    bool doorsClosed = true;
    Ref<GameObject> player;
    void update() override;
};

class triggerCloseGarderobdoor : public Behaviour {
public:
    // How fast the player may shuffle about inside.
    static constexpr float kInsideSpeed = 1;
    Ref<GameObject> doorV, doorH;
    bool playerInLocker = false;
    Ref<GameObject> doorButton;
    Ref<GameObject> nos;
    Ref<GameObject> player;
    AudioClipPtr gardeDoorsClose;
    void onTriggerEnter(Collider& other) override;
    // The day ends while he is shut inside (he was taken there): the wardrobe stands open and empty
    // again, as at the start, and the attic's follower no longer takes him for hidden in it.
    void dayEnds();
};

// The wardrobe's leaves as their scripts see them.
namespace wardrobe {
inline constexpr const char* kVOpen = "VgarderobDoorOpen";
inline constexpr const char* kVClose = "VgarderobDoorClose";
inline constexpr const char* kHOpen = "HgarderobDoorOpen";
inline constexpr const char* kHClose = "HgarderobDoorClose";
}  // namespace wardrobe

}  // namespace moat

#pragma once
// The door family: every door, drawer, hatch, cupboard door and window of the house. None of them
// ever starts its own motion. Somebody plays the object's clip by name (the door button, an enemy
// walking into it, a trigger volume, the new day), and the door's script notices the clip starting:
// it plays the sound, marks itself moving, retags itself "Untagged" so that nobody acts on it while it
// swings, switches the doorway's navigation obstacle, and after its wait takes the tag of its new
// state. Tags are the only state anybody else reads.
//
// The members differ only in data (clips, tags, waits, sounds, which extras they have), so they are
// one implementation, DoorMember, driven by a row of doorMembers(). Each member keeps its own class
// name (the scene wires them by those names) and its own field names, which are references to the
// shared fields underneath.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class Animation;
class AudioSource;
class Collider;
class GameObject;
class NavMeshObstacle;

// The tags doors write and the button and the enemies read.
namespace doortag {
inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kInnerClosed = "innerdoorclosed";
inline constexpr const char* kInnerOpen = "innerdooropen";
inline constexpr const char* kInnerLocked = "innerdoorlocked";
// The security, attic, back and backyard doors write these (note the capitals).
inline constexpr const char* kInnerClosedCap = "innerdoorClosed";
inline constexpr const char* kInnerOpenCap = "innerdoorOpen";
inline constexpr const char* kInnerLockedCap = "innerdoorLocked";
}  // namespace doortag

// The inner house door's clips, which the enemies play too.
namespace doorclip {
inline constexpr const char* kHouseOpen = "HouseDoorOpen";
inline constexpr const char* kHouseClose = "HouseDoorClose";
inline constexpr const char* kHouseLocked = "HouseDoorLocked";
}  // namespace doorclip

// One row of the family: how a member differs from the inner house door.
struct DoorMemberSpec {
    const char* className;
    const char* openClip;
    const char* closeClip;
    const char* lockedClip;  // null: the member has no rattle
    const char* openTag;     // null: the member keeps "Untagged" (or its tag) after opening
    const char* closedTag;   // null: no retag after closing
    const char* lockedTag;   // what `doorAlwaysLocked` closes to (and starts with); null: not lockable
    float openWait = 0.5f, closeWait = 0.5f, rattleWait = 0.5f;
    // The stored setting that, at 4, disables the door's own obstacle `obs`; null: no `obs`.
    const char* obsKey = nullptr;
    bool movingFlag = true;        // has DoorMoving (some members never set it)
    bool passThrough = false;      // trigger: the player walks through while it moves
    bool playerOnlyTrigger = false;  // trigger rule for the player only (small doors)
    bool enemyOpens = false;       // trigger: "brimla"/"granpa" open it when closed (inner doors)
    bool colliderOff = false;      // own collider off during the motion
    bool carving = false;          // `Innerdoor` carving on at open start, off at close end
    bool closeSoundIsOpenSound = false;  // one sound both ways
    bool unlockedSound = false;    // open sound `doorUnLockedLjud` when tagged "innerdoorLocked"/"innerdoorlocked"
    const char* autoCloseClip = nullptr;  // played on itself this long after reaching the open tag
    float autoCloseAfter = 0;
    bool secLocks = false;         // retags doorlockCollider1/2 (security door)
    bool useTagName = false;       // closed tag is the field `tagName` (security door)
    bool oldDoor = false;          // doorStop carve companion and DoorBlocked (old double doors)
    bool babyOpens = false;        // "Baby" entering the closed, still door plays the open clip on animHolder
    bool soprum = false;           // hides doorTrigger at open start, shows it at close end
};

// Every member of the family, in one table.
std::span<const DoorMemberSpec> doorMembers();
const DoorMemberSpec* findDoorMember(std::string_view className);

// The common clip watch. Fields carry the names the game uses on the inner house door; the named
// member classes below add their own names for the same fields.
class DoorMember : public Behaviour {
public:
    explicit DoorMember(const DoorMemberSpec& spec);

    const DoorMemberSpec& spec() const { return *m_spec; }

    bool DoorOpen = false;
    bool DoorMoving = false;
    bool doorLocked = false;
    bool doorAlwaysLocked = false;
    bool DoorBlocked = false;                // old doors: something holds it shut
    Ref<NavMeshObstacle> Innerdoor;          // the doorway's obstacle (carving)
    Ref<NavMeshObstacle> obs;                // the door's own obstacle (off in Practice)
    AudioClipPtr doorOpen, doorClose, doorLockedLjud, doorUnLockedLjud;
    Ref<GameObject> lockpickCollider;        // shown whenever the door locks itself
    std::string tagName = doortag::kInnerClosedCap;  // security door: the tag it closes to
    Ref<GameObject> doorlockCollider1, doorlockCollider2;
    Ref<GameObject> animHolder;              // backyard door: whose clip the baby plays
    Ref<GameObject> doorTrigger;             // refuse-room door
    Ref<GameObject> doorStop;                // old doors: carries enableDisableCarve

    // The member's clip names and tags after each motion, as this door has them now.
    const char* openClipName() const { return m_spec->openClip; }
    const char* closeClipName() const { return m_spec->closeClip; }

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

protected:
    void awake() override;

private:
    Sequence openWait();
    Sequence closeWait();
    Sequence rattleWait();
    void beginMotion(bool opening);
    void playSound(const AudioClipPtr& clip);
    void setCollider(bool on);
    void setCarving(bool on);
    void setCompanionCarve(bool on);
    void traceDoor(const char* what) const;

    const DoorMemberSpec* m_spec;
    // The clip holder, found once: every door asks it each frame, and the search through the hierarchy
    // is the costliest part of that. Found again if it goes.
    Ref<Animation> m_anim;
    SequenceHandle m_wait{};    // the pending open or close wait; a new motion cancels it
    SequenceHandle m_rattle{};
};

// Adds the member named `className` (a row of doorMembers()) to the object; null for an unknown name.
DoorMember* addDoorMember(GameObject& g, std::string_view className);

// Plays a clip on a door object: on its own Animation, else the nearest one above it (a drawer's
// holder), else the first one below it. False when no Animation there has the clip.
bool playDoorClip(GameObject& g, std::string_view clip);
Animation* doorAnimation(GameObject& g);

// ---- The named members ---------------------------------------------------------------------------

#define MOAT_DOOR_MEMBER(Name)                                         \
    class Name : public DoorMember {                                   \
    public:                                                            \
        Name() : DoorMember(*findDoorMember(#Name)) {}

MOAT_DOOR_MEMBER(OpenCloseDoors)
};
MOAT_DOOR_MEMBER(OpenCloseSecDoor)
};
MOAT_DOOR_MEMBER(OpenCloseDoorVind)
};
MOAT_DOOR_MEMBER(OpenCloseBackdoor)
};
MOAT_DOOR_MEMBER(openCloseBackyardDoor)
};
MOAT_DOOR_MEMBER(OpenCloseDoorShed)
};
MOAT_DOOR_MEMBER(OpenGallerDoors)
    Ref<NavMeshObstacle>& GallerDoor = Innerdoor;
};
MOAT_DOOR_MEMBER(OpenCloseSmallDoors)
};
MOAT_DOOR_MEMBER(OpenCloseLoda1)
    bool& LodaMoving = DoorMoving;
    AudioClipPtr& LodaUt = doorOpen;
    AudioClipPtr& LodaIn = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseLoda2)
    bool& LodaMoving = DoorMoving;
    AudioClipPtr& LodaUt = doorOpen;
    AudioClipPtr& LodaIn = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseLoda3)
    bool& LodaMoving = DoorMoving;
    AudioClipPtr& LodaUt = doorOpen;
    AudioClipPtr& LodaIn = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseLoda4)
    AudioClipPtr& LodaUt = doorOpen;
    AudioClipPtr& LodaIn = doorClose;
};
MOAT_DOOR_MEMBER(openCloseCabinetdoor)
    Ref<NavMeshObstacle>& gardedoor = Innerdoor;
    AudioClipPtr& doorLjud = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(openCloseLuckaL)
    AudioClipPtr& doorljudOpen = doorOpen;
    AudioClipPtr& doorljudClose = doorClose;
};
MOAT_DOOR_MEMBER(openCloseLuckaR)
    AudioClipPtr& doorljudOpen = doorOpen;
    AudioClipPtr& doorljudClose = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseGarde1)
    AudioClipPtr& doorLjud = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseKyl)
    AudioClipPtr& doorLjud = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(openCloseVitrindoorR)
    AudioClipPtr& doorLjud = doorOpen;
};
MOAT_DOOR_MEMBER(openCloseVitrindoorVRL)
    AudioClipPtr& doorLjudOpen = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(openCloseVitrindoorVRR)
    AudioClipPtr& doorLjudOpen = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseKitchenDoor1)
    AudioClipPtr& doorLjudOpen = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseKitchenDoor2)
    AudioClipPtr& doorLjudOpen = doorOpen;
    AudioClipPtr& doorLjudClose = doorClose;
};
MOAT_DOOR_MEMBER(OpenCloseOldDoor)
};
MOAT_DOOR_MEMBER(OpenCloseLeftOldDoor)
};
MOAT_DOOR_MEMBER(openCloseSoprumDoor)
    AudioClipPtr& doorSound = doorOpen;
};

#undef MOAT_DOOR_MEMBER

// ---- Members with a cycle of their own ----------------------------------------------------------

// The old doors' carving companion, on `doorStop`: its own obstacle carves while doorOpenCarve is set.
class enableDisableCarve : public Behaviour {
public:
    bool doorOpenCarve = false;
    Ref<NavMeshObstacle> Innerdoor;
    void start() override;
    void update() override;
};

// Workshop locker door: only records whether it is open.
class lockerdoorscript : public Behaviour {
public:
    static constexpr const char* kOpenClip = "LockerDoorOpen";
    static constexpr const char* kCloseClip = "LockerDoorClose";
    bool doorOpen = false;
    void update() override;
};

// The back hatch keeps its state in its name, which the door button reads.
class openCloseBaklucka : public Behaviour {
public:
    static constexpr const char* kOpenClip = "openBaklucka";
    static constexpr const char* kCloseClip = "closeBaklucka";
    static constexpr const char* kMovingName = "Baklucka";
    static constexpr const char* kOpenName = "BakluckaOpen";
    static constexpr const char* kClosedName = "BakluckaClose";
    static constexpr float kWait = 0.5f;
    bool DoorOpen = false;
    void update() override;

private:
    Sequence rename(const char* name);
    SequenceHandle m_wait{};
};

// The iron maiden: two leaves, doorH and doorV (the objects shown while a leaf closes).
class openCloseIronlady : public Behaviour {
public:
    static constexpr float kSoundTime = 3.0f;
    static constexpr float kLeafWait = 0.5f;
    bool DoorMoving = false;
    bool soundPlay = false;
    Ref<GameObject> doorH, doorV;
    AudioClipPtr doorOpenClose;
    void update() override;

private:
    Sequence soundSequence();
    Sequence leafWait();
};

// A window the player climbs through: moving while its clip plays and 1.7 s after.
class openCloseWindow : public Behaviour {
public:
    static constexpr const char* kClip = "windowOpenClose";
    static constexpr float kWait = 1.7f;
    bool WindowMoving = false;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    double m_lastPlaying = -1;
};

// The cell door with two bolts.
class prisonDoorOpenClose : public Behaviour {
public:
    static constexpr const char* kOpenClip = "prisondoorOpen";
    static constexpr const char* kCloseClip = "prisondoorClose";
    static constexpr const char* kLockedClip = "prisondoorLocked";
    static constexpr const char* kLockedTag = "prisondoorlocked";

    bool DoorOpen = true;
    bool DoorMoving = false;
    bool doorLocked = false;
    bool sprint1Bort = false, sprint2Bort = false;  // a bolt has been pulled out
    bool doorFree = false;
    bool doorOpenAgain = false;
    Ref<GameObject> sprint1, sprint2, sparcle1, sparcle2;
    Ref<GameObject> doorTrigger, camSeeTrigger, gallerColliders, camSound;
    Ref<Collider> galler;
    AudioClipPtr doorOpen, doorClose, doorLockedLjud;
    // Whether the old woman who walks in is after the player (she sees him, follows him or has heard
    // something): EnemyAIBrimla's seePlayer || brimlaIsFollow || brimlaHearObject. The scene connects it.
    std::function<bool(GameObject& brimla)> brimlaAlert;

    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence openWait();
    Sequence closeWait();
    Sequence loosen();
    SequenceHandle m_wait{};
};

}  // namespace moat

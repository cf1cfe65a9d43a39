/*
 * Runs the doors, drawers, hatches and cupboards of the house by watching which animation clip
 * plays on them. Most share one class, DoorMember, driven by a table row of clip names, tags,
 * waits and flags; the hatch, the iron maiden, the window and the cell door have scripts of their
 * own. Whoever wants a door moved only plays its clip, often through playDoorClip(). The next
 * update() sees the clip, flips the open flag and starts a timed sequence, which puts the resting
 * tag or name back when the motion is over. The tag is thus the state other code reads, and it
 * must be blank while a door moves.
 */
#include "game/world/doors.h"

#include <array>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/props/cam_lamp_blink.h"

namespace moat {

namespace {

// The two preference keys a row's obsKey may name; DoorMember::start() reads the one its row
// chose.
constexpr const char* kDifficulty = "DifficultyData";
constexpr const char* kDiffData = "DiffData";

// `s{}` zeroes the flags and pointers that are not set here, so a row turns on only what its tweak
// names. A null name has a meaning too: without a locked clip the door never rattles, and without
// a closed tag closeWait() leaves it untagged unless another rule supplies a tag.
DoorMemberSpec row(const char* cls, const char* open, const char* close, const char* locked, const char* openTag,
                   const char* closedTag, const char* lockedTag, float ow, float cw, float rw) {
    DoorMemberSpec s{};
    s.className = cls;
    s.openClip = open;
    s.closeClip = close;
    s.lockedClip = locked;
    s.openTag = openTag;
    s.closedTag = closedTag;
    s.lockedTag = lockedTag;
    s.openWait = ow;
    s.closeWait = cw;
    s.rattleWait = rw;
    return s;
}

// The whole family. Where a member's row says nothing, it behaves as the inner house door.
std::vector<DoorMemberSpec> buildMembers() {
    std::vector<DoorMemberSpec> m;
    // The row arrives by value, so the tweak edits a private copy before it is stored; a tweak
    // lambda shared by several rows cannot carry anything from one to the next.
    auto add = [&](DoorMemberSpec s, auto&& tweak) {
        tweak(s);
        m.push_back(s);
    };
    add(row("OpenCloseDoors", "HouseDoorOpen", "HouseDoorClose", "HouseDoorLocked", "innerdooropen",
            "innerdoorclosed", "innerdoorlocked", 0.4f, 0.4f, 0.5f),
        [](DoorMemberSpec& s) {
            s.obsKey = kDifficulty;
            s.passThrough = s.enemyOpens = s.carving = s.unlockedSound = true;
        });
    // No closed tag is given because useTagName makes closeWait() restore the `tagName` of the
    // individual door instead.
    add(row("OpenCloseSecDoor", "HouseDoorOpen", "HouseDoorClose", "HouseDoorLocked", "innerdoorOpen", nullptr,
            nullptr, 1, 1, 1),
        [](DoorMemberSpec& s) {
            s.obsKey = kDiffData;
            s.passThrough = s.carving = s.unlockedSound = s.secLocks = s.useTagName = true;
        });
    add(row("OpenCloseDoorVind", "HouseDoorOpen", "HouseDoorClose", "HouseDoorLocked", "innerdoorOpen",
            "innerdoorClosed", nullptr, 0.6f, 0.6f, 1),
        [](DoorMemberSpec& s) {
            s.obsKey = kDiffData;
            s.passThrough = s.carving = true;
        });
    add(row("OpenCloseBackdoor", "BackDoorOpen", "BackDoorClose", "BackDoorLocked", "innerdoorOpen",
            "innerdoorLocked", nullptr, 1, 1, 1.3f),
        [](DoorMemberSpec& s) {
            s.passThrough = s.carving = s.unlockedSound = true;
            // It latches shut by itself, with its own closing clip.
            s.autoCloseClip = "BackDoorClose";
            // Counted from the end of the opening wait, so with openWait 1 the closing clip starts
            // about 4 s after the opening began. A close begun sooner stops the sequence and this
            // wait with it.
            s.autoCloseAfter = 3;
        });
    add(row("openCloseBackyardDoor", "HouseDoorOpen", "HouseDoorClose", nullptr, "innerdoorOpen", "innerdoorClosed",
            nullptr, 0.6f, 0.6f, 0),
        [](DoorMemberSpec& s) {
            s.obsKey = kDiffData;
            s.passThrough = s.carving = s.babyOpens = true;
        });
    add(row("OpenCloseDoorShed", "ShedDoorOpen", "ShedDoorClose", "ShedDoorLocked", "sheddooropen", "sheddoorclosed",
            "sheddoorlocked", 0.6f, 0.6f, 0.5f),
        [](DoorMemberSpec& s) {
            s.obsKey = kDifficulty;
            s.passThrough = s.carving = s.unlockedSound = true;
        });
    add(row("OpenGallerDoors", "GallerDoorOpen", "GallerDoorClose", nullptr, "gallerdooropen", "gallerdoorclosed",
            nullptr, 0.6f, 0.6f, 0),
        [](DoorMemberSpec& s) {
            s.obsKey = kDiffData;
            s.carving = true;
        });
    add(row("OpenCloseSmallDoors", "SmallDoorOpen", "SmallDoorClose", "SmallDoorLocked", "smalldoorOpen",
            "smalldoorClosed", "smalldoorLocked", 1, 1, 1),
        [](DoorMemberSpec& s) {
            s.obsKey = kDiffData;
            s.playerOnlyTrigger = s.carving = true;
        });
    auto drawer = [](DoorMemberSpec& s) { s.passThrough = true; };
    add(row("OpenCloseLoda1", "lodaUt", "lodaIn", nullptr, "drawerUte", "drawerInne", nullptr, 0.5f, 0.5f, 0), drawer);
    add(row("OpenCloseLoda2", "litenLodaUt", "litenLodaIn", nullptr, "drawerLitenUte", "drawerLitenInne", nullptr,
            0.5f, 0.5f, 0),
        drawer);
    add(row("OpenCloseLoda3", "lodaHallOut", "lodaHallIn", nullptr, "drawerHallUte", "drawerHallInne", nullptr, 0.5f,
            0.5f, 0),
        drawer);
    // With movingFlag off, beginMotion() never raises DoorMoving; the blank tag alone marks the
    // half second of motion.
    add(row("OpenCloseLoda4", "lodaOldOut", "lodaOldIn", nullptr, "lodaoldute", "lodaoldinne", nullptr, 0.5f, 0.5f, 0),
        [](DoorMemberSpec& s) { s.movingFlag = false; });
    auto cupboard = [](DoorMemberSpec& s) { s.colliderOff = s.carving = true; };
    add(row("openCloseCabinetdoor", "openGardedoor", "closeGardedoor", nullptr, "gardeopen", "gardeclosed", nullptr,
            0.5f, 0.5f, 0),
        [](DoorMemberSpec& s) {
            s.colliderOff = s.carving = true;
            s.movingFlag = false;
        });
    add(row("openCloseLuckaL", "luckaLopen", "luckaLclose", nullptr, "luckalopen", "luckalclosed", nullptr, 0.5f,
            0.5f, 0),
        drawer);
    add(row("openCloseLuckaR", "luckaRopen", "luckaRclose", nullptr, "luckaropen", "luckarclosed", nullptr, 0.5f,
            0.5f, 0),
        drawer);
    add(row("OpenCloseGarde1", "LockerDoorOpen", "LockerDoorClose", nullptr, "gardedooropen", "gardedoorclosed",
            nullptr, 0.3f, 0.2f, 0),
        cupboard);
    add(row("OpenCloseKyl", "WardrobeOpen", "WardrobeClose", nullptr, "lockerdooropen", "lockerdoorclosed", nullptr,
            0.5f, 0.5f, 0),
        cupboard);
    add(row("openCloseVitrindoorR", "VitrindoorHallOpen", "VitrindoorHallClose", nullptr, "vitrindoorRopen",
            "vitrindoorRclosed", nullptr, 1, 1, 0),
        [](DoorMemberSpec& s) { s.colliderOff = s.carving = s.closeSoundIsOpenSound = true; });
    add(row("openCloseVitrindoorVRL", "ClosetDoorvOpen", "ClosetDoorvClose", nullptr, "closetvopen", "closetvclosed",
            nullptr, 1, 1, 0),
        cupboard);
    add(row("openCloseVitrindoorVRR", "ClosetDoorhOpen", "ClosetDoorhClose", nullptr, "closethopen", "closethclosed",
            nullptr, 1, 1, 0),
        cupboard);
    auto kitchen = [](DoorMemberSpec& s) { s.colliderOff = true; };
    add(row("OpenCloseKitchenDoor1", "kitchenDoorNereOpen", "kitchenDoorNereClose", nullptr, "kitchendoornereopen",
            "kitchendoornereclosed", nullptr, 0.5f, 0.5f, 0),
        kitchen);
    add(row("OpenCloseKitchenDoor2", "kitchenDoorOpen", "kitchenDoorClose", nullptr, "kitchendooropen",
            "kitchendoorclosed", nullptr, 0.5f, 0.5f, 0),
        kitchen);
    // An oldDoor row plays no sounds, obeys DoorBlocked and passes its carving on to the
    // enableDisableCarve on its doorStop.
    auto old = [](DoorMemberSpec& s) { s.colliderOff = s.oldDoor = true; };
    add(row("OpenCloseOldDoor", "InnerdoorOpen", "InnerdoorClose", nullptr, "doorOpen", "doorClosed", nullptr, 2, 2, 0),
        old);
    add(row("OpenCloseLeftOldDoor", "InnerdoorLeftOpen", "InnerdoorLeftClose", nullptr, "doorLeftOpen",
            "doorLeftClosed", nullptr, 2, 2, 0),
        old);
    add(row("openCloseSoprumDoor", "soprumsDoorOpen", "soprumsDoorClose", nullptr, "soprumopen", "soprumclosed",
            nullptr, 0.6f, 0.6f, 0),
        [](DoorMemberSpec& s) {
            s.obsKey = kDifficulty;
            s.passThrough = s.closeSoundIsOpenSound = s.soprum = true;
        });
    return m;
}

// Built on the first call and constant afterwards. DoorMember keeps the address of its row, so the
// vector must not grow or be rebuilt while doors exist.
const std::vector<DoorMemberSpec>& members() {
    static const std::vector<DoorMemberSpec> m = buildMembers();
    return m;
}

void tagObj(const Ref<GameObject>& o, const char* tag) {
    if (GameObject* g = o.get()) g->setTag(tag);
}

// The door's own solid collider (its trigger volume, if any, is a second collider on it).
Collider* solidCollider(GameObject& g) {
    // The first collider that is not a trigger wins, so a door with several solid ones has only
    // that one switched or ignored. Null comes back when there are only triggers, and the callers
    // then do nothing.
    for (Collider* c : g.getComponents<Collider>()) {
        if (!c->isTrigger()) return c;
    }
    return nullptr;
}

// Trigger rule 1: a moving door lets the player through, a door at rest blocks everything again.
void passThrough(Physics& physics, GameObject& door, bool moving, Collider& other, bool playerOnly) {
    // Runs when something enters the trigger and acts on one pair of colliders. A player entering
    // in mid-swing gets the pair ignored; any collider entering while the door rests gets it solid
    // again. An enemy entering a moving door changes nothing. With playerOnly set, others are left
    // out of both cases.
    bool isPlayer = other.gameObject().compareTag("Player");
    if (playerOnly && !isPlayer) return;
    Collider* own = solidCollider(door);
    if (!own || own == &other) return;
    if (!moving) {
        physics.ignoreCollision(*own, other, false);
    } else if (isPlayer) {
        physics.ignoreCollision(*own, other, true);
    }
}

}  // namespace

std::span<const DoorMemberSpec> doorMembers() { return members(); }

// The match is exact and case matters: "OpenCloseLoda1" and "openCloseLuckaL" follow different
// habits in their first letter. An unknown name gives null.
const DoorMemberSpec* findDoorMember(std::string_view className) {
    for (const DoorMemberSpec& s : members()) {
        if (className == s.className) return &s;
    }
    return nullptr;
}

Animation* doorAnimation(GameObject& g) {
    // A drawer's clips live on its holder and slide the drawer inside it; a hatch's may sit on the
    // hinge above the board the aim hits.
    if (Animation* a = g.getComponentInParent<Animation>()) return a;
    return g.getComponentInChildren<Animation>(true);
}

// Changes no state itself. The door's update() finds the clip playing and does the rest, so the
// tag and DoorOpen are still the old ones when this returns. False means there was no animation or
// the clip did not start.
bool playDoorClip(GameObject& g, std::string_view clip) {
    Animation* a = doorAnimation(g);
    return a && a->play(clip);
}

// ---- DoorMember ------------------------------------------------------------------------------

DoorMember::DoorMember(const DoorMemberSpec& spec) : m_spec(&spec) {}

void DoorMember::awake() {}

void DoorMember::start() {
    // At the stored value 4 the obstacle is switched off altogether; `obs` may be assigned
    // beforehand, otherwise the door's own is used. Rows without an obsKey skip this.
    if (m_spec->obsKey && prefs().getInt(m_spec->obsKey) == 4) {
        if (!obs) obs = getComponent<NavMeshObstacle>();
        if (NavMeshObstacle* o = obs.get()) o->setEnabled(false);
    }
    // The same tag and lockpick collider that closeWait() restores after each close, applied here
    // for a door that has not moved yet.
    if (doorAlwaysLocked && m_spec->lockedTag) {
        gameObject().setTag(m_spec->lockedTag);
        show(lockpickCollider, true);
    }
}

void DoorMember::update() {
    const DoorMemberSpec& s = *m_spec;
    // Written again every frame, so it overrides whatever tag a motion or its wait has just set
    // for as long as DoorBlocked holds.
    if (s.oldDoor && DoorBlocked) gameObject().setTag("doorLockedNoKey");
    Animation* a = m_anim.get();
    // Looked up again each frame until one is found, then kept.
    if (!a) m_anim = a = doorAnimation(gameObject());
    if (!a) return;
    // DoorOpen flips as soon as the clip is noticed, which makes this fire once per motion. With
    // HouseDoorOpen playing and DoorOpen false, beginMotion(true) runs; on the next frames
    // DoorOpen is true, so the rest of the clip is ignored until the closing clip appears.
    if (!DoorOpen && a->isPlaying(s.openClip)) {
        beginMotion(true);
    } else if (DoorOpen && a->isPlaying(s.closeClip)) {
        beginMotion(false);
    } else if (!DoorOpen && s.lockedClip && !doorLocked && a->isPlaying(s.lockedClip)) {
        // Here doorLocked means "rattling now", not that the door is locked. It keeps the sound
        // from restarting every frame of the clip, and rattleWait() clears it, after 0.5 s for the
        // inner house door.
        doorLocked = true;
        playSound(doorLockedLjud);
        traceDoor("rattle");
        stopSequence(m_rattle);
        m_rattle = startSequence(rattleWait(), "doorRattle");
    }
}

void DoorMember::beginMotion(bool opening) {
    const DoorMemberSpec& s = *m_spec;
    // A wait still pending from the last motion belongs to a motion that has been overtaken (a new
    // day closing a door that is still opening, an enemy reopening a closing one): it must not
    // retag the door or switch its obstacle halfway through this one.
    stopSequence(m_wait);
    if (opening) {
        const std::string& tag = gameObject().tag();
        // Must be worked out before the tag is blanked below, since the old tag is the only sign
        // that the door was locked. The unlocking sound then replaces the opening one, provided
        // the row asks for it and a clip is assigned.
        bool wasLocked = tag == doortag::kInnerLocked || tag == doortag::kInnerLockedCap ||
                         (s.lockedTag && tag == s.lockedTag);
        playSound(s.unlockedSound && wasLocked && doorUnLockedLjud ? doorUnLockedLjud : doorOpen);
    } else {
        playSound(s.closeSoundIsOpenSound ? doorOpen : doorClose);
    }
    DoorOpen = opening;
    if (s.movingFlag) DoorMoving = true;
    // Takes the tag away for the length of the motion; the wait started at the end puts the
    // resting one on.
    gameObject().setTag(doortag::kUntagged);
    // Carving starts with the opening and ends only in closeWait(), so it covers the open time and
    // both swings. A close does not touch it here.
    if (opening && s.carving) setCarving(true);
    // Off while the leaf swings; both waits turn it back on, including the early way out for
    // blocked doors.
    if (s.colliderOff) setCollider(false);
    if (s.secLocks) {
        tagObj(doorlockCollider1, doortag::kUntagged);
        tagObj(doorlockCollider2, doortag::kUntagged);
    }
    if (s.oldDoor) setCompanionCarve(opening);
    if (s.soprum && opening) show(doorTrigger, false);
    traceDoor(opening ? "open" : "close");
    m_wait = startSequence(opening ? openWait() : closeWait(), opening ? "doorOpenWait" : "doorCloseWait");
}

Sequence DoorMember::openWait() {
    co_await wait(m_spec->openWait);
    // A row with no open tag would leave the door untagged while it stands open.
    if (m_spec->openTag) gameObject().setTag(m_spec->openTag);
    DoorMoving = false;
    if (m_spec->colliderOff) setCollider(true);
    traceDoor("opened");
    if (m_spec->autoCloseClip) {
        co_await wait(m_spec->autoCloseAfter);
        // By now DoorOpen is true, so update() takes this clip as an ordinary close, with its
        // sound, tag and wait.
        playDoorClip(gameObject(), m_spec->autoCloseClip);
    }
}

Sequence DoorMember::closeWait() {
    const DoorMemberSpec& s = *m_spec;
    // A blocked old door gets no closed tag, because update() holds it at "doorLockedNoKey". It is
    // also ready after 1 s instead of the row's 2 s.
    if (s.oldDoor && DoorBlocked) {
        co_await wait(1);
        setCollider(true);
        DoorMoving = false;
        co_return;
    }
    co_await wait(s.closeWait);
    // The order decides the tag: a door that is always locked comes first, then the door's own
    // tagName, then the row's closed tag.
    if (doorAlwaysLocked && s.lockedTag) {
        gameObject().setTag(s.lockedTag);
        show(lockpickCollider, true);
    } else if (s.useTagName) {
        gameObject().setTag(tagName);
    } else if (s.closedTag) {
        gameObject().setTag(s.closedTag);
    }
    if (s.carving) setCarving(false);
    if (s.colliderOff) setCollider(true);
    if (s.secLocks) {
        tagObj(doorlockCollider1, "placedoorlock");
        tagObj(doorlockCollider2, "placedoorlock");
    }
    if (s.soprum) show(doorTrigger, true);
    // Also frees a rattle that was still pending, so the locked clip is heard afresh after a
    // close.
    doorLocked = false;
    DoorMoving = false;
    traceDoor("closed");
}

Sequence DoorMember::rattleWait() {
    co_await wait(m_spec->rattleWait);
    doorLocked = false;
}

void DoorMember::playSound(const AudioClipPtr& clip) {
    if (!clip || m_spec->oldDoor) return;  // the old doors swing silently
    if (AudioSource* src = getComponent<AudioSource>()) src->playOneShot(clip);
}

void DoorMember::setCollider(bool on) {
    if (Collider* c = solidCollider(gameObject())) c->setEnabled(on);
}

void DoorMember::setCarving(bool on) {
    if (NavMeshObstacle* o = Innerdoor.get()) o->setCarving(on);
}

void DoorMember::setCompanionCarve(bool on) {
    if (GameObject* g = doorStop.get()) {
        // Only sets the companion's flag; its own update() hands the value to the obstacle.
        if (auto* c = g->getComponent<enableDisableCarve>()) c->doorOpenCarve = on;
    }
}

// Called after the tag has changed, so the `tag` field shows the blank tag for "open" and "close"
// and the resting one for "opened" and "closed".
void DoorMember::traceDoor(const char* what) const {
    trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "door")
            .field("door", gameObject().name())
            .field("step", what)
            .field("class", m_spec->className)
            .field("tag", gameObject().tag());
    });
}

void DoorMember::onTriggerEnter(Collider& other) {
    const DoorMemberSpec& s = *m_spec;
    if (s.passThrough || s.playerOnlyTrigger) {
        passThrough(physics(), gameObject(), DoorMoving, other, s.playerOnlyTrigger);
    }
    GameObject& o = other.gameObject();
    // The tag test does the guarding: a door in motion is untagged, so a second old person in the
    // volume does not restart the clip.
    if (s.enemyOpens && (o.compareTag("brimla") || o.compareTag("granpa")) &&
        gameObject().compareTag(doortag::kInnerClosed)) {
        playDoorClip(gameObject(), s.openClip);
    }
    // Tested by the flags instead of the tag, so any closed tag will do. The clip is played on
    // animHolder when one is assigned.
    if (s.babyOpens && o.compareTag("Baby") && !DoorOpen && !DoorMoving) {
        GameObject* holder = animHolder ? animHolder.get() : &gameObject();
        playDoorClip(*holder, s.openClip);
    }
}

// An unknown name returns null before anything is added to the object.
DoorMember* addDoorMember(GameObject& g, std::string_view className) {
    const DoorMemberSpec* s = findDoorMember(className);
    if (!s) return nullptr;
    // The named classes, so that a look-up by class (getComponent<OpenCloseDoors>) finds them.
#define MOAT_MAKE(Name) \
    if (className == #Name) return g.addComponent<Name>();
    // The name doubles as the string compared, so it must match the row's className letter for
    // letter. A row without a line here would still work through the plain DoorMember at the end,
    // but a look-up by its class would miss it.
    MOAT_MAKE(OpenCloseDoors)
    MOAT_MAKE(OpenCloseSecDoor)
    MOAT_MAKE(OpenCloseDoorVind)
    MOAT_MAKE(OpenCloseBackdoor)
    MOAT_MAKE(openCloseBackyardDoor)
    MOAT_MAKE(OpenCloseDoorShed)
    MOAT_MAKE(OpenGallerDoors)
    MOAT_MAKE(OpenCloseSmallDoors)
    MOAT_MAKE(OpenCloseLoda1)
    MOAT_MAKE(OpenCloseLoda2)
    MOAT_MAKE(OpenCloseLoda3)
    MOAT_MAKE(OpenCloseLoda4)
    MOAT_MAKE(openCloseCabinetdoor)
    MOAT_MAKE(openCloseLuckaL)
    MOAT_MAKE(openCloseLuckaR)
    MOAT_MAKE(OpenCloseGarde1)
    MOAT_MAKE(OpenCloseKyl)
    MOAT_MAKE(openCloseVitrindoorR)
    MOAT_MAKE(openCloseVitrindoorVRL)
    MOAT_MAKE(openCloseVitrindoorVRR)
    MOAT_MAKE(OpenCloseKitchenDoor1)
    MOAT_MAKE(OpenCloseKitchenDoor2)
    MOAT_MAKE(OpenCloseOldDoor)
    MOAT_MAKE(OpenCloseLeftOldDoor)
    MOAT_MAKE(openCloseSoprumDoor)
#undef MOAT_MAKE
    return g.addComponent<DoorMember>(*s);
}

// ---- enableDisableCarve, lockerdoorscript -------------------------------------------------------

void enableDisableCarve::start() {
    if (!Innerdoor) Innerdoor = getComponent<NavMeshObstacle>();
}

void enableDisableCarve::update() {
    // Written every frame, so a setCarving() made elsewhere on this obstacle is soon overwritten;
    // change doorOpenCarve instead.
    if (NavMeshObstacle* o = Innerdoor.get()) o->setCarving(doorOpenCarve);
}

// In this script `doorOpen` is the state, whereas in DoorMember the same spelling is the opening
// sound. Opening blanks the tag; closing only resets the flag so that the next opening is noticed.
void lockerdoorscript::update() {
    Animation* a = getComponent<Animation>();
    if (!a) return;
    if (!doorOpen && a->isPlaying(kOpenClip)) {
        doorOpen = true;
        gameObject().setTag(doortag::kUntagged);
    } else if (doorOpen && a->isPlaying(kCloseClip)) {
        doorOpen = false;
    }
}

// ---- openCloseBaklucka ------------------------------------------------------------------------

void openCloseBaklucka::update() {
    Animation* a = getComponent<Animation>();
    if (!a) return;
    // This hatch shows its state by its object name, not by a tag. It carries kMovingName during
    // the wait, and the pending rename is stopped first, or an overtaken opening would name it
    // open while it closes.
    if (!DoorOpen && a->isPlaying(kOpenClip)) {
        DoorOpen = true;
        gameObject().setName(kMovingName);
        stopSequence(m_wait);
        m_wait = startSequence(rename(kOpenName), "bakluckaWait");
    } else if (DoorOpen && a->isPlaying(kCloseClip)) {
        DoorOpen = false;
        gameObject().setName(kMovingName);
        stopSequence(m_wait);
        m_wait = startSequence(rename(kClosedName), "bakluckaWait");
    }
}

// The sequence keeps the pointer, not a copy of the text, so the name passed in must outlive the
// wait.
Sequence openCloseBaklucka::rename(const char* name) {
    co_await wait(kWait);
    gameObject().setName(name);
}

// ---- openCloseIronlady ------------------------------------------------------------------------

void openCloseIronlady::update() {
    // While DoorMoving is set no clip is looked at, so one motion is handled once. The tests below
    // are not exclusive: both leaves can start in the same frame.
    if (DoorMoving) return;
    Animation* a = getComponent<Animation>();
    if (!a) return;
    if (a->isPlaying("HDopen")) {
        startSequence(soundSequence(), "ironladySound");
        show(doorH, false);
        DoorMoving = true;
        startSequence(leafWait(), "ironladyLeaf");
    }
    if (a->isPlaying("HDclose")) {
        show(doorH, true);
        DoorMoving = true;
        startSequence(soundSequence(), "ironladySound");
        startSequence(leafWait(), "ironladyLeaf");
    }
    if (a->isPlaying("VDopen")) {
        show(doorV, false);
        DoorMoving = true;
        // The opening leaf needs the same end as the others, or the maiden would stay "moving" and
        // deaf to her clips for good.
        startSequence(soundSequence(), "ironladySound");
        startSequence(leafWait(), "ironladyLeaf");
    }
    if (a->isPlaying("VDclose")) {
        show(doorV, true);
        DoorMoving = true;
        startSequence(soundSequence(), "ironladySound");
        startSequence(leafWait(), "ironladyLeaf");
    }
}

Sequence openCloseIronlady::soundSequence() {
    // When two leaves start together the second call finds soundPlay set and ends at once; the
    // first one plays the sound and clears DoorMoving for both.
    if (!soundPlay) {
        soundPlay = true;
        if (doorOpenClose) {
            if (AudioSource* src = getComponent<AudioSource>()) src->playOneShot(doorOpenClose);
        }
        // Waited out even when no sound is assigned, because this sequence is what ends the
        // motion.
        co_await wait(kSoundTime);
        DoorMoving = false;
        soundPlay = false;
    }
}

// Hides both objects whichever leaf moved. A closing leaf shows its own for this long; an opening
// one has hidden it already.
Sequence openCloseIronlady::leafWait() {
    co_await wait(kLeafWait);
    show(doorH, false);
    show(doorV, false);
}

// ---- openCloseWindow ---------------------------------------------------------------------------

void openCloseWindow::update() {
    Animation* a = getComponent<Animation>();
    double now = time().time();
    // Every frame of the clip moves the start of the wait: last seen playing at 10 s, the flag
    // drops on the first frame at or after 10 s + kWait. A replay before then simply extends it.
    if (a && a->isPlaying(kClip)) {
        WindowMoving = true;
        m_lastPlaying = now;
    } else if (WindowMoving && m_lastPlaying >= 0 && now - m_lastPlaying >= kWait) {
        // One timer from the last frame the clip played, so the flag holds while it plays and for
        // the whole wait after it.
        WindowMoving = false;
    }
}

void openCloseWindow::onTriggerEnter(Collider& other) { passThrough(physics(), gameObject(), WindowMoving, other, false); }

// ---- prisonDoorOpenClose ----------------------------------------------------------------------

void prisonDoorOpenClose::update() {
    // Once both are gone the door stops answering to its clips: loosen() is started a single time
    // and each later frame returns here.
    if (sprint1Bort && sprint2Bort) {
        if (!doorFree) {
            doorFree = true;
            startSequence(loosen(), "prisonDoorLoosen");
        }
        return;
    }
    Animation* a = getComponent<Animation>();
    if (!a) return;
    // Read once, before the state changes, because the last line of this method needs the same
    // answers.
    bool opening = a->isPlaying(kOpenClip), closing = a->isPlaying(kCloseClip);
    if (!DoorOpen && opening) {
        stopSequence(m_wait);
        // `doorOpen` is the sound and `DoorOpen` the state; they differ only in the capital.
        if (doorOpen) {
            if (AudioSource* src = getComponent<AudioSource>()) src->playOneShot(doorOpen);
        }
        DoorOpen = DoorMoving = true;
        gameObject().setTag(doortag::kUntagged);
        m_wait = startSequence(openWait(), "prisonOpenWait");
    } else if (DoorOpen && closing) {
        stopSequence(m_wait);
        if (doorClose) {
            if (AudioSource* src = getComponent<AudioSource>()) src->playOneShot(doorClose);
        }
        DoorOpen = false;
        DoorMoving = true;
        gameObject().setTag(doortag::kUntagged);
        m_wait = startSequence(closeWait(), "prisonCloseWait");
    } else if (!DoorOpen && !doorLocked && a->isPlaying(kLockedClip)) {
        doorLocked = true;
    }
    // The flag may drop before the 1 s waits finish, when the clip is shorter; the tags still
    // follow the waits.
    if (!opening && !closing) DoorMoving = false;
}

Sequence prisonDoorOpenClose::openWait() {
    co_await wait(1);
    DoorMoving = false;
    Scene& s = scene();
    // Each pair is touched only while an object of that name is found in the scene, since the door
    // can outlast its pins and sparkles.
    if (s.find("Sprint1")) tagObj(sprint1, doortag::kUntagged);
    if (s.find("Sprint2")) tagObj(sprint2, doortag::kUntagged);
    if (s.find("Sparkle1")) show(sparcle1, false);
    if (s.find("Sparkle2")) show(sparcle2, false);
}

Sequence prisonDoorOpenClose::closeWait() {
    co_await wait(1);
    gameObject().setTag(kLockedTag);
    show(doorTrigger, true);
    if (scene().find("Sprint1")) tagObj(sprint1, "sprint1");
    if (scene().find("Sprint2")) tagObj(sprint2, "sprint2");
    doorLocked = false;
    DoorMoving = false;
    // The sparkles return about 31 s after the close began: 1 s of closing, then 30 s. Reopening
    // stops this sequence, and the tag test covers a door retagged in some other way.
    co_await wait(30);
    if (gameObject().compareTag(kLockedTag)) {
        if (scene().find("Sparkle1")) show(sparcle1, true);
        if (scene().find("Sparkle2")) show(sparcle2, true);
    }
}

// Runs over 17 s: the colliders are swapped at once, at 2 s the body is handed to physics and its
// tag blanked, and 15 s later the door is destroyed. The first pause keeps the door fixed until
// the swap has taken effect.
Sequence prisonDoorOpenClose::loosen() {
    if (Collider* g = galler.get()) g->setEnabled(true);
    show(gallerColliders, false);
    show(camSeeTrigger, false);
    co_await wait(2);
    show(doorTrigger, false);
    if (Rigidbody* rb = getComponent<Rigidbody>()) rb->setIsKinematic(false);
    if (MeshCollider* mc = getComponent<MeshCollider>()) mc->setConvex(true);
    gameObject().setTag(doortag::kUntagged);
    if (scene().find("Kameralampa")) {
        if (GameObject* cs = camSound.get()) {
            if (auto* lamp = cs->getComponent<camLampBlink>()) lamp->soundOff = true;
        }
    }
    co_await wait(15);
    scene().destroy(&gameObject());
}

void prisonDoorOpenClose::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    // Needs brimlaAlert to be assigned and to answer true; otherwise the door stays as it is and
    // the next entry asks again. doorOpenAgain is set on success, so later entries do not play the
    // clip anew.
    if (o.compareTag("brimla") && !doorFree && !doorOpenAgain) {
        if (brimlaAlert && brimlaAlert(o)) {
            doorOpenAgain = true;
            playDoorClip(gameObject(), kOpenClip);
            show(doorTrigger, false);
            show(camSeeTrigger, false);
        }
    }
    // Applies to everyone who enters, the old woman included. A clip started just above has not
    // raised DoorMoving yet; update() does that.
    passThrough(physics(), gameObject(), DoorMoving, other, false);
}

}  // namespace moat

// The door button: the aim, a row for every tag or name the house uses, presses that act once on
// what is aimed at, rattles, the lock row and the one-off switches.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "game/core/names.h"
#include "game/world/open_doors_system.h"
#include "tests/game/doors/doors_fixture.h"

namespace moat::test {
namespace {

// Drives the door button through whole frames: the constructor builds one controller with its aim
// ray, its button and named silent sounds, and each test puts boxes in front of the ray. step()
// lets the controller look along the aim and show or hide the button, press() files a click, and
// the next step() spends or drops it. Results are read back from the target's clip, tag and name,
// from sounds(), and from the controller's own flags. The order is therefore aim, step, press,
// step; a check made straight after press() would come before the controller has acted.
class DoorButtonTest : public DoorTest {
protected:
    DoorButtonTest() {
        GameObject* holder = make("OpenDoorScript");
        holder->addComponent<AudioSource>();
        ods = holder->addComponent<OpenDoorsSystem>();
        ray = make("doorRay");
        button = make("openDoorButton");
        // It starts hidden, so a button found active later was shown by the aim and not left on
        // from the setup.
        button->setActive(false);
        ods->doorRay = ray;
        ods->openDoorButton = button;
        // All bits of -1 are set, so as a layer mask it excludes no layer and the boxes need no
        // layer of their own.
        ods->layerMask = -1;
        // Each silent source bears the name of the field it fills. The tables compare those same
        // strings with what sounds() returns, so a renamed source here must be renamed in the rows
        // too.
        ods->giljotinLjud = silent("giljotinLjud");
        ods->safeOpenLjud = silent("safeOpenLjud");
        ods->klickButton = silent("klickButton");
        ods->lockedLjud = silent("lockedLjud");
        ods->luckaOpen = silent("luckaOpen");
        ods->gateLocked = silent("gateLocked");
        ods->spolaLjud = silent("spolaLjud");
        ods->bakluckaOpenLjud = silent("bakluckaOpenLjud");
        ods->bakluckaCloseLjud = silent("bakluckaCloseLjud");
        ods->pianoOpenLjud = silent("pianoOpenLjud");
        ods->playPianoLjud = silent("playPianoLjud");
        auto* p = make("pressOpenDoor")->addComponent<pressOpenDoor>();
        p->doorScriptHolder = holder;
        presser = p;
    }

    // A solid target 2 units ahead of the aim (the aim looks along +z from the origin).
    GameObject* target(const std::string& name, const std::string& tag, std::initializer_list<const char*> clips = {},
                       float x = 0) {
        // Makes the box and gives it an Animation even when no clips are listed, so a test can ask
        // any target what is playing. Only the clips passed in are added, which means a row has to
        // name the clip it expects.
        GameObject* g = make(name);
        g->transform().setPosition({x, 0, 2});
        g->setTag(tag);
        // With the centre at z = 2 and a depth of 0.2 the front face lies at z = 1.9, and the
        // width of 1 reaches 0.5 to each side of x.
        g->addComponent<BoxCollider>()->setSize({1, 1, 0.2f});
        auto* a = g->addComponent<Animation>();
        for (const char* c : clips) addClip(*a, c);
        return g;
    }
    // Turns the ray towards a point in the plane z = 2, where the targets stand; the ray's
    // position is left alone.
    void aimAt(float x) { ray->transform().lookAt({x, 0, 2}); }
    // Goes through the click handler instead of setting openTheDoor by hand, so the way from the
    // button to the controller is covered as well.
    void press() { presser->TaskOnClick(); }

    OpenDoorsSystem* ods = nullptr;
    pressOpenDoor* presser = nullptr;
    GameObject* ray = nullptr;
    GameObject* button = nullptr;
};

// One thing the button can act on: how the target is set up, and what must be true after one
// press. A null in sound, nameAfter or tagAfter means that this result is not checked, not that it
// must stay as it was.
struct RowCase {
    const char* member;  // a door family member on the target, or null
    const char* tag;
    const char* name;
    const char* clip;    // expected on the target
    const char* sound;   // expected on the controller, or null
    const char* nameAfter;
    const char* tagAfter;
};

// A row matches by tag or, where the tag is Untagged, by name. Spelling counts down to the case:
// the plain rows use innerdoorclosed, while the family rows use innerdoorClosed and need their
// door member on the target. A nameAfter or tagAfter shows a row that alters its target, as when
// the gate goes from gateclosed to Untagged.
const RowCase kRows[] = {
    {nullptr, "innerdoorclosed", "door", "HouseDoorOpen", nullptr, nullptr, nullptr},
    {nullptr, "innerdooropen", "door", "HouseDoorClose", nullptr, nullptr, nullptr},
    {nullptr, "innerdoorlocked", "door", "HouseDoorLocked", nullptr, nullptr, nullptr},
    {nullptr, "gardeclosed", "garderob1", "openGardedoor", nullptr, nullptr, nullptr},
    {nullptr, "gardeopen", "garderob1", "closeGardedoor", nullptr, nullptr, nullptr},
    {nullptr, "luckalclosed", "closetDoor1", "luckaLopen", nullptr, nullptr, nullptr},
    {nullptr, "luckalopen", "closetDoor1", "luckaLclose", nullptr, nullptr, nullptr},
    {nullptr, "luckarclosed", "closetDoor11", "luckaRopen", nullptr, nullptr, nullptr},
    {nullptr, "luckaropen", "closetDoor11", "luckaRclose", nullptr, nullptr, nullptr},
    {nullptr, "drawerInne", "Loda", "lodaUt", nullptr, nullptr, nullptr},
    {nullptr, "drawerUte", "Loda", "lodaIn", nullptr, nullptr, nullptr},
    {nullptr, "drawerLitenInne", "Loda", "litenLodaUt", nullptr, nullptr, nullptr},
    {nullptr, "drawerLitenUte", "Loda", "litenLodaIn", nullptr, nullptr, nullptr},
    {nullptr, "drawerHallInne", "Loda", "lodaHallOut", nullptr, nullptr, nullptr},
    {nullptr, "drawerHallUte", "Loda", "lodaHallIn", nullptr, nullptr, nullptr},
    {nullptr, "lodaoldinne", "Loda", "lodaOldOut", nullptr, nullptr, nullptr},
    {nullptr, "lodaoldute", "Loda", "lodaOldIn", nullptr, nullptr, nullptr},
    {nullptr, "gateclosed", "Grind", "GrindOpenEscape", nullptr, nullptr, "Untagged"},
    {nullptr, "Untagged", "SafedoorUnlocked", "safeDoorOpen", "safeOpenLjud", "Untagged", nullptr},
    {nullptr, "Untagged", "PedistalLuckaUnlocked", "PedistalLuckaOpen", "luckaOpen", "PedistalLuckaOpen", nullptr},
    {nullptr, "Untagged", "GeneratorButton", "generatorButton", "klickButton", nullptr, nullptr},
    {nullptr, "gatelocked", "Grind", "GateLocked", "gateLocked", nullptr, nullptr},
    {nullptr, "Untagged", "WeapondoorUnlocked", "weaponDoorOpen", "safeOpenLjud", "Untagged", nullptr},
    {nullptr, "Untagged", "BakluckaClose", "openBaklucka", "bakluckaOpenLjud", nullptr, nullptr},
    {nullptr, "Untagged", "BakluckaOpen", "closeBaklucka", "bakluckaCloseLjud", nullptr, nullptr},
    {nullptr, "Untagged", "PianoLucka", "PianoOpen", "pianoOpenLjud", "PianoLuckaOpen", nullptr},
    {nullptr, "Untagged", "MathissButton", "KlickMathissButton", "klickButton", nullptr, nullptr},
    // The families whose tags the first rows do not know: every one opens, closes or rattles with
    // its own clips.
    {"OpenCloseDoorVind", "innerdoorClosed", "atticDoor", "HouseDoorOpen", nullptr, nullptr, nullptr},
    {"OpenCloseDoorVind", "innerdoorLocked", "atticDoor", "HouseDoorLocked", nullptr, nullptr, nullptr},
    {"OpenCloseSecDoor", "innerdoorOpen", "SteelDoor", "HouseDoorClose", nullptr, nullptr, nullptr},
    {"OpenCloseSecDoor", "innerdoorClosed", "SteelDoor", "HouseDoorOpen", nullptr, nullptr, nullptr},
    {"OpenCloseBackdoor", "innerdoorLocked", "BackDoor", "BackDoorOpen", nullptr, nullptr, nullptr},
    {"openCloseBackyardDoor", "innerdoorClosed", "BackyardDoor", "HouseDoorOpen", nullptr, nullptr, nullptr},
    {"OpenCloseSmallDoors", "smalldoorClosed", "SmallDoor", "SmallDoorOpen", nullptr, nullptr, nullptr},
    {"OpenCloseSmallDoors", "smalldoorOpen", "SmallDoor", "SmallDoorClose", nullptr, nullptr, nullptr},
    {"OpenCloseSmallDoors", "smalldoorLocked", "SmallDoor", "SmallDoorLocked", nullptr, nullptr, nullptr},
    {"OpenCloseKitchenDoor1", "kitchendoornereclosed", "kitchenDoor", "kitchenDoorNereOpen", nullptr, nullptr, nullptr},
    {"OpenCloseKyl", "lockerdooropen", "fridge", "WardrobeClose", nullptr, nullptr, nullptr},
    {"OpenCloseGarde1", "gardedoorclosed", "locker", "LockerDoorOpen", nullptr, nullptr, nullptr},
    {"openCloseVitrindoorVRR", "closethclosed", "closet", "ClosetDoorhOpen", nullptr, nullptr, nullptr},
    {"OpenCloseDoorShed", "sheddoorclosed", "shed", "ShedDoorOpen", nullptr, nullptr, nullptr},
    {"openCloseSoprumDoor", "soprumclosed", "soprum", "soprumsDoorOpen", nullptr, nullptr, nullptr},
};

TEST_F(DoorButtonTest, EveryRowShowsTheButtonAndActsOnAPress) {
    int i = 0;
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(std::string(c.tag) + " / " + c.name);
        float x = 50.0f * float(i++);  // a target of its own, far from the others
        ray->transform().setPosition({x, 0, 0});
        GameObject* g = target(c.name, c.tag, {c.clip}, x);
        if (c.member) {
            DoorMember* d = addDoorMember(*g, c.member);
            // Filled in before the first frame, and with the same value whatever the row's own tag
            // is, for those members whose spec says they use it.
            if (d->spec().useTagName) d->tagName = "innerdoorClosed";
        }
        step();
        step();
        EXPECT_TRUE(button->activeSelf()) << "the button shows on it";
        Animation* a = g->getComponent<Animation>();
        EXPECT_FALSE(a->isPlaying(c.clip)) << "nothing happens without a press";
        // Reading the sounds also empties the record, so this call throws away what was heard
        // before the press.
        sounds();
        press();
        step();
        EXPECT_TRUE(a->isPlaying(c.clip));
        std::vector<std::string> heard = sounds();
        if (c.sound) {
            EXPECT_NE(std::find(heard.begin(), heard.end(), c.sound), heard.end());
        }
        if (c.nameAfter) {
            EXPECT_EQ(g->name(), c.nameAfter);
        }
        if (c.tagAfter) {
            EXPECT_EQ(g->tag(), c.tagAfter);
        }
        EXPECT_FALSE(ods->openTheDoor) << "a press is used up where it acted";
        // The spent target is switched off and one frame is run without it, so the next row starts
        // with nothing in front of the aim.
        g->setActive(false);
        step();
    }
}

TEST_F(DoorButtonTest, NothingActionableHidesTheButtonAndDropsThePress) {
    target("wall", "Untagged");
    step();
    EXPECT_FALSE(button->activeSelf());
    // The press is made with nothing to act on. It must be gone after one frame, or it would wait
    // and fire at the next door the aim meets.
    press();
    step();
    EXPECT_FALSE(ods->openTheDoor);
    EXPECT_TRUE(ods->buttonBort);
}

// A player pressed against a closed door: his eye ends up in the leaf or the bob takes the aim just
// past its edge for a frame. The button must stay up through that, so a tap lands on the door; it goes
// when he really looks away or something else comes between.
TEST_F(DoorButtonTest, TheButtonStaysUpWhileTheDoorIsInReach) {
    GameObject* g = target("door1", "innerdoorclosed", {"HouseDoorOpen"});
    // The narrower leaf ends at x = 0.2. The slipped aim at {0.45, 0, 2} passes the front face, z
    // = 1.9, at x = 0.43, so it misses the box by about 0.23 and the button can stay up only
    // because the door was aimed at just before.
    g->getComponent<BoxCollider>()->setSize({0.4f, 1, 0.2f});
    struct Case {
        const char* what;
        Vec3 eye;      // the aim's origin
        Vec3 lookAt;
        bool wallBetween;
        bool buttonUp;
    };
    const Case cases[] = {
        {"eye inside the leaf", {0, 0, 2.0f}, {0, 0, 5}, false, true},
        {"aim just past the edge", {0, 0, 0}, {0.45f, 0, 2}, false, true},
        {"looking away", {0, 0, 0}, {3, 0, 0.5f}, false, false},
        {"a wall between", {0, 0, 0}, {0.45f, 0, 2}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first aims squarely at the leaf, because the button can only be kept up if it
        // was up to begin with.
        ray->transform().setPosition({0, 0, 0});
        ray->transform().lookAt({0, 0, 2});
        step();
        ASSERT_TRUE(button->activeSelf());
        GameObject* wall = nullptr;
        if (c.wallBetween) {
            wall = target("wall", "Untagged");
            // The wall covers x from -0.1 to 0.9 at z = 1, halfway to the door. The slipped aim
            // crosses there at about x = 0.22 and so meets the wall, where in the second case it
            // met nothing.
            wall->transform().setPosition({0.4f, 0, 1});
            wall->getComponent<BoxCollider>()->setSize({1, 1, 0.1f});
        }
        // Several frames of the slipped aim, each followed by the aim back on the leaf.
        for (int i = 0; i < 4; i++) {
            ray->transform().setPosition(c.eye);
            ray->transform().lookAt(c.lookAt);
            step();
            EXPECT_EQ(button->activeSelf(), c.buttonUp) << "frame " << i;
            if (!c.buttonUp) break;
        }
        // The aim is still off the leaf here, so the clip can start only if the press goes to the
        // door that is being held in reach.
        press();
        step();
        EXPECT_EQ(g->getComponent<Animation>()->isPlaying("HouseDoorOpen"), c.buttonUp) << "the tap's fate";
        // Without the stop, a clip started in this case could still be playing in the next one and
        // be taken for a result of its press.
        g->getComponent<Animation>()->stop();
        if (wall) wall->setActive(false);
        step();
    }
}

TEST_F(DoorButtonTest, AClosedDoorOpensAndTheButtonFollowsItsTags) {
    GameObject* g = target("door1", "innerdoorclosed", {"HouseDoorOpen", "HouseDoorClose"});
    auto* d = g->addComponent<OpenCloseDoors>();
    step();
    EXPECT_TRUE(button->activeSelf());
    press();
    step();
    step();
    EXPECT_TRUE(d->DoorOpen);
    EXPECT_FALSE(button->activeSelf()) << "hidden while the door moves";
    // The tag changes some time after the press, not with it. Until then the button is hidden, and
    // once the tag reads innerdooropen it comes back, now offering to close.
    run(0.5);
    EXPECT_EQ(g->tag(), "innerdooropen");
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(ods->openTheDoor);
    // The aim stays on the door, whose tag would now answer a press by closing it. A press left
    // over from the opening would show in this second as DoorOpen going false.
    run(1.0);
    EXPECT_TRUE(d->DoorOpen) << "one press, one motion";
}

TEST_F(DoorButtonTest, ALockedDoorRattlesOncePerPress) {
    GameObject* g = target("door7", "innerdoorlocked", {"HouseDoorLocked"});
    auto* d = g->addComponent<OpenCloseDoors>();
    g->addComponent<AudioSource>();
    d->doorLockedLjud = silent("doorLockedLjud");
    step();
    // Counts the rattles since the last reading, as sounds() empties its record. That is why the
    // second check expects 1 and not 2.
    auto rattles = [&] {
        int n = 0;
        for (auto& s : sounds()) n += s == "doorLockedLjud";
        return n;
    };
    sounds();
    press();
    run(2.0);
    EXPECT_EQ(rattles(), 1) << "the aim held on the door";
    press();
    run(1.0);
    EXPECT_EQ(rattles(), 1);
}

// A tried lock says why it does not give: a locked door says so, and on the first day the start
// room's door points the way to the vent, once.
TEST_F(DoorButtonTest, ATriedLockShowsItsHint) {
    GameObject* locked = make("doorIsLockedText");
    GameObject* vent = make("ventHintText");
    for (GameObject* t : {locked, vent}) t->setActive(false);
    ods->doorIsLockedText = locked;
    ods->ventHintText = vent;
    int day = 1, newTexts = 0;
    // The link reads the local variable at each call, so setting day in the loop is enough to
    // change the day the controller sees.
    ods->links.day = [&day] { return day; };
    ods->links.newText = [&newTexts] { newTexts++; };
    struct Case {
        const char* name;
        const char* tag;
        const char* clip;
        bool startRoom;
        int day;
        GameObject* expected;
    };
    // The order of the rows matters, since one controller runs through them all and remembers that
    // the vent hint was given. The first row uses it up, and the second, otherwise equal, must get
    // the plain locked text.
    const Case cases[] = {
        {"door2", "innerdoorlocked", "HouseDoorLocked", true, 1, vent},    // the first try on day 1
        {"door2", "innerdoorlocked", "HouseDoorLocked", true, 1, locked},  // only once
        {"door7", "innerdoorlocked", "HouseDoorLocked", false, 1, locked},
        {"door7", "innerdoorlocked", "HouseDoorLocked", false, 3, locked},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on day " + std::to_string(c.day));
        for (GameObject* t : {locked, vent}) t->setActive(false);
        float x = 50.0f * float(++i);
        ray->transform().setPosition({x, 0, 0});
        GameObject* g = target(c.name, c.tag, {c.clip}, x);
        // The later rows leave this pointer on the door of the second row, which is switched off
        // by then, so door7 is not taken for the start room's door.
        if (c.startRoom) ods->startRoomDoor = g;
        day = c.day;
        step();
        const int before = newTexts;
        press();
        step();
        // Checks both texts, so the wrong hint showing beside the right one fails as well.
        for (GameObject* t : {locked, vent}) EXPECT_EQ(t->activeSelf(), t == c.expected) << t->name();
        EXPECT_EQ(newTexts, before + 1) << "the hint is handed to the timer that hides it";
        g->setActive(false);
    }
}

// A press made on a locked door is not carried to the drawer beside it.
TEST_F(DoorButtonTest, APressNeverActsOnTheNextThingAimedAt) {
    // The two boxes span x from -1.1 to -0.1 and from 0.1 to 1.1. They do not overlap, so each aim
    // has one clear target.
    GameObject* door = target("door7", "innerdoorlocked", {"HouseDoorLocked"}, -0.6f);
    GameObject* drawer = target("Loda", "drawerInne", {"lodaUt"}, 0.6f);
    aimAt(-0.6f);
    step();
    press();
    step();
    EXPECT_TRUE(door->getComponent<Animation>()->isPlaying("HouseDoorLocked"));
    aimAt(0.6f);
    // Half a second on the drawer without a press gives a carried-over one many frames in which to
    // show itself.
    run(0.5);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(drawer->getComponent<Animation>()->isPlaying("lodaUt"));
    press();
    step();
    EXPECT_TRUE(drawer->getComponent<Animation>()->isPlaying("lodaUt"));
}

TEST_F(DoorButtonTest, ACaptureHidesTheButtonAndStopsTheAim) {
    GameObject* g = target("door1", "innerdoorclosed", {"HouseDoorOpen"});
    step();
    ASSERT_TRUE(button->activeSelf());
    // The capture comes before the press, while the button is still up. The press must be dropped
    // and not kept, or the door would open by itself after the release.
    ods->playerTaken = true;
    press();
    step();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(ods->openTheDoor);
    EXPECT_FALSE(g->getComponent<Animation>()->isPlaying("HouseDoorOpen"));
    // Nothing else is changed, so the button's return in one frame shows that the aim was only
    // suspended.
    ods->playerTaken = false;
    step();
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(DoorButtonTest, TheLockRattlesItsDoorUntilTheLockpickIsFound) {
    GameObject* door = make(names::kLockedDoor);
    door->setTag("innerdoorlocked");
    // The clip belongs to the door and the collider to the lock: the aim hits the lock, and the
    // rattle must play on the door that lockHealth points to. The lock's own Animation has no
    // clips.
    auto* a = door->addComponent<Animation>();
    addClip(*a, "HouseDoorLocked");
    GameObject* lock = target("lockpickCollider2", "lockpickcollider");
    lock->transform().setParent(&door->transform());  // the lock sits on its door
    lock->addComponent<lockHealth>()->door = door;
    bool found = false;
    ods->links.haveFoundLockpick = [&] { return found; };
    step();
    EXPECT_TRUE(button->activeSelf());
    press();
    step();
    EXPECT_TRUE(a->isPlaying("HouseDoorLocked"));
    found = true;
    step();
    EXPECT_FALSE(button->activeSelf()) << "the lockpick's own controls take over";
}

TEST_F(DoorButtonTest, PickingALockRetagsOnlyADoorItStillHoldsShut) {
    for (const char* tag : {"innerdoorlocked", "innerdooropen", "Untagged"}) {
        SCOPED_TRACE(tag);
        GameObject* door = make(names::kLockedDoor);
        door->setTag(tag);
        GameObject* lock = make(names::kLockedDoorLock);
        auto* l = lock->addComponent<lockHealth>();
        l->door = door;
        step();
        l->unlockingTheDoor();
        // The tag is wrapped in a string because comparing two char pointers would compare
        // addresses, not text. Only innerdoorlocked becomes innerdoorclosed; an open door keeps
        // innerdooropen, as it would otherwise be offered for opening again.
        EXPECT_EQ(door->tag(), std::string(tag) == "innerdoorlocked" ? "innerdoorclosed" : tag);
        EXPECT_FALSE(lock->activeSelf());
    }
}

TEST_F(DoorButtonTest, TheLiftButtonNeedsPowerAboveTheLowestLevel) {
    struct Case {
        int level;
        bool generator;
        bool works;
    };
    GameObject* hint = make("NoElectricityText");
    ods->NoElectricityText = hint;
    int hiss = 0, texts = 0;
    bool on = false;
    ods->links.generatorOn = [&] { return on; };
    ods->links.pressHissButton = [&] { ++hiss; };
    ods->links.newText = [&] { ++texts; };
    GameObject* g = target("MathissButton", "Untagged", {"KlickMathissButton"});
    // Level 0 works with the generator off, while levels 1 and 3 do not; levels 1 and 4 work with
    // it on. A press gives either one hiss or one text with the hint, never both.
    for (Case c : {Case{0, false, true}, Case{1, false, false}, Case{1, true, true}, Case{3, false, false},
                   Case{4, true, true}}) {
        SCOPED_TRACE(c.level);
        engine.prefs().setInt("DifficultyData", c.level);
        on = c.generator;
        hint->setActive(false);
        hiss = texts = 0;
        step();
        press();
        step();
        EXPECT_EQ(hiss, c.works ? 1 : 0);
        EXPECT_EQ(texts, c.works ? 0 : 1);
        EXPECT_EQ(hint->activeSelf(), !c.works);
        // The button's own click plays whether or not there is power, so the clip alone does not
        // tell that the lift answered.
        EXPECT_TRUE(g->getComponent<Animation>()->isPlaying("KlickMathissButton"));
        run(0.4);
    }
}

// The aim finds an untagged part of a thing (a gate's leaf, a drawer's side): the thing answers.
TEST_F(DoorButtonTest, AnUntaggedPartAnswersForTheThingItBelongsTo) {
    GameObject* gate = make("Grind");
    gate->setTag("gatelocked");
    auto* a = gate->addComponent<Animation>();
    addClip(*a, "GateLocked");
    // The collider is on the leaf and the tag and clip are on its parent, so the row can be found
    // only by going up from the part that was hit.
    GameObject* leaf = target("GrindLeafL", "Untagged");
    leaf->transform().setParent(&gate->transform());
    step();
    EXPECT_TRUE(button->activeSelf());
    press();
    step();
    EXPECT_TRUE(a->isPlaying("GateLocked"));
}

// The one-off rows: what each shows, plays and changes, once per press.
TEST_F(DoorButtonTest, TheOneOffRowsActOncePerPress) {
    GameObject* gil = make("Giljotin");
    addClip(*gil->addComponent<Animation>(), "giljotinOn");
    ods->Giljotin = gil;
    GameObject* flushNoise = make("BrimlaHearSound");
    GameObject* pianoNoise = make("BrimlaHearPianoSound");
    // These two objects start active, so the loop hides the one a row shows before pressing;
    // otherwise the check after the press would prove nothing.
    ods->BrimlaHearSound = flushNoise;
    ods->BrimlaHearPianoSound = pianoNoise;
    struct Case {
        const char* name;
        const char* tag;
        const char* sound;
        GameObject* shows;
        int soundsOnSecondPress;  // guarded rows and rows whose object changed give nothing more
    };
    // The last number follows from what the first press leaves behind. The lever loses its tag and
    // gives 0 sounds the second time, while the other three rows still match and give 1 more.
    const Case cases[] = {
        {"spak", "giljotinspak", "giljotinLjud", nullptr, 0},
        {"PedistalLucka", "Untagged", "lockedLjud", nullptr, 1},
        {"Spola", "Untagged", "spolaLjud", flushNoise, 1},
        {"PlayPianoColl", "Untagged", "playPianoLjud", pianoNoise, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 50.0f * float(i++);
        ray->transform().setPosition({x, 0, 0});
        GameObject* g = target(c.name, c.tag, {}, x);
        if (c.shows) c.shows->setActive(false);
        step();
        EXPECT_TRUE(button->activeSelf());
        sounds();
        press();
        step();
        if (std::string(c.tag) == "giljotinspak") {
            EXPECT_TRUE(gil->getComponent<Animation>()->isPlaying("giljotinOn"));
            EXPECT_EQ(g->tag(), "Untagged") << "the lever is spent";
        }
        // Counting after 0.3 s, with the aim still on the target, also catches a press that acts
        // again in later frames.
        run(0.3);
        std::vector<std::string> heard = sounds();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), c.sound), 1);
        if (c.shows) {
            EXPECT_TRUE(c.shows->activeSelf());
        }
        press();
        run(0.3);
        heard = sounds();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), c.sound), c.soundsOnSecondPress);
        g->setActive(false);
        step();
    }
}

TEST_F(DoorButtonTest, TheDooropenerAimShowsItsButtonOnlyOnItsTag) {
    GameObject* hitButton = make("hitDoorButton");
    auto* see = make("see")->addComponent<SeeDooropener>();
    see->yellowRay1 = ray;
    see->hitDoorButton = hitButton;
    GameObject* g = target("spawnAmmoButton", "dooropener");
    step();
    EXPECT_TRUE(hitButton->activeSelf());
    g->setTag("innerdoorclosed");
    step();
    EXPECT_TRUE(hitButton->activeSelf()) << "another tag leaves it as it is";
    g->setTag("Untagged");
    step();
    EXPECT_FALSE(hitButton->activeSelf());
    // The button is brought back first, so that the distance is the only thing left that can hide
    // it.
    g->setTag("dooropener");
    step();
    ASSERT_TRUE(hitButton->activeSelf());
    // The front face moves from z = 1.9 to 3.4. It is the face that must be out of reach, not just
    // the centre.
    g->transform().setPosition({0, 0, 3.5f});  // beyond its 3 units
    step();
    EXPECT_FALSE(hitButton->activeSelf());
}

TEST_F(DoorButtonTest, TheSafeDoorOpensOnce) {
    GameObject* g = target("SafedoorUnlocked", "Untagged", {"safeDoorOpen"});
    step();
    press();
    step();
    EXPECT_EQ(g->name(), "Untagged");
    // The rename happens in the frame of the press. One more frame is needed for the aim to meet
    // the new name, find no row for it and hide the button.
    step();
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(DoorButtonTest, TheCrowAttackBleedsAfterItsSoundAndNeverFromADeadCrow) {
    GameObject* crow = make("Crow");
    GameObject* snd = make("CrowAttackSound");
    GameObject* blood = make("CrowAttackBlood");
    snd->setActive(false);
    blood->setActive(false);
    ods->Crow = crow;
    ods->CrowAttackSound = snd;
    ods->CrowAttackBlood = blood;
    int steals = 0;
    ods->links.crowPlayerSteal = [&] { ++steals; };
    target("nest", "crownest");
    step();
    press();
    step();
    EXPECT_EQ(steals, 1);
    EXPECT_TRUE(snd->activeSelf());
    EXPECT_FALSE(blood->activeSelf());
    // The sound starts in the frame of the press and the blood must still be off then; it has to
    // follow within this wait.
    run(0.35);
    EXPECT_TRUE(blood->activeSelf());
    // The aim and the nest stay as they were, so the crow being inactive is what must stop the
    // second steal and hide the button.
    crow->setActive(false);
    press();
    step();
    EXPECT_EQ(steals, 1);
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
}  // namespace moat::test

// The door family, member by member: which clip starts which motion, what sounds, the tags before,
// while and after moving, the waits, the leaf collider and the doorway's carving.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/core/names.h"
#include "tests/game/doors/doors_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
// Failures name the member rather than dumping its bytes.
inline void PrintTo(const DoorMemberSpec& s, std::ostream* os) { *os << s.className; }
}  // namespace moat

namespace moat::test {
namespace {

// Each test body runs once per entry of doorMembers(), with GetParam() giving the clips, waits,
// tags and flags that member should show. The DoorTest base supplies makeDoor, play and sounds, so
// an expectation comes from the spec and not from numbers written into the test.
class DoorMemberTest : public DoorTest, public ::testing::WithParamInterface<DoorMemberSpec> {};

// Relies on the BoxCollider that makeDoor puts on the door object itself; a door built by hand
// without one would give a null component here.
bool leafOn(DoorMember* d) { return d->gameObject().getComponent<BoxCollider>()->enabled(); }

// Comparing against a whole one-element list makes a second or repeated sound fail as well as a
// wrong one.
std::vector<std::string> one(const char* s) { return {s}; }

TEST_P(DoorMemberTest, OpensAndClosesThroughItsOwnClips) {
    const DoorMemberSpec& s = GetParam();
    DoorMember* d = makeDoor(s.className);
    ASSERT_NE(d, nullptr);
    GameObject& g = d->gameObject();
    const std::string closedTag = g.tag();
    bool silentDoor = s.oldDoor;
    // sounds() returns what was played since its previous call, so this throws away anything from
    // setting the door up.
    sounds();

    // A close clip on a closed door (the new day does this to every door) changes nothing.
    play(d, s.closeClip);
    run(1.0);
    EXPECT_EQ(g.tag(), closedTag);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(d->DoorOpen);

    play(d, s.openClip);
    step();
    EXPECT_TRUE(d->DoorOpen);
    EXPECT_EQ(d->DoorMoving, s.movingFlag);
    EXPECT_EQ(g.tag(), "Untagged") << "nobody acts on a moving door";
    EXPECT_EQ(obstacle->carving(), s.carving);
    // Members with colliderOff drop the solid leaf for the length of the motion; the others keep
    // it on throughout.
    EXPECT_EQ(leafOn(d), !s.colliderOff);
    // The locked tag comes in two spellings that differ only in the case of one letter, and both
    // count. Such a door sounds the unlock clip instead of the ordinary opening one, provided its
    // member has unlockedSound.
    bool unlocked = s.unlockedSound && (closedTag == "innerdoorLocked" || closedTag == "innerdoorlocked");
    if (silentDoor) {
        EXPECT_TRUE(sounds().empty());
    } else {
        EXPECT_EQ(sounds(), one(unlocked ? "doorUnLockedLjud" : "doorOpen"));
    }

    // The two runs bracket the end of the wait: with an openWait of 1.0 the tag is checked at
    // about 0.9 s and again at about 1.05 s. A member without an openTag stays Untagged even after
    // the wait.
    run(s.openWait - 0.1);
    EXPECT_EQ(g.tag(), "Untagged") << "still inside the open wait";
    run(0.15);
    EXPECT_EQ(g.tag(), s.openTag ? s.openTag : "Untagged");
    EXPECT_FALSE(d->DoorMoving);
    EXPECT_TRUE(leafOn(d));
    EXPECT_EQ(obstacle->carving(), s.carving) << "an open door keeps the doorway carved";

    play(d, s.closeClip);
    step();
    EXPECT_FALSE(d->DoorOpen);
    EXPECT_EQ(d->DoorMoving, s.movingFlag);
    EXPECT_EQ(g.tag(), "Untagged");
    EXPECT_EQ(leafOn(d), !s.colliderOff);
    if (silentDoor) {
        EXPECT_TRUE(sounds().empty());
    } else {
        EXPECT_EQ(sounds(), one(s.closeSoundIsOpenSound ? "doorOpen" : "doorClose"));
    }

    run(s.closeWait + 0.05);
    // The door must return to the tag it started with, so one that began locked ends up locked
    // again.
    EXPECT_EQ(g.tag(), closedTag);
    EXPECT_FALSE(d->DoorMoving);
    EXPECT_FALSE(obstacle->carving());
    EXPECT_TRUE(leafOn(d));
}

// A close that overtakes the open wait (an enemy leaving, the new day) must not be undone by the
// open wait's retag, and an open that overtakes the close wait must keep the doorway carved.
TEST_P(DoorMemberTest, ANewMotionCancelsThePendingWait) {
    const DoorMemberSpec& s = GetParam();
    DoorMember* d = makeDoor(s.className);
    GameObject& g = d->gameObject();
    const std::string closedTag = g.tag();

    play(d, s.openClip);
    step();
    // Stopping halfway leaves the open wait pending when the close starts, which is the overlap
    // under test.
    run(s.openWait * 0.5);
    play(d, s.closeClip);
    step();
    ASSERT_FALSE(d->DoorOpen);
    run(s.openWait * 0.5 + 0.03);  // just past the end the overtaken open wait had
    // The check holds only while the close wait is itself still running. With openWait 1.0 and
    // closeWait 0.5, 0.5 is not above 0.58, so it is skipped: the door may by then rightly carry
    // its closed tag.
    if (s.closeWait > s.openWait * 0.5 + 0.08) {
        EXPECT_EQ(g.tag(), "Untagged") << "the overtaken open wait retagged a closing door";
        EXPECT_EQ(d->DoorMoving, s.movingFlag);
    }
    run(s.closeWait + 0.1);
    EXPECT_EQ(g.tag(), closedTag);

    // The second half overlaps the other way round: a full open, half a close wait, then a new
    // open.
    play(d, s.openClip);
    run(s.openWait + 0.1);
    play(d, s.closeClip);
    step();
    run(s.closeWait * 0.5);
    ASSERT_FALSE(d->DoorOpen);
    play(d, s.openClip);
    step();
    ASSERT_TRUE(d->DoorOpen);
    // Only half of the old close wait was left at the reopening, so a full closeWait and a bit
    // more is surely past the moment it would have ended.
    run(s.closeWait + 0.1);
    EXPECT_EQ(obstacle->carving(), s.carving) << "the stale close wait switched the carving off";
    run(s.openWait + 0.1);
    EXPECT_EQ(g.tag(), s.openTag ? s.openTag : "Untagged");
}

// gtest accepts only letters, digits and underscores in a parameter name and wants each one
// unique, so the class names in the table must keep to that.
std::string memberName(const ::testing::TestParamInfo<DoorMemberSpec>& i) { return i.param.className; }

// begin() and end() come from two separate calls, so doorMembers() has to hand out the same
// container both times.
INSTANTIATE_TEST_SUITE_P(EveryMember, DoorMemberTest, ::testing::ValuesIn(doorMembers().begin(), doorMembers().end()),
                         memberName);

// Members with their own obstacle leave it out in Practice (the stored level 4).
TEST_F(DoorTest, PracticeDisablesTheOwnObstacle) {
    for (const DoorMemberSpec& s : doorMembers()) {
        if (!s.obsKey) continue;
        // Level 3 is the control: it shows that the obstacle goes off because of the value 4 and
        // not merely because the key is set.
        for (int level : {3, 4}) {
            SCOPED_TRACE(std::string(s.className) + " " + s.obsKey + "=" + std::to_string(level));
            engine.prefs().setInt(s.obsKey, level);
            GameObject* g = make("withObs");
            auto* own = g->addComponent<NavMeshObstacle>();
            addDoorMember(*g, s.className);
            step();
            EXPECT_EQ(own->enabled(), level != 4);
        }
        // Puts the key back after level 4 so that value does not stay stored while the remaining
        // members are tried.
        engine.prefs().setInt(s.obsKey, 0);
    }
}

// ---- Rattles and locks -------------------------------------------------------------------------

TEST_F(DoorTest, ARattleSoundsOncePerRattleWaitHoweverOftenItIsPlayed) {
    for (const DoorMemberSpec& s : doorMembers()) {
        if (!s.lockedClip) continue;
        SCOPED_TRACE(s.className);
        DoorMember* d = makeDoor(s.className, std::string("r") + s.className);
        sounds();
        // An enemy replays the clip every frame for 2 s.
        double t = 0;
        int rattles = 0;
        while (t < 2.0) {
            play(d, s.lockedClip);
            step();
            t += 1.0 / 60.0;
            for (auto& n : sounds()) rattles += n == "doorLockedLjud";
        }
        // One rattle comes at the start and another after every wait plus the frame that notices
        // the replayed clip. For a rattleWait of 0.5 that is 2.0 / 0.5167 = 3.87, cut to 3, plus 1
        // = 4. The tolerance of one absorbs frame rounding at the edges.
        int expected = static_cast<int>(2.0 / (s.rattleWait + 1.0 / 60.0)) + 1;
        EXPECT_NEAR(rattles, expected, 1);
        EXPECT_FALSE(d->DoorOpen);
        // sounds() listens to the whole scene, so a finished door is switched off before the next
        // one is counted.
        d->gameObject().setActive(false);
    }
}

TEST_F(DoorTest, AnAlwaysLockedDoorStartsLockedAndRelocksOnEveryClose) {
    GameObject* lock = make(names::kLockedDoorLock);
    lock->setActive(false);
    // Built by hand because makeDoor already runs a step before it returns, while doorAlwaysLocked
    // and lockpickCollider have to be set before the first one. The lock starts inactive and the
    // tag starts as closed, so both checks after the step show the member's own work.
    GameObject* g = make(names::kLockedDoor);
    auto* a = g->addComponent<Animation>();
    addClip(*a, "HouseDoorOpen");
    addClip(*a, "HouseDoorClose");
    auto* d = g->addComponent<OpenCloseDoors>();
    d->doorAlwaysLocked = true;
    d->lockpickCollider = lock;
    g->setTag("innerdoorclosed");
    step();
    EXPECT_EQ(g->tag(), "innerdoorlocked");
    EXPECT_TRUE(lock->activeSelf());

    // An enemy forces it; the lock is picked away meanwhile; it still relocks when it closes.
    lock->setActive(false);
    a->play("HouseDoorOpen");
    run(0.5);
    EXPECT_EQ(g->tag(), "innerdooropen");
    a->play("HouseDoorClose");
    run(0.5);
    EXPECT_EQ(g->tag(), "innerdoorlocked");
    EXPECT_TRUE(lock->activeSelf());
}

// ---- Enemies and the player in the doorway --------------------------------------------------------

TEST_F(DoorTest, EnemiesOpenAClosedInnerDoorButNotALockedOne) {
    struct Case {
        const char* who;
        const char* doorTag;
        bool opens;
    };
    // The last row keeps an enemy from replaying the opening clip on a door that already stands
    // open.
    const Case cases[] = {{"brimla", "innerdoorclosed", true},  {"granpa", "innerdoorclosed", true},
                          {"brimla", "innerdoorlocked", false}, {"Player", "innerdoorclosed", false},
                          {"granpa", "innerdooropen", false}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " at " + c.doorTag);
        DoorMember* d = makeDoor("OpenCloseDoors", "door" + std::to_string(i));
        d->gameObject().setTag(c.doorTag);
        // The counter moves on only here, after the door took its name, so door and visitor of one
        // case share a number, as in door0 and brimla0.
        GameObject* e = make(std::string(c.who) + std::to_string(i++));
        e->setTag(c.who);
        auto* body = e->addComponent<CapsuleCollider>();
        step();
        // The trigger handler is called directly, so nobody has to be placed or moved. It starts
        // the clip within the call, which is why no step is needed before the check.
        d->onTriggerEnter(*body);
        EXPECT_EQ(d->gameObject().getComponent<Animation>()->isPlaying("HouseDoorOpen"), c.opens);
        d->gameObject().setActive(false);
        e->setActive(false);
    }
}

TEST_F(DoorTest, AMovingDoorLetsThePlayerThroughAndBlocksAgainAtRest) {
    DoorMember* d = makeDoor("OpenCloseDoors");
    GameObject* p = makePlayer(engine.scene());
    auto* body = p->addComponent<CapsuleCollider>();
    GameObject* box = make("box");
    auto* crate = box->addComponent<BoxCollider>();
    step();
    auto* leaf = d->gameObject().getComponent<BoxCollider>();
    Physics& ph = engine.service<Physics>();

    play(d, "HouseDoorOpen");
    step();
    d->onTriggerEnter(*body);
    d->onTriggerEnter(*crate);
    EXPECT_TRUE(ph.getIgnoreCollision(*leaf, *body));
    EXPECT_FALSE(ph.getIgnoreCollision(*leaf, *crate)) << "only the player passes a moving door";
    run(0.5);
    // The crate goes first to show that its contact with a resting door changes nothing. The
    // player's ignored collision is then checked after a fresh contact of his own, as that contact
    // is what the test relies on to restore blocking.
    d->onTriggerEnter(*crate);
    EXPECT_FALSE(ph.getIgnoreCollision(*leaf, *crate));
    d->onTriggerEnter(*body);
    EXPECT_FALSE(ph.getIgnoreCollision(*leaf, *body)) << "a door at rest blocks the player again";
}

// ---- Members with their own cycle ---------------------------------------------------------------

TEST_F(DoorTest, TheBackDoorClosesItselfWithItsOwnClip) {
    DoorMember* d = makeDoor("OpenCloseBackdoor", "BackDoor");
    GameObject& g = d->gameObject();
    ASSERT_EQ(g.tag(), "innerdoorLocked");
    play(d, "BackDoorOpen");
    run(1.05);
    EXPECT_EQ(g.tag(), "innerdoorOpen");
    // The tag turns open after about 1 s and the door shuts 3 s later, at about 4 s. The checks
    // stand at 3.85 s and 4.15 s; the second must also fall within the 0.3 s closing clip, or
    // isPlaying would already be false.
    run(2.8);
    EXPECT_TRUE(d->DoorOpen);
    run(0.3);
    EXPECT_FALSE(d->DoorOpen) << "3 s after opening it swings shut";
    EXPECT_TRUE(g.getComponent<Animation>()->isPlaying("BackDoorClose"));
    run(1.05);
    EXPECT_EQ(g.tag(), "innerdoorLocked");
}

// The name goes from BakluckaClose through plain Baklucka, which stands while the hatch moves, to
// BakluckaOpen, and back the same way. DoorOpen flips as soon as the motion starts, ahead of the
// final name.
TEST_F(DoorTest, TheBackHatchKeepsItsStateInItsName) {
    GameObject* g = make("BakluckaClose");
    auto* a = g->addComponent<Animation>();
    addClip(*a, "openBaklucka");
    addClip(*a, "closeBaklucka");
    auto* h = g->addComponent<openCloseBaklucka>();
    step();
    a->play("openBaklucka");
    step();
    EXPECT_EQ(g->name(), "Baklucka");
    EXPECT_TRUE(h->DoorOpen);
    run(0.4);
    EXPECT_EQ(g->name(), "Baklucka") << "cannot be reopened before the rename";
    run(0.15);
    EXPECT_EQ(g->name(), "BakluckaOpen");
    a->play("closeBaklucka");
    step();
    EXPECT_EQ(g->name(), "Baklucka");
    run(0.55);
    EXPECT_EQ(g->name(), "BakluckaClose");
}

TEST_F(DoorTest, TheIronMaidenIgnoresHerClipsUntilTheSoundSequenceEnds) {
    // Either of these clips ends with both leaf objects inactive, so the same checks serve for
    // both.
    for (const char* first : {"HDclose", "VDopen"}) {
        SCOPED_TRACE(first);
        GameObject* g = make("IronLady");
        auto* a = g->addComponent<Animation>();
        for (const char* c : {"HDopen", "HDclose", "VDopen", "VDclose"}) addClip(*a, c);
        g->addComponent<AudioSource>();
        GameObject* h = make("doorH");
        GameObject* v = make("doorV");
        auto* m = g->addComponent<openCloseIronlady>();
        m->doorH = h;
        m->doorV = v;
        m->doorOpenClose = silent("doorOpenClose");
        step();
        a->play(first);
        step();
        EXPECT_TRUE(m->DoorMoving);
        run(0.55);
        EXPECT_FALSE(h->activeSelf());
        EXPECT_FALSE(v->activeSelf());
        // Were this clip obeyed, doorV would become active, as it does when the same clip is
        // played again at the end.
        a->play("VDclose");
        step();
        EXPECT_FALSE(v->activeSelf()) << "ignored while moving";
        // The runs and steps add up to about 3.2 s since the first clip, just past the 3 s
        // sequence.
        run(2.6);
        EXPECT_FALSE(m->DoorMoving) << "free again 3 s after the leaf started";
        a->play("VDclose");
        step();
        EXPECT_TRUE(v->activeSelf());
        g->setActive(false);
    }
}

TEST_F(DoorTest, AWindowStaysMovingWhileItsClipPlaysAndForTheWaitAfter) {
    GameObject* g = make("window");
    auto* a = g->addComponent<Animation>();
    // The clip is made here at 2.5 s because the fixture's 0.3 s clips would be over long before a
    // dropped flag could show.
    a->addClip(ClipBuilder("windowOpenClose", 2.5f).once().rotation("", {{0, {0, 0, 0}}, {2.5f, {0, 90, 0}}}));
    auto* w = g->addComponent<openCloseWindow>();
    step();
    a->play("windowOpenClose");
    double t = 0;
    bool flicker = false;
    while (t < 2.5) {
        step();
        t += 1.0 / 60.0;
        // Checked on every frame and remembered, since a flag that drops and rises again would be
        // missed by one look at the end.
        if (a->isPlaying("windowOpenClose") && !w->WindowMoving) flicker = true;
    }
    EXPECT_FALSE(flicker);
    // This reaches about 4.0 s after the start with the window still counted as moving; the next
    // run, to about 4.4 s, must see it released.
    run(1.5);
    EXPECT_TRUE(w->WindowMoving);
    run(0.4);
    EXPECT_FALSE(w->WindowMoving);
}

TEST_F(DoorTest, OldDoorsDriveTheirCompanionsCarvingAndHoldWhileBlocked) {
    GameObject* stop = make("doorStop");
    auto* obs = stop->addComponent<NavMeshObstacle>();
    auto* carve = stop->addComponent<enableDisableCarve>();
    DoorMember* d = makeDoor("OpenCloseOldDoor", "oldDoor");
    d->doorStop = stop;
    step();
    EXPECT_FALSE(obs->carving());
    play(d, "InnerdoorOpen");
    // Two steps, because the door sets the companion's doorOpenCarve and the companion then
    // switches its obstacle, and the second may come a frame later.
    step();
    step();
    EXPECT_TRUE(carve->doorOpenCarve);
    EXPECT_TRUE(obs->carving());
    run(2.1);
    EXPECT_EQ(d->gameObject().tag(), "doorOpen");
    d->DoorBlocked = true;
    step();
    EXPECT_EQ(d->gameObject().tag(), "doorLockedNoKey");
    play(d, "InnerdoorClose");
    step();
    step();
    EXPECT_FALSE(obs->carving());
    run(1.05);
    EXPECT_TRUE(d->gameObject().getComponent<BoxCollider>()->enabled());
    // Blocking does not stop the close from ending the carving, but the blocked tag outlasts the
    // close wait instead of giving way to the door's usual closed tag.
    EXPECT_EQ(d->gameObject().tag(), "doorLockedNoKey");
}

TEST_F(DoorTest, TheCellDoorFallsOutOnceBothBoltsAreOut) {
    GameObject* g = make("prisonDoor");
    auto* a = g->addComponent<Animation>();
    addClip(*a, "prisondoorOpen");
    addClip(*a, "prisondoorClose");
    auto* rb = g->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    auto* mc = g->addComponent<MeshCollider>();
    auto mesh = std::make_shared<CollisionMesh>();
    // Four corners and four triangles form a small closed solid with real volume, enough for the
    // collider to be made convex later.
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh->indices = {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3};
    mc->setMesh(mesh);
    GameObject* gal = make("galler");
    auto* gc = gal->addComponent<BoxCollider>();
    gc->setEnabled(false);
    GameObject* trig = make("doorTrigger");
    auto* p = g->addComponent<prisonDoorOpenClose>();
    p->galler = gc;
    p->doorTrigger = trig;
    step();
    a->play("prisondoorClose");
    run(1.05);
    EXPECT_EQ(g->tag(), "prisondoorlocked");
    p->sprint1Bort = p->sprint2Bort = true;
    step();
    EXPECT_TRUE(p->doorFree);
    EXPECT_TRUE(gc->enabled());
    // Freeing the bolts acts in two stages: doorFree and the galler collider change in the first
    // step, while the body is let go only after about 2 s.
    run(2.05);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(mc->convex());
    EXPECT_FALSE(trig->activeSelf());
    EXPECT_EQ(g->tag(), "Untagged");
    // The raw pointer must not be used once the object is destroyed; the Ref turns false instead
    // and can be tested. The 2.05 s and 15.1 s runs together pass the 17 s mark.
    Ref<GameObject> door = g;
    run(15.1);
    EXPECT_FALSE(door) << "gone 17 s after the bolts";
}

TEST_F(DoorTest, TheOldWomanOpensTheLockedCellOnceAndOnlyWhenAfterThePlayer) {
    GameObject* g = make("prisonDoor");
    auto* a = g->addComponent<Animation>();
    addClip(*a, "prisondoorOpen");
    addClip(*a, "prisondoorClose");
    auto* p = g->addComponent<prisonDoorOpenClose>();
    GameObject* her = make("Brimla");
    her->setTag("brimla");
    auto* body = her->addComponent<CapsuleCollider>();
    bool alert = false;
    // The test decides through this callback whether she is after the player, and it answers true
    // for her object alone.
    p->brimlaAlert = [&](GameObject& o) { return &o == her && alert; };
    step();
    a->play("prisondoorClose");
    run(1.05);
    ASSERT_EQ(g->tag(), "prisondoorlocked");
    // Passing by must not use up her single opening, which the next contact proves by succeeding.
    p->onTriggerEnter(*body);
    EXPECT_FALSE(a->isPlaying("prisondoorOpen")) << "she only passes by";
    alert = true;
    p->onTriggerEnter(*body);
    EXPECT_TRUE(a->isPlaying("prisondoorOpen"));
    EXPECT_TRUE(p->doorOpenAgain);
    run(1.05);
    a->play("prisondoorClose");
    run(1.05);
    // alert is still true and the earlier 0.3 s opening clip has long ended, so a playing clip
    // here could only be a second opening.
    p->onTriggerEnter(*body);
    EXPECT_FALSE(a->isPlaying("prisondoorOpen")) << "once only";
}

}  // namespace
}  // namespace moat::test

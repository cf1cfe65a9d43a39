// The Animation component: the clip semantics the game's scripts rely on, events, blending, bindings
// and the trace.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "tests/engine/anim/anim_fixture.h"

namespace moat::test {
namespace {

// Position x runs linearly from 0 to 10 over one second on the animated object itself (empty
// path), so x reads as ten times the position within the clip: half a second gives 5. The wrap
// mode is the one thing that differs between the clips made here, so the cases can compare wrap
// behaviour on the same motion.
ClipPtr slideClip(std::string name, WrapMode wrap) {
    return ClipBuilder(std::move(name), 1.0f).wrap(wrap).linear().position("", {{0, {0, 0, 0}}, {1, {10, 0, 0}}});
}
// Both keys hold the same x, so the pose does not depend on the clip's time. In a blend of x=0 and
// x=10, the result is ten times the second clip's weight, which lets a test read fade weights
// straight from the position.
ClipPtr holdAt(std::string name, float x) {
    return ClipBuilder(std::move(name), 1.0f).loop().linear().position("", {{0, {x, 0, 0}}, {1, {x, 0, 0}}});
}

// --- the table of clip semantics ------------------------------------------------------------------------

class ClipSemantics;
// One row of the semantics table. The fixture class is declared ahead of this struct because the
// function type needs its name, while the class in turn takes this struct as its parameter type.
struct SemanticsCase {
    const char* name;
    std::function<void(ClipSemantics&)> run;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Failures then show the case name instead of raw bytes.
void PrintTo(const SemanticsCase& c, std::ostream* os) { *os << c.name; }

// Fixture for the table. The cases are lambdas and not members of the class, so the
// using-declarations make the inherited helpers public for them. GoogleTest builds a new fixture
// for each case, so no clip state carries over from one row to the next.
class ClipSemantics : public AnimTest, public ::testing::WithParamInterface<SemanticsCase> {
public:
    using AnimTest::frames;
    using AnimTest::step;
    using AnimTest::engine;
    // Sets up one door with a clip for each wrap mode, two constant poses for blending, and a
    // crouch clip that drives float properties instead of a transform.
    ClipSemantics() {
        a = animated("Door", {slideClip("Slide", WrapMode::Once), slideClip("Hold", WrapMode::ClampForever),
                              slideClip("Spin", WrapMode::Loop), slideClip("Bounce", WrapMode::PingPong),
                              holdAt("A", 0), holdAt("B", 10),
                              ClipBuilder("PlayerHukarSig", 0.4f)
                                  .linear()
                                  .property("CharacterController.height", {{0, 2.76f}, {0.4f, 1.8f}})
                                  .property("CharacterController.center.y", {{0, 1.38f}, {0.4f, 0.9f}})},
                     &obj);
        // Sits on the same object as the Animation, because the crouch clip's property tracks use
        // bare property names with no child path.
        mover = obj->addComponent<FakeMover>();
        step();  // wake
    }
    float x() const { return obj->transform().localPosition().x; }

    Animation* a = nullptr;
    GameObject* obj = nullptr;
    FakeMover* mover = nullptr;
};

TEST_P(ClipSemantics, Holds) { GetParam().run(*this); }

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores. Frames are 1/60 s unless stated, so 30 frames are half a second and put a
// one-second slide at x = 5.
const SemanticsCase kSemantics[] = {
    {"PlayWhilePlayingGoesOnWithoutRewinding",
     [](ClipSemantics& t) {
         t.a->play("Slide");
         t.frames(30);
         const float before = t.a->state("Slide")->time();
         EXPECT_NEAR(before, 0.5f, 1e-4);
         t.a->play("Slide");
         t.step();
         // If the second play had rewound, the time would read 1/60 here; carrying on gives 31/60,
         // about 0.517, and x of about 5.17.
         EXPECT_NEAR(t.a->state("Slide")->time(), before + 1 / 60.0f, 1e-4);
         EXPECT_NEAR(t.x(), 10 * (before + 1 / 60.0f), 1e-3);
     }},
    {"IsPlayingIsTrueFromTheCallInTheSameFrame",
     [](ClipSemantics& t) {
         // No step runs in this case: the answers must change inside the play and crossFade calls,
         // not at the next update.
         EXPECT_FALSE(t.a->isPlaying("Slide"));
         EXPECT_TRUE(t.a->play("Slide"));
         EXPECT_TRUE(t.a->isPlaying("Slide"));
         EXPECT_TRUE(t.a->isPlaying());
         EXPECT_TRUE(t.a->crossFade("Spin", 0.2f));
         EXPECT_TRUE(t.a->isPlaying("Spin")) << "a cross-fade plays at once too";
     }},
    {"PlayingAMissingClipChangesNothing",
     [](ClipSemantics& t) {
         t.a->play("Slide");
         // A failed lookup is reported by the return value and must not stop what is already
         // playing. Stopping an unknown name is likewise harmless.
         EXPECT_FALSE(t.a->play("HouseDoorOpen"));
         EXPECT_FALSE(t.a->crossFade("HouseDoorOpen"));
         t.a->stop("HouseDoorOpen");
         EXPECT_TRUE(t.a->isPlaying("Slide"));
         EXPECT_EQ(t.a->state("HouseDoorOpen"), nullptr);
     }},
    {"OnceEndsOnItsLastPoseAndStops",
     [](ClipSemantics& t) {
         t.a->play("Slide");
         // 58 frames reach 0.967 s, just short of the end; three more make 61 frames and pass it.
         // The margin on both sides keeps rounding in the summed frame times from deciding the
         // result.
         t.frames(58);
         EXPECT_TRUE(t.a->isPlaying("Slide"));
         t.frames(3);
         EXPECT_FALSE(t.a->isPlaying("Slide"));
         EXPECT_FALSE(t.a->isPlaying());
         EXPECT_FLOAT_EQ(t.x(), 10.0f) << "the end pose is applied exactly";
         t.a->play("Slide");
         // Checked before any step, so the rewind has to happen in play itself. A clip still
         // running is left alone by play, but one that has ended begins again from zero.
         EXPECT_FLOAT_EQ(t.a->state("Slide")->time(), 0.0f) << "an ended clip starts over";
         t.step();
         EXPECT_NEAR(t.x(), 10 / 60.0f, 1e-4);
     }},
    {"ClampForeverHoldsAndStaysPlaying",
     [](ClipSemantics& t) {
         t.a->play("Hold");
         t.frames(150);
         EXPECT_TRUE(t.a->isPlaying("Hold"));
         EXPECT_FLOAT_EQ(t.x(), 10.0f);
         // The change stamp tells whether the transform was written as a move. At 2.5 s the clip
         // is long past its end, so further frames must leave the stamp alone even though the clip
         // still counts as playing.
         const uint64_t stamp = t.obj->transform().changeStamp();
         t.frames(5);
         EXPECT_EQ(t.obj->transform().changeStamp(), stamp) << "a held pose is not rewritten as a move";
     }},
    {"SpeedTwoHalvesTheTime",
     [](ClipSemantics& t) {
         t.a->state("Slide")->setSpeed(2);
         t.a->play("Slide");
         // At double speed 28 frames cover 56/60 of the clip, about 0.933; three more bring it to
         // 62/60, past the end.
         t.frames(28);
         EXPECT_TRUE(t.a->isPlaying("Slide"));
         EXPECT_NEAR(t.a->state("Slide")->normalizedTime(), 28 * 2 / 60.0f, 1e-4);
         t.frames(3);
         EXPECT_FALSE(t.a->isPlaying("Slide"));
     }},
    {"StopLeavesThePoseWhereItWas",
     [](ClipSemantics& t) {
         t.a->play("Slide");
         t.frames(30);
         const float held = t.x();
         t.a->stop();
         EXPECT_FALSE(t.a->isPlaying("Slide"));
         t.frames(10);
         EXPECT_FLOAT_EQ(t.x(), held);
         EXPECT_FLOAT_EQ(t.a->state("Slide")->time(), 0.0f) << "stop rewinds the state, not the pose";
     }},
    {"RewindRestartsAPlayingClip",
     [](ClipSemantics& t) {
         t.a->play("Spin");
         t.frames(20);
         t.a->rewind("Spin");
         EXPECT_TRUE(t.a->isPlaying("Spin"));
         t.step();
         EXPECT_NEAR(t.a->state("Spin")->time(), 1 / 60.0f, 1e-5);
     }},
    {"LoopWrapsAndPingPongTurns",
     [](ClipSemantics& t) {
         t.a->play("Spin");
         // 1.25 s into a one-second loop is 0.25 into the second pass, so x = 2.5. The ping-pong
         // clip below runs backwards in its second pass, so the same time lands at 0.75 and x =
         // 7.5.
         t.frames(75);  // 1.25 s
         EXPECT_NEAR(t.x(), 2.5f, 1e-3);
         EXPECT_NEAR(t.a->state("Spin")->normalizedTime(), 1.25f, 1e-4) << "loops keep counting";
         t.a->play("Bounce");
         t.frames(75);
         EXPECT_NEAR(t.x(), 7.5f, 1e-3) << "a quarter of the way back";
     }},
    {"CrossFadeMovesWeightsLinearlyAndStopsTheFadedClip",
     [](ClipSemantics& t) {
         t.a->play("A");
         t.step();
         t.a->crossFade("B", 0.5f);
         // A half-second fade moves each weight by 1/30 a frame. After 15 frames both are 0.5;
         // after 29 the old clip still has about 0.03 and plays; after 31 it has reached zero and
         // stopped.
         t.frames(15);  // a quarter second
         EXPECT_NEAR(t.a->state("A")->weight(), 0.5f, 1e-4);
         EXPECT_NEAR(t.a->state("B")->weight(), 0.5f, 1e-4);
         EXPECT_NEAR(t.x(), 5.0f, 1e-3) << "blend of x=0 and x=10 at equal weight";
         t.frames(14);
         EXPECT_TRUE(t.a->isPlaying("A"));
         t.frames(2);
         EXPECT_FALSE(t.a->isPlaying("A")) << "weight 0 stops it";
         EXPECT_FLOAT_EQ(t.a->state("B")->weight(), 1.0f);
         EXPECT_FLOAT_EQ(t.x(), 10.0f);
     }},
    {"CrossFadeReissuedEveryFrameStillFinishesOnTime",
     [](ClipSemantics& t) {
         t.a->play("A");
         t.step();
         // Each repeated call must keep the fade already under way. If every call began a new
         // half-second fade from the current weight, the weight would close 1/30 of the remaining
         // gap a frame and be only about 0.65 after 31 frames.
         for (int i = 0; i < 31; i++) {
             t.a->crossFade("B", 0.5f);
             t.step();
         }
         EXPECT_FALSE(t.a->isPlaying("A"));
         EXPECT_FLOAT_EQ(t.a->state("B")->weight(), 1.0f);
         EXPECT_GT(t.a->state("B")->time(), 0.5f) << "and never rewound";
     }},
    {"CrossFadeBackInterruptsWithoutAJump",
     [](ClipSemantics& t) {
         t.a->play("A");
         t.step();
         t.a->crossFade("B", 0.5f);
         t.frames(15);
         t.a->crossFade("A", 0.5f);  // half way: both at 0.5, both reach their target together
         t.step();
         // Both weights have 0.5 left to travel in half a second, so each moves 0.5/30 a frame and
         // x drops by about 0.167, from 5 to 4.833. Starting the fade from full weights would show
         // up here as a jump.
         EXPECT_NEAR(t.x(), 5.0f - 10 * (0.5f / 30), 1e-2);
         t.frames(30);
         EXPECT_FALSE(t.a->isPlaying("B"));
         EXPECT_FLOAT_EQ(t.x(), 0.0f);
     }},
    {"PropertyCurveDrivesTheMoverHeight",
     [](ClipSemantics& t) {
         t.a->play("PlayerHukarSig");
         t.frames(12);  // 0.2 s, half way
         EXPECT_NEAR(t.mover->height, (2.76f + 1.8f) / 2, 1e-3);
         t.frames(20);
         EXPECT_FALSE(t.a->isPlaying("PlayerHukarSig"));
         // Exact equality on purpose: at the end the sampled value must be the last key itself,
         // not an interpolation that comes out a rounding error away.
         EXPECT_EQ(t.mover->height, 1.8f) << "compared exactly by the game";
         EXPECT_EQ(t.mover->centerY, 0.9f);
     }},
    {"AHiddenObjectDoesNotAdvanceAndGoesOnWhenShown",
     [](ClipSemantics& t) {
         t.a->play("Spin");
         t.frames(6);
         t.obj->setActive(false);
         t.frames(30);
         // Six frames ran before hiding, which is 0.1 s; the 30 hidden frames add nothing. Showing
         // the object neither rewinds nor stops the clip, so six more frames give 0.2 s.
         EXPECT_NEAR(t.a->state("Spin")->time(), 0.1f, 1e-4);
         EXPECT_TRUE(t.a->isPlaying("Spin"));
         t.obj->setActive(true);
         t.frames(6);
         EXPECT_NEAR(t.a->state("Spin")->time(), 0.2f, 1e-4);
     }},
    {"ADisabledComponentFreezesItsClips",
     [](ClipSemantics& t) {
         t.a->play("Spin");
         t.frames(6);
         t.a->setEnabled(false);
         const float x = t.x();
         t.frames(10);
         EXPECT_FLOAT_EQ(t.x(), x);
         t.a->setEnabled(true);
         t.step();
         EXPECT_GT(t.x(), x);
     }},
    {"TimeScaleZeroFreezesButAPlayStillPoses",
     [](ClipSemantics& t) {
         t.engine.time().setTimeScale(0);
         // An x of 3 is a value the clip does not have at its start, so reading 0 after the step
         // proves that the first pose was written although no time passed.
         t.obj->transform().setLocalPosition({3, 0, 0});
         t.a->play("Slide");
         t.step();
         EXPECT_FLOAT_EQ(t.x(), 0.0f) << "the first pose of the clip is applied";
         t.frames(10);
         EXPECT_FLOAT_EQ(t.a->state("Slide")->time(), 0.0f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Animation, ClipSemantics, ::testing::ValuesIn(kSemantics),
                         [](const auto& info) { return std::string(info.param.name); });

// --- play on show ------------------------------------------------------------------------------------------

TEST_F(AnimTest, PlayAutomaticallyStartsTheDefaultClipEveryTimeTheObjectIsShown) {
    GameObject* o = nullptr;
    Animation* a = animated("Fan", {slideClip("Other", WrapMode::Loop), slideClip("Idle", WrapMode::Loop)}, &o);
    // Both settings are made before the first step, since that is when the object wakes and the
    // default clip starts.
    a->playAutomatically = true;
    a->defaultClip = "Idle";
    step();
    EXPECT_TRUE(a->isPlaying("Idle"));
    frames(30);
    // Leaves a different clip running when the object is hidden, so showing it again has to
    // replace that clip and not merely resume it.
    a->play("Other");
    o->setActive(false);
    step();
    o->setActive(true);
    // Checked without a step: the default clip starts, from time zero, inside the setActive call.
    EXPECT_TRUE(a->isPlaying("Idle"));
    EXPECT_FALSE(a->isPlaying("Other"));
    EXPECT_FLOAT_EQ(a->state("Idle")->time(), 0.0f);

    Animation* b = animated("Door", {slideClip("Open", WrapMode::Once)});
    step();
    EXPECT_FALSE(b->isPlaying()) << "off unless asked for";
}

// --- events ------------------------------------------------------------------------------------------------

struct EventCase {
    const char* name;
    // The clip under test. Its events supply the names the handlers are registered for.
    ClipPtr clip;
    // Playback speed set on the clip's state. Frame lengths are real time, so at speed 2 a frame
    // covers twice its length of the clip.
    float speed;
    std::vector<double> frames;  // frame lengths, real seconds
    // Entries are "name@time" with two decimals, in firing order. The time is that of the clip
    // state when the handler runs, not the event's own place in the clip.
    std::vector<std::string> expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class ClipEvents : public AnimTest, public ::testing::WithParamInterface<EventCase> {};

// Registers a logging handler for each event of the clip, plays the case's frames and compares the
// whole log. Comparing complete lists catches missing, repeated and out-of-order firings alike.
TEST_P(ClipEvents, FireOncePerPassInOrder) {
    const EventCase& c = GetParam();
    GameObject* o = nullptr;
    Animation* a = animated("Walker", {c.clip}, &o);
    auto* log = o->addComponent<EventLog>();
    for (const auto& e : c.clip->events()) {
        a->addEventHandler(log, e.name, [log, a, name = e.name] {
            char buf[64];
            // The object holds a single clip, so the front state is the one playing. Its time has
            // already moved to the end of the frame and keeps counting over loops: an event at
            // 0.95 crossed by a frame from 0.9 to 1.1 logs as 1.10.
            std::snprintf(buf, sizeof buf, "%s@%.2f", name.c_str(), a->states().front()->time());
            log->got.push_back(buf);
        });
    }
    a->state(c.clip->name())->setSpeed(c.speed);
    a->play(c.clip->name());
    for (double dt : c.frames) step(dt);
    EXPECT_EQ(log->got, c.expected);
}

// Round parentheses select the constructor that makes n copies of dt; braces would ask for a list
// of two elements.
std::vector<double> many(int n, double dt) { return std::vector<double>(n, dt); }

// Expected times follow from the frame ends. Steps of 0.2 and 1/3 s pass 0.5 at 0.533, logged as
// 0.53. A 1/3 s frame over a 0.1 s loop crosses 0.05, 0.15 and 0.25, so three firings. In the
// ping-pong case 0.25 is met again on the way back at 2 - 0.25 = 1.75, and 119 frames stop just
// short of two seconds. Two frames of 0.25 end exactly on 0.5, and the next frame, starting there,
// must not fire it again.
const EventCase kEvents[] = {
    {"LoopFiresEveryPass",
     ClipBuilder("Walk", 1).loop().event(0.25f, "step").event(0.75f, "step2"), 1, many(150, 1 / 60.0),
     {"step@0.25", "step2@0.75", "step@1.25", "step2@1.75", "step@2.25"}},
    {"AcrossTheLoopBoundaryInOneFrame",
     ClipBuilder("Walk", 1).loop().event(0.0f, "start").event(0.95f, "late"),
     // 0.9 s, then one frame from 0.9 to 1.1: "late" of the first pass, then "start" of the second.
     1, {0.3, 0.3, 0.3, 0.2},
     {"start@0.30", "late@1.10", "start@1.10"}},
    {"ALongFrameFiresItOnceNotTwice",
     ClipBuilder("Open", 1).once().event(0.5f, "creak"), 1, {0.2, 1.0 / 3, 1.0 / 3, 1.0 / 3},
     {"creak@0.53"}},
    {"AFrameSpanningSeveralLoopsFiresEachPass",
     ClipBuilder("Flutter", 0.1f).loop().event(0.05f, "flap"), 1, {1.0 / 3},
     {"flap@0.33", "flap@0.33", "flap@0.33"}},
    {"OnceFiresAtItsStartAndAtItsVeryEnd",
     ClipBuilder("Lift", 1).once().event(0, "begin").event(1, "arrived"), 1, many(70, 1 / 60.0),
     {"begin@0.02", "arrived@1.00"}},
    {"PingPongFiresGoingOutAndComingBack",
     ClipBuilder("Swing", 1).pingPong().event(0.25f, "tick"), 1, many(119, 1 / 60.0),
     {"tick@0.25", "tick@1.75"}},
    {"AnEventOnAFrameBoundaryFiresOnce",
     ClipBuilder("Open", 1).once().event(0.5f, "mid"), 1, {0.25, 0.25, 0.25, 0.25},
     {"mid@0.50"}},
    {"DoubleSpeedHalvesTheSpacing",
     ClipBuilder("Run", 1).loop().event(0.5f, "step"), 2, many(60, 1 / 60.0),
     {"step@0.50", "step@1.50"}},
};

INSTANTIATE_TEST_SUITE_P(Animation, ClipEvents, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, EventHandlersGoWithTheirBehaviourAndMayPlayClips) {
    GameObject* o = nullptr;
    Animation* a = animated("Monster", {ClipBuilder("Walk", 0.5f).loop().event(0.1f, "step"),
                                        ClipBuilder("Attack", 0.5f).once()},
                           &o);
    auto* keeper = o->addComponent<EventLog>();
    auto* leaver = o->addComponent<EventLog>();
    int kept = 0, left = 0;
    // The event at 0.1 s comes within the first seven frames of the 20. Playing another clip here
    // changes the set of playing clips while the animation is still delivering events, which must
    // neither break the update nor let the walk go on.
    a->addEventHandler(keeper, "step", [&] {
        kept++;
        a->play("Attack");  // switching clips from inside a handler is fine
    });
    a->addEventHandler(leaver, "step", [&] { left++; });
    // A handler can be registered without an owner; the returned id is then what removes it.
    // Adding 100 instead of 1 makes a wrong total show which of the two handlers was called.
    auto id = a->addEventHandler(nullptr, "step", [&] { left += 100; });
    a->removeEventHandler(id);
    // Destroyed before the clip plays, with its handler still registered. The counters are
    // captured by reference and outlive the frames run below.
    engine.scene().destroy(leaver);
    a->play("Walk");
    frames(20);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(left, 0) << "a destroyed behaviour's handler is not called";
    EXPECT_TRUE(a->isPlaying("Attack"));
    EXPECT_FALSE(a->isPlaying("Walk"));
}

// --- bindings and blending -----------------------------------------------------------------------------------

TEST_F(AnimTest, TracksReachDescendantsByPathAndDriveEveryKindOfChannel) {
    GameObject* root = make("Granpa");
    GameObject* arm = make("Arm", root);
    GameObject* hand = make("Hand", arm);
    GameObject* lamp = make("Lamp", root);
    auto* a = root->addComponent<Animation>();
    // Paths are relative to the object with the Animation. One clip mixes rotation, position, a
    // single scale axis (1 is y) and active state, and the track for a child that does not exist
    // must not keep the others from working.
    a->addClip(ClipBuilder("Reach", 1).once().linear()
                   .rotation("Arm", {{0, {0, 0, 0}}, {1, {0, 90, 0}}})
                   .position("Arm/Hand", {{0, {0, 0, 0}}, {1, {0, 0, 2}}})
                   .scaleAxis("Arm/Hand", 1, {{0, 1}, {1, 3}})
                   .active("Lamp", {{0, true}, {0.5f, false}})
                   .position("Arm/Missing", {{0, {5, 5, 5}}, {1, {5, 5, 5}}}));
    step();
    a->play("Reach");
    // Half a second, the middle of the keys: 45 degrees, z of 1 and a y scale of 2. It also
    // reaches the key that switches the lamp off.
    frames(30);
    EXPECT_NEAR(quatToEuler(arm->transform().localRotation()).y, 45.0f, 0.1f);
    EXPECT_NEAR(hand->transform().localPosition().z, 1.0f, 1e-3);
    EXPECT_NEAR(hand->transform().localScale().y, 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(hand->transform().localScale().x, 1.0f) << "one axis only";
    EXPECT_FALSE(lamp->activeSelf());
    // Shows that the tracks combine through the hierarchy: the hand is one unit along z of an arm
    // turned 45 degrees about y, so its world x is sin 45, about 0.707.
    EXPECT_NEAR(hand->transform().position().x, 1.0f * std::sin(45 * kDeg2Rad), 1e-3);
}

TEST_F(AnimTest, BindingsAreMadeOnceUntilRebind) {
    GameObject* root = make("Crank");
    GameObject* handle = make("Handle", root);
    auto* a = root->addComponent<Animation>();
    a->addClip(ClipBuilder("Turn", 1).loop().linear().position("Handle", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}));
    step();
    a->play("Turn");
    frames(6);
    handle->setName("Renamed");  // the binding made on the first sample still holds
    // Takes over the path the clip names. Without a rebind it must stay at 0 while the renamed
    // object goes on to 0.2 after twelve frames in all.
    GameObject* other = make("Handle", root);
    frames(6);
    EXPECT_NEAR(handle->transform().localPosition().x, 0.2f, 1e-3);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0.0f);
    // Looks the paths up again, so the new child is driven from here on. The clip was not rewound:
    // 18 frames in all put it at 0.3.
    a->rebind();
    frames(6);
    EXPECT_NEAR(other->transform().localPosition().x, 0.3f, 1e-3);
    engine.scene().destroy(other);
    frames(3);  // a bound object that is gone is skipped
    EXPECT_TRUE(a->isPlaying("Turn"));
}

TEST_F(AnimTest, RotationsBlendTheShortWayAndQuaternionKeysWork) {
    GameObject* o = nullptr;
    // The second clip's last key is the negated quaternion, which is the same rotation.
    // Interpolating its components without first flipping the sign would pass through zero halfway
    // between the keys.
    Animation* a = animated("Head", {ClipBuilder("Left", 1).loop().rotation("", {{0, {0, -40, 0}}, {1, {0, -40, 0}}}),
                                     ClipBuilder("Right", 1).loop().rotationQuat(
                                         "", {{0, euler(0, 40, 0)}, {1, -euler(0, 40, 0)}})},
                           &o);
    step();
    a->play("Left");
    step();
    a->crossFade("Right", 1);
    frames(30);
    // At equal weights -40 and 40 degrees meet at 0. The comparison uses deltaAngle because a yaw
    // just under zero may read as nearly 360.
    EXPECT_NEAR(deltaAngle(0, quatToEuler(o->transform().localRotation()).y), 0.0f, 0.5f);
    frames(31);
    EXPECT_NEAR(quatToEuler(o->transform().localRotation()).y, 40.0f, 0.01f)
        << "a key on the far hemisphere is the same rotation";
}

TEST_F(AnimTest, CrouchClipsDriveTheRealCharacterMover) {
    engine.addService<Physics>();
    GameObject* player = make("Player");
    auto* mover = player->addComponent<CharacterController>();
    mover->setHeight(2.76f);
    auto* a = player->addComponent<Animation>();
    a->addClip(ClipBuilder("PlayerHukarSig", 0.4f).property("CharacterController.height", {{0, 2.76f}, {0.4f, 1.8f}}));
    a->addClip(ClipBuilder("PlayerReserSig", 0.4f).property("CharacterController.height", {{0, 1.8f}, {0.4f, 2.76f}}));
    step();
    a->play("PlayerHukarSig");
    // Half a second, past the clip's 0.4 s, so the height must have settled on the last key
    // exactly. After the return clip starts, 12 frames are its midpoint and 20 more take it past
    // its end.
    frames(30);
    EXPECT_EQ(mover->height(), 1.8f);
    a->play("PlayerReserSig");
    frames(12);
    EXPECT_GT(mover->height(), 1.8f);
    EXPECT_LT(mover->height(), 2.76f);
    frames(20);
    EXPECT_EQ(mover->height(), 2.76f);
}

// --- trace ---------------------------------------------------------------------------------------------------

TEST_F(AnimTest, TraceNotesPlaysFadesStopsAndEndsOncePerChange) {
    Animation* a = animated("Bridge", {ClipBuilder("BryggaNer", 0.1f).once(), ClipBuilder("Idle", 1).loop()});
    step();
    engine.trace().setCategories(static_cast<uint32_t>(TraceCat::Anim));
    // Remembers where the trace stood, so that lines written earlier, such as during waking, are
    // left out of the comparison.
    const size_t before = engine.trace().lines().size();
    a->play("Idle");
    a->play("Idle");
    a->crossFade("BryggaNer", 0.05f);
    a->crossFade("BryggaNer", 0.05f);
    // The fade takes 0.05 s and the once-clip 0.1 s, so within ten frames the faded-out clip ends
    // first and the once-clip after it. The expected order depends on these two lengths.
    frames(10);
    a->stop("BryggaNer");
    a->play("Idle");
    a->stop();
    std::vector<std::string> got(engine.trace().lines().begin() + before, engine.trace().lines().end());
    // Re-issued plays and fades add nothing; the faded-out clip and the once-clip both end; stopping an
    // ended clip is no change.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"play", "Idle"}, {"crossfade", "BryggaNer"}, {"end", "Idle"},
        {"end", "BryggaNer"}, {"play", "Idle"}, {"stop", "Idle"}};
    // An assert and not an expect, because the loop below indexes both lists by the same position.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) {
        // Matches single fields inside the line, so other fields and the order of the fields may
        // change without breaking the test.
        EXPECT_NE(got[i].find("\"event\":\"" + expected[i].first + "\""), std::string::npos) << got[i];
        EXPECT_NE(got[i].find("\"clip\":\"" + expected[i].second + "\""), std::string::npos) << got[i];
        EXPECT_NE(got[i].find("\"object\":\"Bridge\""), std::string::npos) << got[i];
    }
}

}  // namespace
}  // namespace moat::test

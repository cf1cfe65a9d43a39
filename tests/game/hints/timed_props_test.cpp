// Things that end by themselves: the fire, objects that hide or destroy themselves, sinking texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/props/fireplace_timer.h"
#include "game/props/self_disable.h"
#include "game/props/text_inactivate.h"
#include "tests/game/hints/hints_fixture.h"

namespace moat {
namespace {

// Checks when things end, by stepping the clock in frames and looking just before and just after
// the expected moment, or by measuring the time until they are gone. The hearth has its own
// fixture with a hidden fire and a visible crow. Behaviours that end alike share one test body,
// and each case brings a function that adds its component. secondsUntil() gives -1 if nothing
// happens within its limit, so a behaviour that never ends fails the comparison instead of hanging
// the run.
class Fireplace : public test::HintsTest {
protected:
    Fireplace() {
        fire = hidden("Fire");
        crow = make("Crow");
        timer = make("FireplaceHolder")->addComponent<FireplaceTimer>();
        timer->Fire = fire;
        timer->Crow = crow;
        step();
    }
    // What lighting the hearth does.
    void light() {
        fire->setActive(true);
        crow->setActive(false);
        // This flag is what makes the timer count. fireTimer is left alone, so lighting a fire
        // that already burns can't set its count back.
        timer->fireIsStarted = true;
    }
    GameObject *fire, *crow;
    FireplaceTimer* timer;
};

TEST_F(Fireplace, TheFireBurnsTwoMinutesThenTheCrowComesBack) {
    light();
    run(119.9);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_FALSE(crow->activeSelf());
    // Brings the total to 120.1 seconds, so the end lies between 119.9 and here.
    run(0.2);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_TRUE(crow->activeSelf());
    EXPECT_FALSE(timer->fireIsStarted);
    EXPECT_FLOAT_EQ(timer->fireTimer, 0);
}

TEST_F(Fireplace, AShotCrowNeverReturns) {
    light();
    // The fire still burns out on time; the flag only keeps the crow from being shown again.
    timer->crowDead = true;
    run(121);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_FALSE(crow->activeSelf());
}

TEST_F(Fireplace, LightingItAgainWhileItBurnsDoesNotAddTime) {
    light();
    run(60);
    light();
    // Now 120.2 seconds after the first lighting. Had the second one started the count afresh, the
    // fire would burn until 180.
    run(60.2);
    EXPECT_FALSE(fire->activeSelf());
}

TEST_F(Fireplace, AnOutFireCountsNothingAndThePauseFreezesABurningOne) {
    run(200);
    EXPECT_FLOAT_EQ(timer->fireTimer, 0);
    EXPECT_TRUE(crow->activeSelf());
    light();
    run(100);
    engine.time().setTimeScale(0);
    // Were the pause counted, the total would be 160 and the fire out. Only 100 seconds count, and
    // the last 20.2 take it past 120.
    run(60);
    engine.time().setTimeScale(1);
    EXPECT_TRUE(fire->activeSelf());
    run(20.2);
    EXPECT_FALSE(fire->activeSelf());
}

// The three that wait `time` seconds each time they are shown.
struct WaitCase {
    const char* what;
    // Handing back a pointer to the field lets one test set the wait for three unrelated types
    // before the object is first shown.
    std::function<float*(GameObject*)> add;  // adds the behaviour, returns its `time`
};

class HideAfterTime : public test::HintsTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(HideAfterTime, EachShowingWaitsItsTimeAfresh) {
    GameObject* o = hidden("remark");
    *GetParam().add(o) = 2.0f;
    o->setActive(true);
    EXPECT_NEAR(secondsUntil([&] { return !o->activeSelf(); }), 2.0, 0.02);

    o->setActive(true);
    run(1.5);
    o->setActive(false);  // put away early by someone else: the wait ends with it
    run(0.1);
    o->setActive(true);
    // The two showings add up to 3 seconds, more than the wait of 2. A wait left over from the
    // first would have hidden the object 0.4 seconds into this one.
    run(1.5);
    EXPECT_TRUE(o->activeSelf()) << "the second showing counts from its own start";
    run(0.55);
    EXPECT_FALSE(o->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Members, HideAfterTime,
    ::testing::Values(WaitCase{"disableScript", [](GameObject* o) { return &o->addComponent<disableScript>()->time; }},
                      WaitCase{"disablescript3", [](GameObject* o) { return &o->addComponent<disablescript3>()->time; }},
                      WaitCase{"PlayingRadioDisable",
                               [](GameObject* o) { return &o->addComponent<PlayingRadioDisable>()->time; }}),
    [](const auto& info) { return std::string(info.param.what); });

// The two that count in update and start over on every showing.
struct CountCase {
    const char* what;
    std::function<void(GameObject*)> add;
    // These behaviours have a fixed duration, so the case states what to expect and sets nothing.
    double seconds;
};

class HideAfterCount : public test::HintsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HideAfterCount, ReshowingRestartsTheCount) {
    const CountCase& c = GetParam();
    GameObject* o = make(c.what);
    c.add(o);
    EXPECT_NEAR(secondsUntil([&] { return !o->activeSelf(); }), c.seconds, 0.03);
    o->setActive(true);
    run(c.seconds - 1);
    o->setActive(false);
    // Hidden and shown again with no frame between, so the count has to restart with the
    // activation, not by an update noticing the gap.
    o->setActive(true);
    // For the 10 second case this is 9 seconds and then 9.5. A count carried over would have ended
    // long before, and the fresh one ends within the next 0.6.
    run(c.seconds - 0.5);
    EXPECT_TRUE(o->activeSelf());
    run(0.6);
    EXPECT_FALSE(o->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Members, HideAfterCount,
    ::testing::Values(CountCase{"disableScript2", [](GameObject* o) { o->addComponent<disableScript2>(); }, 10},
                      CountCase{"SteamTimer", [](GameObject* o) { o->addComponent<SteamTimer>(); }, 30}),
    [](const auto& info) { return std::string(info.param.what); });

struct DestroyCase {
    const char* what;
    std::function<void(GameObject*)> add;
    double seconds;
};

class DestroysItself : public test::HintsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroysItself, GoesAtItsTime) {
    const DestroyCase& c = GetParam();
    // The object bears the name of its case, so a lookup by that name can tell when it has been
    // destroyed.
    c.add(make(c.what));
    EXPECT_NEAR(secondsUntil([&] { return engine.scene().find(c.what) == nullptr; }), c.seconds, 0.04);
}

INSTANTIATE_TEST_SUITE_P(Members, DestroysItself,
                         ::testing::Values(DestroyCase{"DestroyText", [](GameObject* o) { o->addComponent<DestroyText>(); }, 3},
                                           DestroyCase{"destroyInSeconds",
                                                       [](GameObject* o) { o->addComponent<destroyInSeconds>(); }, 1.3},
                                           DestroyCase{"DestroyParticleScript",
                                                       [](GameObject* o) {
                                                           auto* ps = o->addComponent<ParticleSystem>();
                                                           // The expected 2.3 seconds are the sum of the two:
                                                           // 1.5 of emitting and 0.8 for the last particle to
                                                           // live.
                                                           ps->duration = 1.5f;
                                                           ps->startLifetime = 0.8f;
                                                           o->addComponent<DestroyParticleScript>();
                                                       },
                                                       2.3}),
                         [](const auto& info) { return std::string(info.param.what); });

// A text that sinks while it shows, then hides back at its rest height.
class DriftingTexts : public test::HintsTest {
protected:
    // Adds the behaviour to a hidden object, either on a UI rectangle or on a plain one. The x of
    // 5 and the z of 3 are checked later to show that only the height is written.
    template <class T>
    T* text(const std::string& name, bool onCanvas) {
        GameObject* o = hidden(name);
        if (onCanvas) o->addComponent<RectTransform>()->anchoredPosition = {5, -150};
        else o->transform().setLocalPosition({2, 9, 3});
        return o->addComponent<T>();
    }
};

TEST_F(DriftingTexts, TheFirstShowingSinksFromTheRestHeightAndHidesAfterThreeSeconds) {
    for (bool onCanvas : {false, true}) {
        SCOPED_TRACE(onCanvas ? "ui rectangle" : "scene object");
        auto* t = text<TextInactivate>("needToGetOutText", onCanvas);
        t->gameObject().setActive(true);
        step();
        EXPECT_TRUE(t->travelDown);
        // One frame has passed, so the text is one sink step below its rest height. After another
        // 60 frames it is 61 steps below, as the step doesn't depend on the frame's length.
        EXPECT_NEAR(t->height(), TextInactivate::kRestHeight - DriftingText::kSinkPerFrame, 1e-4);
        run(1);
        EXPECT_NEAR(t->height(), TextInactivate::kRestHeight - 61 * DriftingText::kSinkPerFrame, 2e-4)
            << "a fixed step per frame";
        const double gone = secondsUntil([&] { return !t->gameObject().activeSelf(); });
        // The second and the one frame already run are added to what was measured, which makes the
        // whole showing 3 seconds.
        EXPECT_NEAR(1 + 1.0 / 60 + gone, 3.0, 0.03);
        EXPECT_FLOAT_EQ(t->height(), TextInactivate::kRestHeight);
        EXPECT_FLOAT_EQ(t->timer, DriftingText::kStartTimer);
        // Hiding puts the height and the timer back for the next showing and must leave the other
        // coordinates as they were.
        if (onCanvas) EXPECT_FLOAT_EQ(t->getComponent<RectTransform>()->anchoredPosition.x, 5);
        else EXPECT_FLOAT_EQ(t->transform().localPosition().z, 3);
        engine.scene().destroy(&t->gameObject());
        step();
    }
}

TEST_F(DriftingTexts, ShownAgainWithoutTravelDownItStaysAtRest) {
    auto* t = text<TextInactive2>("text2", false);
    t->gameObject().setActive(true);
    run(3.2);
    ASSERT_FALSE(t->gameObject().activeSelf());
    // The first showing sank by itself. This one has no travelDown, so even after 5 seconds the
    // text is still visible at its rest height, and setting the flag starts the usual 3 seconds.
    t->gameObject().setActive(true);
    run(5);
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(t->height(), TextInactive2::kRestHeight);
    t->travelDown = true;
    EXPECT_GT(secondsUntil([&] { return !t->gameObject().activeSelf(); }), 2.9);
}

TEST_F(DriftingTexts, TheGarageVolumeShowsItsTextOnceForThePlayerOnly) {
    auto* t = text<TextInactivate>("needToGetOutText", true);
    GameObject* volume = make("NeedToGetOuttrigger");
    auto* trigger = volume->addComponent<NeedToGetOuttrigger>();
    trigger->needToGetOutText = &t->gameObject();
    step();
    // The handler is called directly with a tagged body, so no real overlap is needed. The wrong
    // tag comes first, because the right one uses the volume up.
    trigger->onTriggerEnter(body("brimla"));
    EXPECT_FALSE(t->gameObject().activeSelf());
    trigger->onTriggerEnter(body("Player"));
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_TRUE(t->travelDown);
    // The volume disappears by the end of this step, so trigger must not be used after it. The
    // text lives on and finishes its own time.
    step();
    EXPECT_EQ(engine.scene().find("NeedToGetOuttrigger"), nullptr) << "it acts once";
    EXPECT_GT(secondsUntil([&] { return !t->gameObject().activeSelf(); }), 2.9);
}

}  // namespace
}  // namespace moat

// The state-machine animator: states, parameters, transitions, exit times, blends and events.
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"

namespace moat::test {
namespace {

// Drives an Animator frame by frame and reads back its state, its progress and the object's
// position. poseX makes clips that hold one constant x, so the spider's x tells which state is
// playing, or how far two are mixed. The fixture adds four states; the tests add transitions,
// parameters or further states, then step the engine at 1/60 s a frame. Parameter changes take
// effect on the next step, while play() switches at once.
ClipPtr poseX(std::string name, float x, WrapMode wrap = WrapMode::Loop, float length = 1) {
    return ClipBuilder(std::move(name), length).wrap(wrap).linear().position("", {{0, {x, 0, 0}}, {length, {x, 0, 0}}});
}

class AnimatorTest : public AnimTest {
protected:
    AnimatorTest() {
        spider = make("Spider");
        anim = spider->addComponent<Animator>();
        anim->addState("idle", poseX("idle", 0));
        anim->addState("Walk", poseX("Walk", 10), 2);
        anim->addState("attack", poseX("attack", 20, WrapMode::Once, 0.5f));
        anim->addState("die", poseX("die", 30, WrapMode::Once));
    }
    float x() const { return spider->transform().localPosition().x; }
    GameObject* spider = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlayByNameKeepsACurrentStateRunning) {
    step();
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_TRUE(anim->play("Walk"));
    EXPECT_EQ(anim->currentStateName(), "Walk");
    // 15 frames are 0.25 s; at speed 2 that covers half of the one-second clip.
    frames(15);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_NEAR(anim->currentNormalizedTime(), 0.5f, 1e-4) << "state speed 2";
    anim->play("Walk");  // re-issued every frame by the spider's script
    step();
    EXPECT_NEAR(anim->currentNormalizedTime(), 0.5f + 2 / 60.0f, 1e-4);
    // An explicit start time restarts even the current state, unlike the bare call above.
    anim->play("Walk", 0);
    EXPECT_FLOAT_EQ(anim->currentNormalizedTime(), 0.0f);
    EXPECT_FALSE(anim->play("fly"));
    EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, BoolTransitionBlendsOverItsDuration) {
    // The last three values are whether to wait for an exit time, that time in clip lengths, and
    // the blend in seconds. With false, the 1 plays no part.
    anim->addTransition({"idle", "Walk", {{"moving", ConditionMode::If}}, false, 1, 0.5f});
    anim->addTransition({"Walk", "idle", {{"moving", ConditionMode::IfNot}}, false, 1, 0.5f});
    step();
    anim->setBool("moving", true);
    // 0.25 s is half of the 0.5 s blend, so x is halfway from 0 to 10. The source state stays
    // current until the blend ends.
    frames(15);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_EQ(anim->nextStateName(), "Walk");
    EXPECT_NEAR(x(), 5.0f, 0.01f);
    // 31 frames in all give 0.517 s, just past the blend.
    frames(16);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(x(), 10.0f);
    anim->setBool("moving", false);
    frames(31);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndExitTimesWait) {
    // An empty source name matches whatever state is current.
    anim->addTransition({"", "attack", {{"attack", ConditionMode::If}}, false, 1, 0});
    anim->addTransition({"attack", "idle", {}, true, 1.0f, 0});
    step();
    anim->setTrigger("attack");
    step();
    EXPECT_EQ(anim->currentStateName(), "attack");
    EXPECT_FALSE(anim->getBool("attack")) << "the trigger was consumed";
    // 25 frames are 0.417 s of a 0.5 s clip; the 6 below pass its end.
    frames(25);
    EXPECT_EQ(anim->currentStateName(), "attack") << "a once-clip holds its state until the exit time";
    EXPECT_FLOAT_EQ(x(), 20.0f);
    frames(6);
    EXPECT_EQ(anim->currentStateName(), "idle");
    anim->setTrigger("attack");
    anim->resetTrigger("attack");
    frames(3);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, NumericConditionsAndLoopExitTimesComeRoundEveryPass) {
    anim->addParameter("speed", AnimatorParamType::Float);
    anim->addParameter("hp", AnimatorParamType::Int, 3);
    anim->addTransition({"idle", "Walk", {{"speed", ConditionMode::Greater, 0.1f}}, true, 0.5f, 0});
    anim->addTransition({"", "die", {{"hp", ConditionMode::Equals, 0}}, false, 1, 0});
    step();
    // With the step before, idle stands near 0.68, so the exit point at 0.5 has gone by while the
    // condition was still false.
    frames(40);  // past the half of idle's first pass
    anim->setFloat("speed", 0.5f);
    step();
    EXPECT_EQ(anim->currentStateName(), "idle") << "waits for the exit time of the next pass";
    frames(20);
    EXPECT_EQ(anim->currentStateName(), "idle");
    frames(30);  // idle passes 1.5
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(anim->getFloat("speed"), 0.5f);
    anim->setInteger("hp", 0);
    step();
    EXPECT_EQ(anim->currentStateName(), "die");
    frames(5);
    EXPECT_EQ(anim->currentStateName(), "die") << "no self-transition unless asked for";
    EXPECT_EQ(anim->getInteger("hp"), 0);
}

TEST_F(AnimatorTest, ClipEventsReachHandlers) {
    anim->addState("run", ClipBuilder("run", 0.5f).loop().event(0.25f, "step"));
    int steps = 0;
    auto* b = spider->addComponent<EventLog>();
    anim->addEventHandler(b, "step", [&] { steps++; });
    anim->play("run");
    // One second is two passes of the 0.5 s loop, with the event at 0.25 s and 0.75 s.
    frames(60);
    EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace moat::test

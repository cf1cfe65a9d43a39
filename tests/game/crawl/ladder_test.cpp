// Ladders: what the climb does for each state of the volumes, the ray and the button; giving the
// controller back; the volumes that report the player, counting every collider he has.
#include <gtest/gtest.h>

#include "game/core/names.h"
#include "tests/game/crawl/crawl_fixture.h"

namespace moat::test {
namespace {

class Ladder : public CrawlLevel {
protected:
    void SetUp() override {
        slab("floor", "floor", -10, 10, -10, 10);
        place({0, kRest, 0});
        run(0.3);
    }
    GameObject* trigger(const std::string& name, Vec3 center, Vec3 size) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->transform().setPosition(center);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(true);
        return o;
    }
};

struct ClimbCase {
    const char* what;
    bool inside;
    const char* ahead;  // tag of the board ahead, or null for nothing
    bool pressed, up;
    // Expected after 0.4 s:
    bool controllerOn;
    float rise, forward;  // world units moved
    bool pressKept, sound, climbShown, crouchShown;
};

class LadderCases : public Ladder, public testing::WithParamInterface<ClimbCase> {};

TEST_P(LadderCases, ClimbsStepsOffOrGivesTheControllerBack) {
    const ClimbCase& c = GetParam();
    if (c.ahead) board(c.ahead, 0.6f);
    step();
    Vec3 from = at();
    ladder->playerclimbing = c.inside;
    ladder->playerIsUp = c.up;
    if (c.pressed) ladder->climbButtonPressed();
    run(0.4);
    Vec3 d = at() - from;
    EXPECT_EQ(fps->enabled(), c.controllerOn);
    EXPECT_NEAR(d.y, c.rise, 0.06f);
    EXPECT_NEAR(d.z, c.forward, 0.06f);
    EXPECT_EQ(ladder->playerStartclimbing, c.pressKept);
    EXPECT_EQ(climbSnd->activeSelf(), c.sound);
    EXPECT_EQ(climbBtn->activeSelf(), c.climbShown);
    EXPECT_EQ(crouch->activeSelf(), c.crouchShown);
}

// 2.5 units a second up (0.4 s a unit) and 2 a second off the top (0.5 s a unit).
INSTANTIATE_TEST_SUITE_P(Table, LadderCases,
                         testing::Values(
                             ClimbCase{"climbing", true, "ladder", true, false, false, 1.0f, 0, true, true, true, false},
                             ClimbCase{"at the ladder, not pressed", true, "ladder", false, false, true, 0, 0, false, false, true, false},
                             ClimbCase{"stepping off the top", true, nullptr, true, true, false, 0, 0.8f, true, false, false, true},
                             ClimbCase{"looked away below the top", true, nullptr, true, false, true, 0, 0, false, false, false, true},
                             ClimbCase{"a blocker over the rails", true, "noLadder", true, false, true, 0, 0, false, false, false, true},
                             ClimbCase{"outside, looking at rails", false, "ladder", true, false, true, 0, 0, true, false, false, true},
                             ClimbCase{"outside", false, nullptr, true, false, true, 0, 0, false, false, false, true}),
                         [](const testing::TestParamInfo<ClimbCase>& i) {
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(Ladder, LookingAwayMidClimbDropsHimBackUnderGravity) {
    GameObject* rails = board("ladder", 0.6f, 20);
    ladder->playerclimbing = true;
    ladder->climbButtonPressed();
    run(0.8);
    ASSERT_GT(at().y, kRest + 1.5f);
    EXPECT_FALSE(fps->enabled());
    rails->setActive(false);
    run(1.5);
    EXPECT_TRUE(fps->enabled());
    EXPECT_FALSE(ladder->playerStartclimbing);
    EXPECT_NEAR(at().y, kRest, 0.1f);
}

// Taken on the rungs: the climb ends where he was caught, the body rises no further and the capture
// gets the controller it drives (the sinking to the floor runs through it).
TEST_F(Ladder, ACaptureEndsTheClimb) {
    board("ladder", 0.6f, 20);
    ladder->playerclimbing = true;
    ladder->climbButtonPressed();
    run(0.4);
    ASSERT_FALSE(fps->enabled());
    fps->playerCaught = true;
    step();
    const float caughtAt = at().y;
    run(0.8);
    EXPECT_LE(at().y, caughtAt + 0.01f) << "the body kept rising after the capture";
    EXPECT_FALSE(ladder->playerStartclimbing);
    EXPECT_TRUE(fps->enabled());
    EXPECT_FALSE(climbSnd->activeSelf());
    EXPECT_FALSE(climbBtn->activeSelf());
}

TEST_F(Ladder, AControllerSwitchedOffElsewhereIsNotSwitchedBackOn) {
    fps->setEnabled(false);  // the end of a day, say
    run(0.3);
    EXPECT_FALSE(fps->enabled());
    // A climb and its end hand back only what the ladder took.
    fps->setEnabled(true);
    board("ladder", 0.6f);
    ladder->playerclimbing = true;
    ladder->climbButtonPressed();
    run(0.2);
    EXPECT_FALSE(fps->enabled());
    ladder->playerclimbing = false;
    ladder->seeLadder = false;
    engine.scene().find("board_ladder")->setActive(false);
    run(0.2);
    EXPECT_TRUE(fps->enabled());
}

// Standing at the rails the tilt-wall ray sees nothing within its reach and would show the crouch
// button every frame; the ladder's reason keeps it hidden under the climb button.
TEST_F(Ladder, TheClimbButtonKeepsTheCrouchButtonsPlaceAgainstTheTiltRay) {
    board("ladder", 0.8f);
    ladder->playerclimbing = true;
    for (int i = 0; i < 10; i++) {
        step();
        EXPECT_TRUE(climbBtn->activeSelf());
        EXPECT_FALSE(crouch->activeSelf());
    }
    // Out of the volume and looking away: both are put back once.
    engine.scene().find("board_ladder")->setActive(false);
    ladder->playerclimbing = false;
    step();
    EXPECT_FALSE(climbBtn->activeSelf());
    EXPECT_TRUE(crouch->activeSelf());
    EXPECT_FALSE(ladder->NotSeeAndNotClimb);
}

TEST_F(Ladder, TheVolumesReportThePlayerUntilTheLastOfHisCollidersHasLeft) {
    // A second collider tagged "Player" ahead of the body, riding on a kinematic body of its own.
    GameObject* sphere = make(names::kSightCentre, bodyObj);
    sphere->setTag("Player");
    sphere->setLayer(9);
    sphere->transform().setLocalPosition({0, 0, 1.5f});
    sphere->addComponent<Rigidbody>()->setIsKinematic(true);
    sphere->addComponent<SphereCollider>()->setRadius(0.2f);
    GameObject* top = trigger("UpFromLadder", {0, 6, 0}, {4, 2, 4});
    top->addComponent<UpFromLadder>()->player = bodyObj;
    top->setActive(false);
    auto* along = trigger("climbLadder", {0, 1, 0}, {4, 4, 4})->addComponent<climbLadder>();
    along->player = bodyObj;
    auto* foot = trigger("DownFromLadder", {0, 1, 0}, {4, 4, 4})->addComponent<DownFromLadder>();
    foot->player = bodyObj;
    foot->ladderTrigger1 = top;
    auto* leave = trigger("LeaveLadder", {0, 6, 3}, {4, 2, 8})->addComponent<LeaveLadder>();
    leave->player = bodyObj;
    leave->ladderTrigger1 = top;

    // Volumes are felt as he moves: he walks in.
    place({0, kRest, -6});
    run(0.1);
    place({0, kRest, 0});
    run(0.1);
    EXPECT_TRUE(ladder->playerclimbing);
    EXPECT_TRUE(top->activeSelf()) << "the foot of the ladder wakes its top volume";
    // The sphere leaves the volumes, the body is still in them.
    place({0, kRest, 1.2f});
    run(0.1);
    EXPECT_TRUE(ladder->playerclimbing);
    place({0, kRest, 6});
    run(0.1);
    EXPECT_FALSE(ladder->playerclimbing);
    EXPECT_FALSE(ladder->seeLadder);

    // At the top: he is up while inside the top volume; walking away from the exit puts it to sleep.
    fps->setEnabled(false);  // hold him in the air
    place({0, 6, 0});
    run(0.1);
    EXPECT_TRUE(ladder->playerIsUp);
    place({0, 6, 12});
    run(0.1);
    EXPECT_FALSE(ladder->playerIsUp);
    EXPECT_FALSE(top->activeSelf());
}

}  // namespace
}  // namespace moat::test

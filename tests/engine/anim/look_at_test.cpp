// The head look-at motor: turns toward the target within limits, shares the turn along the chain,
// works on top of the clips, never piles up, and gives the pose back when switched off.
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"

namespace moat::test {
namespace {

// Builds a body, neck and head with a LookAtMotor, moves a target around the head and measures the
// resulting yaw. The motor starts with the head as its single bone, at full weight and a 60 degree
// limit. Tests place the target with aimAtYaw, step, then read headYaw.
class LookAt : public AnimTest {
protected:
    LookAt() {
        body = make("Granpa");
        neck = make("Neck", body);
        head = make("Head", neck);
        neck->transform().setLocalPosition({0, 1.5f, 0});
        head->transform().setLocalPosition({0, 0.2f, 0});
        target = make("Main Camera");
        motor = body->addComponent<LookAtMotor>();
        motor->addBone(head, 1, 60);
        motor->setTarget(&target->transform());
    }
    // Yaw of the head's forward in the world, degrees in (-180, 180].
    float headYaw() const {
        Vec3 f = head->transform().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }
    // The target is set level with the head, so the head's turn is pure yaw; 0 degrees is +Z and
    // 90 is +X.
    void aimAtYaw(float deg, float dist = 5) {
        Vec3 p = head->transform().position();
        target->transform().setPosition(p + Vec3(std::sin(deg * kDeg2Rad), 0, std::cos(deg * kDeg2Rad)) * dist);
    }

    GameObject *body, *neck, *head, *target;
    LookAtMotor* motor;
};

TEST_F(LookAt, TurnsTowardTheTargetWithinItsLimitWithoutPilingUp) {
    step();
    aimAtYaw(30);
    step();
    EXPECT_NEAR(headYaw(), 30, 0.1f);
    aimAtYaw(100);
    // Twenty frames give a turn that was added to its own last result time to creep past 60.
    frames(20);
    EXPECT_NEAR(headYaw(), 60, 0.1f) << "held at the limit, not creeping past it";
    aimAtYaw(-20);
    step();
    EXPECT_NEAR(headYaw(), -20, 0.1f) << "measured from the pose under the turn, every frame";
}

TEST_F(LookAt, TheChainSharesTheTurnAndTheOverallWeightScalesIt) {
    motor->bones().clear();
    motor->addBone(neck, 0.5f, 80).addBone(head, 1, 80);
    step();
    // The neck sits 0.2 below the head; from 50 away that height tilts its aim by only about 0.2
    // degrees.
    aimAtYaw(40, 50);
    step();
    // The neck takes half of 40 and the head adds the remaining 20.
    EXPECT_NEAR(quatToEuler(neck->transform().localRotation()).y, 20, 0.5f);
    EXPECT_NEAR(headYaw(), 40, 0.5f);
    motor->weight = 0.5f;
    step();
    // The overall weight halves the finished 40. Halving the bone weights instead would give 10 +
    // 15 = 25.
    EXPECT_NEAR(headYaw(), 20, 1.0f);
}

TEST_F(LookAt, WorksOnTopOfTheClipAndGivesThePoseBackWhenSwitchedOff) {
    auto* a = body->addComponent<Animation>();
    // Two equal keys hold the head at a constant -10 degrees.
    a->addClip(ClipBuilder("Nod", 1).loop().linear().rotation("Neck/Head", {{0, {0, -10, 0}}, {1, {0, -10, 0}}}));
    a->play("Nod");
    step();
    aimAtYaw(25);
    frames(3);
    EXPECT_NEAR(headYaw(), 25, 0.1f) << "the turn is measured from the clip's pose";
    motor->setEnabled(false);
    // Read without a step: disabling puts the pose back at once.
    EXPECT_NEAR(headYaw(), -10, 0.1f);
    a->stop();
    motor->setEnabled(true);
    step();
    EXPECT_NEAR(headYaw(), 25, 0.1f);
    motor->target = nullptr;
    step();
    EXPECT_NEAR(headYaw(), -10, 0.1f) << "no target, no turn";
    EXPECT_EQ(engine.service<AnimationSystem>().motorCount(), 1u);
}

TEST_F(LookAt, ATargetStraightBehindTurnsByTheLimitAboutTheBoneUp) {
    step();
    aimAtYaw(180);
    step();
    // Straight behind, left and right are equally near, so either sign is accepted.
    EXPECT_NEAR(std::fabs(headYaw()), 60, 0.1f);
    EXPECT_NEAR(head->transform().forward().y, 0, 1e-4) << "no tilt out of a level look";
}

}  // namespace
}  // namespace moat::test

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace moat::test {
namespace {

// Drives the mover every fixed step: a walk at `speed` plus gravity it keeps itself, or simpleMove.
class Walker : public Behaviour {
public:
    Vec3 speed{0};
    bool simple = false;
    float fall = 0;
    CollisionFlags last = CollisionFlags::None;
    void fixedUpdate() override {
        auto* cc = getComponent<CharacterController>();
        const float dt = time().deltaTime();
        if (simple) {
            cc->simpleMove(speed);
            return;
        }
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
        last = cc->move(Vec3(speed.x * dt, fall * dt, speed.z * dt));
    }
};

class MoverTest : public PhysicsTest {
protected:
    void SetUp() override {
        floor();
        player = mover({0, 1.1f, 0});
        walker = player->addComponent<Walker>();
        log = player->addComponent<PhysicsLog>();
        cc = player->getComponent<CharacterController>();
        settle();
    }
    Vec3 pos() const { return player->transform().position(); }
    // Feet height: the capsule's bottom (the body's origin sits at its centre here).
    float feet() const { return pos().y - 1.0f; }

    GameObject* player = nullptr;
    Walker* walker = nullptr;
    PhysicsLog* log = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(MoverTest, SettlesOnTheFloorAndWalksAtTheAskedSpeed) {
    run(0.5);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), 0.05f, 0.01f);  // rests skinWidth above the floor
    const Vec3 a = pos();
    walker->speed = {0, 0, 3};
    run(1.0);
    const Vec3 b = pos();
    EXPECT_NEAR(b.z - a.z, 3.0f, 0.15f);
    EXPECT_NEAR(b.y, a.y, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().z, 3.0f, 0.05f);
}

TEST_F(MoverTest, SlidesAlongAWallAndReportsTheHit) {
    box("Wall", {0, 1, 3}, {20, 4, 1}, false);
    settle();
    run(0.3);
    walker->speed = {2, 0, 2};  // into the wall at 45 degrees
    run(2.0);
    EXPECT_NEAR(pos().z, 2.5f - 0.55f, 0.02f);  // face minus radius and skin
    EXPECT_GT(pos().x, 3.0f);                   // kept sliding sideways
    EXPECT_TRUE(any(walker->last & CollisionFlags::Sides));
    EXPECT_TRUE(any(walker->last & CollisionFlags::Below));
    bool sawWall = false;
    for (auto& h : log->hits) {
        if (h.gameObject->name() != "Wall") continue;
        sawWall = true;
        EXPECT_NEAR(h.normal.z, -1, 0.05f);
        EXPECT_NEAR(h.moveDirection.y, 0, 1e-4f);
        EXPECT_GT(h.moveDirection.z, 0.1f);
        EXPECT_EQ(h.controller, cc);
    }
    EXPECT_TRUE(sawWall);
}

struct LedgeCase {
    float height;
    bool climbs;
};
class MoverLedgeTest : public MoverTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(MoverLedgeTest, StepsUpOnlyUnderTheStepOffset) {
    const LedgeCase c = GetParam();
    box("Ledge", {0, c.height / 2, 5}, {10, c.height, 4});  // front face at z 3
    settle();
    run(0.3);
    walker->speed = {0, 0, 2};
    run(3.0);
    if (c.climbs) {
        EXPECT_GT(pos().z, 3.5f);
        EXPECT_NEAR(feet(), c.height + 0.05f, 0.02f);
    } else {
        EXPECT_LT(pos().z, 3.0f - 0.5f + 0.01f);
        EXPECT_NEAR(feet(), 0.05f, 0.02f);
    }
}
INSTANTIATE_TEST_SUITE_P(Heights, MoverLedgeTest,
                         ::testing::Values(LedgeCase{0.2f, true}, LedgeCase{0.35f, true}, LedgeCase{0.5f, false},
                                           LedgeCase{1.0f, false}));

TEST_F(MoverTest, ClimbsAGentleSlopeAndRefusesASteepOne) {
    // Two ramps side by side, rising toward +z out of the floor near z 4: 30 degrees at x -5, 60 at x 15.
    GameObject* gentle = box("Gentle", {-5, 0, 4}, {4, 0.2f, 12});
    gentle->transform().setEulerAngles({-30, 0, 0});
    GameObject* steep = box("Steep", {15, 0, 4}, {4, 0.2f, 12});
    steep->transform().setEulerAngles({-60, 0, 0});
    settle();
    auto climb = [&](float x) {
        player->transform().setPosition({x, 1.1f, 0});
        walker->speed = {0, 0, 0};
        run(0.3);
        walker->speed = {0, 0, 2};
        run(3.0);
        return feet();
    };
    EXPECT_GT(climb(-5), 0.8f);   // walked up the gentle ramp
    EXPECT_LT(climb(15), 0.45f);  // stopped at the foot of the steep one (at most the step offset)
}

TEST_F(MoverTest, GroundedOnlyOnTheFloorAndFallsUnderGravity) {
    run(0.3);
    EXPECT_TRUE(cc->isGrounded());
    player->transform().setPosition({0, 10, 0});  // a teleport
    run(0.1);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(pos().y, 10.0f);
    EXPECT_LT(cc->velocity().y, -0.5f);
    run(2.0);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), 0.05f, 0.01f);
}

TEST_F(MoverTest, SimpleMoveAddsGravityItself) {
    walker->simple = true;
    player->transform().setPosition({0, 5.0f, 0});
    run(0.5);  // about g t^2 / 2 = 1.2 below the start
    EXPECT_NEAR(pos().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    run(1.5);
    EXPECT_TRUE(cc->isGrounded());
    walker->speed = {1, 5, 0};  // y is ignored
    const Vec3 a = pos();
    run(1.0);
    EXPECT_NEAR(pos().x - a.x, 1.0f, 0.1f);
    EXPECT_NEAR(pos().y, a.y, 0.01f);
}

TEST_F(MoverTest, HeightChangedAtRunTimeFitsUnderALowCeiling) {
    box("Ceiling", {0, 2.0f, 4}, {10, 0.5f, 4});  // underside at 1.75, from z 2 to 6
    settle();
    run(0.3);
    walker->speed = {0, 0, 2};
    run(1.5);
    EXPECT_LT(pos().z, 2.0f);  // 2 high: blocked
    // Crouch through an animatable property, as a clip would.
    EXPECT_TRUE(cc->setFloatProperty("CharacterController.height", 1.2f));
    float h = 0;
    EXPECT_TRUE(cc->getFloatProperty("CharacterController.height", h));
    EXPECT_EQ(h, 1.2f);
    EXPECT_TRUE(cc->setFloatProperty("CharacterController.center.y", -0.4f));
    EXPECT_FALSE(cc->setFloatProperty("CharacterController.mass", 1));
    run(3.0);
    EXPECT_GT(pos().z, 6.0f);
}

TEST_F(MoverTest, SizesScaleWithTheBodyEvenWithAFlatZScale) {
    player->transform().setLocalScale({1.5f, 1.5f, 0});
    player->transform().setPosition({0, 3, 0});
    run(1.5);
    // Capsule 3 high: the centre rests 1.5 plus the scaled skin above the floor.
    EXPECT_NEAR(pos().y, 1.5f + 0.075f, 0.02f);
    box("Wall", {0, 1, 4}, {20, 4, 1});
    settle();
    walker->speed = {0, 0, 2};
    run(3.0);
    EXPECT_NEAR(pos().z, 3.5f - 0.75f - 0.075f, 0.02f);
}

TEST_F(MoverTest, RisingPlatformLiftsAMoverThatIsNudged) {
    GameObject* lift = box("Lift", {0, -0.25f, 0}, {3, 0.5f, 3});
    settle();
    walker->simple = true;
    walker->speed = {0, 0, 0.001f};
    run(0.3);
    const float before = pos().y;
    for (int i = 0; i < 30; i++) {
        lift->transform().setPosition(lift->transform().position() + Vec3(0, 0.02f, 0));
        step();
    }
    EXPECT_NEAR(pos().y - before, 0.6f, 0.05f);  // its top started level with the floor
}

}  // namespace
}  // namespace moat::test

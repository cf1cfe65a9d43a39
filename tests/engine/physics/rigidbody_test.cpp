/*
 * Drops, pushes, spins, drags and blasts box bodies over a floor and compares position, velocity
 * and sleep with simple mechanics. Most tests build bodies with crate(), which also wakes them,
 * then advance physics by counted steps of 0.02 s, so 50 steps make one second and no fixedUpdate
 * runs. The scene test at the end uses run() instead, since it checks what loading does to the
 * collider count.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace moat::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        floor();
        settle();
    }
    // A unit cube centred on `pos`, so one at rest on the floor has its centre at y 0.5. The
    // settle() here also wakes whatever else the test has built so far.
    Rigidbody* crate(const Vec3& pos, float mass = 1) {
        GameObject* o = box("Crate", pos, {1, 1, 1});
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        settle();
        return rb;
    }
};

TEST_F(RigidbodyTest, ADroppedBodyLandsAndSleeps) {
    Rigidbody* rb = crate({0, 3, 0});
    steps(10);
    EXPECT_LT(rb->transform().position().y, 3.0f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    // Falling 2.5 takes about 0.7 s, or 36 steps; the rest of the 5 s is for coming to rest and
    // falling asleep.
    steps(250);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(rb->isSleeping());
    // The wake-up is checked with no step in between, so the push itself must cause it.
    rb->addForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->isSleeping());
}

// A body with no solid collider of its own (a holder of triggers) touches nothing: one that falls
// falls through the floor, one carried about passes through a crate without a push, and while carried
// its trigger still meets what it passes.
TEST_F(RigidbodyTest, ABodyWithoutSolidCollidersTouchesNothing) {
    GameObject* faller = make("Faller");
    faller->transform().setPosition({5, 0.3f, 0});
    faller->addComponent<Rigidbody>();
    GameObject* holder = make("Holder");
    holder->transform().setPosition({-3, 0.5f, 0});
    holder->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* volume = make("Volume", holder);
    auto* trig = volume->addComponent<SphereCollider>();
    trig->setRadius(0.3f);
    trig->setIsTrigger(true);
    auto* log = volume->addComponent<PhysicsLog>();
    // Wakes the faller, the holder and its volume too, through crate()'s settle().
    Rigidbody* rb = crate({0, 0.5f, 0});
    steps(20);
    // Carries the holder from x -3 to 3, right through the crate. A step after each 0.1 lets the
    // trigger, 0.6 wide, meet it on the way; one unbroken overlap gives a single enter.
    for (int i = 0; i < 60; i++) {
        holder->transform().setPosition(holder->transform().position() + Vec3(0.1f, 0, 0));
        steps(1);
    }
    steps(30);
    EXPECT_LT(faller->transform().position().y, -1.0f);
    EXPECT_NEAR(rb->transform().position().x, 0.0f, 0.01f);
    EXPECT_EQ(log->count("enter", "Crate"), 1);
}

struct ForceCase {
    const char* what;
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one step, with a push of 10 along the body's own +x
};

TEST_F(RigidbodyTest, ForcesInOwnAxesByMode) {
    // Force and Impulse divide by the mass, the other two ignore it; Force and Acceleration also
    // scale with the step. A push of 10 on mass 2 thus gives 0.1, 5, 10 and 0.2.
    const ForceCase cases[] = {
        {"force over one step", ForceMode::Force, 2, 10.0f / 2 * 0.02f},
        {"impulse", ForceMode::Impulse, 2, 10.0f / 2},
        {"velocity change", ForceMode::VelocityChange, 2, 10.0f},
        {"acceleration over one step", ForceMode::Acceleration, 2, 10.0f * 0.02f},
    };
    float x = 0;
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* rb = crate({x, 5, 0}, c.mass);
        // Earlier crates stay in the scene and drift along z, so each new one gets its own lane.
        x += 5;
        rb->setUseGravity(false);
        rb->transform().setEulerAngles({0, 90, 0});  // own +x is world -z
        rb->addRelativeForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().z, -c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
        steps(5);
        EXPECT_LT(rb->transform().position().z, 0);
    }
}

TEST_F(RigidbodyTest, KinematicOffMakesItFall) {
    Rigidbody* rb = crate({0, 3, 0});
    rb->setIsKinematic(true);
    steps(20);
    EXPECT_NEAR(rb->transform().position().y, 3.0f, 1e-5f);
    rb->transform().setPosition({1, 4, 0});  // moved by a script while kinematic
    steps(1);
    EXPECT_NEAR(rb->transform().position().y, 4.0f, 1e-5f);
    // The fall must start from the place set by the script: 0.4 s takes it about 0.8 down from y
    // 4, with x still 1.
    rb->setIsKinematic(false);
    steps(20);
    EXPECT_LT(rb->transform().position().y, 3.5f);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 1e-3f);
    steps(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, GravityOffFrozenRotationAndDrag) {
    Rigidbody* floating = crate({0, 3, 0});
    floating->setUseGravity(false);
    steps(20);
    EXPECT_NEAR(floating->transform().position().y, 3.0f, 1e-4f);

    Rigidbody* frozen = crate({5, 3, 0});
    frozen->setFreezeRotation(true);
    // Pushing half a unit above the centre would tumble a crate that is free to turn; here only
    // the speed may change.
    frozen->addForceAtPosition({0, 0, 50}, frozen->transform().position() + Vec3(0, 0.5f, 0), ForceMode::Impulse);
    steps(5);
    EXPECT_LT(angleBetween(frozen->transform().rotation(), kIdentity), 0.01f);
    EXPECT_GT(frozen->velocity().z, 10.0f);

    Rigidbody* spun = crate({10, 3, 0});
    spun->setUseGravity(false);
    spun->addForceAtPosition({0, 0, 5}, spun->transform().position() + Vec3(0, 0.5f, 0), ForceMode::Impulse);
    steps(5);
    EXPECT_GT(angleBetween(spun->transform().rotation(), kIdentity), 1.0f);

    Rigidbody* dragged = crate({15, 3, 0});
    dragged->setUseGravity(false);
    dragged->setDrag(2);
    dragged->setVelocity({0, 0, 10});
    // That is about 1.35; damping applied step by step, as 0.96 to the 50th, gives 1.30, well
    // within the tolerance.
    steps(50);  // one second: about e^-2 of the speed left
    EXPECT_NEAR(dragged->velocity().z, 10 * std::exp(-2.0f), 0.3f);
}

TEST_F(RigidbodyTest, ExplosionThrowsBodiesFoundByOverlapSphere) {
    Rigidbody* a = crate({1, 0.5f, 0});
    Rigidbody* b = crate({-1, 0.5f, 0});
    Rigidbody* far = crate({20, 0.5f, 0});
    for (Collider* c : physics.overlapSphere({0, 0.5f, 0}, 5)) {
        // The sphere also reaches the floor, which has no body, hence the check. Each crate has
        // one collider and so is pushed once. The blast is level with their centres, so the lift
        // comes from the modifier of 3.
        if (Rigidbody* rb = c->attachedRigidbody()) rb->addExplosionForce(10, {0, 0.5f, 0}, 5, 3, ForceMode::Impulse);
    }
    steps(1);
    EXPECT_GT(a->velocity().x, 0.5f);
    EXPECT_LT(b->velocity().x, -0.5f);
    EXPECT_GT(a->velocity().y, 0.5f);  // the upward modifier lifts them
    EXPECT_NEAR(glm::length(far->velocity()), 0, 1e-3f);
}

TEST_F(RigidbodyTest, ScenesUnloadCleanly) {
    engine.app().registerScene("Room", [](Engine& e) {
        GameObject* o = e.scene().createObject("Crate");
        o->addComponent<BoxCollider>();
        o->addComponent<Rigidbody>();
    });
    ASSERT_TRUE(engine.loadSceneNow("Room"));
    run(0.2);
    EXPECT_EQ(physics.colliderCount(), 1u);  // the fixture's floor went with the first scene
    GameObject* crate = engine.scene().find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_LT(crate->transform().position().y, 0);
    // Loading the same scene again must replace the old crate, not add to it, and the count must
    // be right before anything runs. The `crate` pointer belongs to the unloaded scene from here
    // on.
    ASSERT_TRUE(engine.loadSceneNow("Room"));
    EXPECT_EQ(physics.colliderCount(), 1u);
    run(0.1);
    EXPECT_EQ(physics.colliderCount(), 1u);
}

}  // namespace
}  // namespace moat::test

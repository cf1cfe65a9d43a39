// A NaN or an infinity never gets into a transform or a physics body: the old value stays, and the
// refusal is traced.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/physics_fixture.h"

namespace moat::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class NonFiniteTest : public PhysicsTest {
protected:
    // Counts over the whole trace so far, so a caller that shares a field name between cases needs
    // the difference around one call. The closing quote in the pattern keeps a field from matching
    // a longer name that starts the same way.
    int refusals(const std::string& field) {
        int n = 0;
        for (const std::string& l : engine.trace().lines())
            if (l.find("\"event\":\"nonfinite\"") != std::string::npos &&
                l.find("\"field\":\"" + field + "\"") != std::string::npos)
                n++;
        return n;
    }
};

TEST_F(NonFiniteTest, TransformsKeepTheirLastGoodValues) {
    // The field is the name the refusal is traced under, not the setter's: world, local and
    // relative position changes all count as "position".
    struct Case {
        const char* name;
        const char* field;
        std::function<void(Transform&)> set;
    } cases[] = {
        {"a NaN position", "position", [](Transform& t) { t.setPosition({kNaN, 0, 0}); }},
        {"an infinite local position", "position", [](Transform& t) { t.setLocalPosition({0, -kInf, 0}); }},
        {"a NaN rotation", "rotation", [](Transform& t) { t.setRotation(Quat(kNaN, 0, 1, 0)); }},
        {"a turn by infinite degrees", "rotation", [](Transform& t) { t.setLocalEulerAngles({0, kInf, 0}); }},
        {"a rotate by NaN", "rotation", [](Transform& t) { t.rotate({0, kNaN, 0}); }},
        {"an infinite scale", "scale", [](Transform& t) { t.setLocalScale({1, kInf, 1}); }},
        {"a translate by NaN", "position", [](Transform& t) { t.translate({kNaN, 0, 0}); }},
        {"both at once, the rotation bad", "rotation",
         [](Transform& t) { t.setPositionAndRotation({9, 9, 9}, Quat(kNaN, 0, 0, 0)); }},
    };
    // The offset keeps world and local values apart: a child at local (4, 5, 6) stands at world
    // (5, 7, 9).
    GameObject* parent = make("Parent");
    parent->transform().setPosition({1, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = make("Thing", parent);
        o->transform().setLocalPosition({4, 5, 6});
        o->transform().setLocalEulerAngles({0, 30, 0});
        o->transform().setLocalScale({2, 2, 2});
        const Vec3 pos = o->transform().position();
        const Quat rot = o->transform().rotation();
        // Earlier cases leave their lines in the trace: by the translate case "position" already
        // stands at 2 and must go to 3.
        const int before = refusals(c.field);
        c.set(o->transform());
        // Exact comparison also catches a stored NaN, which equals nothing. In the last case (9,
        // 9, 9) is finite, yet the bad rotation must keep it out too.
        EXPECT_EQ(o->transform().position(), pos);
        EXPECT_EQ(o->transform().rotation(), rot);
        EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
        // Exactly one more: a setter that works through another must not trace the same refusal
        // twice.
        EXPECT_EQ(refusals(c.field), before + 1);
        // The next good value is taken as usual.
        o->transform().setLocalPosition({7, 8, 9});
        EXPECT_EQ(o->transform().localPosition(), Vec3(7, 8, 9));
    }
}

TEST_F(NonFiniteTest, BodiesRefuseNonFinitePushesAndGoOnAsBefore) {
    floor();
    // Its underside starts 2.5 above the floor and the first 5 steps last only 0.1 s, so the
    // pushes meet a falling body, not a resting one.
    GameObject* o = box("Crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = o->addComponent<Rigidbody>();
    rb->setMass(1);
    settle();
    steps(5);
    // The push at a NaN point has a finite force; the point alone must get it refused, under
    // "force".
    struct Case {
        const char* name;
        const char* field;
        std::function<void(Rigidbody&)> push;
    } cases[] = {
        {"velocity", "velocity", [](Rigidbody& b) { b.setVelocity({kNaN, 0, 0}); }},
        {"angular velocity", "angularVelocity", [](Rigidbody& b) { b.setAngularVelocity({0, kInf, 0}); }},
        {"force", "force", [](Rigidbody& b) { b.addForce({0, kInf, 0}, ForceMode::Impulse); }},
        {"relative force", "force", [](Rigidbody& b) { b.addRelativeForce({kNaN, 0, 0}); }},
        {"force at a NaN point", "force", [](Rigidbody& b) { b.addForceAtPosition({0, 1, 0}, {kNaN, 0, 0}); }},
        {"torque", "torque", [](Rigidbody& b) { b.addTorque({kNaN, 0, 0}, ForceMode::VelocityChange); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = refusals(c.field);
        c.push(*rb);
        EXPECT_EQ(refusals(c.field), before + 1);
        // Steps let a bad value that slipped into the body spread to its velocity and pose, where
        // the checks below see it.
        steps(2);
        EXPECT_TRUE(isFinite(rb->velocity()) && isFinite(rb->angularVelocity()));
        EXPECT_TRUE(isFinite(o->transform().position()) && isFinite(o->transform().rotation()));
    }
    // 250 steps of 0.02 s are 5 s, ample for the drop; a unit box then rests with its centre at
    // 0.5.
    steps(250);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f) << "it fell and lies on the floor as usual";
}

TEST_F(NonFiniteTest, AMoverAskedToMoveByNaNStaysWhereItIs) {
    floor();
    // Half the height of 2 plus the skin of 0.05, so it starts at its resting height.
    GameObject* p = mover({0, 1.05f, 0});
    settle();
    run(0.3);
    auto* cc = p->getComponent<CharacterController>();
    const Vec3 at = p->transform().position();
    for (Vec3 m : {Vec3(kNaN, 0, 0), Vec3(0, kInf, 0), Vec3(0, 0, -kInf)}) {
        cc->move(m);
        EXPECT_EQ(p->transform().position(), at);
    }
    // No earlier count is needed here: the three moves above are the only bad ones in this test.
    EXPECT_EQ(refusals("move"), 3);
    cc->move({1, 0, 0});
    EXPECT_GT(p->transform().position().x, 0.9f);
}

}  // namespace
}  // namespace moat::test

// Agents on baked meshes: crossing storeys, path state, live settings, warps, hiding, unreachable goals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/nav/nav_test_support.h"

namespace moat::test {
namespace {

// Two storeys: a ground floor, an upper floor 3 m up over its west half, and a ramp along the north
// edge from the ground (x 6) up to the upper floor's edge (x -2). The only way up is the ramp.
enum class Ramp { Box, Mesh };

// Runs one climbing test against two ramp shapes, so a tilted box and a raw triangle mesh must
// both bake into the same walkable link between the storeys.
class TwoStorey : public NavTest, public ::testing::WithParamInterface<Ramp> {
protected:
    // Only adds geometry to the scene. Nothing is walkable until bakeNow runs, so call it first.
    void build(Ramp ramp) {
        floorSlab({0, 0, 0}, 24, 12);
        floorSlab({-7, 3, 0}, 10, 12);  // x -12..-2
        if (ramp == Ramp::Box) {
            const float angle = std::atan2(3.0f, 8.0f);
            // Midpoint of the sloping surface, halfway between (6, 0) and (-2, 3). A box is placed
            // by its centre, so the centre is then sunk 0.15, half the thickness, along the
            // surface normal to leave the top face on the slope. The slope is about 8.54 m long
            // and the box 9, so each end runs roughly 0.23 m past its floor's edge and leaves no
            // gap in the mesh.
            const Vec3 top(2, 1.5f, 3.5f);
            const Vec3 normal(std::sin(angle), std::cos(angle), 0);
            box("Ramp", top - normal * 0.15f, {9.0f, 0.3f, 3.0f}, NavArea::Walkable, {0, 0, -angle * kRad2Deg});
        } else {
            GameObject* o = make("Ramp");
            auto* g = o->addComponent<NavGeometry>();
            // Two triangles sharing a diagonal. The quad runs 0.3 m past both ends of the slope,
            // dipping to -0.1 under the ground and ending at 3.05 just over the upper floor, so it
            // overlaps both storeys.
            g->setMesh({{6.3f, -0.1f, 2}, {6.3f, -0.1f, 5}, {-2.3f, 3.05f, 5}, {-2.3f, 3.05f, 2}}, {0, 1, 2, 0, 2, 3});
        }
    }
};

TEST_P(TwoStorey, AgentClimbsTheRampAndStopsWithinItsStoppingDistance) {
    build(GetParam());
    NavMeshAgent* a = agent({4, 0, -3});
    a->setStoppingDistance(1.0f);
    bakeNow();
    ASSERT_TRUE(nav.hasMesh());
    ASSERT_TRUE(a->isOnNavMesh());
    const Vec3 goal(-8, 3, -3);
    ASSERT_TRUE(a->setDestination(goal));
    bool onRamp = false;
    // The lambda runs after every frame and also gathers evidence: onRamp latches once the agent
    // is seen in the ramp's strip at a height between the storeys. Distance alone would not prove
    // arrival, since the agent may still be braking inside its stopping distance, hence the check
    // for zero velocity.
    const bool arrived = runUntil(20, [&] {
        const Vec3 p = a->transform().position();
        onRamp |= p.z > 1.8f && p.y > 0.8f && p.y < 2.2f;
        return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance() && a->velocity() == vec3::zero;
    });
    ASSERT_TRUE(arrived) << "at " << a->transform().position().x << "," << a->transform().position().y << ","
                         << a->transform().position().z;
    EXPECT_TRUE(onRamp) << "the upper floor is reachable only by the ramp";
    const Vec3 p = a->transform().position();
    EXPECT_NEAR(p.y, 3.0f, 0.25f);
    EXPECT_LE(flatDistance(p, goal), 1.0f + 0.05f);
    // The lower bound allows up to 0.3 m of drift past the stopping distance.
    EXPECT_GT(flatDistance(p, goal), 0.7f) << "it stops at its stopping distance, not on the goal";
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
    EXPECT_TRUE(a->hasPath());
    // Standing still stays exactly still.
    run(0.5);
    EXPECT_EQ(a->velocity(), vec3::zero);
    EXPECT_LT(glm::length(a->transform().position() - p), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ramps, TwoStorey, ::testing::Values(Ramp::Box, Ramp::Mesh),
                         [](const auto& info) { return info.param == Ramp::Box ? "Box" : "Mesh"; });

// One long hall, 30 m east-west.
class Hall : public NavTest {
protected:
    // The slab covers x -16..16 and z -3..3, so the goals used below, out to x 14 and -14, lie on
    // the mesh. A failed ASSERT here makes gtest skip the test body, so the tests may use the
    // agent without checking it again.
    void SetUp() override {
        floorSlab({0, 0, 0}, 32, 6);
        a = agent({-12, 0, 0});
        bakeNow();
        ASSERT_TRUE(a->isOnNavMesh());
    }
    NavMeshAgent* a = nullptr;
};

TEST_F(Hall, RemainingDistanceIsUnknownUntilThePathIsPlanned) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(a->remainingDistance(), inf) << "no destination yet";
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Invalid);

    ASSERT_TRUE(a->setDestination({12, 0, 0}));
    EXPECT_TRUE(a->pathPending()) << "pending from the call until the crowd has planned it";
    EXPECT_EQ(a->remainingDistance(), inf);
    step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
    const float first = a->remainingDistance();
    // The hall is empty, so the path is the straight line from x -12 to x 12.
    EXPECT_NEAR(first, 24.0f, 0.3f);

    // Setting the same point again (scripts do it every frame) neither re-plans nor goes pending.
    ASSERT_TRUE(a->setDestination({12, 0, 0}));
    EXPECT_FALSE(a->pathPending());
    run(1.0);
    EXPECT_LT(a->remainingDistance(), first - 1.0f);
    // On a straight path the remaining length equals the flat distance to the goal, which gives an
    // independent check of the value.
    EXPECT_NEAR(a->remainingDistance(), flatDistance(a->transform().position(), {12, 0, 0}), 0.05f);

    // A new far point: unknown again until planned.
    ASSERT_TRUE(a->setDestination({-14, 0, 2}));
    // Going pending depends on how far the goal moves: this one jumps across the hall, while the
    // small slides in the next test must not go pending.
    EXPECT_TRUE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), inf);
    step();
    EXPECT_TRUE(std::isfinite(a->remainingDistance()));

    a->resetPath();
    // No step comes between, so resetPath has to clear the path within the call itself.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), inf);
}

TEST_F(Hall, ChasingAMovingTargetKeepsThePathPlanned) {
    ASSERT_TRUE(a->setDestination({0, 0, 0}));
    step();
    for (int i = 0; i < 60; i++) {
        // Each frame shifts the goal by about 0.054 m, roughly 3.2 m/s at 60 frames a second.
        // Replanning from scratch for each shift would leave the path pending on every frame of a
        // chase.
        ASSERT_TRUE(a->setDestination({0.05f * static_cast<float>(i), 0, 0.02f * static_cast<float>(i)}));
        EXPECT_FALSE(a->pathPending()) << "a target sliding along the floor moves the path's end at once";
        step();
    }
    // The last goal set was (2.95, 0, 1.18), for i = 59. The rounded (3, 0, 1.2) is about 0.05 m
    // off, well inside the 0.15 tolerance.
    const float want = glm::length(Vec3(3.0f, 0, 1.2f) - a->transform().position());
    EXPECT_NEAR(a->remainingDistance(), want, 0.15f);
}

TEST_F(Hall, SpeedChangedMidWayTakesEffect) {
    a->setSpeed(2.0f);
    // At 20 m/s² the agent reaches 2 m/s in a tenth of a second, so the first run ends at a steady
    // speed. The whole test covers about 8 of the 26 m to the goal, which keeps braking out of the
    // measurements.
    a->setAcceleration(20.0f);
    ASSERT_TRUE(a->setDestination({14, 0, 0}));
    run(1.0);
    // Average speed from the change in x alone, which is enough because the path runs along x.
    // Each call also advances the simulation.
    auto speedOver = [&](double seconds) {
        const float x0 = a->transform().position().x;
        run(seconds);
        return (a->transform().position().x - x0) / static_cast<float>(seconds);
    };
    EXPECT_NEAR(speedOver(0.5), 2.0f, 0.1f);
    EXPECT_NEAR(glm::length(a->velocity()), 2.0f, 0.05f);
    a->setSpeed(5.0f);
    run(0.5);
    EXPECT_NEAR(speedOver(0.5), 5.0f, 0.15f);
}

TEST_F(Hall, TurnsTowardItsWayAtItsAngularSpeed) {
    a->setAngularSpeed(90.0f);
    a->transform().setEulerAngles({0, 180, 0});  // facing west, away from the goal
    step();                                       // (that write is a warp onto the same spot)
    ASSERT_TRUE(a->setDestination({12, 0, 0}));
    // From yaw 180 to yaw 90 is a quarter turn, one second's work at this rate. Half a second
    // should give close to 45 degrees, and the bounds of 30 and 48 leave room for the frames at
    // either end.
    run(0.5);
    const float turned = angleBetween(a->transform().rotation(), euler(0, 180, 0));
    EXPECT_GT(turned, 30.0f);
    EXPECT_LE(turned, 90.0f * 0.5f + 3.0f) << "no faster than 90 degrees a second";
    run(2.0);
    EXPECT_LT(angleBetween(a->transform().rotation(), euler(0, 90, 0)), 3.0f) << "ends facing east";
}

TEST_F(Hall, WithoutAutoBrakingItStopsAtOnceAtTheStoppingDistance) {
    a->setAutoBraking(false);
    a->setStoppingDistance(2.0f);
    ASSERT_TRUE(a->setDestination({0, 0, 0}));
    float lastSpeed = 0;
    ASSERT_TRUE(runUntil(10, [&] {
        // The agent also has zero velocity before it sets off, 12 m from the goal. The distance
        // check keeps that standing start from being taken for the stop.
        if (a->velocity() == vec3::zero && a->remainingDistance() < 5) return true;
        // Skipped on the frame that ends the wait, so it keeps the speed of the last moving frame.
        lastSpeed = glm::length(a->velocity());
        return false;
    }));
    EXPECT_GT(lastSpeed, 3.0f) << "full speed right up to the stop";
    EXPECT_LE(a->remainingDistance(), 2.0f);
    // The stop falls on a frame boundary, so the agent may overrun the 2 m line by a frame's
    // travel, about 0.06 m at 3.5 m/s.
    EXPECT_GT(a->remainingDistance(), 1.8f);
}

// Warps by writing the object's transform, hidden or shown.
class Warp : public Hall, public ::testing::WithParamInterface<bool> {};

TEST_P(Warp, WritingTheTransformMovesTheAgentThere) {
    const bool hidden = GetParam();
    ASSERT_TRUE(a->setDestination({12, 0, 0}));
    run(1.0);
    GameObject& o = a->gameObject();
    if (hidden) o.setActive(false);
    o.transform().setPosition({8, 0, 2});
    if (hidden) {
        // Lets a whole frame pass with the object hidden, so the new position is picked up when it
        // is shown again and not while it is active.
        step();
        o.setActive(true);
    }
    step();
    // The agent still has its goal and may already have walked a little during this step, hence
    // the loose 0.2.
    EXPECT_LT(glm::length(a->nextPosition() - Vec3(8, 0, 2)), 0.2f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasDestination()) << "it keeps its destination across the warp";
    ASSERT_TRUE(runUntil(5, [&] { return a->remainingDistance() < 0.05f; }));
    EXPECT_LT(flatDistance(a->transform().position(), {12, 0, 0}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(HiddenOrShown, Warp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Hidden" : "Shown"; });

TEST_F(Hall, WarpCallPlacesOnTheNearestMeshPoint) {
    EXPECT_TRUE(a->warp({5, 0.6f, 1}));
    // Checked before any step: warp writes the transform at once, dropping the 0.6 m of height.
    // The check after the step shows that the crowd agrees and does not pull the agent back.
    EXPECT_LT(glm::length(a->transform().position() - Vec3(5, 0, 1)), 0.15f);
    step();
    EXPECT_LT(glm::length(a->nextPosition() - Vec3(5, 0, 1)), 0.15f);
    EXPECT_FALSE(a->warp({5, 40, 1})) << "nothing near";
    EXPECT_LT(glm::length(a->transform().position() - Vec3(5, 0, 1)), 0.15f) << "a failed warp leaves it be";
}

// Ways to stop an agent mid-way; each is undone and the agent goes on to its goal.
enum class Halt { Hide, Disable, IsStopped };

class Stop : public Hall, public ::testing::WithParamInterface<Halt> {};

TEST_P(Stop, StopsAndResumes) {
    const Halt how = GetParam();
    ASSERT_TRUE(a->setDestination({12, 0, 0}));
    run(1.5);
    // Applies or undoes the halt by the same means, so set(false) exactly reverses set(true).
    auto set = [&](bool halted) {
        if (how == Halt::Hide) a->gameObject().setActive(!halted);
        if (how == Halt::Disable) a->setEnabled(!halted);
        if (how == Halt::IsStopped) a->setIsStopped(halted);
    };
    set(true);
    run(1.5);  // braking (isStopped) or gone at once
    const Vec3 held = a->transform().position();
    run(1.0);
    EXPECT_LT(glm::length(a->transform().position() - held), 1e-4f);
    EXPECT_EQ(a->velocity(), vec3::zero);
    EXPECT_EQ(a->isOnNavMesh(), how == Halt::IsStopped) << "only isStopped keeps it in the crowd";
    EXPECT_EQ(a->hasPath(), how == Halt::IsStopped);
    set(false);
    // No destination is set again here. Even the ways that drop the path must keep the goal and
    // plan anew from it.
    ASSERT_TRUE(runUntil(10, [&] { return a->remainingDistance() < 0.05f && a->velocity() == vec3::zero; }));
    EXPECT_LT(flatDistance(a->transform().position(), {12, 0, 0}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Ways, Stop, ::testing::Values(Halt::Hide, Halt::Disable, Halt::IsStopped),
                         [](const auto& info) {
                             return info.param == Halt::Hide ? "Hide" : info.param == Halt::Disable ? "Disable" : "IsStopped";
                         });

TEST_F(NavTest, UnreachableGoalGivesAPartialPathToTheNearestReachablePoint) {
    floorSlab({0, 0, 0}, 12, 6);
    floorSlab({0, 3, 8}, 6, 4);  // a balcony with no way up
    NavMeshAgent* a = agent({-4, 0, 0});
    bakeNow();
    ASSERT_TRUE(a->setDestination({0, 3, 8}));
    step();
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(a->hasPath());
    ASSERT_TRUE(runUntil(10, [&] { return a->velocity() == vec3::zero && !a->pathPending() && a->remainingDistance() < 0.05f; }));
    const Vec3 p = a->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.2f);
    // The floor ends at z 3 and the mesh stays one agent radius, 0.5, inside the edge, which gives
    // 2.5.
    EXPECT_NEAR(p.z, 2.5f, 0.3f) << "at the ground floor's edge nearest the balcony";
    // Distance from the best reachable spot to the goal, about 6.26 m. The agent may end at most
    // half a metre worse than that.
    const float best = glm::length(Vec3(0, 0, 2.5f) - Vec3(0, 3, 8));
    EXPECT_LT(glm::length(p - Vec3(0, 3, 8)), best + 0.5f);

    // A point nowhere near any mesh is refused and the old path stays.
    EXPECT_FALSE(a->setDestination({0, 40, 0}));
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    EXPECT_EQ(nav.calculatePath({-4, 0, 0}, {0, 3, 8}).status, NavPathStatus::Partial);
    EXPECT_EQ(nav.calculatePath({-4, 0, 0}, {4, 0, 1}).status, NavPathStatus::Complete);
}

TEST_F(NavTest, AvoidanceOffLetsAgentsPassThroughEachOther) {
    floorSlab({0, 0, 0}, 20, 3);
    // Both settings run on the same floor, with new agents and a new bake in each pass.
    for (bool avoid : {true, false}) {
        NavMeshAgent* a = agent({-6, 0, 0}, "A");
        NavMeshAgent* b = agent({6, 0, 0}, "B");
        a->setObstacleAvoidance(avoid);
        b->setObstacleAvoidance(avoid);
        bakeNow();
        ASSERT_TRUE(a->setDestination({6, 0, 0}));
        ASSERT_TRUE(b->setDestination({-6, 0, 0}));
        float closest = 100;
        // 300 frames are 5 s, enough for both to cross the 12 m and meet near the middle.
        for (int i = 0; i < 300; i++) {
            step();
            closest = std::min(closest, glm::length(a->nextPosition() - b->nextPosition()));
        }
        if (avoid)
            EXPECT_GT(closest, 0.6f) << "they keep apart";
        else
            EXPECT_LT(closest, 0.3f) << "straight through each other";
        EXPECT_LT(flatDistance(a->nextPosition(), {6, 0, 0}), 0.3f);
        engine.scene().destroy(&a->gameObject());
        engine.scene().destroy(&b->gameObject());
        // Destruction is queued, so a frame has to end before the next pass puts its own agents in
        // the same places.
        step();
    }
}

}  // namespace
}  // namespace moat::test

// Carving obstacles: a door shuts a doorway and opening it restores the way, within a frame.
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_test_support.h"

namespace moat::test {
namespace {

// Two rooms joined by one 2 m doorway at x 0, z -1..1; optionally a second doorway further north.
class Rooms : public NavTest {
protected:
    // The walls stand on a floor reaching z -7..7 and close it from edge to edge apart from the
    // doorways, so no path can slip round their ends.
    void build(bool secondDoorway) {
        floorSlab({0, 0, 0}, 20, 14);
        if (secondDoorway) {
            wall({0, 1.5f, -4.0f}, {0.4f, 3, 6});    // z -7..-1
            wall({0, 1.5f, 2.5f}, {0.4f, 3, 3});     // z 1..4
            wall({0, 1.5f, 6.5f}, {0.4f, 3, 1});     // z 6..7 (doorway z 4..6)
        } else {
            wall({0, 1.5f, -4.0f}, {0.4f, 3, 6});
            wall({0, 1.5f, 4.0f}, {0.4f, 3, 6});
        }
    }
    static float pathLength(const NavPath& p) {
        float sum = 0;
        // Starts at the second corner, so a path with no corners or just one has length 0.
        for (size_t i = 1; i < p.corners.size(); i++) sum += glm::length(p.corners[i] - p.corners[i - 1]);
        return sum;
    }
};

enum class Open { CarvingOff, HideObject, DisableComponent };

// Three ways to take a door out of the mesh, which must all act alike, both when opening and when
// closing.
class Door : public Rooms, public ::testing::WithParamInterface<Open> {};

TEST_P(Door, ClosedDoorShutsTheCorridorAndOpeningRestoresItNextFrame) {
    build(false);
    // The leaf is 2.2 m long in a 2 m doorway and reaches 0.1 m into the wall on each side,
    // leaving no sliver to walk through.
    NavMeshObstacle* d = door({0, 1, 0}, {0.2f, 2, 2.2f});
    NavMeshAgent* a = agent({-6, 0, 0});
    bakeNow();
    EXPECT_EQ(nav.calculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);
    ASSERT_TRUE(a->setDestination({6, 0, 0}));
    step();
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    // Time enough to walk up to the door and come to rest, so the velocity check sees a waiting
    // agent and not one still on its way.
    run(4);
    EXPECT_LT(a->transform().position().x, -0.5f) << "waits at the shut door";
    EXPECT_EQ(a->velocity(), vec3::zero);

    switch (GetParam()) {
        case Open::CarvingOff: d->setCarving(false); break;
        case Open::HideObject: d->gameObject().setActive(false); break;
        case Open::DisableComponent: d->setEnabled(false); break;
    }
    step();
    EXPECT_EQ(nav.calculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
    // The destination is not set again: the agent must notice the changed mesh and turn its
    // partial path into a complete one within about six frames.
    ASSERT_TRUE(runUntil(0.1, [&] { return a->pathStatus() == NavPathStatus::Complete; }))
        << "the agent plans through the open door at once";
    ASSERT_TRUE(runUntil(6, [&] { return a->remainingDistance() < 0.05f; }));
    EXPECT_LT(flatDistance(a->transform().position(), {6, 0, 0}), 0.1f);

    // Shut again: the way closes again.
    switch (GetParam()) {
        case Open::CarvingOff: d->setCarving(true); break;
        case Open::HideObject: d->gameObject().setActive(true); break;
        case Open::DisableComponent: d->setEnabled(true); break;
    }
    step();
    // Asked from the east side, where the agent now stands, so the closed door is shown to block
    // that direction too.
    EXPECT_EQ(nav.calculatePath({6, 0, 0}, {-6, 0, 0}).status, NavPathStatus::Partial);
}

INSTANTIATE_TEST_SUITE_P(Ways, Door, ::testing::Values(Open::CarvingOff, Open::HideObject, Open::DisableComponent),
                         [](const auto& info) {
                             return info.param == Open::CarvingOff ? "CarvingOff"
                                    : info.param == Open::HideObject ? "HideObject"
                                                                      : "DisableComponent";
                         });

TEST_F(Rooms, ClosedDoorMakesPathsDetourByTheOtherDoorway) {
    build(true);
    NavMeshObstacle* d = door({0, 1, 0}, {0.2f, 2, 2.2f});
    // Opened before the bake, so the first path measures the undisturbed way straight through.
    d->setCarving(false);
    bakeNow();
    const NavPath open = nav.calculatePath({-6, 0, 0}, {6, 0, 0});
    ASSERT_EQ(open.status, NavPathStatus::Complete);
    EXPECT_NEAR(pathLength(open), 12.0f, 0.3f);
    d->setCarving(true);
    step();
    const NavPath shut = nav.calculatePath({-6, 0, 0}, {6, 0, 0});
    ASSERT_EQ(shut.status, NavPathStatus::Complete);
    // The way round bends near z 4.5 in the other doorway, so each half is about 7.5 m and the
    // total about 15.
    EXPECT_GT(pathLength(shut), 14.0f);
    bool viaNorth = false;
    // The near doorway ends at z 1, so a corner beyond 3.5 can only come from the far one.
    for (const Vec3& c : shut.corners) viaNorth |= c.z > 3.5f;
    EXPECT_TRUE(viaNorth);
}

TEST_F(NavTest, RotatedObstacleCutsAlongItsTurnedLength) {
    floorSlab({0, 0, 0}, 12, 12);
    // A long thin leaf turned 45 degrees right: its length runs from north-west to south-east.
    door({0, 1, 0}, {6, 2, 0.2f}, {0, 45, 0});
    bakeNow();
    Vec3 hit;
    // All four probes lie about 2.1 m from the centre. Two fall along the leaf, within its half
    // length of 3, and two well to the side of it. A turn the wrong way would swap the results.
    EXPECT_FALSE(nav.samplePosition({1.5f, 0, -1.5f}, 0.1f, hit)) << "on the leaf's line";
    EXPECT_FALSE(nav.samplePosition({-1.5f, 0, 1.5f}, 0.1f, hit));
    EXPECT_TRUE(nav.samplePosition({1.5f, 0, 1.5f}, 0.1f, hit)) << "across it";
    EXPECT_TRUE(nav.samplePosition({-1.5f, 0, -1.5f}, 0.1f, hit));
}

TEST_F(Rooms, MovingTheDoorMovesTheCut) {
    build(false);
    NavMeshObstacle* d = door({0, 1, 0}, {0.2f, 2, 2.2f});
    bakeNow();
    EXPECT_EQ(nav.calculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);
    // The new spot is open floor in the west room, so the move has to heal the old cut and make a
    // new one.
    d->transform().setPosition({-5, 1, 5});  // swung away from the doorway
    step();
    EXPECT_EQ(nav.calculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
    Vec3 hit;
    EXPECT_FALSE(nav.samplePosition({-5, 0, 5}, 0.1f, hit)) << "cut where it now stands";
    engine.scene().destroy(&d->gameObject());
    step();
    EXPECT_TRUE(nav.samplePosition({-5, 0, 5}, 0.1f, hit)) << "destroying it heals the cut";
}

}  // namespace
}  // namespace moat::test

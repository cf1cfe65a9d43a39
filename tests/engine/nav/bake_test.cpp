// Baking: scene loads, agent types, empty scenes, blocking geometry, debug data.
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_test_support.h"

namespace moat::test {
namespace {

TEST_F(NavTest, SceneLoadBakesForTheDeclaredAgentTypes) {
    // A room split by a wall with a 1.4 m gap: a thin walker fits through, a broad one does not.
    engine.app().registerScene("Gap", [this](Engine& e) {
        e.service<Navigation>().setAgentTypes({{0.3f, 1.8f, 0.4f, 45}, {1.0f, 2.0f, 0.4f, 45}});
        floorSlab({0, 0, 0}, 16, 10);
        wall({0, 1.5f, -2.85f}, {0.4f, 3, 4.3f});
        wall({0, 1.5f, 2.85f}, {0.4f, 3, 4.3f});
        for (int type : {0, 1}) {
            NavMeshAgent* a = agent({-5, 0, 0}, type == 0 ? "A0" : "A1");
            a->setAgentType(type);
        }
    });
    ASSERT_TRUE(engine.loadSceneNow("Gap"));
    ASSERT_EQ(nav.agentTypes().size(), 2u);
    EXPECT_TRUE(nav.hasMesh(0));
    EXPECT_TRUE(nav.hasMesh(1));
    EXPECT_GT(nav.lastBake().polygons, 0);
    EXPECT_EQ(nav.calculatePath({-5, 0, 0}, {5, 0, 0}, 0).status, NavPathStatus::Complete);
    EXPECT_EQ(nav.calculatePath({-5, 0, 0}, {5, 0, 0}, 1).status, NavPathStatus::Partial);

    NavMeshAgent* thin = engine.scene().find("A0")->getComponent<NavMeshAgent>();
    NavMeshAgent* broad = engine.scene().find("A1")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(thin->isOnNavMesh());
    ASSERT_TRUE(broad->isOnNavMesh());
    ASSERT_TRUE(thin->setDestination({5, 0, 0}));
    ASSERT_TRUE(broad->setDestination({5, 0, 0}));
    run(8);
    EXPECT_LT(flatDistance(thin->transform().position(), {5, 0, 0}), 0.1f);
    EXPECT_LT(broad->transform().position().x, -0.9f) << "the broad walker waits before the gap";
    EXPECT_EQ(broad->pathStatus(), NavPathStatus::Partial);

    // The next scene declares nothing: back to the one default type.
    engine.app().registerScene("Plain", [this](Engine&) { floorSlab({0, 0, 0}, 4, 4); });
    ASSERT_TRUE(engine.loadSceneNow("Plain"));
    ASSERT_EQ(nav.agentTypes().size(), 1u);
    EXPECT_FLOAT_EQ(nav.agentTypes()[0].radius, 0.5f);
    EXPECT_FALSE(nav.hasMesh(1));
}

// Each walker bakes only what is marked for it, inside its own region: a channel only the second
// type walks, a yard only the first, and a cellar the first type's region leaves out.
TEST_F(NavTest, AgentMasksAndRegionsGiveEachWalkerItsOwnMesh) {
    NavAgentType person{0.3f, 1.8f, 0.4f, 45};
    person.regionMin = {-100, -1, -100};  // above the cellar
    NavAgentType swimmer{0.5f, 1.0f, 0.4f, 45};
    nav.setAgentTypes({person, swimmer});
    floorSlab({0, 0, 0}, 10, 10);                                            // yard: everyone's by default
    floorSlab({0, 0, 20}, 10, 10)->getComponent<NavGeometry>()->setAgentMask(0b10);  // channel: swimmer only
    floorSlab({0, -5, 0}, 10, 10)->getComponent<NavGeometry>()->setAgentMask(0b01);  // cellar: outside the region
    bakeNow();

    struct Probe {
        Vec3 at;
        int type;
        bool onMesh;
    };
    const Probe probes[] = {
        {{0, 0, 0}, 0, true},  {{0, 0, 20}, 0, false}, {{0, -5, 0}, 0, false},
        {{0, 0, 20}, 1, true}, {{0, 0, 0}, 1, true},  {{0, -5, 0}, 1, false},
    };
    for (const Probe& p : probes) {
        Vec3 hit;
        EXPECT_EQ(nav.samplePosition(p.at, 0.5f, hit, p.type), p.onMesh) << "type " << p.type << " at z " << p.at.z << " y " << p.at.y;
    }
}

// Scenes with nothing to stand on bake nothing, and agents in them are simply off the mesh.
struct EmptyCase {
    const char* name;
    bool blockingBox, steepBox, hiddenFloor;
};

class NothingWalkable : public NavTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingWalkable, BakesNothingAndAgentsAreOffTheMesh) {
    const EmptyCase& c = GetParam();
    if (c.blockingBox) wall({0, 0, 0}, {10, 1, 10});
    if (c.steepBox) box("Steep", {0, 0, 0}, {10, 0.2f, 10}, NavArea::Walkable, {60, 0, 0});
    if (c.hiddenFloor) floorSlab({0, 0, 0}, 10, 10)->setActive(false);
    NavMeshObstacle* d = door({0, 1, 0}, {1, 2, 1});
    NavMeshAgent* a = agent({0, 0.5f, 0});
    bakeNow();
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->setDestination({1, 0, 1}));
    EXPECT_FALSE(a->warp({1, 0, 1}));
    Vec3 hit;
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 5, hit));
    EXPECT_EQ(nav.calculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    EXPECT_TRUE(nav.debugMeshTriangles().empty());
    d->setCarving(false);
    run(0.5);
    a->gameObject().setActive(false);
    step();
    a->gameObject().setActive(true);
    run(0.5);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->velocity(), vec3::zero);
    EXPECT_LT(glm::length(a->transform().position() - Vec3(0, 0.5f, 0)), 1e-5f) << "nothing moves it";
}

INSTANTIATE_TEST_SUITE_P(Scenes, NothingWalkable,
                         ::testing::Values(EmptyCase{"NoGeometry", false, false, false},
                                           EmptyCase{"OnlyBlocking", true, false, false},
                                           EmptyCase{"TooSteep", false, true, false},
                                           EmptyCase{"FloorHidden", false, false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(NavTest, BlockingGeometryIsSolidButNotStoodOn) {
    floorSlab({0, 0, 0}, 12, 12);
    wall({0, 0.5f, 0}, {4, 1, 4});                                   // a blocking crate
    box("Table", {4, 0.5f, 4}, {2, 1, 2});                           // a walkable block (too high to climb)
    floorSlab({-4, 0.3f, -4}, 2, 2);                                 // a step low enough to climb onto
    bakeNow();
    Vec3 hit;
    ASSERT_TRUE(nav.samplePosition({0, 1.0f, 0}, 0.3f, hit) == false) << "nothing on top of the blocking crate";
    ASSERT_TRUE(nav.samplePosition({4, 1.0f, 4}, 0.3f, hit));
    EXPECT_NEAR(hit.y, 1.0f, 0.15f);
    EXPECT_NE(nav.calculatePath({-5, 0, 0}, {4, 1, 4}).status, NavPathStatus::Complete) << "no way up 1 m";
    EXPECT_EQ(nav.calculatePath({-5, 0, 0}, {-4, 0.3f, -4}).status, NavPathStatus::Complete) << "0.3 m is climbed";
    // Agents keep their radius clear of the crate.
    ASSERT_TRUE(nav.samplePosition({0, 0, 2.9f}, 0.1f, hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.02f) << "the mesh lies on the floor, not a cell above it";
    EXPECT_FALSE(nav.samplePosition({0, 0, 2.4f}, 0.1f, hit));
}

TEST_F(NavTest, DebugDataLiesOnTheMeshAndFollowsTheAgents) {
    floorSlab({0, 0, 0}, 10, 6);
    NavMeshAgent* a = agent({-4, 0, 0});
    bakeNow();
    const std::vector<Vec3> tris = nav.debugMeshTriangles();
    ASSERT_FALSE(tris.empty());
    ASSERT_EQ(tris.size() % 3, 0u);
    for (const Vec3& v : tris) {
        EXPECT_NEAR(v.y, 0.0f, 0.15f);
        EXPECT_LE(std::fabs(v.x), 5.0f);
        EXPECT_LE(std::fabs(v.z), 3.0f);
    }
    EXPECT_TRUE(nav.debugPaths().empty());
    ASSERT_TRUE(a->setDestination({4, 0, 2}));
    step();
    const std::vector<Vec3> lines = nav.debugPaths();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LT(glm::length(lines.front() - a->nextPosition()), 1e-3f);
    EXPECT_LT(glm::length(lines.back() - Vec3(4, 0, 2)), 0.2f);
}

TEST_F(NavTest, RebakeOnDemandSeesNewGeometryAndKeepsAgentsGoing) {
    floorSlab({-4, 0, 0}, 6, 6);  // x -7..-1
    NavMeshAgent* a = agent({-5, 0, 0});
    bakeNow();
    EXPECT_EQ(nav.calculatePath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Invalid) << "nowhere near the mesh";
    EXPECT_FALSE(a->setDestination({5, 0, 0}));
    ASSERT_TRUE(a->setDestination({-2, 0, 0}));
    floorSlab({4, 0, 0}, 10, 6);  // bridges to x 9
    step();
    nav.bake();
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->setDestination({5, 0, 0}));
    ASSERT_TRUE(runUntil(8, [&] { return a->remainingDistance() < 0.05f; }));
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
}

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

// A floor made as a flat mesh (no thickness) at any height, round ones included, bakes to a mesh the
// agents walk on: the bake volume must start below it, not a hair above it.
class FlatFloor : public NavTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlatFloor, BakesAtItsOwnHeightAndAnAgentCrossesIt) {
    const float y = GetParam();
    GameObject* f = make("FlatFloor");
    f->addComponent<NavGeometry>()->setMesh({{-5, y, -5}, {5, y, -5}, {5, y, 5}, {-5, y, 5}}, {0, 2, 1, 0, 3, 2});
    NavMeshAgent* a = agent({-3, y, -3});
    bakeNow();
    ASSERT_TRUE(nav.hasMesh()) << "a flat floor at y " << y << " baked to nothing";
    Vec3 hit;
    ASSERT_TRUE(nav.samplePosition({2, y + 0.5f, 2}, 1, hit));
    EXPECT_NEAR(hit.y, y, 0.12f);
    EXPECT_EQ(nav.calculatePath({-3, y, -3}, {3, y, 3}).status, NavPathStatus::Complete);
    ASSERT_TRUE(a->setDestination({3, y, 3}));
    EXPECT_TRUE(runUntil(10, [&] { return flatDistance(a->transform().position(), {3, y, 3}) < 0.3f; }));
}

INSTANTIATE_TEST_SUITE_P(Heights, FlatFloor, ::testing::Values(0.0f, 0.1f, 0.3f, 1.0f, -2.0f, 2.55f, 7.0f));

TEST_F(NavTest, ABakeThatMakesNothingOfWalkableFloorSaysSo) {
    engine.trace().captureInMemory(true);
    // Walkable, flat, and narrower than the agent: nothing is left once the agent's width is taken off.
    box("Ledge", {0, 0, 0}, {0.1f, 0.2f, 0.1f});
    testing::internal::CaptureStderr();
    bakeNow();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_NE(err.find("made no mesh"), std::string::npos) << err;
    bool traced = false;
    for (const std::string& l : engine.trace().lines()) traced |= l.find("\"bakeEmpty\"") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(NavTest, NothingWalkableToBakeIsNoFault) {
    wall({0, 0, 0}, {10, 1, 10});
    testing::internal::CaptureStderr();
    bakeNow();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace moat::test

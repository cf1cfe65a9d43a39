// The small moving parts as the house builds them, with real bodies and volumes: the sliding tiles
// know their neighbours from the start, the raft and the turntable carry the player, the weight lifts
// the beam and the ball rolls out, and the catcher puts the ball back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/stored_settings.h"
#include "game/world/mechanisms.h"
#include "tests/support/house_fixture.h"

namespace moat::test {
namespace {

constexpr float kCellar = -6.5f;

class HouseMechanisms : public HouseSuite<HouseMechanisms> {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadHouse(stored::Practice));
        quietEnemies(engine().scene());
        engine().runFor(3.0);
    }
    static Vec3 at(std::string_view n) { return find(n)->transform().position(); }
};

// Every tile knows from the start which of its neighbour cells the frame or another tile fills: only
// the two beside the free north-east cell can move, each into it.
TEST_F(HouseMechanisms, TheTilesKnowTheirNeighboursFromTheStart) {
    struct Case {
        const char* tile;
        bool up, right, down, left;  // free
    };
    const Case cases[] = {
        {"Platta1", false, false, false, false}, {"Platta2", false, false, false, true},
        {"Platta3", false, false, false, false}, {"Platta4", false, false, false, false},
        {"Platta5", false, false, true, false},  {"Platta8", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        auto* t = find(c.tile)->getComponent<plattaflyttas>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Upp, c.up);
        EXPECT_EQ(t->H, c.right);
        EXPECT_EQ(t->Ner, c.down);
        EXPECT_EQ(t->V, c.left);
    }
    // Platta5 moves into the free cell; then Platta4 beside the cell it left can follow, and
    // Platta2, which had the free cell on its left, has none.
    auto* p5 = find("Platta5")->getComponent<plattaflyttas>();
    const Vec3 before = at("Platta5");
    p5->MovePlatta();
    engine().runFor(0.1);
    EXPECT_NEAR(at("Platta5").z - before.z, 0.5f, 1e-4f);
    EXPECT_TRUE(find("Platta4")->getComponent<plattaflyttas>()->V);
    EXPECT_FALSE(find("Platta2")->getComponent<plattaflyttas>()->V);
    EXPECT_TRUE(p5->Upp) << "back where it came from is its only way";
    EXPECT_FALSE(p5->H || p5->Ner || p5->V);
}

// Stood on the raft, the player goes over the flooded corner with it; on the turntable he goes round.
TEST_F(HouseMechanisms, TheRaftAndTheTurntableCarryThePlayer) {
    GameObject* raft = find("MovingPlatform");
    auto* m = raft->getComponent<MovingPlatform>();
    // Wait for the raft to stand at its first point, then step on.
    for (int i = 0; i < 600 && !(raft->transform().position() == m->points[0] && !m->soundPlaying); i++)
        engine().runFor(0.05);
    stand({35.2f, kCellar + 0.12f, 12.7f}, 90);
    engine().runFor(0.3);
    ASSERT_EQ(player()->transform().parent(), &raft->transform()) << "he rides it";
    const float raftFrom = raft->transform().position().x;
    const float playerFrom = player()->transform().position().x;
    engine().runFor(4.0);
    const float moved = raft->transform().position().x - raftFrom;
    EXPECT_GT(moved, 1.0f);
    EXPECT_NEAR(player()->transform().position().x - playerFrom, moved, 0.3f) << "carried along";

    GameObject* disc = find("SpinningPlatform");
    const Vec3 centre = disc->transform().position();
    stand({centre.x, kCellar + 0.12f, centre.z + 0.6f});
    engine().runFor(0.5);
    EXPECT_EQ(player()->transform().parent(), &disc->transform()) << "off the raft, onto the turntable";
    const Vec3 a = player()->transform().position() - centre;
    engine().runFor(5.0);  // a quarter turn
    const Vec3 b = player()->transform().position() - centre;
    const float turned = std::fabs(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z)) * 57.2958f;
    EXPECT_NEAR(turned, 90, 12) << "he goes round with it";
    stand({28, kCellar, 23});
    engine().runFor(0.3);
    EXPECT_EQ(player()->transform().parent(), nullptr);
    EXPECT_NEAR(player()->transform().localScale().z, rig::kBodyScale, 1e-4f) << "his own scale back";
}

// The crate on the plate lifts the beam and the ball rolls out of its niche; fallen into the flooded
// corner, it is back in the niche at rest.
TEST_F(HouseMechanisms, TheWeightLiftsTheBeamAndTheBallComesOutAndIsCaught) {
    GameObject* ball = find("Kula");
    const Vec3 home = ball->transform().position();
    EXPECT_TRUE(find("balkCollider")->activeSelf());
    GameObject* weight = find("balkWeight");
    weight->transform().setPosition({31.6f, kCellar + 0.5f, 12.65f});
    ASSERT_TRUE(ball->getComponent<Rigidbody>()->isSleeping()) << "the ball has come to rest against the beam";
    engine().runFor(3.0);
    EXPECT_TRUE(find("BalkLock")->getComponent<balkLockWeight>()->WeightInPlace);
    EXPECT_FALSE(find("balkCollider")->activeSelf());
    EXPECT_GT(ball->transform().position().z, 11.0f) << "rolled out of the niche";
    ball->transform().setPosition({37, kCellar + 1.0f, 13});
    ball->getComponent<Rigidbody>()->setVelocity({0, -3, 0});
    engine().runFor(0.3);
    EXPECT_NEAR(glm::length(ball->transform().position() - find("kuggSpawnPoint")->transform().position()), 0, 0.6f)
        << "back in its niche";
    EXPECT_LT(std::fabs(ball->transform().position().x - home.x), 0.6f);
}

}  // namespace
}  // namespace moat::test

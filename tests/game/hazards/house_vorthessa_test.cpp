// The third enemy in the house as built: where she may appear in front of the player, how long her
// stare takes by difficulty, and what sends her away.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/items/inventory_system.h"
#include "game/run/player_caught.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {
namespace {

class HouseVorthessa : public HouseSuite<HouseVorthessa> {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadHouse(stored::Practice));
        // Until the day gives the controls back; she is shown then and starts.
        engine().runFor(17.0);
    }
    static EnemyAIVorthessa* her() { return find("Vorthessa")->getComponent<EnemyAIVorthessa>(); }
    static Vec3 eye() { return find("PlayerSightC")->transform().position(); }
    static bool belongs(const GameObject* o, const GameObject* root) {
        return o && (o == root || o->transform().isChildOf(root->transform()));
    }
};

// A thousand appearances, the player put at random places of the old people's walkable floor facing
// random ways: wherever she comes, she stands on that floor, in front of him, in his view with nothing
// between, her body in no wall or furniture, and between her minimum range and her usual distance.
TEST_F(HouseVorthessa, AThousandSeededAppearancesAreOnTheFloorInFrontOfHimAndInHisView) {
    Navigation* nav = engine().findService<Navigation>();
    ASSERT_NE(nav, nullptr);
    const std::vector<Vec3> tris = nav->debugMeshTriangles(0);
    ASSERT_GE(tris.size(), 3u);
    Physics& phys = *engine().findService<Physics>();
    EnemyAIVorthessa* v = her();
    ASSERT_NE(v, nullptr);
    GameObject* body = find("Vorthessa");
    std::mt19937 rng(20);
    std::uniform_int_distribution<size_t> tri(0, tris.size() / 3 - 1);
    std::uniform_real_distribution<float> unit(0, 1), yaw(0, 360);

    int appeared = 0, tries = 0;
    while (appeared < 1000 && tries < 40000) {
        tries++;
        const size_t t = tri(rng) * 3;
        float a = unit(rng), b = unit(rng);
        if (a + b > 1) a = 1 - a, b = 1 - b;
        const Vec3 feet = tris[t] + a * (tris[t + 1] - tris[t]) + b * (tris[t + 2] - tris[t]);
        // Only where the player himself could stand: the ceiling far enough above.
        if (phys.raycast(feet + Vec3(0, 0.2f, 0), {0, 1, 0}, 4.4f)) continue;
        stand(feet, yaw(rng));
        v->playerIsDead = v->teddyInVagga = v->vorthessaPassive = false;
        v->waitToTeleport = false;
        if (!v->TeleportEnemy()) continue;
        appeared++;
        SCOPED_TRACE(testing::Message() << "player at " << feet.x << "," << feet.y << "," << feet.z << " yaw "
                                        << player()->transform().eulerAngles().y);

        const Vec3 at = body->transform().position();
        Vec3 onMesh;
        ASSERT_TRUE(nav->samplePosition(at, 0.5f, onMesh, 0));
        EXPECT_LT(std::hypot(onMesh.x - at.x, onMesh.z - at.z), 0.4f);
        EXPECT_LT(std::fabs(onMesh.y - at.y), 0.5f);
        const float ahead = std::hypot(at.x - feet.x, at.z - feet.z);
        EXPECT_GE(ahead, v->minimumRangeSqr - 0.6f);
        EXPECT_LE(ahead, v->VorthessaTeleportPos * v->minimumRangeSqr + 0.6f);

        const Vec3 herEyes = find("vorthessaEyes")->transform().position();
        EXPECT_GT(glm::dot(player()->transform().forward(), glm::normalize(herEyes - eye())), v->offScreenDot);
        v->CheckIfVisible();
        EXPECT_TRUE(v->isVisible);
        if (auto hit = phys.linecast(eye(), herEyes)) {
            EXPECT_TRUE(belongs(hit->gameObject, body) || belongs(hit->gameObject, player()))
                << "between them: " << hit->gameObject->name();
        }
        for (float h : {0.8f, 2.4f, 4.0f}) {
            for (Collider* c : phys.overlapSphere(at + Vec3(0, h, 0), 0.4f)) {
                if (c->isTrigger() || belongs(&c->gameObject(), body) || belongs(&c->gameObject(), player())) continue;
                ADD_FAILURE() << "her body is inside " << c->gameObject().name() << " at height " << h;
            }
        }
        v->Teleportaway();
        if (HasFailure()) break;
    }
    EXPECT_EQ(appeared, 1000) << "in " << tries << " tries";
}

// Where there is no floor she may stand on in front of him, she does not come.
TEST_F(HouseVorthessa, SheDoesNotComeWhereTheWayAheadIsBlockedOrHasNoFloor) {
    struct Case {
        const char* what;
        Vec3 feet;
        float yaw;
    };
    const Case cases[] = {
        {"facing the start room's south wall up close", {13, 6.5f, 1.2f}, 180},
        {"at the attic gable, facing out of the house", {2, 13, 17}, 270},
    };
    EnemyAIVorthessa* v = her();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand(c.feet, c.yaw);
        v->waitToTeleport = false;
        Vec3 feet;
        EXPECT_FALSE(v->appearancePoint(feet)) << "she would stand at " << feet.x << "," << feet.y << "," << feet.z;
    }
}

// The teddy dropped into the crib's niche ends her for good, even while she is kept hidden (a run's
// hide line, as the day start also hides her): she is called into the niche, fades there, and leaves
// the day's key in the crib about 9.7 s after the teddy fell. (Her niche is played by her own steps;
// hidden, she never took them, and the key never came.) Last in the suite: she is gone afterwards.
TEST_F(HouseVorthessa, TheTeddyInTheNicheEndsHerAndLeavesTheKeyEvenWhileSheIsHidden) {
    GameObject* figure = find("Vorthessa");
    EnemyAIVorthessa* v = her();
    GameObject* drop = test::find(engine().scene(), "keyDropPosition");
    auto* inv = find("GameController")->getComponent<InventorySystem>();
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(inv, nullptr);
    ASSERT_FALSE(test::switchedOn(drop));
    stand({3.6f, 6.5f, 21.5f}, -90);
    figure->setActive(false);
    engine().runFor(0.2);

    // Let go above the crib, as a drop in front of it throws it in.
    engine().scene().instantiate(inv->newteddy, {1.3f, 9.6f, 21.5f});
    double fell = -1, keyShown = -1;
    for (double t = 0; t < 12 && keyShown < 0; t += 0.05) {
        engine().runFor(0.05);
        if (fell < 0 && v->teddyInVagga) {
            fell = t;
            EXPECT_TRUE(test::switchedOn(figure)) << "not called into the niche";
        }
        if (test::switchedOn(drop)) keyShown = t;
    }
    ASSERT_GE(fell, 0) << "the teddy never reached the niche";
    ASSERT_GE(keyShown, 0) << "no key in the crib";
    EXPECT_NEAR(keyShown - fell, 9.7, 0.2);
    EXPECT_TRUE(v->vorthessaIsGone);
    EXPECT_FALSE(test::switchedOn(figure)) << "she is gone for good";
    int keys = 0;
    for (const char* k : {"padlockKey_Vorthessa", "safeKey_Vorthessa", "weaponKey_Vorthessa"})
        keys += test::shown(engine().scene(), k) ? 1 : 0;
    EXPECT_EQ(keys, 1) << "the day's one key lies in the crib";
}

}  // namespace
}  // namespace moat::test

// The whole game scene: names behaviours look up, where the old people can walk, and room to stand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/characters/characters.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace moat {
namespace {

// Loads the full game scene once for the suite and lets each test question it by name lookups,
// rays, path searches, walkable-spot probes and sphere overlaps. The services and the content must
// be registered before the load, and one frame must run before the first query. All tests share
// the one static engine and only read from it; a test that moved or removed something would change
// what the later ones see. at() turns names into world positions, and numbered() spells out the
// name series that the lookup, walking and standing-room tests have in common.
class House : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_engine = std::make_unique<Engine>();
        addStandardServices(*s_engine);
        registerContent(*s_engine);
        ASSERT_TRUE(s_engine->loadSceneNow("Scene"));
        s_engine->frame(0.04);  // colliders take their places in the first steps
    }
    static void TearDownTestSuite() { s_engine.reset(); }

    static Engine& engine() { return *s_engine; }
    // An ASSERT cannot be used in a function that returns a value, so a missing name is recorded
    // as a failure and the origin is handed back; the caller's later failures may then just follow
    // from this one.
    static Vec3 at(const std::string& name) {
        GameObject* o = engine().scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().position() : Vec3(0);
    }
    // Counts from 1 and includes n: ("granpaNav", 9) gives granpaNav1 to granpaNav9.
    static std::vector<std::string> numbered(const std::string& stem, int n) {
        std::vector<std::string> v;
        for (int i = 1; i <= n; i++) v.push_back(stem + std::to_string(i));
        return v;
    }

    // TearDownTestSuite releases it, so the engine is gone before the program starts to destroy
    // its statics.
    static std::unique_ptr<Engine> s_engine;
};
std::unique_ptr<Engine> House::s_engine;

TEST_F(House, NamesThatBehavioursLookUpExistExactlyOnce) {
    std::vector<std::string> names = {
        "GameController", "PlayerSpawnPosition_1", "playerResetPos", "ObjectResetPoint", "ObjectSpawnpointVallgrav",
        "door1", "door2", "door3", "door4", "door5", "door6", "door7", "door8", "door9", "door10",
        "VallgravWater", "escapeTrigger", "escapeStop", "FusePlaceColl", "BridgeCrankColl", "Brygga", "Grind",
        "ShedDoorHolder", "ShedLock", "Generator", "GeneratorButton", "CamMonitorButton", "ReadyPumpCollider",
        "Lockpick", "TunnaWater", "WellCrankColl", "CarEngineBay", "CarFuelCap", "GarageDoorButton", "WoodBox",
        "brimlaStartPos1", "brimlaStartPos2", "brimlaStartPos3", "granpaStartPos1", "granpaStartPos2",
        "granpaStartPos3", "granpaStartPos4", "monsterStartPos1", "RandomKeyPlace",
    };
    // Upper and lower case matter: BrimlaStartPos1 here and brimlaStartPos1 above are two
    // different objects, and each must be found once under its own spelling.
    for (auto& v : {numbered("brimlaNav", 16), numbered("granpaNav", 9), numbered("BrimlaStartPos", 4),
                    numbered("GrandpaStartPos", 4), numbered("objectsPlace", 6)}) {
        names.insert(names.end(), v.begin(), v.end());
    }
    for (const std::string& n : names) {
        // A count of 1 catches a missing object and also a second one of the same name, which a
        // lookup by name could return in place of the right one.
        EXPECT_EQ(engine().scene().findAll(n).size(), 1u) << n;
    }
}

TEST_F(House, SurfacesCarryTheirTagsAndLayers) {
    struct Case {
        Vec3 from;
        const char* tag;
        int layer;
    } cases[] = {
        {{20, 3, -20}, "grus", 0},      // front yard
        {{-15, 3, 44}, "Terrain", 0},   // graveyard lawn
        {{20, 3, 14}, "floor", 0},      // ground-floor hall
        {{5.5f, 9.5f, 4}, "floor", 0},  // start bedroom
        {{75, 0, 30}, "Untagged", 4},   // the moat's water, solid for rays only
    };
    Physics& ph = engine().service<Physics>();
    for (const Case& c : cases) {
        // The start height picks the storey, because the first surface below the start is the one
        // judged: the bedroom ray starts at 9.5 and the hall ray at 3. All layers are asked for,
        // or the water on layer 4 could be passed over.
        auto hit = ph.raycast(c.from, vec3::down, 20.0f, kAllLayers);
        ASSERT_TRUE(hit) << c.tag;
        EXPECT_EQ(hit->gameObject->tag(), c.tag) << hit->gameObject->name();
        EXPECT_EQ(hit->gameObject->layer(), c.layer) << hit->gameObject->name();
    }
}

TEST_F(House, TheOldPeopleCanWalkFromTheirStartsToEveryPatrolPoint) {
    Navigation& nav = engine().service<Navigation>();
    ASSERT_TRUE(nav.hasMesh());
    struct Walker {
        std::vector<std::string> starts, points;
    } walkers[] = {
        {numbered("brimlaStartPos", 3), numbered("brimlaNav", 16)},
        {numbered("granpaStartPos", 4), numbered("granpaNav", 9)},
    };
    for (const Walker& w : walkers) {
        for (const std::string& s : w.starts) {
            for (const std::string& p : w.points) {
                // Complete is required because a path that stops short of its goal would leave a
                // walker stuck on patrol. With 3 starts to 16 points and 4 starts to 9 points, 84
                // paths are searched.
                NavPath path = nav.calculatePath(at(s), at(p));
                EXPECT_EQ(path.status, NavPathStatus::Complete) << s << " -> " << p;
            }
        }
    }
}

TEST_F(House, PlacesTheOldPeopleMustNotReachAreNotBaked) {
    Navigation& nav = engine().service<Navigation>();
    struct Place {
        const char* what;
        Vec3 p;
    } places[] = {
        {"the upper-floor vent chase", {13.5f, 6.5f, 14}},
        {"the under-stair cupboard", {23.3f, 0, 18}},
        {"the moat bed", {75, -5, 0}},
        {"the garage loft", {52, 5, 46}},
        {"the attic", {19, 13, 10}},
        {"the crawl tunnel", {9.5f, -6.5f, 33}},
    };
    for (const Place& pl : places) {
        Vec3 hit;
        // Looks for walkable ground within 0.5 of the point, so a patch just beside it fails too.
        // The message reads hit only on failure, which is when a spot was found.
        bool near = nav.samplePosition(pl.p, 0.5f, hit);
        EXPECT_FALSE(near) << pl.what << " has a walkable spot at " << hit.x << "," << hit.y << "," << hit.z;
    }
}

// The other walkers have meshes of their own: the followers the attic, the monster the moat bed,
// the rats the cellar, and none of them reaches the old people's rooms.
TEST_F(House, EachOtherWalkerHasItsOwnMeshWhereItLives) {
    Navigation& nav = engine().service<Navigation>();
    struct Probe {
        const char* what;
        int agent;
        Vec3 p;
        bool baked;
    } probes[] = {
        {"a follower on the landing", characters::kFollowerAgent, {22, 13, 19}, true},
        {"a follower in the west attic", characters::kFollowerAgent, {6, 13, 15}, true},
        {"a follower in the upper hall", characters::kFollowerAgent, {20, 6.5f, 5}, false},
        {"a follower in the storeroom", characters::kFollowerAgent, {33, 13, 12}, false},
        {"the monster in the east moat", characters::kMonsterAgent, {75, -5, 30}, true},
        {"the monster in the yard", characters::kMonsterAgent, {30, 0, -20}, false},
        {"a rat in the cellar", characters::kRatAgent, {22, -6.5f, 16}, true},
        {"a rat in the ground-floor hall", characters::kRatAgent, {21, 0, 26}, false},
    };
    for (const Probe& pr : probes) {
        Vec3 hit;
        // Each agent has a place where it must find ground and one where it must not, so neither
        // an empty mesh nor one that covers the whole house can pass.
        EXPECT_EQ(nav.samplePosition(pr.p, 0.6f, hit, pr.agent), pr.baked) << pr.what;
    }
    // The followers' patrol spans the whole of their mesh: every point reaches every other.
    for (int a : {1, 2, 4, 9, 19})
        for (int b : {3, 5, 6, 7, 8, 13, 18})
            EXPECT_EQ(nav.calculatePath(at("Nav" + std::to_string(a)), at("Nav" + std::to_string(b)), characters::kFollowerAgent).status,
                      NavPathStatus::Complete)
                << "Nav" << a << " -> Nav" << b;
}

// A shut door is shut all the way: no line of sight passes the slits at its hinge or its latch.
TEST_F(House, NoLineOfSightPassesTheEdgesOfAShutDoor) {
    Physics& physics = engine().service<Physics>();
    for (int i = 1; i <= 12; i++) {
        const std::string name = "door" + std::to_string(i);
        GameObject* door = engine().scene().find(name);
        ASSERT_NE(door, nullptr) << name;
        auto* leaf = door->getComponentInChildren<BoxCollider>(true);
        ASSERT_NE(leaf, nullptr) << name;
        // The leaf's extent in the world: it runs along x or z and is thin across.
        Vec3 lo(1e9f), hi(-1e9f);
        const Mat4& m = leaf->transform().localToWorld();
        // The three low bits of k choose the sign on x, y and z, which gives the box's eight
        // corners: k = 5 is (+, -, +). Taking the corners into the world first makes the extent
        // right for a turned door.
        for (int k = 0; k < 8; k++) {
            const Vec3 c = leaf->center() + leaf->size() * 0.5f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const Vec3 w(m * Vec4(c, 1));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        // a is the axis the leaf runs along and t the one across it, as vector indices: a leaf
        // wide in x gives a = 0 and t = 2, one wide in z gives a = 2 and t = 0.
        const int a = hi.x - lo.x > hi.z - lo.z ? 0 : 2, t = 2 - a;
        // Aims 0.03 outside each end of the leaf, where a slit would be. A leaf from x 4 to 6.2 is
        // tried at 3.97 and 6.23, and something other than open air has to stop the ray there.
        for (float at : {lo[a] - 0.03f, hi[a] + 0.03f}) {
            for (float up : {1.5f, 3.5f}) {
                Vec3 from(0, lo.y + up, 0), dir(0);
                from[a] = at;
                // Starts 1 before the middle of the leaf's thickness; with a length of 2 the ray
                // ends 1 behind it, so it crosses the doorway but does not reach far into the
                // rooms.
                from[t] = (lo[t] + hi[t]) * 0.5f - 1.0f;
                dir[t] = 1;
                EXPECT_TRUE(physics.raycast(from, dir, 2.0f).has_value())
                    << name << ": a line passes the leaf's edge at " << at << ", height " << up;
            }
        }
    }
}

TEST_F(House, PatrolAndSpawnPointsHaveRoomToStand) {
    Physics& ph = engine().service<Physics>();
    // Solid things only (not the player himself): the capsule is a stack of spheres from the ankles
    // to the head.
    auto blocked = [&](Vec3 feet, float radius, float height) -> std::string {
        // Centres rise by one radius, so neighbouring spheres overlap and leave no gap between
        // them. Radius 0.6 and height 4.2 give centres at 0.65, 1.25, 1.85, 2.45 and 3.05; the
        // next, 3.65, is over the limit of 3.6.
        for (float y = radius + 0.05f; y <= height - radius; y += radius) {
            for (Collider* c : ph.overlapSphere(feet + Vec3(0, y, 0), radius)) {
                // Triggers do not stop a body, so they are passed over together with layers 8 and
                // 9. The first other collider ends the search, and its name and place go into the
                // failure text.
                if (!c->isTrigger() && c->gameObject().layer() != 9 && c->gameObject().layer() != 8) {
                    Vec3 w = c->gameObject().transform().position();
                    return c->gameObject().name() + " at " + std::to_string(w.x) + "," + std::to_string(w.y) +
                           "," + std::to_string(w.z);
                }
            }
        }
        return "";
    };
    std::vector<std::string> enemyPoints;
    for (auto& v : {numbered("brimlaNav", 16), numbered("granpaNav", 9), numbered("brimlaStartPos", 3),
                    numbered("granpaStartPos", 4)}) {
        enemyPoints.insert(enemyPoints.end(), v.begin(), v.end());
    }
    for (const std::string& p : enemyPoints) {
        // The lift of 0.05 and the first centre at 0.65 put the lowest sphere's underside 0.1
        // above the point, so the floor itself is not taken for an obstacle.
        EXPECT_EQ(blocked(at(p) + Vec3(0, 0.05f, 0), 0.6f, 4.2f), "") << p;
    }
    // The player's body origin stands 1.35 above the floor.
    EXPECT_EQ(blocked(at("PlayerSpawnPosition_1") - Vec3(0, 1.3f, 0), 0.31f, 4.27f), "");
}

}  // namespace
}  // namespace moat

// The grounds, outbuildings and garage as built: the names behaviours look up, where key objects stand,
// and the geometry the routes depend on (open pits and hatches, surfaces under the feet, the catch
// volume under everything).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/house/areas.h"
#include "tests/support/house_fixture.h"

namespace moat::house {
namespace {

class Grounds : public test::HouseAreasTest {
protected:
    void SetUp() override { buildAreas({buildGrounds, buildOutbuildings, buildGarage}); }

    // Solid shapes of shown objects that contain the point.
    std::vector<std::pair<GameObject*, Shape*>> solidsAt(Vec3 p) {
        if (m_solids.empty()) {
            for (auto& o : engine.scene().objects()) {
                if (!o->activeInHierarchy()) continue;
                for (Shape* s : o->getComponents<Shape>()) {
                    if (s->body != Body::Solid) continue;
                    Solid e{o.get(), s, {}, {}};
                    worldBounds(*o, *s, e.lo, e.hi);
                    m_solids.push_back(e);
                }
            }
        }
        std::vector<std::pair<GameObject*, Shape*>> out;
        for (const Solid& e : m_solids) {
            if (glm::any(glm::lessThan(p, e.lo - Vec3(1e-3f))) || glm::any(glm::greaterThan(p, e.hi + Vec3(1e-3f)))) continue;
            if (contains(*e.obj, *e.shape, p)) out.push_back({e.obj, e.shape});
        }
        return out;
    }

    // The tag of what a player standing at `feet` stands on (a probe just under the feet).
    std::string groundTag(Vec3 feet) {
        auto hits = solidsAt(feet - Vec3(0, 0.05f, 0));
        if (hits.size() != 1) return "(" + std::to_string(hits.size()) + " solids)";
        return hits.front().first->tag();
    }

    struct Solid {
        GameObject* obj;
        Shape* shape;
        Vec3 lo, hi;
    };
    std::vector<Solid> m_solids;

    // World corners of a shape's box.
    static void worldBounds(GameObject& o, const Shape& s, Vec3& lo, Vec3& hi) {
        lo = Vec3(1e9f);
        hi = Vec3(-1e9f);
        for (int i = 0; i < 8; i++) {
            Vec3 c = s.center + s.size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            Vec3 w = o.transform().transformPoint(c);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    }
};

// Every name a behaviour finds by name, or that the wiring attaches a behaviour to, exists once.
TEST_F(Grounds, NamedObjectsExistOnce) {
    const char* names[] = {
        // catch volume, moat, gate, bridge
        "resetfloor", "VallgravWater", "MoatWaterSurface", "WaterTrigger", "MonsterTrigger", "monsterStartPos1", "nav1",
        "Grind", "GrindLock", "escapeStop", "escapeTrigger", "Stolpe", "FusePlaceColl", "gatefuseInPlace",
        "BridgeCrankColl", "BridgeCrankInPlace", "bridgeSound", "bridgeCrankSound", "Brygga", "GateLamp",
        "AllStoneSpawnAreas", "SS1", "SS2", "BT1", "BT3", "Road", "Causeway",
        // points
        "playerResetPos", "ObjectSpawnpointVallgrav", "brimlaNav13", "brimlaNav14", "brimlaNav15", "granpaNav4",
        "granpaNav7", "granpaNav8", "granpaStartPos2", "granpaStartPos4", "BrimlaStartPos4", "GrandpaStartPos4",
        "granpaPos", "playerRagdollPos", "vorthessaStandPoint", "L19", "L20", "L21", "L22", "L23", "L24",
        // backyard
        "Water", "winch", "vevarBrunnLjud", "WellCrankColl", "vev", "rope", "bucket", "ShedKey", "stopRopeTrigger",
        "ReadyPumpCollider", "pumpHandle", "BoxLock", "Lockpick", "pumpSoundHolder1", "pumpSoundHolder2",
        "BulkheadRamp", "BackyardCoffin", "coffinButtonBackyardTrigger", "boxFall", "crickets", "Tunna", "TunnaWater",
        "triggerForestSound", "op1_2", "op2_2", "op3_2",
        // outbuildings
        "CamMonitor", "MonitorScreen", "CamMonitorButton", "MonitorPanelLamp", "ShedDoorHolder", "ShedLock",
        "Generator", "GeneratorCable_InPlaceCollider", "gencableInPlace", "gencableInPlaceGlow", "GeneratorButton",
        "generatorStartSound", "generatorSound", "Planks", "stratFallTimer", "IceHouseDoor", "doorLockCollider",
        "doorLockOpen", "doorLockClosed", "lamp", "lockSound", "remoteLocktrigger", "remoteButtonTrigger",
        "startBoat", "TriggerMonsterSplash", "MonsterPosition", "monsterSplashSound", "Boat", "JettyDeck",
        // garage
        "GaragePersonDoor", "NeedToGetOuttrigger", "noLadder", "placePlanka", "highlightPlanka", "silouettePlanka",
        "plankaInPlace", "plankaHitSpot", "EngineCover", "Car", "CarEngineBay", "batteryInPlace", "sparkplugInPlace",
        "topplockInPlace", "CarCoverScrews", "CarCoverScrew1", "CarCoverScrew6", "CarFuelCap", "carBackSensor",
        "carFrontSensor", "garageShutter", "GarageDoorButton", "brickWallBroken", "TriggerDust", "dust1", "dust2",
        "insideCarButtonTrigger", "carPlayerPosition", "camInCar", "inactivateButtons", "WoodBox", "Box", "BoxSides",
        "brakeWood", "CarBattery", "GasCan", "explosion", "FT2", "destroyCarDoor", "carbumberTrigger",
        "CarHitTriggers", "escapeCam", "escapeCamNoBrimla", "playerEyeCam", "CamOutsideCar", "dynamite",
        "GarageLamp", "BackyardClock", "disableClockSound",
    };
    for (const char* n : names) one(n);
    // The broken wall's pieces share the intact wall's name; the intact one must be found first.
    GameObject* wall = engine.scene().find("BrickWall");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->transform().parent(), nullptr);
    EXPECT_EQ(wall->transform().parent()->gameObject().name(), "Garage");
    EXPECT_EQ(engine.scene().findAll("BrickWall").size(), 19u);
}

// Key positions of the house (points: the floor position; boxes: the centre).
TEST_F(Grounds, KeyObjectsStandInTheirPlaces) {
    struct Case {
        const char* name;
        Vec3 at;
    };
    const Case cases[] = {
        {"playerResetPos", {20, 1.35f, -10}},  {"ObjectSpawnpointVallgrav", {67, 0.5f, 12}},
        {"monsterStartPos1", {75, -5, 30}},    {"granpaStartPos4", {20, 0, 38}},
        {"Brygga", {20, 0, -41}},              {"GrindLock", {20, 3.5f, -40.6f}},
        {"FusePlaceColl", {14, 3.0f, -38.2f}}, {"BridgeCrankColl", {27, 2.5f, -38.1f}},
        {"CamMonitorButton", {9.6f, 2.2f, -34.7f}}, {"GeneratorButton", {57.6f, 2.2f, -9.85f}},
        {"ShedLock", {49.75f, 2.3f, -8.1f}},   {"WellCrankColl", {12.5f, 3.5f, 48}},
        {"rope", {10, 4, 48}},                 {"bucket", {10, -5, 48}},
        {"ShedKey", {10, -5.2f, 48}},          {"ReadyPumpCollider", {30, 1.5f, 44.6f}},
        {"pumpHandle", {30.6f, 2.6f, 45}},     {"Lockpick", {31.8f, 0.8f, 45}},
        {"boxFall", {-6, 2.4f, 52}},           {"CarFuelCap", {63.1f, 1.8f, 46.5f}},
        {"GarageDoorButton", {65.4f, 2.5f, 58.5f}}, {"CarCoverScrews", {61.0f, 2.75f, 52.7f}},
        {"camInCar", {60, 2.6f, 49.5f}},       {"escapeCam", {61, 4, 78}},
        {"WaterTrigger", {72, 0, 12}},         {"MonsterPosition", {76.5f, -4, 16}},
        {"BrickWall", {61, 3, 60.5f}},         {"stopRopeTrigger", {10, 1, 48}},
    };
    for (const Case& c : cases) {
        // The intact brick wall is the first of that name; its pieces follow it.
        GameObject* o = std::string(c.name) == "BrickWall" ? engine.scene().find(c.name) : one(c.name);
        if (!o) continue;
        Vec3 p = o->transform().position();
        EXPECT_NEAR(glm::length(p - c.at), 0.0f, 1e-3f) << c.name << " at " << p.x << ", " << p.y << ", " << p.z;
    }
    // The rope's forward axis points down, so moving it back raises the bucket.
    EXPECT_NEAR(one("rope")->transform().forward().y, -1.0f, 1e-4f);
}

TEST_F(Grounds, TagsLayersAndStartStates) {
    struct Case {
        const char* name;
        const char* tag;
        int layer;
        bool active;
    };
    const Case cases[] = {
        {"resetfloor", "resetfloor", kIgnoreRaycast, true}, {"VallgravWater", "Untagged", kWater, true},
        {"Water", "Untagged", kWater, true},                {"TunnaWater", "water", kDefault, true},
        {"Grind", "gatelocked", kSeeThrough, true},         {"escapeStop", "Untagged", kSeeThrough, true},
        {"escapeTrigger", "Untagged", kIgnoreRaycast, false}, {"gatefuseInPlace", "Untagged", kDefault, false},
        {"BridgeCrankInPlace", "Untagged", kDefault, false}, {"vev", "brunnsvev", kDefault, false},
        {"bucket", "stoprope", kDefault, true},             {"ShedKey", "shedkey", kDefault, true},
        {"ReadyPumpCollider", "pump", kLocks, true},        {"ShedDoorHolder", "innerdoorlocked", kDefault, true},
        {"IceHouseDoor", "smalldoorLocked", kDefault, true}, {"GaragePersonDoor", "innerdoorclosed", kDefault, true},
        {"Car", "car", kDefault, true},                     {"EngineCover", "topplock", kDefault, true},
        {"CarBattery", "carbattery", kDefault, true},       {"GasCan", "gascan", kDefault, true},
        {"plankaInPlace", "floor", kDefault, false},        {"topplockInPlace", "Untagged", kDefault, false},
        {"batteryInPlace", "Untagged", kDefault, false},    {"sparkplugInPlace", "Untagged", kDefault, false},
        {"brickWallBroken", "Untagged", kDefault, false},   {"highlightPlanka", "Untagged", kDefault, false},
        {"noLadder", "noLadder", kDefault, true},           {"op1_2", "Untagged", kDefault, false},
        {"op2_2", "Untagged", kDefault, false},             {"op3_2", "Untagged", kDefault, false},
    };
    for (const Case& c : cases) {
        GameObject* o = one(c.name);
        if (!o) continue;
        EXPECT_EQ(o->tag(), c.tag) << c.name;
        EXPECT_EQ(o->layer(), c.layer) << c.name;
        EXPECT_EQ(o->activeSelf(), c.active) << c.name;
    }
    // Every trigger volume is an invisible trigger on layer 2, so no ray ever meets it.
    for (auto& o : engine.scene().objects())
        for (Shape* s : o->getComponents<Shape>())
            if (s->body == Body::Trigger) {
                EXPECT_EQ(o->layer(), kIgnoreRaycast) << o->name();
                EXPECT_FALSE(s->visible) << o->name();
            }
    // The ladder rails are tagged for the ladder ray.
    int rails = 0;
    for (GameObject* r : engine.scene().findAllWithTag("ladder")) rails += r->getComponent<Shape>()->body == Body::Solid;
    EXPECT_EQ(rails, 4);  // two rails each on the garage and the tunnel ladder
}

// What a player standing at each place stands on: exactly one surface, with the footstep tag.
TEST_F(Grounds, SurfacesUnderTheFeet) {
    struct Case {
        Vec3 feet;
        const char* tag;
    };
    const Case cases[] = {
        {{20, 0, -10}, "grus"},       {{45, 0, 20}, "grus"},       {{-10, 0, 10}, "grus"},
        {{20, 0, 46}, "grus"},        {{-15, 0, 42}, "Terrain"},   {{55, 0, -9}, "floor"},
        {{8, 0, -37}, "floor"},       {{10, 0, 41}, "floor"},      {{-23, 0, 23}, "floor"},
        {{60, 0, 42}, "floor"},       {{53, 5, 46}, "floor"},      {{72, -2, 12}, "floor"},
        {{9.5f, kCellar, 37.3f}, "floor"}, {{20, 0, -45}, "floor"}, {{20, 0, -60}, "grus"},
        {{61, 0, 75}, "grus"},        {{75, -5, 30}, "vallgrav"},
    };
    for (const Case& c : cases) EXPECT_EQ(groundTag(c.feet), c.tag) << c.feet.x << ", " << c.feet.y << ", " << c.feet.z;
}

// The island's surface at y 0 has no gaps to fall through and no double surfaces, and leaves the
// house and the ways down open.
TEST_F(Grounds, YardCoversTheIslandButNotTheHouseOrThePits) {
    struct Hole {
        float x0, x1, z0, z1;
    };
    const Hole open[] = {
        {0, 40, 0, 30},          // the main house: its own helper builds its floors
        {29.5f, 33.5f, 30, 42},  // bulkhead pit
        {8.75f, 11.25f, 46.75f, 49.25f},  // well shaft, under the rim
        {8, 11, 36.5f, 38},      // woodshed hatch
        {66, 70, 10, 14},        // water-gate ramp
    };
    auto inOpen = [&](float x, float z) {
        for (const Hole& h : open)
            if (x > h.x0 && x < h.x1 && z > h.z0 && z < h.z1) return true;
        return false;
    };
    auto surfaces = [&](float x, float z) {
        int n = 0;
        for (auto& [o, s] : solidsAt({x, -0.05f, z})) {
            const std::string& t = o->tag();
            n += (t == "grus" || t == "floor" || t == "Terrain");
        }
        return n;
    };
    int gaps = 0, doubles = 0, intrusions = 0;
    // Sample off the quarter grid so no sample sits on an edge.
    for (float x = -29.8f; x < 70; x += 0.5f)
        for (float z = -39.8f; z < 60; z += 0.5f) {
            int n = surfaces(x, z);
            if (inOpen(x, z)) {
                intrusions += n > 0;
            } else {
                gaps += n == 0;
                doubles += n > 1;
            }
        }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(doubles, 0);
    EXPECT_EQ(intrusions, 0);
}

// The ways up and down are open: nothing solid where a player walks or climbs.
TEST_F(Grounds, PassagesAreClear) {
    std::vector<Vec3> chest;
    // Down the bulkhead ramp (its surface falls 6.5 over 12) to the cellar door.
    for (float z = 30.5f; z < 42; z += 1.0f) chest.push_back({31.5f, (z - 42) * 6.5f / 12 + 1.5f, z});
    // Up the tunnel shaft and out through the woodshed hatch.
    for (float y = kCellar + 0.5f; y < 3.5f; y += 1.0f) chest.push_back({9.5f, y, 37.35f});
    chest.push_back({9.5f, -5, 36.3f});  // the tunnel mouth under the shaft's south wall
    // Down the water-gate ramp and out along the jetty.
    for (float x = 66.5f; x < 75; x += 1.0f) chest.push_back({x, (x < 70 ? -(x - 66) * 0.5f : -2.0f) + 1.5f, 12});
    // Over the loft gap where the plank goes (the plank is still hidden).
    chest.push_back({52, 6.5f, 49.5f});
    // Into the graveyard, the crypt and the coffin; into the ice house; the shed interior.
    chest.push_back({-6, 1.0f, 42.5f});
    chest.push_back({-13.2f, 2, 46});
    chest.push_back({-15, 0.8f, 50});
    chest.push_back({-20.3f, 2, 23.2f});
    chest.push_back({53, 2, -9});
    // Along the ramp side of the car and to the shutter.
    chest.push_back({61, 1.5f, 56.5f});
    for (Vec3 p : chest) {
        auto hits = solidsAt(p);
        EXPECT_TRUE(hits.empty()) << p.x << ", " << p.y << ", " << p.z << " hits " << (hits.empty() ? "" : hits[0].first->name());
    }
    // And the places that must stop the player do.
    const Vec3 blocked[] = {{20, 4, -40.9f}, {-30.5f, 5, 0}, {70.5f, 5, 0}, {61, 3, 60.5f}, {61, 3, 59.65f}};
    for (Vec3 p : blocked) EXPECT_FALSE(solidsAt(p).empty()) << p.x << ", " << p.y << ", " << p.z;
}

TEST_F(Grounds, StairsAndDoorsSpanTheirOpenings) {
    // The bulkhead ramp's top face runs from the yard at z 42 down to the cellar door at z 30, y −6.5.
    GameObject* ramp = one("BulkheadRampRamp");
    ASSERT_NE(ramp, nullptr);
    Shape* s = ramp->getComponent<Shape>();
    Vec3 a = ramp->transform().transformPoint(s->center + Vec3(0, s->size.y * 0.5f, s->size.z * 0.5f));
    Vec3 b = ramp->transform().transformPoint(s->center + Vec3(0, s->size.y * 0.5f, -s->size.z * 0.5f));
    if (a.z < b.z) std::swap(a, b);
    EXPECT_NEAR(a.z, 42, 0.02f);
    EXPECT_NEAR(a.y, 0, 0.02f);
    EXPECT_NEAR(b.z, 30, 0.02f);
    EXPECT_NEAR(b.y, kCellar, 0.02f);

    // Closed door leaves cover their openings, from the hinge on.
    struct Door {
        const char* name;
        Vec3 lo, hi;  // the opening
    };
    const Door doors[] = {
        {"ShedDoorHolder", {50, 0, -10.2f}, {50.5f, 5, -7.8f}},
        {"IceHouseDoor", {-20.1f, 0, 22}, {-19.8f, 4.5f, 24.4f}},
        {"GaragePersonDoor", {53, 0, 40}, {55.4f, 5, 40.5f}},
    };
    for (const Door& d : doors) {
        GameObject* o = one(d.name);
        if (!o) continue;
        Vec3 lo, hi;
        worldBounds(*o, *o->getComponent<Shape>(), lo, hi);
        bool alongZ = d.hi.z - d.lo.z > d.hi.x - d.lo.x;
        float run0 = alongZ ? lo.z : lo.x, run1 = alongZ ? hi.z : hi.x;
        float open0 = alongZ ? d.lo.z : d.lo.x, open1 = alongZ ? d.hi.z : d.hi.x;
        EXPECT_LT(std::fabs(run0 - open0), 0.11f) << d.name;
        EXPECT_LT(std::fabs(run1 - open1), 0.11f) << d.name;
        float across = alongZ ? (lo.x + hi.x) * 0.5f : (lo.z + hi.z) * 0.5f;
        EXPECT_GE(across, alongZ ? d.lo.x - 0.01f : d.lo.z - 0.01f) << d.name;
        EXPECT_LE(across, alongZ ? d.hi.x + 0.1f : d.hi.z + 0.01f) << d.name;
        EXPECT_GT(hi.y, d.hi.y - 0.2f) << d.name;
    }
}

// The moat water is one object whose shapes fill the ring (the water trigger switches it as one), and
// the catch volume lies under everything built.
TEST_F(Grounds, MoatRingAndCatchVolume) {
    GameObject* water = one("VallgravWater");
    ASSERT_NE(water, nullptr);
    auto inWater = [&](Vec3 p) {
        for (Shape* s : water->getComponents<Shape>())
            if (contains(*water, *s, p)) return true;
        return false;
    };
    for (Vec3 p : {Vec3{75, -3, 0}, Vec3{-35, -3, 0}, Vec3{20, -3, -45}, Vec3{0, -3, 65}, Vec3{75, -3, 12}})
        EXPECT_TRUE(inWater(p)) << p.x << ", " << p.z;
    for (Vec3 p : {Vec3{61, -3, 65}, Vec3{20, -3, 10}, Vec3{75, -2, 0}}) EXPECT_FALSE(inWater(p)) << p.x << ", " << p.z;

    GameObject* catchVol = one("resetfloor");
    ASSERT_NE(catchVol, nullptr);
    Vec3 clo, chi;
    worldBounds(*catchVol, *catchVol->getComponent<Shape>(), clo, chi);
    for (auto& o : engine.scene().objects())
        for (Shape* sh : o->getComponents<Shape>()) {
            if (o.get() == catchVol || sh->body != Body::Solid) continue;
            Vec3 lo, hi;
            worldBounds(*o, *sh, lo, hi);
            EXPECT_GT(lo.y, chi.y) << o->name();
            EXPECT_TRUE(lo.x >= clo.x && hi.x <= chi.x && lo.z >= clo.z && hi.z <= chi.z) << o->name();
        }
}

}  // namespace
}  // namespace moat::house

// The cellar and the attic as built: the names behaviours look up (once each, with their tags, layers
// and start states), where key objects stand, the passages that must stay open, the item layouts, and
// the shapes the routes depend on (the roof line, the crawl heights, the closed outer walls).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/house/areas.h"
#include "tests/support/house_fixture.h"

namespace moat::house {
namespace {

// Builds the cellar and the attic before each test and checks the objects and their Shape data
// directly, with no physics or navigation queries. Tests fetch objects by name through one() and
// compare tags, layers, flags, parents and positions. Whether a place is open or closed is asked
// through solidsAt(), which gathers the active solid shapes on its first call and keeps them, so a
// test must not show, hide, add or remove objects after that. bounds() supplies the world box
// where a width or a resting height is needed.
class CellarAttic : public test::HouseAreasTest {
protected:
    // Only these two areas are built, so nothing that another area would supply can be expected
    // here; the item test below leaves out the support check for spots on the grounds for this
    // reason.
    void SetUp() override { buildAreas({buildCellar, buildAttic}); }

    // Shown solid shapes containing the point (what would stop the player there).
    std::vector<GameObject*> solidsAt(Vec3 p) {
        // An empty list means "not gathered yet". The passage test alone asks about 2625 points
        // (21 boxes of 125), so the walk over the whole scene is done once and not for each point.
        if (m_solids.empty()) {
            for (auto& o : engine.scene().objects()) {
                // Tests the parents' state too: an item that is switched on inside a hidden group
                // stops nobody and must not count as an obstacle.
                if (!o->activeInHierarchy()) continue;
                for (Shape* s : o->getComponents<Shape>()) {
                    if (s->body == Body::Solid) m_solids.push_back({o.get(), s});
                }
            }
        }
        std::vector<GameObject*> out;
        for (auto& [o, s] : m_solids) {
            // Works shape by shape, so an object with two solid shapes around the point is listed
            // twice. Callers ask whether the list is empty or look at the objects in it, and must
            // not take its length for a number of objects.
            if (contains(*o, *s, p)) out.push_back(o);
        }
        return out;
    }
    // Plain pointers into the scene, which owns the objects; they hold only while the scene keeps
    // these objects and shapes.
    std::vector<std::pair<GameObject*, Shape*>> m_solids;

    // World bounds of the first shape of an object (its boxes are never turned here except the roof).
    static void bounds(GameObject& o, Vec3& lo, Vec3& hi) {
        // The object must carry a Shape, since the pointer is used at once. With several shapes
        // only this first one is measured.
        const Shape* s = o.getComponent<Shape>();
        // The limits start inside out, so the first corner replaces both of them whatever its
        // coordinates are.
        lo = Vec3(1e9f);
        hi = Vec3(-1e9f);
        // Bits 0, 1 and 2 of i pick the side on x, y and z, so i = 6 is the corner at (-, +, +).
        // All eight are needed because a turned box can have its extreme point at any of them.
        for (int i = 0; i < 8; i++) {
            Vec3 c = s->center + s->size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            Vec3 w = o.transform().transformPoint(c);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    }
};

// The tolerance holds for each axis by itself and not for the distance, so at 0.02 two points may
// lie almost 0.035 apart. The checks do not stop at the first miss, so one run shows all the axes
// that are off.
void expectNear(Vec3 got, Vec3 want, const std::string& what, float tol = 0.02f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// ---- Names -------------------------------------------------------------------------------------

struct Named {
    const char* name;
    const char* tag;      // null: not checked
    int layer;            // −1: not checked
    bool shown;           // active by itself at scene start
};

TEST_F(CellarAttic, NamedObjectsExistOnceWithTheirTagsLayersAndStartStates) {
    // Spelling counts down to the case of a letter. CellarDoor has the tag innerdoorlocked while
    // SteelDoor and AtticDoor have innerdoorLocked, and spak and Spak are two objects; evening
    // them out here would make the table disagree with the scene.
    const Named names[] = {
        // Cellar doors, plates and locks.
        {"door11", "innerdoorclosed", 0, true},
        {"door12", "innerdoorclosed", 0, true},
        {"CellarDoor", "innerdoorlocked", 0, true},
        {"lockpickCollider3", nullptr, kLocks, true},
        {"SteelDoor", "innerdoorLocked", 0, true},
        {"doorlockCollider1", "placedoorlock", 0, true},
        {"doorlockCollider2", "placedoorlock", 0, true},
        {"closeSecDoor", nullptr, kIgnoreRaycast, true},
        {"SkjutplattaDoor", nullptr, kIgnoreRaycast, true},
        {"lockDel1", nullptr, -1, true},
        {"lockDel2", nullptr, -1, true},
        {"doorSlide", nullptr, 0, true},
        {"tryckplatta", nullptr, kIgnoreRaycast, true},
        {"SecretDoor", nullptr, 0, true},
        {"openSecretDoorTrigger", nullptr, kIgnoreRaycast, true},
        {"doorljud", nullptr, -1, false},
        {"TunnelLock", nullptr, 0, true},
        {"TunnelLockTrigger", nullptr, kIgnoreRaycast, true},
        // C1, C2.
        {"FT1", nullptr, kIgnoreRaycast, true},
        {"MD1", nullptr, kIgnoreRaycast, true},
        {"Dec", nullptr, 0, true},
        {"BrokenDec", nullptr, -1, false},
        {"Lamp", nullptr, -1, false},
        {"NoiceSP", nullptr, -1, true},
        {"brimlaNav16", nullptr, -1, true},
        {"WeaponLocker", nullptr, -1, true},
        {"WeaponDoor", nullptr, 0, true},
        {"weaponKeyInPlace", nullptr, -1, false},
        {"Shotgun", "shotgun", 0, true},
        {"SparkPlug", "sparkplug", 0, true},
        {"ammo_1", "ammo", 0, true},
        // C3.
        {"CellDoor", nullptr, -1, true},
        {"galler", nullptr, kSeeThrough, true},
        {"gallerColliders", nullptr, -1, true},
        {"Sprint1", nullptr, -1, true},
        {"Sprint2", nullptr, -1, true},
        {"Sparkle1", nullptr, -1, false},
        {"Sparkle2", nullptr, -1, false},
        {"camSeeTrigger", nullptr, kIgnoreRaycast, true},
        {"Kameralampa", nullptr, -1, true},
        {"red", nullptr, -1, false},
        {"brimlaClosePrisondoor", nullptr, kIgnoreRaycast, true},
        {"closePrisonDoorSimple", nullptr, kIgnoreRaycast, true},
        {"CellRadio", nullptr, -1, false},
        {"Giljotin", nullptr, -1, true},
        {"Blade", "giljotinklinga", 0, true},
        {"giljocutarea", "giljocutarea", 0, true},
        {"coconutInPlace", nullptr, -1, false},
        {"deladCoconut", nullptr, -1, false},
        {"keyShow", nullptr, -1, false},
        {"safeKey_Coconut", "safekey", 0, false},
        {"weaponKey_Coconut", "weaponkey", 0, false},
        {"giljotinTrigger", nullptr, kIgnoreRaycast, true},
        {"spawnPlace", nullptr, -1, true},
        {"spak", "giljotinspak", 0, true},
        {"Spak", nullptr, -1, true},
        {"tortyrSpak", nullptr, -1, true},
        {"tortyrSpakCollider", nullptr, 0, true},
        {"IronMaiden", nullptr, -1, true},
        {"IronMaidenDoorV", nullptr, 0, true},
        {"IronMaidenDoorH", nullptr, 0, true},
        {"coffinLock", nullptr, 0, true},
        {"CoffinCam", nullptr, -1, true},
        {"skullTrigger", nullptr, kIgnoreRaycast, true},
        {"rivNerObject", nullptr, -1, true},
        {"smallSpider1", nullptr, -1, true},
        {"smallSpider2", nullptr, -1, true},
        {"L16", nullptr, -1, true},
        {"TortureCandles", nullptr, -1, true},
        {"kofotPlace1", nullptr, -1, false},
        // C4, C5.
        {"BastuTrigger", nullptr, kIgnoreRaycast, true},
        {"TriggerBastuOn", nullptr, kIgnoreRaycast, true},
        {"TriggerBastuOff", nullptr, kIgnoreRaycast, true},
        {"bastuSteam", nullptr, -1, true},
        {"dot1", nullptr, -1, true},
        {"dot9", nullptr, -1, true},
        {"L17", nullptr, -1, true},
        {"L18", nullptr, -1, true},
        {"loda14", nullptr, -1, true},
        {"loda15", nullptr, -1, true},
        {"closetDoor8", "luckalclosed", 0, true},
        {"DotCodeController", nullptr, -1, true},
        {"tavla", nullptr, 0, true},
        {"UppButt1", "dotbutton", 0, true},
        {"MittButt2", "dotbutton", 0, true},
        {"NerButt3", "dotbutton", 0, true},
        {"Water", nullptr, kWater, true},
        {"playerWalkingWater", nullptr, kIgnoreRaycast, true},
        {"activatePlaskTrigger", nullptr, kIgnoreRaycast, true},
        {"plaskLjudTrigger", nullptr, kIgnoreRaycast, true},
        {"disableKinematic", nullptr, kIgnoreRaycast, true},
        {"onlySound", nullptr, kIgnoreRaycast, true},
        {"boxFall", nullptr, 0, true},
        {"Boiler", nullptr, 0, true},
        {"BT2", nullptr, 0, true},
        {"Rat1", nullptr, -1, true},
        {"Rat2", nullptr, -1, true},
        {"dunkPlace3", nullptr, -1, false},
        {"FuelCan", "fuelcan", 0, true},
        {"CellarBulbC1", nullptr, -1, true},
        {"CellarBulbC5", nullptr, -1, true},
        // C6, C7.
        {"ammo_2a", "ammo", 0, true},
        {"ammo_2b", "ammo", 0, true},
        {"SpiderRoot", nullptr, -1, true},
        {"spiderNestPosition", nullptr, -1, true},
        {"spiderStartPosition", nullptr, -1, true},
        {"spiderParent", "Spider", -1, true},
        {"foodCollider", nullptr, kIgnoreRaycast, true},
        {"playerCollider", nullptr, kIgnoreRaycast, true},
        {"spiderPlayerPosition", nullptr, -1, true},
        {"spiderNotHuntPosition", nullptr, -1, true},
        {"luckaAnim", nullptr, 0, true},
        {"shootSpiderButton", nullptr, kIgnoreRaycast, true},
        {"shootbutton", nullptr, 0, true},
        {"FoodPlate", nullptr, 0, true},
        {"meatOnPlate", nullptr, -1, false},
        {"spiderFoodTrigger", nullptr, kIgnoreRaycast, true},
        {"spiderHuntPlayer", nullptr, kIgnoreRaycast, true},
        {"spiderTrigger", nullptr, kIgnoreRaycast, true},
        {"playerLeaveSpider", nullptr, kIgnoreRaycast, true},
        {"SpiderBackoff", nullptr, kIgnoreRaycast, true},
        {"resetSpider", nullptr, kIgnoreRaycast, true},
        {"spiderTrigger2", nullptr, kIgnoreRaycast, true},
        {"leavetrigger", nullptr, kIgnoreRaycast, true},
        {"inactivateSpider", nullptr, kIgnoreRaycast, true},
        {"inactivateSpiderTrigger", nullptr, kIgnoreRaycast, true},
        {"ammo_4", "ammo", 0, true},
        // Attic.
        {"BedCam3_2", nullptr, -1, true},
        {"underBed4", nullptr, -1, true},
        {"Mattress", "soundNoBrimla", 0, true},
        {"Gramophone", nullptr, -1, true},
        {"SS3", nullptr, -1, true},
        {"SkjutplattorAnimTrigger", nullptr, kIgnoreRaycast, true},
        {"Pricktavla1", nullptr, 0, true},
        {"Pricktavla2", nullptr, 0, true},
        {"Pricktavla3", nullptr, 0, true},
        {"lamp1", nullptr, -1, true},
        {"lamp3", nullptr, -1, true},
        {"hitSound2", nullptr, -1, true},
        {"skjutplattorSound", nullptr, -1, true},
        {"spawnAmmoButton", "dooropener", 0, true},
        {"AtticDoor", "innerdoorLocked", 0, true},
        {"doorLock", nullptr, 0, true},
        {"doorUnlockSound", nullptr, -1, true},
        {"oldDoor", "doorClosed", 0, true},
        {"oldDoorLeft", "doorLeftClosed", 0, true},
        {"doorStop", nullptr, -1, true},
        {"BridgeCrank", "bridgecrank", 0, true},
        {"CrowParent", nullptr, -1, true},
        {"CrowAnimHolder", nullptr, -1, true},
        {"crownest", "crownest", 0, true},
        {"crowShootLjud", nullptr, -1, true},
        {"crowFeathers", nullptr, -1, false},
        {"playerNearCrowTrigger", nullptr, kIgnoreRaycast, true},
        {"crowArrowShotEat", nullptr, kIgnoreRaycast, true},
        {"batsTrigger", nullptr, kIgnoreRaycast, true},
        {"TriggerBats", nullptr, 0, true},
        {"bats", nullptr, -1, true},
        {"NOS", "Maniac", -1, true},
        {"mom", "Maniac", -1, true},
        {"TeleportMonster", nullptr, kIgnoreRaycast, true},
        {"MomTeleport", nullptr, kIgnoreRaycast, true},
        {"teleportAwayTrigger", nullptr, kIgnoreRaycast, true},
        {"doorV", nullptr, 0, true},
        {"doorH", nullptr, 0, true},
        {"triggerCloseGarderobdoor", nullptr, kIgnoreRaycast, true},
        {"rivNerTavla", nullptr, 0, true},
        {"loda12", nullptr, -1, true},
        {"loda13", nullptr, -1, true},
        {"L13", nullptr, -1, true},
        {"L14", nullptr, -1, true},
        {"kofotPlace3", nullptr, -1, false},
        {"fallLucka", "floor", 0, true},
        {"FallluckaTrigger", nullptr, kIgnoreRaycast, true},
        {"ammo_3", "ammo", 0, true},
        {"MoonShaft", nullptr, -1, true},
        {"RandomKofotPlace", nullptr, -1, true},
        {"RandomDunkPlace", nullptr, -1, true},
        {"op1_1", nullptr, -1, false},
        {"op2_1", nullptr, -1, false},
        {"op3_1", nullptr, -1, false},
        {"op5_1", nullptr, -1, false},
        {"op6_1", nullptr, -1, false},
        {"op3_3", nullptr, -1, false},
    };
    for (const Named& n : names) {
        GameObject* o = one(n.name);
        // Goes on to the next name, so one missing object does not hide the results for the rest
        // of the table.
        if (!o) continue;
        if (n.tag) {
            EXPECT_EQ(o->tag(), n.tag) << n.name;
        }
        // Layer 0 is a real layer that many rows ask for, so "not checked" has to be a negative
        // number.
        if (n.layer >= 0) {
            EXPECT_EQ(o->layer(), n.layer) << n.name;
        }
        // Reads the object's own flag and not the state it gets from its parents, so a child that
        // is on inside a hidden parent counts as shown here.
        EXPECT_EQ(o->activeSelf(), n.shown) << n.name;
    }
    for (int i = 1; i <= 19; i++) one("Nav" + std::to_string(i));
    // Behaviours that serve two places (the tunnel and the eaves; the C5 and attic cartons).
    EXPECT_EQ(engine.scene().findAll("crawlHoleTrigger").size(), 2u);
    EXPECT_EQ(engine.scene().findAll("kartongTrigger").size(), 2u);
    // The three storey volumes of the cellar share their behaviour's name.
    EXPECT_EQ(engine.scene().findAll("PlayerIsOnCellarFloor").size(), 3u);
}

TEST_F(CellarAttic, EveryTriggerIsAnInvisibleVolumeOnTheIgnoreRaycastLayer) {
    int triggers = 0;
    for (auto& o : engine.scene().objects()) {
        for (Shape* s : o->getComponents<Shape>()) {
            // Goes over all shapes in the scene, those of hidden objects included, so a trigger
            // that is switched on only later has to keep the rule as well.
            if (s->body != Body::Trigger) continue;
            triggers++;
            // The layer belongs to the whole object, while visibility and nav area belong to the
            // shape. A solid that rays should hit therefore cannot share an object with a trigger;
            // the trigger needs an object of its own.
            EXPECT_EQ(o->layer(), kIgnoreRaycast) << o->name();
            EXPECT_FALSE(s->visible) << o->name();
            EXPECT_EQ(s->nav, NavArea::None) << o->name();
        }
    }
    // Without this the test would also pass on a scene with no triggers at all.
    EXPECT_GT(triggers, 0);
}

TEST_F(CellarAttic, CellarWallsAreTaggedForTheSmallSpiders) {
    GameObject* cellar = one("Cellar");
    ASSERT_NE(cellar, nullptr);
    int walls = 0;
    for (auto& o : engine.scene().objects()) {
        // Names alone do not tell a cellar wall, so a match here is only a candidate; the walk up
        // the parents below decides whether it belongs to the cellar.
        if (o->name() != "HouseWallsPL2" && o->name() != "PL2_InnerwallPL2") continue;
        bool inCellar = false;
        // Climbs from the object itself to the root, where parent() gives null. The |= keeps a
        // match found lower down while the loop goes on upwards.
        for (Transform* t = &o->transform(); t; t = t->parent()) inCellar |= t == &cellar->transform();
        if (!inCellar) continue;
        walls++;
        EXPECT_EQ(o->tag(), "walls") << o->name() << " at " << o->transform().position().x << ","
                                     << o->transform().position().z;
    }
    // Guards the two name strings above: if the walls were renamed, the loop would skip them all
    // and check no tag.
    EXPECT_GT(walls, 20);
}

// ---- Places ------------------------------------------------------------------------------------

TEST_F(CellarAttic, KeyObjectsStandInTheirPlaces) {
    // World positions, not local ones, so an object may move to another parent without an edit
    // here as long as it stays in the same place.
    const std::pair<const char*, Vec3> at[] = {
        {"doorSlide", {20.60735f, -4.0f, 6.0f}},
        {"SpiderRoot", {-14.0f, -97.08f, 8.0f}},
        {"spiderNestPosition", {2, -6.5f, -9}},
        {"spiderStartPosition", {2, -6.5f, -9}},
        {"spiderParent", {2, -6.5f, -9}},
        {"keyShow", {10.3f, -5.3f, 10.6f}},
        {"brimlaNav16", {21.5f, -6.5f, 13}},
        {"CoffinCam", {13.6f, -5.7f, 13.1f}},
        {"BedCam3_2", {23, 13.5f, 22}},
        {"CrowParent", {3.6f, 14.6f, 11.0f}},
        {"kofotPlace1", {0.8f, -6.5f, 16}},
        {"kofotPlace3", {10, 13, 7}},
        {"dunkPlace3", {39, -6.5f, 22}},
        {"L15", {24.4f, -4.5f, 19}},
        {"L18", {38.8f, -4.3f, 18}},
        {"L13", {19.5f, 14.5f, 23}},
        {"Pricktavla2", {17.5f, 15, 6.4f}},
        {"Nav2", {6, 13, 15}},
        {"NOS", {6, 13, 15}},
        {"mom", {3, 13, 22}},
        {"Nav18", {13, 13, 22}},
    };
    for (auto& [name, p] : at) {
        if (GameObject* o = one(name)) expectNear(o->transform().position(), p, name);
    }
    // The hatch code's locals for the nest points land in the vault.
    GameObject* root = one("SpiderRoot");
    ASSERT_NE(root, nullptr);
    // The root only shifts the local point: -14 + 20.28 = 6.28, -97.08 + 91.04 = -6.04 and 8 -
    // 17.06 = -9.06. Moving, turning or scaling SpiderRoot would carry both points out of the
    // vault, although the locals stay the same.
    expectNear(root->transform().transformPoint({20.28f, 91.04f, -17.06f}), {6.28f, -6.04f, -9.06f}, "nest local");
    // The height comes to -97.08 + 90.5774 = -6.5026, which the tolerance of 0.02 accepts as -6.5.
    expectNear(root->transform().transformPoint({22.68f, 90.5774f, -9.64f}), {8.68f, -6.5f, -1.64f}, "start local");
    // The sliding leaf spans the doorway when closed and fits the pocket at the open end of its run.
    GameObject* leaf = one("doorSlide");
    ASSERT_NE(leaf, nullptr);
    Vec3 lo, hi;
    bounds(*leaf, lo, hi);
    // A leaf 4.4 wide with its middle at x 20.607 reaches from about 18.41 to 22.81, so it covers
    // the span from 18.6 to 22.6 with some 0.2 to spare at each side. The two checks below fail if
    // it gets narrower or is shifted.
    EXPECT_NEAR(hi.x - lo.x, 4.4f, 1e-3f);
    EXPECT_LT(lo.x, 18.6f);
    EXPECT_GT(hi.x, 22.6f);
    // Samples the pocket at both ends and near its middle, each low, halfway up and high. The leaf
    // itself is let through because its closed edge, near 18.41, lies right beside the last sample
    // at 18.4.
    for (float x : {14.2f, 16.31f, 18.4f}) {
        for (float y : {-6.3f, -4.0f, -1.7f}) {
            EXPECT_TRUE(solidsAt({x, y, 6.0f}).empty() || solidsAt({x, y, 6.0f}).front() == leaf)
                << "the open leaf's pocket is blocked at x " << x << " y " << y;
        }
    }
}

// ---- Passages ----------------------------------------------------------------------------------

struct Passage {
    const char* what;
    Range3 box;  // must be free of solids (door leaves named here excepted)
    // The start of a name and not a whole one; null lets nothing through. "oldDoor" therefore also
    // covers oldDoorLeft, the other half of the double doors.
    const char* except;
};

TEST_F(CellarAttic, DoorwaysArchesCrawlHolesAndTheTunnelAreOpen) {
    const float F = kCellar, A = kAttic;
    // The boxes begin at least 0.1 above the floor, since a box that touched the floor would be
    // reported as blocked by it. Openings with no exception are those that must be free at scene
    // start, such as the cell door and the spider hatch.
    const Passage passages[] = {
        {"door12", R(14.7f, 15.3f, F + 0.1f, F + 4.8f, 7.1f, 9.3f), "door12"},
        {"door11", R(24.7f, 25.3f, F + 0.1f, F + 4.8f, 7.1f, 9.3f), "door11"},
        {"arch C1-C5", R(24.7f, 25.3f, F + 0.1f, F + 4.8f, 14.1f, 16.3f), nullptr},
        {"arch C3-C4", R(10.1f, 12.3f, F + 0.1f, F + 4.8f, 17.7f, 18.3f), nullptr},
        {"arch C3-C7", R(10.1f, 12.3f, F + 0.1f, F + 4.8f, -0.3f, 0.3f), nullptr},
        {"sliding doorway", R(18.7f, 22.5f, F + 0.1f, F + 4.8f, 5.6f, 6.4f), "doorSlide"},
        {"steel doorway", R(24.7f, 25.3f, F + 0.1f, F + 4.8f, 1.6f, 3.8f), "SteelDoor"},
        {"bulkhead doorway", R(30.4f, 32.6f, F + 0.1f, F + 4.8f, 29.4f, 30.1f), "CellarDoor"},
        {"cell door (starts open)", R(5.7f, 6.3f, F + 0.1f, F + 4.8f, 2.2f, 4.3f), nullptr},
        {"sauna doorway", R(4.7f, 5.3f, F + 0.1f, F + 4.8f, 26.1f, 28.3f), nullptr},
        {"secret panel", R(8.1f, 10.3f, F + 0.1f, F + 3.1f, 29.4f, 30.1f), "SecretDoor"},
        {"crawl tunnel", R(8.1f, 10.9f, F + 0.1f, F + 3.1f, 30.1f, 36.1f), nullptr},
        {"spider hatch (starts open)", R(3.7f, 4.3f, F + 0.1f, F + 2.3f, -10.1f, -7.9f), nullptr},
        {"stair foot", R(15.6f, 18.4f, F + 0.3f, F + 4.8f, 7.6f, 9.9f), nullptr},
        {"attic arch", R(11.7f, 12.3f, A + 0.1f, A + 4.8f, 8.1f, 10.3f), nullptr},
        {"old double doors", R(11.7f, 12.3f, A + 0.1f, A + 4.8f, 19.1f, 22.9f), "oldDoor"},
        {"attic door", R(25.7f, 26.3f, A + 0.1f, A + 4.8f, 12.1f, 14.3f), "AtticDoor"},
        {"eaves crawl hole", R(23.4f, 25.7f, A + 0.1f, A + 3.1f, 5.6f, 6.4f), nullptr},
        {"eaves crawl space", R(13.2f, 25.8f, A + 0.1f, A + 2.8f, 2.7f, 5.8f), nullptr},
        {"hatch top exit", R(15.6f, 18.4f, A + 0.1f, A + 4.2f, 21.1f, 23.8f), nullptr},
        {"gallery standing room", R(14, 24, A + 0.1f, A + 4.4f, 12.2f, 17), nullptr},
    };
    for (const Passage& p : passages) {
        int blocked = 0;
        for (int i = 0; i <= 4; i++)
            for (int j = 0; j <= 4; j++)
                for (int k = 0; k <= 4; k++) {
                    // Steps of a quarter with both ends included: x from 14.7 to 15.3 gives 14.7,
                    // 14.85, 15, 15.15 and 15.3. The spacing grows with the box, from 0.15 here to
                    // 2.5 along the gallery, so a long passage is sampled more thinly.
                    Vec3 q{p.box.x0 + (p.box.x1 - p.box.x0) * i / 4, p.box.y0 + (p.box.y1 - p.box.y0) * j / 4,
                           p.box.z0 + (p.box.z1 - p.box.z0) * k / 4};
                    for (GameObject* s : solidsAt(q)) {
                        // The closed leaf itself and whatever it carries (locks, bolts).
                        bool leaf = false;
                        // Climbs from the solid to the root and accepts it if it or a parent has a
                        // name that begins with the exception. A lock fixed to the leaf passes in
                        // this way without being named in the table. With no exception the loop
                        // ends at once.
                        for (Transform* t = &s->transform(); t && p.except; t = t->parent())
                            leaf |= t->gameObject().name().rfind(p.except, 0) == 0;
                        // A permitted leaf is not counted, because the && stops before the
                        // increment. Only the first three hits of a passage are reported, so a
                        // wall across an opening does not fill the log with up to 125 lines.
                        if (!leaf && blocked++ < 3) ADD_FAILURE() << p.what << " blocked by " << s->name() << " at "
                                                                  << q.x << "," << q.y << "," << q.z;
                    }
                }
    }
}

TEST_F(CellarAttic, CrawlSpacesLetOnlyACrouchedPlayerThrough) {
    // The tunnel's roof and the eaves' low side sit between the crouched (2.79) and standing (4.27)
    // capsule heights.
    EXPECT_TRUE(solidsAt({9.5f, kCellar + 3.1f, 33}).empty());
    // With the point at 3.1 free and this one solid, the tunnel roof begins between 3.1 and 3.35
    // above the floor: over the crouched 2.79 and under the standing 4.27.
    EXPECT_FALSE(solidsAt({9.5f, kCellar + 3.35f, 33}).empty());
    EXPECT_FALSE(solidsAt({24.5f, kAttic + 3.3f, 6}).empty()) << "the crawl hole's lintel";
    // The roof starts at 14.5 at the outer wall and climbs 8.5 over the 15 to the ridge, so at z 3
    // it is 14.5 + 1.7 = 16.2. If the roof's slope changes, this formula and the one in the roof
    // test must change together.
    float eavesRoof = 14.5f + 8.5f * 3.0f / 15.0f;  // at z 3
    EXPECT_LT(eavesRoof - kAttic, 4.27f);
    EXPECT_GT(eavesRoof - kAttic, 2.79f);
    // The two limits above test only the formula. This point and the next tie it to the built
    // roof, which must begin within 0.1 of the computed height.
    EXPECT_TRUE(solidsAt({20, eavesRoof - 0.1f, 3}).empty());
    EXPECT_FALSE(solidsAt({20, eavesRoof + 0.1f, 3}).empty());
}

TEST_F(CellarAttic, TheRoofFollowsTheGableLineAndTheGablesCloseIt) {
    for (float z : {0.5f, 5.0f, 10.0f, 14.8f, 15.2f, 20.0f, 25.0f, 29.5f}) {
        // The term 15 - |z - 15| is the distance to the nearer eaves, so both slopes share one
        // formula. At z 15 it would give the ridge, 23; z 14.8 and 15.2 both give about 22.89 and
        // test the two sides just next to it.
        float roof = 14.5f + 8.5f * (15 - std::fabs(z - 15)) / 15;
        for (float x : {5.0f, 33.0f}) {
            // Free at 0.08 below the line and solid at 0.08 above it, so the underside of the roof
            // is held to within 0.08 of the formula at each sample.
            EXPECT_TRUE(solidsAt({x, roof - 0.08f, z}).empty()) << "under the roof at x " << x << " z " << z;
            EXPECT_FALSE(solidsAt({x, roof + 0.08f, z}).empty()) << "in the roof at x " << x << " z " << z;
        }
        // Both gables are solid right up to the roof line.
        for (float x : {0.25f, 39.75f}) {
            if (x < 1 && z > 16 && z < 18) continue;  // the west gable's window
            // Climbs from just above the attic floor in steps of 0.7 and stops 0.05 short of the
            // roof, so that the hits come from the gable and not from the roof.
            for (float y = kAttic + 0.2f; y < roof - 0.05f; y += 0.7f) {
                EXPECT_FALSE(solidsAt({x, y, z}).empty()) << "gable open at x " << x << " y " << y << " z " << z;
            }
        }
    }
    // The knee walls reach the roof: 4.9 clear at z 6 and z 24.
    EXPECT_FALSE(solidsAt({30, kAttic + 4.85f, 6}).empty());
    // z 24 is as far from the ridge as z 6, so the roof line is the same at both: 14.5 + 8.5 * 6 /
    // 15 = 17.9. The sample lies just under it, where a wall that ended too low would leave a gap.
    EXPECT_FALSE(solidsAt({30, kAttic + 4.85f, 24}).empty());
}

TEST_F(CellarAttic, TheCellarIsClosedByItsOuterWallsAndTheSolidGround) {
    const float y = kCellar + 3;
    // Steps of 0.9 mean that a gap wider than that along the wall cannot slip between two samples.
    // The west wall is followed back to z -11.8 because the vault lies behind z 0 on this side;
    // the east wall starts at z 0.2.
    for (float z = -11.8f; z < 29.8f; z += 0.9f) EXPECT_FALSE(solidsAt({0.25f, y, z}).empty()) << "west wall at z " << z;
    for (float z = 0.2f; z < 29.8f; z += 0.9f) EXPECT_FALSE(solidsAt({39.75f, y, z}).empty()) << "east wall at z " << z;
    for (float x = 0.2f; x < 39.8f; x += 0.9f) {
        // These are the secret panel and the bulkhead doorway of the passage table, each a little
        // wider here so that no sample lands on a jamb. If one of them moves, both places need the
        // new numbers.
        bool opening = (x > 8 && x < 10.4f) || (x > 30.3f && x < 32.7f);
        if (!opening) {
            EXPECT_FALSE(solidsAt({x, y, 29.75f}).empty()) << "north wall at x " << x;
        }
    }
    // Closes the far end of the vault, which is only as wide as x 0 to about 15, so the samples
    // stop at 14.8.
    for (float x = 0.2f; x < 14.8f; x += 0.9f) EXPECT_FALSE(solidsAt({x, y, -11.75f}).empty()) << "vault wall at x " << x;
    // Ceiling boards under the slab everywhere but the stairwell.
    EXPECT_FALSE(solidsAt({30, -0.55f, 20}).empty());
    // This point is over the vault and the one before it over the main cellar, so both parts must
    // have their ceiling.
    EXPECT_FALSE(solidsAt({5, -0.55f, -6}).empty());
    EXPECT_TRUE(solidsAt({17, -0.55f, 16}).empty()) << "the stairwell must stay open";
}

// ---- Items -------------------------------------------------------------------------------------

TEST_F(CellarAttic, LayoutGroupsHoldTheirItemsOnTheSpots) {
    struct Want {
        const char* tag;
        Vec3 spot;
    };
    // A spot is where an item rests: the middle of its box in x and z, and the height of its
    // underside. It is not the item's origin. L15 and L18 repeat the positions that the places
    // test expects of the objects with those names, so move them together.
    const Vec3 L14{3, 14.2f, 20}, L15{24.4f, -4.5f, 19}, L16{8, -4.5f, 14.5f}, L17{12, -5.8f, 28}, L18{38.8f, -4.3f, 18},
        L19{6, 1.2f, -36}, L21{-12, 1, 44}, L22{12, 1, 42}, L23{49, 2.2f, 58}, L24{-24, 0.8f, 3};
    // The order inside a group matters, because the items are compared with the children one by
    // one by index. A new item must be listed at the place where the builder adds it.
    const std::pair<const char*, std::vector<Want>> groups[] = {
        {"op1_1", {{"wellcrank", L15}, {"slingshot", L18}}},
        {"op2_1", {{"teddy", L16}, {"planka", L18}}},
        {"op3_1", {{"matches", L17}}},
        {"op5_1", {{"coconut", L17}, {"vas2", L18}, {"teddy", L19}, {"firewood", L24}}},
        {"op6_1", {{"planka", L15}, {"vas", L16}, {"padlockkey", L18}, {"matches", L19}, {"vas2", L21}, {"firewood", L22}, {"coconut", L23}}},
        {"op3_3", {{"coconut", L14}}},
    };
    for (auto& [name, wants] : groups) {
        GameObject* g = one(name);
        if (!g) continue;
        // Has to stop the test on a mismatch, since the loop below uses the length of the list to
        // index the children.
        ASSERT_EQ(g->transform().childCount(), wants.size()) << name;
        for (size_t i = 0; i < wants.size(); i++) {
            GameObject& item = g->transform().child(i)->gameObject();
            EXPECT_EQ(item.tag(), wants[i].tag) << name;
            EXPECT_TRUE(item.activeSelf()) << name << ": the group alone hides its items";
            Vec3 lo, hi;
            bounds(item, lo, hi);
            // Only the middle in x and z is taken from here; the height compared is lo.y. An item
            // may thus be taller or shorter without failing, as long as it still stands on the
            // spot.
            Vec3 c = (lo + hi) * 0.5f;
            expectNear({c.x, lo.y, c.z}, wants[i].spot, std::string(name) + " " + wants[i].tag);
            // The surface under the spot is solid (cellar and attic spots only; the grounds build theirs).
            Vec3 s = wants[i].spot;
            // Splits the spots by height: L15 at -4.5 is in the cellar and L14 at 14.2 in the
            // attic, while L19 at 1.2 falls between the limits and gets no support check.
            bool ours = s.y < -0.5f || s.y > 13.0f;
            if (ours) {
                // Looks 0.05 below the spot, so a shelf or floor that ends lower than that counts
                // as a floating item.
                EXPECT_FALSE(solidsAt(s - Vec3(0, 0.05f, 0)).empty()) << name << " " << wants[i].tag << " floats";
            }
        }
    }
}

TEST_F(CellarAttic, RandomPlacesAndCoconutKeysWaitHiddenWithTheirItems) {
    const std::pair<const char*, const char*> places[] = {
        {"kofotPlace1", "crowbar"}, {"kofotPlace3", "crowbar"}, {"dunkPlace3", "fuelcan"}};
    for (auto& [place, tag] : places) {
        GameObject* p = one(place);
        if (!p) continue;
        // The place must be off at scene start, or its item would be there in each game and not
        // only when this place is the one chosen.
        EXPECT_FALSE(p->activeSelf()) << place;
        // Exactly one child, checked before child(0) is read; a second item would appear together
        // with the first as soon as the place is shown.
        ASSERT_EQ(p->transform().childCount(), 1u) << place;
        EXPECT_EQ(p->transform().child(0)->gameObject().tag(), tag) << place;
    }
    GameObject* ks = one("keyShow");
    ASSERT_NE(ks, nullptr);
    // The name table expects both keys to be off themselves, as is keyShow above them. Showing a
    // key therefore takes two steps, the parent and the one key wanted, and switching on the
    // parent alone shows neither.
    ASSERT_EQ(ks->transform().childCount(), 2u);
    // Compares with the direct parent, so a key placed one level deeper under keyShow would fail
    // here.
    EXPECT_EQ(one("safeKey_Coconut")->transform().parent(), &ks->transform());
    EXPECT_EQ(one("weaponKey_Coconut")->transform().parent(), &ks->transform());
    // The nest collider covers the crank and belongs to the crow, so it leaves with it.
    EXPECT_EQ(one("crownest")->transform().parent(), &one("CrowParent")->transform());
}

}  // namespace
}  // namespace moat::house

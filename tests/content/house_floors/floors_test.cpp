// The ground and upper floors of the house as built: the names behaviours look up, where key objects
// stand, the start states, and the geometry the routes need (doorways really cut, stair and hatch
// holes open, points standing on floors with headroom, item spots on their surfaces, the turntable's
// window over the cable only at 250 degrees).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"
#include "tests/support/house_fixture.h"

namespace moat::house {
namespace {

// Compares the straight-line distance, not each axis: an offset of 0.02 on both x and z is about
// 0.028 apart and fails the default tolerance. A distance equal to eps still passes.
bool near(Vec3 a, Vec3 b, float eps = 0.02f) { return glm::length(a - b) <= eps; }

// gtest makes a new fixture object for each test, so both floors are built again every time and
// the list of solids starts out empty. The geometry tests sample points: solidsAt answers what is
// solid at one point, clearColumn repeats that up a vertical line, and inNoNav asks the same of
// the no-walk volumes.
class Floors : public test::HouseAreasTest {
protected:
    // The ground floor is built first. Tests that index into findAll, such as the one for the two
    // MathissButtons, expect the ground floor's object at index 0.
    void SetUp() override { buildAreas({buildGroundFloor, buildUpperFloor}); }

    // Quads are surfaces without thickness here: nothing stands inside one.
    static bool contains(GameObject& o, const Shape& s, Vec3 p) {
        // This hides the inherited function of the same name, so solidsAt and inNoNav both skip
        // quads. The kind is tested first, and the base version never sees a quad.
        return s.kind != Shape::Kind::Quad && HouseAreasTest::contains(o, s, p);
    }

    // Solid shapes of shown objects that contain the point. The list and a bounding sphere per shape
    // are gathered once; a test that moves something calls forgetSolids().
    std::vector<GameObject*> solidsAt(Vec3 p) {
        // An empty list means "not gathered yet", so the first call in a test walks the scene and
        // later calls reuse the result. Objects shown, hidden or moved after that are not picked
        // up until forgetSolids() runs.
        if (m_solids.empty()) {
            for (auto& o : engine.scene().objects()) {
                // Objects hidden themselves or under a hidden parent are no obstacle. That is why
                // the item layouts, which start hidden, do not count as solids when the spots they
                // use are probed.
                if (!o->activeInHierarchy()) continue;
                // The radius is half the diagonal of the shape's size: a box of 2 x 4 x 4 gets 3.
                // The size goes in as stored, with no object scale applied, while the centre is
                // turned into world space.
                for (Shape* s : o->getComponents<Shape>())
                    if (s->body == Body::Solid)
                        m_solids.push_back({o.get(), s, o->transform().transformPoint(s->center), glm::length(s->size) * 0.5f});
            }
        }
        std::vector<GameObject*> out;
        // The sphere test throws out far shapes cheaply, then contains() decides exactly; the
        // extra 1e-3 keeps a point right on a box corner from being lost to rounding. The list
        // holds one entry per shape, so an object with two solid shapes around the point appears
        // twice. Tests that compare the count rely on this.
        for (const Solid& e : m_solids)
            if (glm::length(p - e.c) <= e.r + 1e-3f && contains(*e.obj, *e.shape, p)) out.push_back(e.obj);
        return out;
    }
    // Call this after moving, turning, showing or hiding anything, before the next solidsAt or
    // clearColumn. Clearing is enough, since the empty list makes the next query gather again.
    void forgetSolids() { m_solids.clear(); }
    // The centre and radius are a snapshot in world space, but the exact test goes through obj and
    // shape and sees the live transform. After a move without forgetSolids() the two disagree, and
    // a shape can be culled at the place where it now stands.
    struct Solid {
        GameObject* obj;
        Shape* shape;
        Vec3 c;
        float r;
    };
    std::vector<Solid> m_solids;
    // Unlike solidsAt this walks the live scene on each call and takes hidden objects and every
    // kind of body, so triggers count too. Only NotWalkable matches; a shape marked Blocking gives
    // false.
    bool inNoNav(Vec3 p) {
        for (auto& o : engine.scene().objects())
            for (Shape* s : o->getComponents<Shape>())
                if (s->nav == NavArea::NotWalkable && contains(*o, *s, p)) return true;
        return false;
    }
    // Every name is followed by a space, which lets clearColumn append its "at y" text directly.
    // An empty list gives an empty string.
    std::string names(const std::vector<GameObject*>& v) {
        std::string s;
        for (auto* o : v) s += o->name() + " ";
        return s;
    }
    // Free of solids (other than `ignore`) from `from` up to `to` at (x, z).
    bool clearColumn(float x, float z, float from, float to, std::string* what = nullptr, GameObject* ignore = nullptr) {
        // The column is sampled each 0.1 and is not a continuous sweep, so a solid thinner than
        // that can fall between two samples. Adding 0.1 repeatedly also rounds, so whether the
        // height `to` itself is sampled is not certain. Callers start a little above the floor, or
        // the floor itself would be the first hit.
        for (float y = from; y <= to; y += 0.1f) {
            auto hits = solidsAt({x, y, z});
            // Removes every entry for the ignored object, however many of its shapes were hit. The
            // default nullptr removes nothing, because the entries point at real objects.
            std::erase(hits, ignore);
            if (!hits.empty()) {
                // Written only when something is in the way. A test can reuse one string for many
                // columns, because gtest streams the message after the check has failed, when the
                // string holds that column's blocker.
                if (what) *what = names(hits) + "at y " + std::to_string(y);
                return false;
            }
        }
        return true;
    }
};

// ---- Names ------------------------------------------------------------------------------------

TEST_F(Floors, NamesBehavioursLookUpExistOnce) {
    // Names are compared with their case: brimlaStartPos1 and BrimlaStartPos1 are two objects at
    // different places, and both are needed. Objects hidden at the start are in the list as well,
    // so the look-up has to find inactive ones.
    const char* names[] = {
        // doors, locks, hatches, drawers
        "door1", "door2", "door3", "door4", "door5", "door6", "door7", "door8", "door9", "door10", "CellarDoor",
        "BackyardDoor", "BackDoor", "SoprumDoor", "closetDoor1", "closetDoor2", "closetDoor3", "closetDoor4",
        "closetDoor5", "closetDoor6", "closetDoor7", "closetDoor9", "closetDoor10", "closetDoor11", "garderob1",
        "garderob2", "lockpickCollider1", "lockpickCollider2", "Safedoor", "CodeSafeDoor", "PedistalLucka",
        "PedistalLock", "PianoLucka", "snurrDoor", "snurrDoorControll", "vitrindoorR", "vitrindoorVRL",
        "vitrindoorVRR", "KylDoor", "KitchenDoor1", "KitchenDoor2", "loda1", "loda2", "loda3", "loda4", "loda5",
        "loda6", "loda7", "loda8", "loda9", "loda10", "loda11",
        // storey, sound and behaviour volumes
        "FrontDoorInside", "MainStairFoot", "CellarStairHead", "BackyardDoorInside", "BackDoorInside", "LiftBottom",
        "MainStairTop", "UnderAtticHatch", "LiftTop", "playerLandBR", "AtticLadderTop", "openDoorTrigger3",
        "openDoorTrigger5", "openDoorTrigger9", "playerTeddyDoorOpen", "BrimlaGranpaOpenDoorTrigger",
        "openSopdoorTrigger", "klockaTrigger", "hideNotTouchTrigger", "HideDarkness", "CodeSafeKeypadTrigger",
        "SnurrDoorButtonTrigger", "crawlVentilTrumma", "playerStartPosNotTouch", "firstDayTrigger", "HyllaBlockDoor",
        "activateRigi", "climbLadder", "DownFromLadder", "UpFromLadder", "LeaveLadder", "teddyInVagga",
        "triggerBalkongIn", "triggerBalkongOut", "CheckMathiss", "killByHiss", "K1", "K2", "K3", "K4", "KnarrGolv",
        // mechanisms, props, items
        "FirewoodPlaceColl", "FirewoodInPlace", "firewoodInPlaceGlow", "Fire", "FireplaceHolder", "SleepingGranpa",
        "granpaHeadSleep", "ShotgunBed", "PlayPianoColl", "BrimlaHearPianoSound", "BrimlaHearSound", "Spola", "Books",
        "DiaryPage", "PedistalObjectHolder", "Pedistal1", "Pedistal2", "PedColl1", "PedColl2", "Vas1_InPlace",
        "Vas2_InPlace", "ped1_Sound", "ped2_Sound", "snurrskiva_Sound", "snurrDoorLjud", "GeneratorCable",
        "safeDoorSound", "CodeNote", "Num1Paper", "Num2Paper", "Num3Paper", "Num4Paper", "HallVase", "UpperHallVase",
        "GrandfatherClock", "Ljusstake", "GranpaCane", "Plates", "ljudHolder", "bloodOnGround", "bloodDay4",
        "MathissPlatform", "hissSound", "hissljud", "Hylla", "hyllaSound", "Tavla", "RottenBoards", "AtticLadder",
        "BabyDoll", "vaggaSound", "keyDropPosition", "padlockKey_Vorthessa", "safeKey_Vorthessa",
        "weaponKey_Vorthessa", "vorthessaSmoke", "vorthessaVaggaPos", "safekeyInPlace", "GateFuse", "ammo_2",
        "RandomKeyPlace", "keyPlace1", "keyPlace2", "keyPlace3", "objectsPlace1", "objectsPlace2", "objectsPlace3",
        "objectsPlace4", "objectsPlace5", "objectsPlace6",
        // points
        "PlayerSpawnPosition_1", "ObjectResetPoint", "BedCam1", "BedCam2", "BedCam3", "soundHolder1", "soundHolder2",
        "soundHolder3", "bedtargetTemp1", "bedtargetTemp2", "bedtargetTemp3", "brimlaStartPos1", "brimlaStartPos2",
        "brimlaStartPos3", "granpaStartPos1", "granpaStartPos3", "BrimlaStartPos1", "BrimlaStartPos2",
        "BrimlaStartPos3", "GrandpaStartPos1", "GrandpaStartPos2", "GrandpaStartPos3", "L01", "L02", "L03", "L04",
        "L05", "L06", "L07", "L08", "L09", "L10", "L11", "L12",
    };
    for (const char* n : names) one(n);
    for (int i = 1; i <= 12; i++) one("brimlaNav" + std::to_string(i));
    // The numbering has gaps: 4, 7 and 8 are not looked up here.
    for (int i : {1, 2, 3, 5, 6, 9}) one("granpaNav" + std::to_string(i));
}

TEST_F(Floors, SharedNamesHaveTheirCounts) {
    // These names are shared on purpose, so the exact number matters: a new object that reuses one
    // of them breaks the count. The 11 "Loda" match the holders loda1 to loda11, as each drawer's
    // moving part has that name.
    const std::map<std::string, size_t> counts{
        {"MathissButton", 2}, {"Loda", 11},          {"PedistalLockSnurrskiva", 4}, {"CarKey", 3},
        {"gardeTrigger", 5},  {"bedTrigger", 3},     {"playerPosition", 3},         {"underBed", 3},
        {"hideTrigger", 2},   {"hideCrouchButton", 1}, {"Safe", 5},                 {"PL2_Fireplace.002", 4},
    };
    for (const auto& [name, n] : counts) EXPECT_EQ(engine.scene().findAll(name).size(), n) << name;
    // The crib's parts all read as the crib; a look-up finds the crib itself first.
    GameObject* crib = engine.scene().find("Vagga");
    ASSERT_NE(crib, nullptr);
    // Several objects are called Vagga, and the parent tells them apart: the crib itself hangs
    // directly under U3. If a part were found before it, its parent would have another name.
    EXPECT_EQ(crib->transform().parent()->gameObject().name(), "U3");
}

// Whichever builder runs first has to create the shared parent, and the second has to add to it.
// If each made its own, findAll would return two groups and the size check would stop the test.
TEST_F(Floors, SharedGroupsCollectBothFloorsInEitherOrder) {
    for (bool upperFirst : {false, true}) {
        // A fresh engine is used for each order, because the fixture's own scene already holds
        // both floors built ground first.
        Engine e;
        {
            // The inner braces end the build scope before anything is looked up in the scene.
            Scene::BuildScope scope(e.scene());
            Builder b(e.scene());
            if (upperFirst) buildUpperFloor(b);
            buildGroundFloor(b);
            if (!upperFirst) buildUpperFloor(b);
        }
        for (const char* group : {"KnarrGolv", "RandomKeyPlace"}) {
            auto all = e.scene().findAll(group);
            ASSERT_EQ(all.size(), 1u) << group;
            // The full count is reached when both builders have put their children under the same
            // parent: four for KnarrGolv, three for RandomKeyPlace.
            EXPECT_EQ(all.front()->transform().children().size(), std::string(group) == "KnarrGolv" ? 4u : 3u) << group;
        }
    }
}

// ---- Places, tags, layers, start states --------------------------------------------------------

TEST_F(Floors, PointsStandInTheirPlaces) {
    struct P {
        const char* name;
        Vec3 at;
        float yaw = -1;  // -1: any
    };
    // Heights are absolute. Ground floor points have y 0 and upper floor points 6.5; a point above
    // that is raised on purpose. The player's spawn at 7.85 is 1.35 over the upper floor, the same
    // 1.35 that the standing test takes off again to find the feet.
    const P points[] = {
        {"PlayerSpawnPosition_1", {5.5f, 7.85f, 4}, 90}, {"brimlaStartPos1", {32, 0, 22}, 270},
        {"brimlaStartPos2", {27, 0, 7}, 90},             {"brimlaStartPos3", {19, 6.5f, 28}, 180},
        {"granpaStartPos1", {9, 0, 4}, 0},               {"granpaStartPos3", {30, 6.5f, 4}, 90},
        {"BrimlaStartPos1", {23.5f, 0, 25}},             {"BrimlaStartPos2", {34, 0, 18}},
        {"BrimlaStartPos3", {32, 6.5f, 20}},             {"GrandpaStartPos1", {12, 0, 3}},
        {"GrandpaStartPos2", {36, 0, 4}},                {"GrandpaStartPos3", {28, 6.5f, 11.5f}},
        {"brimlaNav1", {21, 0, 6}},   {"brimlaNav2", {11, 0, 6}},      {"brimlaNav3", {8, 0, 22}},
        {"brimlaNav4", {33, 0, 11}},  {"brimlaNav5", {31, 0, 19}},     {"brimlaNav6", {21, 0, 26}},
        {"brimlaNav7", {20, 6.5f, 4}}, {"brimlaNav8", {19, 6.5f, 27}}, {"brimlaNav9", {19.5f, 6.5f, 12}},
        {"brimlaNav10", {30, 6.5f, 8}}, {"brimlaNav11", {31, 6.5f, 22}}, {"brimlaNav12", {33, 6.5f, -2}},
        {"granpaNav1", {20, 0, 4}},   {"granpaNav2", {36, 0, 11}},     {"granpaNav3", {33, 0, 24}},
        {"granpaNav5", {20, 6.5f, 26}}, {"granpaNav6", {35, 6.5f, 4}}, {"granpaNav9", {8, 0, 9}},
        {"vorthessaVaggaPos", {1.8f, 6.5f, 21.5f}, 90},  {"ObjectResetPoint", {20.2f, 1, 14}},
        {"BedCam1", {2.7f, 7, 3.7f}},  {"BedCam2", {35.5f, 7, 11.7f}}, {"BedCam3", {11.5f, 7, 27.7f}},
        {"bedtargetTemp1", {6, 6.5f, 3.5f}}, {"bedtargetTemp2", {32, 6.5f, 11.7f}}, {"bedtargetTemp3", {11.5f, 6.5f, 24.8f}},
        {"keyDropPosition", {1.2f, 8.3f, 21.5f}}, {"PedistalObjectHolder", {-2, 3.4f, 21.19f}},
        {"Pedistal1", {2.21f, 2, 27.5f}}, {"Pedistal2", {1.42f, 2, 27.5f}}, {"FireplaceHolder", {4, 0, 11}},
        {"SleepingGranpa", {6, 1.6f, 9}}, {"granpaHeadSleep", {6, 2, 11}}, {"Spola", {15.6f, 3.2f, 29.35f}},
        {"PianoLucka", {10.5f, 3, 14.3f}}, {"lockpickCollider1", {17.5f, 2.2f, 22.15f}},
        {"lockpickCollider2", {15, 8.7f, 6.05f}}, {"PedistalLockSnurrskiva", {4, 2.2f, 25.5f}},
        {"keyPlace1", {25.4f, 3.2f, 16}}, {"keyPlace2", {32.2f, 8, 13.8f}}, {"keyPlace3", {23.5f, 3, 1.5f}},
    };
    for (const P& p : points) {
        GameObject* g = engine.scene().find(p.name);
        // The ASSERT leaves the whole test at the first missing name, since the next line would
        // use a null pointer. Wrong positions are reported one by one and the loop goes on.
        ASSERT_NE(g, nullptr) << p.name;
        EXPECT_TRUE(near(g->transform().position(), p.at)) << p.name;
        if (p.yaw >= 0) {
            Vec3 f = g->transform().rotation() * vec3::forward;
            // Yaw is checked as a direction, so 270 and -90 would count as equal. Yaw 0 looks
            // along +z, 90 along +x and 270 along -x. The wanted y is 0, so a point that is
            // pitched up or down fails too. The tolerance of 1e-3 is about 0.06 degrees.
            Vec3 want{std::sin(p.yaw * kDeg2Rad), 0, std::cos(p.yaw * kDeg2Rad)};
            EXPECT_TRUE(near(f, want, 1e-3f)) << p.name;
        }
    }
    // The two MathissButtons: kitchen and storage room.
    auto buttons = engine.scene().findAll("MathissButton");
    // The exact size guards the two index reads below. Their order counts as well: the ground
    // floor's button must come first and the one 6.5 higher second.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(near(buttons[0]->transform().position(), {36.2f, 2.2f, 26.2f}));
    EXPECT_TRUE(near(buttons[1]->transform().position(), {36.2f, 8.7f, 26.2f}));
}

TEST_F(Floors, VolumesCoverTheirRanges) {
    struct V {
        const char* name;
        Range3 r;
    };
    // R takes the low and high bound for x, then y, then z. FrontDoorInside is x 18.8 to 21.2, y 0
    // to 4, z 0.5 to 2.5, so its centre is (20, 2, 1.5) and its size (2.4, 4, 2).
    const V volumes[] = {
        {"FrontDoorInside", R(18.8f, 21.2f, 0, 4, 0.5f, 2.5f)},   {"MainStairFoot", R(21.8f, 24.8f, 0, 4, 7, 9)},
        {"CellarStairHead", R(15.5f, 18.5f, 0, 4, 22.2f, 24)},    {"BackDoorInside", R(37.5f, 39.8f, 0, 4, 18, 20.4f)},
        {"LiftBottom", R(36.5f, 39.5f, 0, 4, 24.5f, 26.4f)},      {"MainStairTop", R(21.8f, 24.8f, 6.5f, 10.5f, 21, 23)},
        {"UnderAtticHatch", R(15.5f, 18.5f, 6.5f, 8, 18, 21)},    {"LiftTop", R(36.5f, 39.5f, 6.5f, 10, 24.5f, 26.4f)},
        {"playerLandBR", R(32, 35, 6.5f, 7.5f, 19, 22)},          {"klockaTrigger", R(20.8f, 23.2f, 0, 4, 28, 29.8f)},
        {"playerTeddyDoorOpen", R(14, 16, 0, 4, 22.5f, 26)},      {"hideNotTouchTrigger", R(12.3f, 14.8f, 0, 5, 26.3f, 29.8f)},
        {"crawlVentilTrumma", R(12.2f, 14.8f, 6.5f, 9.7f, 12, 16)}, {"playerStartPosNotTouch", R(0.5f, 14.8f, 6.5f, 12.5f, 0.5f, 11.8f)},
        {"firstDayTrigger", R(15.2f, 21.5f, 6.5f, 10, 3, 16.5f)}, {"HyllaBlockDoor", R(15.2f, 16.6f, 6.5f, 8, 23.9f, 26.7f)},
        {"climbLadder", R(15.5f, 18.5f, 6.5f, 16.5f, 18.5f, 21)}, {"DownFromLadder", R(15.5f, 18.5f, 6.5f, 9, 17.5f, 20.8f)},
        {"LeaveLadder", R(15, 19, 13, 17, 21, 24)},               {"teddyInVagga", R(0.5f, 2.6f, 7.5f, 10, 20.2f, 22.8f)},
        {"triggerBalkongOut", R(32, 34.4f, 6.5f, 10, 0.3f, 2)},   {"openSopdoorTrigger", R(26, 28.4f, 0, 4, 24.5f, 26)},
        {"K3", R(20.25f, 22.75f, 0, 1, 24.75f, 27.25f)},          {"K1", R(16.75f, 19.25f, 6.5f, 7.5f, 8.75f, 11.25f)},
    };
    for (const V& v : volumes) {
        GameObject* g = engine.scene().find(v.name);
        ASSERT_NE(g, nullptr) << v.name;
        auto* s = g->getComponent<Shape>();
        ASSERT_NE(s, nullptr) << v.name;
        EXPECT_EQ(s->body, Body::Trigger) << v.name;
        EXPECT_EQ(g->layer(), kIgnoreRaycast) << v.name;
        // The shape's centre is added without any rotation, which holds for volumes that are not
        // turned. It lets a builder put the offset in the object's position or in the shape's
        // centre.
        EXPECT_TRUE(near(g->transform().position() + s->center, v.r.center())) << v.name;
        EXPECT_TRUE(near(s->size, v.r.size())) << v.name;
    }
}

TEST_F(Floors, StartTagsAndLayers) {
    // A row that leaves the layer out still checks it: the object must be on kDefault.
    struct T {
        const char* name;
        const char* tag;
        int layer = kDefault;
    };
    // Tags are compared exactly, including case: door1 starts as "innerdoorclosed" but
    // BackyardDoor as "innerdoorClosed", and these are two different tags.
    const T tags[] = {
        {"door1", "innerdoorclosed"}, {"door2", "innerdoorlocked"}, {"door8", "innerdoorclosed"},
        {"CellarDoor", "innerdoorlocked"}, {"BackyardDoor", "innerdoorClosed"}, {"BackDoor", "innerdoorLocked"},
        {"SoprumDoor", "soprumclosed"}, {"closetDoor1", "luckalclosed"}, {"closetDoor9", "gardeclosed"},
        {"garderob1", "gardeclosed"}, {"garderob2", "gardeclosed"}, {"closetDoor10", "luckalclosed"},
        {"closetDoor11", "luckarclosed"}, {"closetDoor6", "luckalclosed"}, {"KylDoor", "lockerdoorclosed"},
        {"vitrindoorR", "vitrindoorRclosed"}, {"vitrindoorVRL", "closetvclosed"}, {"vitrindoorVRR", "closethclosed"},
        {"lockpickCollider1", "lockpickcollider", kLocks}, {"lockpickCollider2", "lockpickcollider", kLocks},
        {"PedistalLucka", "Untagged", kSeeThrough}, {"GranpaSoffaBody", "granpasoffa"}, {"GeneratorCable", "generatorcable"},
        {"GateFuse", "gatefuse"}, {"ammo_2", "ammo"}, {"padlockKey_Vorthessa", "padlockkey"},
        {"safeKey_Vorthessa", "safekey"}, {"weaponKey_Vorthessa", "weaponkey"}, {"HallRug", "matta"},
        {"BalconyFloor", "balkong"}, {"SofaCushion", "soundNoBrimla"}, {"Bed1Mattress", "soundNoBrimla"},
    };
    for (const T& t : tags) {
        GameObject* g = engine.scene().find(t.name);
        ASSERT_NE(g, nullptr) << t.name;
        EXPECT_EQ(g->tag(), t.tag) << t.name;
        EXPECT_EQ(g->layer(), t.layer) << t.name;
    }
    // Drawers: the moving part is named "Loda" and carries its class's closed tag.
    const std::map<std::string, std::string> drawers{{"loda4", "drawerHallInne"}, {"loda10", "drawerInne"},
                                                     {"loda1", "drawerLitenInne"}, {"loda3", "drawerLitenInne"},
                                                     {"loda6", "drawerInne"}, {"loda8", "drawerInne"}};
    for (const auto& [holder, tag] : drawers) {
        GameObject* h = engine.scene().find(holder);
        ASSERT_NE(h, nullptr);
        // The holder has the unique name and its single child is the part that slides. The check
        // also has to stop the test on failure, because front() on an empty list is not allowed.
        ASSERT_EQ(h->transform().children().size(), 1u) << holder;
        GameObject& moving = h->transform().children().front()->gameObject();
        EXPECT_EQ(moving.name(), "Loda") << holder;
        EXPECT_EQ(moving.tag(), tag) << holder;
    }
    // Every floor slab carries its "golv" trigger; the attic's is "golvVind"; the balcony has none.
    for (auto& o : engine.scene().objects()) {
        const std::string& n = o->name();
        // The length test comes first for a reason: size() is unsigned, so for a name shorter than
        // five letters size() - 5 would wrap round and substr would throw. A name that is just
        // "Floor" is left out as well. BalconyFloor ends the right way but is tagged "balkong", so
        // it is not treated as a slab here.
        bool slab = n.size() > 5 && n.substr(n.size() - 5) == "Floor" && o->compareTag("floor");
        if (!slab) continue;
        std::string want = n == "AtticFloor" ? "golvVind" : "golv";
        bool found = false;
        for (Transform* c : o->transform().children())
            found = found || (c->gameObject().name() == want && c->gameObject().layer() == kIgnoreRaycast);
        EXPECT_TRUE(found) << n;
    }
    EXPECT_TRUE(one("BalconyFloor")->transform().children().empty());
    // Exterior walls are named for the text-closing rule; glass and balustrades are see-through.
    for (GameObject* w : engine.scene().findAll("HouseWallsPL2")) {
        // A wall may run along x or along z, so its thickness is the smaller of the two horizontal
        // sizes.
        Vec3 s = w->getComponent<Shape>()->size;
        EXPECT_NEAR(std::min(s.x, s.z), kExteriorWall, 1e-4f);
    }
    for (const char* n : {"WindowU1South", "WindowG2South", "Balustrade", "BalconyRailing"}) {
        auto all = engine.scene().findAll(n);
        // Without this the loop below would pass with nothing checked if a name disappeared.
        ASSERT_FALSE(all.empty()) << n;
        for (GameObject* g : all) EXPECT_EQ(g->layer(), kSeeThrough) << n;
    }
}

TEST_F(Floors, HiddenAtStart) {
    const char* hiddenNames[] = {"bloodOnGround", "bloodDay4", "FirewoodInPlace", "firewoodInPlaceGlow", "Fire",
                                 "SleepingGranpa", "ShotgunBed", "BrimlaHearPianoSound", "BrimlaHearSound",
                                 "Vas1_InPlace", "Vas2_InPlace", "keyDropPosition", "padlockKey_Vorthessa",
                                 "safeKey_Vorthessa", "weaponKey_Vorthessa", "vorthessaSmoke", "safekeyInPlace",
                                 "objectsPlace1", "objectsPlace2", "objectsPlace3", "objectsPlace4", "objectsPlace5",
                                 "objectsPlace6", "keyPlace1", "keyPlace2", "keyPlace3"};
    // activeSelf is asked, not activeInHierarchy: each object must be switched off itself and not
    // merely sit under a hidden parent, or it would show as soon as that parent is switched on.
    for (const char* n : hiddenNames) EXPECT_FALSE(one(n)->activeSelf()) << n;
    const char* shown[] = {"RandomKeyPlace", "KnarrGolv", "Hylla", "MathissPlatform", "GeneratorCable", "GateFuse",
                           "PedistalLock", "FirewoodPlaceColl", "door2", "CellarDoor", "Safedoor", "Vagga"};
    // Here the whole chain of parents must be active. find() is used because Vagga is a name with
    // several holders.
    for (const char* n : shown) EXPECT_TRUE(engine.scene().find(n)->activeInHierarchy()) << n;
}

// ---- Item layouts -----------------------------------------------------------------------------

TEST_F(Floors, LayoutGroupsHoldTheirItemsAtTheSpots) {
    // The coordinates of all 24 spots are written out, so items can be matched without looking for
    // spot objects. The layouts reach beyond these two floors: L13 lies at y 14.5 and L15 at -4.5.
    const std::map<std::string, Vec3> spot{
        {"L01", {6, 2, 5.5f}},     {"L02", {11, 0.1f, 12.5f}},  {"L03", {7, 2, 20}},        {"L04", {38.5f, 2.2f, 6}},
        {"L05", {26.5f, 2.2f, 20}}, {"L06", {15.6f, 1.6f, 7}},  {"L07", {15.8f, 2.6f, 29}}, {"L08", {20, 9, 0.9f}},
        {"L09", {39, 8.1f, 3}},    {"L10", {3, 8, 13}},         {"L11", {30, 8.5f, 28}},    {"L12", {1, 8.4f, 7.5f}},
        {"L13", {19.5f, 14.5f, 23}}, {"L14", {3, 14.2f, 20}},   {"L15", {24.4f, -4.5f, 19}}, {"L16", {8, -4.5f, 14.5f}},
        {"L17", {12, -5.8f, 28}},  {"L18", {38.8f, -4.3f, 18}}, {"L19", {6, 1.2f, -36}},    {"L20", {47.5f, 0.8f, -5}},
        {"L21", {-12, 1, 44}},     {"L22", {12, 1, 42}},        {"L23", {49, 2.2f, 58}},    {"L24", {-24, 0.8f, 3}},
    };
    using Want = std::set<std::pair<std::string, std::string>>;  // (tag, spot)
    // Within one layout no spot is used twice, but different layouts share spots: L01 takes a
    // "vas" in objectsPlace1 and a "coconut" in objectsPlace4. As sets, they do not depend on the
    // order in which the children were built.
    const std::map<std::string, Want> groups{
        {"objectsPlace1", {{"vas", "L01"}, {"coconut", "L05"}, {"padlockkey", "L09"}, {"vas2", "L11"}, {"matches", "L12"}, {"teddy", "L14"}}},
        {"objectsPlace2", {{"vas", "L03"}, {"matches", "L07"}, {"slingshot", "L08"}, {"vas2", "L10"}, {"safekey", "L13"}}},
        {"objectsPlace3", {{"vas2", "L02"}, {"teddy", "L04"}, {"slingshot", "L06"}, {"wellcrank", "L09"}, {"vas", "L11"}}},
        {"objectsPlace4", {{"teddy", "L15"}, {"coconut", "L01"}, {"matches", "L13"}, {"firewood", "L20"}, {"vas", "L17"},
                           {"vas2", "L04"}, {"planka", "L22"}, {"slingshot", "L12"}, {"wellcrank", "L21"}, {"safekey", "L16"}}},
        {"objectsPlace5", {{"wellcrank", "L02"}, {"matches", "L03"}, {"slingshot", "L05"}, {"vas", "L08"}, {"planka", "L13"}, {"safekey", "L14"}}},
        {"objectsPlace6", {{"wellcrank", "L07"}, {"slingshot", "L10"}, {"teddy", "L11"}}},
    };
    for (const auto& [group, want] : groups) {
        GameObject* g = one(group);
        ASSERT_NE(g, nullptr);
        Want got;
        for (Transform* c : g->transform().children()) {
            GameObject& it = c->gameObject();
            auto* s = it.getComponent<Shape>();
            ASSERT_NE(s, nullptr) << group << " " << it.name();
            // The item lies on the spot: centred over it, its underside on the surface.
            Vec3 base = it.transform().position() + s->center - Vec3(0, s->size.y * 0.5f, 0);
            // An item that lies on none of the spots keeps "?", which makes the set comparison
            // fail and shows its tag in the message.
            std::string at = "?";
            for (const auto& [id, p] : spot)
                if (near(base, p)) at = id;
            got.insert({it.tag(), at});
        }
        EXPECT_EQ(got, want) << group;
        // The set swallows duplicates, so a second item with the same tag on the same spot would
        // go unnoticed above. Counting the children catches it.
        EXPECT_EQ(g->transform().children().size(), want.size()) << group;
    }
}

TEST_F(Floors, HouseSpotsRestOnTheirSurfaces) {
    // Spots on these floors: an item laid there sits on something solid and is not buried in it.
    for (int i = 1; i <= 12; i++) {
        // Room for three characters and the terminating zero, as in "L01".
        char id[4];
        std::snprintf(id, sizeof id, "L%02d", i);
        Vec3 p = one(id)->transform().position();
        bool supported = false;
        // One hit at any of three depths is enough, so a spot may float slightly over its surface.
        // L02 is at y 0.1 and is probed at 0.08, 0.04 and -0.01, the last of which reaches into
        // the floor slab.
        for (float d : {0.02f, 0.06f, 0.11f}) supported = supported || !solidsAt(p - Vec3(0, d, 0)).empty();
        EXPECT_TRUE(supported) << id;
        EXPECT_TRUE(solidsAt(p + Vec3(0, 0.03f, 0)).empty()) << id << ": " << names(solidsAt(p + Vec3(0, 0.03f, 0)));
    }
    // The car key's places are not buried in the furniture around them.
    for (const char* n : {"keyPlace1", "keyPlace2", "keyPlace3"}) {
        // The probe is 0.1 above the place, so the surface under the key does not count: keyPlace3
        // at y 3 is tested at 3.1.
        Vec3 p = one(n)->transform().position() + Vec3(0, 0.1f, 0);
        EXPECT_TRUE(solidsAt(p).empty()) << n << ": " << names(solidsAt(p));
    }
}

// ---- Geometry the routes rely on ---------------------------------------------------------------

TEST_F(Floors, DoorwaysAreCutWhereTheDoorsHang) {
    // Each door stands in its wall: the middle of its leaf is free of any other solid, while just past
    // both ends of the leaf (the jambs) and over the lintel there is wall.
    struct D {
        const char* name;
        Vec3 farEnd;  // the free edge of the closed leaf, at the floor
        // False skips the probe over the leaf, as for closetDoor1, the low hatch of the
        // under-stair cupboard.
        bool lintel = true;
    };
    const D doors[] = {
        {"door1", {21.15f, 0, 0.25f}},   {"door3", {15, 0, 5.35f}},     {"door4", {15, 0, 25.35f}},
        {"door5", {25, 0, 5.65f}},       {"door6", {25, 0, 25.35f}},    {"door7", {19, 0, 29.35f}},
        {"CellarDoor", {17.85f, 0, 22}}, {"BackyardDoor", {23.15f, 0, 29.75f}}, {"BackDoor", {39.75f, 0, 20.35f}},
        {"SoprumDoor", {28.35f, 0, 26}}, {"closetDoor9", {24.65f, 0, 3}}, {"PedistalLucka", {6, 0, 28.35f}},
        {"door2", {15, 6.5f, 6.35f}},    {"door8", {15, 6.5f, 26.35f}}, {"door9", {25, 6.5f, 6.35f}},
        {"door10", {25, 6.5f, 26.35f}},  {"closetDoor1", {21.8f, 0, 19.35f}, false},
    };
    for (const D& d : doors) {
        GameObject* g = one(d.name);
        ASSERT_NE(g, nullptr);
        auto* s = g->getComponent<Shape>();
        float w = s->size.x;
        // The leaf's own frame has the hinge at x 0, the free edge at x = w and the floor at y 0.
        // Probes given in this frame work for a door in a wall along x and for one along z, on
        // either floor.
        auto world = [&](float x, float y) { return g->transform().transformPoint({x, y, 0}); };
        EXPECT_TRUE(near(world(w, 0), d.farEnd, 0.03f)) << d.name;
        // Keeps the probe inside a low leaf: one 3 high is tested at 1.5, while anything of 5 or
        // more is tested at 2.5.
        float y = std::min(2.5f, s->size.y * 0.5f);
        auto mid = solidsAt(world(w * 0.5f, y));
        // The single solid is the leaf itself. Two would mean that the wall was not cut or
        // something stands in the doorway; none would mean that the leaf is not where its size
        // says.
        EXPECT_EQ(mid.size(), 1u) << d.name << ": " << names(mid);
        EXPECT_FALSE(solidsAt(world(-0.25f, y)).empty()) << d.name << " hinge jamb";
        EXPECT_FALSE(solidsAt(world(w + 0.25f, y)).empty()) << d.name << " free jamb";
        if (d.lintel) {
            // 5.3 is measured from the door's own floor, so for the upper floor's doors the probe
            // is at about 11.8.
            EXPECT_FALSE(solidsAt(world(w * 0.5f, 5.3f)).empty()) << d.name << " lintel";
        }
    }
    // The balcony doorway and the open doorway to the kitchen have no door but a clear opening.
    std::string what;
    // Starts at 6.6, just over the upper floor at 6.5, so that the floor is not taken for an
    // obstacle.
    EXPECT_TRUE(clearColumn(33.2f, 0.25f, 6.6f, 11.3f, &what)) << what;
    EXPECT_TRUE(clearColumn(31.2f, 13, 0.1f, 4.9f, &what)) << what;
    // The cellar door's opening is full height above the hall floor, though its wall starts lower.
    EXPECT_TRUE(clearColumn(16.1f, 22, 0.1f, 4.9f, &what, one("CellarDoor"))) << what;
}

TEST_F(Floors, StairsAndHatchesAreOpen) {
    std::string what;
    // Main stair: the ramp's face carries the feet, and a standing player has headroom all the way up.
    for (float z : {10.0f, 13.0f, 16.0f, 19.0f, 20.5f}) {
        // The ramp rises evenly from 0 at z 9 to kUpper at z 21. At z 13, four of the twelve
        // along, it is a third of the way up.
        float y = kUpper * (z - 9) / 12;
        EXPECT_FALSE(solidsAt({23.3f, y - 0.08f, z}).empty()) << "main stair at z " << z;
        // The column follows the slope: it starts 0.1 over the ramp at this z and goes to 4.4 over
        // it, a little more than the 4.27 of a standing player.
        EXPECT_TRUE(clearColumn(23.3f, z, y + 0.1f, y + 4.4f, &what)) << "main stair at z " << z << ": " << what;
    }
    // Cellar stair: down from the hall through the stairwell, no slab overhead.
    for (float z : {11.0f, 14.0f, 17.0f, 20.0f, 21.7f}) {
        // The same kind of slope, rising 6.5 from kCellar at z 10 to the hall at z 22. At z 14 it
        // is about 2.17 above the cellar floor.
        float y = kCellar + 6.5f * (z - 10) / 12;
        EXPECT_FALSE(solidsAt({17, y - 0.08f, z}).empty()) << "cellar stair at z " << z;
        EXPECT_TRUE(clearColumn(17, z, y + 0.1f, y + 4.4f, &what)) << "cellar stair at z " << z << ": " << what;
    }
    // Holes: the ladder hatch and the trap door in the attic slab, the lift shaft in the upper slab.
    EXPECT_TRUE(clearColumn(17, 19.5f, 12.3f, 13.1f, &what)) << what;
    // From 12.3 to 13.1 the column passes through the height of the attic slab, which is solid at
    // 12.75 where there is no hole.
    EXPECT_TRUE(clearColumn(33.5f, 20.5f, 12.3f, 13.1f, &what)) << what;
    // One column runs from the ground floor to just under the attic slab, so it crosses the upper
    // slab's height, solid at 6.25 elsewhere.
    EXPECT_TRUE(clearColumn(38.1f, 28.1f, 0.1f, 12.3f, &what)) << what;
    // ...while the slabs are there elsewhere.
    EXPECT_FALSE(solidsAt({20, -0.25f, 5}).empty());
    // These probes give the hole checks their meaning: with no slab at all, the columns above
    // would be clear too.
    EXPECT_FALSE(solidsAt({20, 6.25f, 5}).empty());
    EXPECT_FALSE(solidsAt({10, 12.75f, 10}).empty());
    // The ladder's rails reach 3.5 over the attic floor.
    auto rails = engine.scene().findAllWithTag("ladder");
    float top = 0;
    // Takes the highest top among everything tagged "ladder", as position plus half the height.
    // This expects upright shapes centred on their objects. The attic floor is at 13, so 3.5 above
    // it gives 16.5.
    for (GameObject* r : rails) top = std::max(top, r->transform().position().y + r->getComponent<Shape>()->size.y * 0.5f);
    EXPECT_NEAR(top, 16.5f, 0.01f);
}

TEST_F(Floors, CrawlSpacesFitACrouchedPlayerOnly) {
    std::string what;
    // The vent: 3.2 clear through both openings and along the chase, a roof above that.
    for (Vec3 p : {Vec3{13.5f, 6.5f, 11.9f}, Vec3{13.5f, 6.5f, 14}, Vec3{15, 6.5f, 14.2f}}) {
        // The vent's floor is at 6.5, so the column is clear up to 9.6 and the next line must find
        // the roof at 9.75. A crouched player fits between them, but the 4.27 of a standing one
        // does not.
        EXPECT_TRUE(clearColumn(p.x, p.z, p.y + 0.1f, p.y + 3.1f, &what)) << what;
        EXPECT_FALSE(solidsAt({p.x, p.y + 3.25f, p.z}).empty()) << "vent roof at " << p.x << "," << p.z;
    }
    // The under-stair cupboard through its low hatch.
    EXPECT_TRUE(clearColumn(21.8f, 18.2f, 0.1f, 2.9f, &what, one("closetDoor1"))) << what;
    // The same pair of checks brackets the hatch: free up to 2.9, solid at 3.1. Raising the
    // opening past that fails here even though the player could still get through.
    EXPECT_FALSE(solidsAt({21.8f, 3.1f, 18.2f}).empty());
    EXPECT_TRUE(clearColumn(23.3f, 18, 0.1f, 3.15f, &what)) << what;
    // Fixes the cupboard's ceiling closely: the column above is free to about 3.1 and this point,
    // at 3.22, must be solid.
    EXPECT_FALSE(solidsAt({23.3f, 3.22f, 18}).empty());
}

TEST_F(Floors, ShelfSlidesNorthOffTheNurseryDoor) {
    // Pushed north against the end wall the shelf travels 2.9 and ends clear of the door's volume.
    GameObject* hylla = one("Hylla");
    auto* s = hylla->getComponent<Shape>();
    Vec3 c = hylla->transform().position();
    // The wall's inner face is at z 29.5, so the distance from the shelf's north face to it is the
    // whole travel. A result of 2.9 puts that face at 26.6 in the start position.
    float travel = (29.5f - (c.z + s->size.z * 0.5f));
    EXPECT_NEAR(travel, 2.9f, 0.01f);
    std::string what;
    // The path is sampled each 0.3 along z and on three lines across the shelf's depth. It begins
    // 0.05 beyond the north face because the shelf is solid itself and would otherwise block its
    // own way.
    for (float z = c.z + s->size.z * 0.5f + 0.05f; z < 29.45f; z += 0.3f)
        for (float x : {15.35f, 15.8f, 16.25f}) EXPECT_TRUE(clearColumn(x, z, 6.6f, 11.4f, &what)) << what;
    EXPECT_FALSE(solidsAt({15.8f, 9, 29.6f}).empty());  // the end wall stops it
    auto* v = one("HyllaBlockDoor")->getComponent<Shape>();
    float volumeNorth = one("HyllaBlockDoor")->transform().position().z + v->size.z * 0.5f;
    // After the slide the shelf's south face is at 29.5 minus its length, and the volume ends at z
    // 26.7. A shelf of 2.8 or longer would still reach into the volume.
    EXPECT_GT(c.z - s->size.z * 0.5f + travel, volumeNorth);
}

TEST_F(Floors, StandingPointsHaveFloorAndHeadroom) {
    // Enemy points and the player's get-out points stand on a floor, with room for a standing body
    // (agent 4.2 high, 0.6 radius; the player 4.27 high).
    struct S {
        const char* name;
        float radius;
        float feetBelow = 0;  // the point is this far above the feet
    };
    // The spawn point is 1.35 above the feet: 7.85 - 1.35 gives 6.5, the upper floor. The enemy
    // points added below are at foot level and keep 0.
    std::vector<S> pts = {{"PlayerSpawnPosition_1", 0.31f, 1.35f}};
    static const char* enemy[] = {"brimlaStartPos1", "brimlaStartPos2", "brimlaStartPos3", "granpaStartPos1",
                                  "granpaStartPos3", "BrimlaStartPos1", "BrimlaStartPos2", "BrimlaStartPos3",
                                  "GrandpaStartPos1", "GrandpaStartPos2", "GrandpaStartPos3", "granpaNav1",
                                  "granpaNav2", "granpaNav3", "granpaNav5", "granpaNav6", "granpaNav9"};
    for (const char* n : enemy) pts.push_back({n, 0.6f});
    // pts stores bare pointers into these strings, so the vector must be filled completely before
    // the first c_str() is taken: a later push_back could move the strings and leave the pointers
    // dangling.
    static std::vector<std::string> brimla;
    for (int i = 1; i <= 12; i++) brimla.push_back("brimlaNav" + std::to_string(i));
    for (auto& n : brimla) pts.push_back({n.c_str(), 0.6f});
    // The get-out points share one name, so they are walked here and not added to pts. Only the
    // column over the point itself is tested, with no radius around it.
    for (GameObject* p : engine.scene().findAll("playerPosition")) {
        Vec3 f = p->transform().position();
        EXPECT_FALSE(solidsAt(f - Vec3(0, 0.05f, 0)).empty()) << "bed get-out point";
        std::string what;
        EXPECT_TRUE(clearColumn(f.x, f.z, f.y + 0.1f, f.y + 4.3f, &what)) << what;
    }
    for (const S& s : pts) {
        Vec3 feet = one(s.name)->transform().position() - Vec3(0, s.feetBelow, 0);
        auto under = solidsAt(feet - Vec3(0, 0.05f, 0));
        // Must stop the test, as the next line reads the first entry.
        ASSERT_FALSE(under.empty()) << s.name;
        const std::string& tag = under.front()->tag();
        EXPECT_TRUE(tag == "floor" || tag == "balkong" || tag == "matta") << s.name << " on " << tag;
        // Five columns stand for the body: its centre and four points at its radius along x and z.
        // The height of 4.3 covers both the agent's 4.2 and the player's 4.27.
        for (Vec3 o : {Vec3{0, 0, 0}, Vec3{s.radius, 0, 0}, Vec3{-s.radius, 0, 0}, Vec3{0, 0, s.radius}, Vec3{0, 0, -s.radius}}) {
            std::string what;
            EXPECT_TRUE(clearColumn(feet.x + o.x, feet.z + o.z, feet.y + 0.1f, feet.y + 4.3f, &what)) << s.name << ": " << what;
        }
        // Measured half a unit above the feet, so the point is well inside any no-walk volume that
        // starts at the floor.
        EXPECT_FALSE(inNoNav(feet + Vec3(0, 0.5f, 0))) << s.name;
    }
}

TEST_F(Floors, PlacesTheEnemiesMustNotWalkAreCutOut) {
    const Vec3 cut[] = {{23.3f, 0.5f, 18},   {13.5f, 0.5f, 28},   {3, 0.5f, 27},      {13.5f, 7, 14},
                        {22, 0.5f, 29.75f},  {39.75f, 0.5f, 19.2f}, {6, 0.5f, 27.2f}, {38, 0.5f, 28},
                        {38, 7, 28}};
    // Each point must lie in a NotWalkable shape; a door marked Blocking nearby does not satisfy
    // this. The last two points test the lift at both floors, since each height needs its own
    // cover.
    for (Vec3 p : cut) EXPECT_TRUE(inNoNav(p)) << p.x << "," << p.y << "," << p.z;
    // Doors the enemies open are baked through; those they never open block the bake.
    for (const char* n : {"door1", "door2", "door3", "door8", "door10", "CellarDoor", "SoprumDoor"})
        EXPECT_EQ(one(n)->getComponent<Shape>()->nav, NavArea::None) << n;
    // The split does not follow the start tags: door2 and CellarDoor start locked and still have
    // None, while closetDoor9 is merely closed and blocks. A change of a door's start state should
    // leave its nav value alone.
    for (const char* n : {"BackyardDoor", "BackDoor", "closetDoor1", "closetDoor9", "garderob1", "PedistalLucka"})
        EXPECT_EQ(one(n)->getComponent<Shape>()->nav, NavArea::Blocking) << n;
}

TEST_F(Floors, BedsLeaveTheSpaceUnderThemFree) {
    struct B {
        const char* bed;
        Range3 frame;
    };
    // The ranges are flat, with both y bounds at the floor, 6.5. They give the bed's footprint,
    // and the heights below are added to that floor level.
    const B beds[] = {{"Bed1", R(1, 4.5f, 6.5f, 6.5f, 1, 6.5f)},
                      {"Bed2", R(33, 38, 6.5f, 6.5f, 9, 14.5f)},
                      {"Bed3", R(10, 13, 6.5f, 6.5f, 26, 29.5f)}};
    for (const B& b : beds) {
        for (float fx : {0.2f, 0.5f, 0.8f})
            for (float fz : {0.2f, 0.5f, 0.8f}) {
                // Nine columns at 20, 50 and 80 per cent of each side. For Bed1, x from 1 to 4.5
                // gives 1.7, 2.75 and 3.8. The outer fifth on each side is not sampled.
                float x = b.frame.x0 + (b.frame.x1 - b.frame.x0) * fx, z = b.frame.z0 + (b.frame.z1 - b.frame.z0) * fz;
                std::string what;
                // Covers 0.05 to 0.95 over the floor, about y 6.55 to 7.45, which includes the
                // height of the cameras under the beds at y 7.
                EXPECT_TRUE(clearColumn(x, z, b.frame.y0 + 0.05f, b.frame.y0 + 0.95f, &what)) << b.bed << ": " << what;
            }
        // The mattress top is at 1.9 over the floor.
        EXPECT_FALSE(solidsAt(b.frame.center() + Vec3(0, 1.85f, 0)).empty()) << b.bed;
        // With the check above this brackets the mattress top between 1.85 and 1.95. It also needs
        // the middle of the bed to be free of anything lying on it.
        EXPECT_TRUE(solidsAt(b.frame.center() + Vec3(0, 1.95f, 0)).empty()) << b.bed;
    }
    for (const char* cam : {"BedCam1", "BedCam2", "BedCam3"}) EXPECT_TRUE(solidsAt(one(cam)->transform().position()).empty()) << cam;
    // The third enemy's place in the crib is free space between its rails.
    Vec3 v = one("vorthessaVaggaPos")->transform().position();
    // Three heights from just over the floor up to 1.3, so a crib bottom or blanket made solid at
    // one of them would show up.
    for (float up : {0.05f, 0.9f, 1.3f}) EXPECT_TRUE(solidsAt(v + Vec3(0, up, 0)).empty()) << up;
}

TEST_F(Floors, TurntableWindowOpensOverTheCableAt250Degrees) {
    // Disc-local (+0.6, 0) is the window's centre; with local z as world up, turning the disc about
    // local z moves it round the stand. Only at 250 degrees is it over the cable.
    GameObject* disc = engine.scene().find("PedistalLockSnurrskiva");  // the disc; its plates share the name
    ASSERT_NE(disc, nullptr);
    Vec3 cable = one("GeneratorCable")->transform().position();
    struct A {
        float deg;
        Vec2 window;
    };
    // The disc stands at x 4, z 25.5, and its window centre is at x = 4 + 0.6 cos(a), z = 25.5 -
    // 0.6 sin(a). At 250 degrees the cosine is -0.342 and the sine -0.940, which gives about
    // (3.79, 26.06). The Vec2 holds x and z, so its y is compared with the world z.
    for (A a : {A{1, {4.6f, 25.5f}}, A{100, {3.91f, 24.91f}}, A{250, {3.79f, 26.06f}}}) {
        disc->transform().setLocalRotation(euler(-90, 0, a.deg));
        // The plates have just moved, and their stored centres belong to the previous angle.
        // Without this, solidsAt could cull a plate that now covers the cable.
        forgetSolids();
        Vec3 w = disc->transform().transformPoint({0.6f, 0, 0});
        EXPECT_NEAR(w.x, a.window.x, 0.02f) << a.deg;
        EXPECT_NEAR(w.z, a.window.y, 0.02f) << a.deg;
        // Looking straight down through the window centre: the plate is not in the way exactly
        // when the window is over the cable.
        bool plateOver = false;
        // Probes at the disc's height straight above the cable. The plates share the disc's name,
        // so one name check covers them all, and other solids at the point are ignored.
        for (GameObject* g : solidsAt({cable.x, 2.2f, cable.z})) plateOver = plateOver || g->name() == "PedistalLockSnurrskiva";
        // Works in both directions: at 1 and 100 degrees a plate must cover the cable, and at 250
        // none may.
        EXPECT_EQ(plateOver, a.deg != 250) << a.deg;
    }
}

}  // namespace
}  // namespace moat::house

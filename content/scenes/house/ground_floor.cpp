// The ground floor of the main house (floor y 0, ceiling 6): the hall with the main stair and the
// walled cellar stairwell, the living room, library, dining room, kitchen and WC; the house's outer
// shell for this storey; the food-elevator shaft; and the item layouts of the house.
#include <array>
#include <initializer_list>

#include "content/prefabs/items.h"
#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"

namespace moat::house {
namespace {

constexpr float G = kGround;
constexpr float kWallTop = 6.0f;        // interior walls rise to the underside of the upper slab
constexpr float kCeilingAt = 5.9f;      // plaster ceilings hang just under the slab

// Room looks: dark papers and worn boards.
Look hallPaper() { return wallpaper({0.30f, 0.34f, 0.28f, 1}); }
Look livingPaper() { return wallpaper({0.42f, 0.22f, 0.20f, 1}); }
Look libraryPanel() { return wood({0.30f, 0.20f, 0.13f, 1}); }
Look diningPaper() { return wallpaper({0.36f, 0.18f, 0.22f, 1}); }
Look kitchenPlaster() { return plaster({0.58f, 0.54f, 0.42f, 1}); }
Look oldBoards() { return planks({0.40f, 0.29f, 0.20f, 1}); }
Look tiles() { return stone({0.46f, 0.46f, 0.43f, 1}); }
Look ceilingPlaster() { return plaster({0.46f, 0.44f, 0.40f, 1}); }

// A volume for storey flags, sound faders and the like (layer 2, invisible), between two heights.
GameObject* volume(Builder& b, const std::string& name, Span x, Span y, Span z, const std::string& tag = "Untagged") {
    return b.trigger(name, R(x.from, x.to, y.from, y.to, z.from, z.to), tag);
}
void interiorX(Builder& b, float z, Span x, std::vector<Opening> ops, Look look, float y0 = G, float height = kWallTop) {
    b.wallAlongX("PL2_InnerwallPL2", z, x, y0, height, kInteriorWall, ops, look);
}
void interiorZ(Builder& b, float x, Span z, std::vector<Opening> ops, Look look, float y0 = G, float height = kWallTop) {
    b.wallAlongZ("PL2_InnerwallPL2", x, z, y0, height, kInteriorWall, ops, look);
}

// ---- Shell ------------------------------------------------------------------------------------

// The outer walls of this storey, brick, with the doors and windows cut in; glass in every window.
void shell(Builder& root) {
    Builder b = root.under(root.group("GroundShell"));
    const float h = kStorey;  // up to the upper floor's level; the upper storey's shell goes on from there
    b.wallAlongX("HouseWallsPL2", 0.25f, {0, 40}, G, h, kExteriorWall,
                 {doorway(18.8f, 21.2f), windowAt(2, 5), windowAt(9, 12), windowAt(29, 32), windowAt(35, 38)}, outerBrick());
    b.wallAlongX("HouseWallsPL2", 29.75f, {0, 40}, G, h, kExteriorWall,
                 {doorway(20.8f, 23.2f), {16.2f, 17.8f, 3.2f, 5.0f}, windowAt(31, 34)}, outerBrick());
    b.wallAlongZ("HouseWallsPL2", 0.25f, {0.5f, 29.5f}, G, h, kExteriorWall, {windowAt(4, 7), windowAt(17.5f, 21.5f)},
                 outerBrick());
    b.wallAlongZ("HouseWallsPL2", 39.75f, {0.5f, 29.5f}, G, h, kExteriorWall,
                 {windowAt(5, 8), doorway(18, 20.4f), windowAt(22, 25)}, outerBrick());
    // Glass, on layer 13: it stops the player but not the enemies' sight.
    auto southWin = [&](const char* n, float x0, float x1) {
        windowPane(b, n, R(x0, x1, 2.5f, 5.0f, 0.22f, 0.28f), R(x0 - 0.1f, x1 + 0.1f, 2.4f, 2.5f, 0.5f, 0.8f));
    };
    southWin("WindowG2South", 2, 5);
    southWin("WindowG2South", 9, 12);
    southWin("WindowG4South", 29, 32);
    southWin("WindowG4South", 35, 38);
    windowPane(b, "WindowG6North", R(16.2f, 17.8f, 3.2f, 5.0f, 29.72f, 29.78f), R(16.1f, 17.9f, 3.1f, 3.2f, 29.2f, 29.5f));
    windowPane(b, "WindowG5North", R(31, 34, 2.5f, 5.0f, 29.72f, 29.78f), R(30.9f, 34.1f, 2.4f, 2.5f, 29.2f, 29.5f));
    windowPane(b, "WindowG2West", R(0.22f, 0.28f, 2.5f, 5.0f, 4, 7), R(0.5f, 0.8f, 2.4f, 2.5f, 3.9f, 7.1f));
    windowPane(b, "WindowG3West", R(0.22f, 0.28f, 2.5f, 5.0f, 17.5f, 21.5f), R(0.5f, 0.8f, 2.4f, 2.5f, 17.4f, 21.6f));
    windowPane(b, "WindowG4East", R(39.72f, 39.78f, 2.5f, 5.0f, 5, 8), R(39.2f, 39.5f, 2.4f, 2.5f, 4.9f, 8.1f));
    windowPane(b, "WindowG5East", R(39.72f, 39.78f, 2.5f, 5.0f, 22, 25), R(39.2f, 39.5f, 2.4f, 2.5f, 21.9f, 25.1f));
}

// ---- G1 hall, north hall, stairs ---------------------------------------------------------------

void hall(Builder& root) {
    Builder b = root.under(root.group("G1"));
    // Floor: everything but the cellar stairwell (x 15–18.7, z 10–22), and the WC has its own.
    b.floor("G1Floor", {15, 25}, {0, 10}, G, "floor", "golv", oldBoards());
    b.floor("G1Floor", {18.7f, 25}, {10, 22}, G, "floor", "golv", oldBoards());
    b.floor("G1Floor", {15, 25}, {22, 26}, G, "floor", "golv", oldBoards());
    b.floor("G1Floor", {19, 25}, {26, 30}, G, "floor", "golv", oldBoards());
    // Ceiling, open over the main stair's well (x 21.8–24.8, z 9–21).
    b.ceiling("G1Ceiling", {15, 25}, {0.5f, 9}, kCeilingAt, ceilingPlaster());
    b.ceiling("G1Ceiling", {15, 21.8f}, {9, 21}, kCeilingAt, ceilingPlaster());
    b.ceiling("G1Ceiling", {15, 25}, {21, 29.5f}, kCeilingAt, ceilingPlaster());

    // The walls to the living room / library and to the dining room / kitchen. They start at the
    // slab's underside so the stairwell's edge is closed.
    interiorZ(b, 15, {0.5f, 29.5f}, {{3, 5.4f, 0.5f, 0.5f + kDoorHeight}, {23, 25.4f, 0.5f, 0.5f + kDoorHeight}}, hallPaper(),
              -0.5f, 6.5f);
    interiorZ(b, 25, {0.5f, 29.5f}, {doorway(3.3f, 5.7f), doorway(23, 25.4f)}, hallPaper());

    // Front door and the rug inside it.
    door(b, "door1", {.hinge = {18.85f, G, 0.25f}, .run = Dir::East});
    rug(b, "HallRug", {18.5f, 21.5f}, {0.5f, 3}, G);
    volume(b, "FrontDoorInside", {18.8f, 21.2f}, {0, 4}, {0.5f, 2.5f});  // first floor + BG fade + night low

    // Console with two hall drawers; the lower one is loda5. L06 lies in loda4.
    table(b, "HallConsole", {15.3f, 16}, {6, 8}, G, 2.0f);
    drawer(b, "loda4", R(15.32f, 15.98f, 1.55f, 1.86f, 6.3f, 7.7f), Dir::East, "drawerHallInne");
    drawer(b, "loda5", R(15.32f, 15.98f, 1.1f, 1.5f, 6.3f, 7.7f), Dir::East, "drawerHallInne");
    // A glazed vase on the console: its solid stays a plain cylinder, what is seen is the vase model.
    {
        Opts vaseOpts = prop(plain({0.5f, 0.5f, 0.5f, 1}));
        vaseOpts.visible = false;
        GameObject* vase = b.cylinder("HallVase", {15.6f, 2.0f, 6.3f}, 0.18f, 0.7f, vaseOpts);
        items::buildModel(b.scene(), "vas", vase, {0.36f, 0.7f, 0.36f});
    }
    b.box("GrandfatherClock", R(23.85f, 24.75f, G, 5.4f, 6.0f, 7.0f), solid(wood({0.26f, 0.16f, 0.10f, 1})));

    // Coat closet in the south-east corner, door on its north side.
    {
        GameObject* g = b.group("CoatCloset");
        Builder c = b.under(g);
        interiorZ(c, 22, {0.5f, 3.15f}, {}, hallPaper());
        interiorX(c, 3, {22, 24.85f}, {doorway(22.3f, 24.7f)}, hallPaper());
        door(c, "closetDoor9", {.hinge = {22.35f, G, 3}, .run = Dir::East, .tag = "gardeclosed", .nav = NavArea::Blocking});
        c.trigger("gardeTrigger", R(22.2f, 24.8f, G, 5, 0.6f, 2.8f));
        c.box("CoatRail", R(22.2f, 24.8f, 4.6f, 4.7f, 1.45f, 1.55f), visual(wood()));
        c.box("Coat", R(23.1f, 23.9f, 2.0f, 4.6f, 1.25f, 1.75f), visual(fabric({0.20f, 0.18f, 0.16f, 1})));
    }

    // Main stair up to the upper landing, with its banister on the open (west) side.
    {
        GameObject* s = b.ramp("MainStair", {21.8f, 24.8f}, 9, G, 21, kUpper, 13, wood({0.34f, 0.22f, 0.14f, 1}));
        stairGolv(b, s, {21.8f, 24.8f}, 9, G, 21, kUpper);
        Builder in = b.under(s);
        stairRail(in, "MainStairBanister", 21.85f, 9, G, 21, kUpper);
        // Stepped panels close the wedge under the flight on the walkway side.
        for (int i = 0; i < 12; i++) {
            float z0 = 9.0f + i, z1 = z0 + 1.0f;
            float under = kUpper * (z0 - 9.0f) / 12.0f - 0.3f;
            float bottom = z0 >= 15.5f ? 3.2f : G;
            if (under - bottom > 0.05f) in.box("MainStairStringer", R(21.75f, 21.85f, bottom, under, z0, z1), solid(libraryPanel()));
        }
    }
    volume(b, "MainStairFoot", {21.8f, 24.8f}, {0, 4}, {7, 9});  // PlayerIsOnFirstFloor

    // The under-stair cupboard: a crouch-only hiding place behind a low hatch.
    {
        GameObject* g = b.group("UnderStairCupboard");
        Builder c = b.under(g);
        interiorZ(c, 21.8f, {15.5f, 21}, {{17, 19.4f, 0, 3.0f}}, libraryPanel(), G, 3.2f);
        interiorX(c, 15.5f, {21.8f, 24.85f}, {}, libraryPanel(), G, 3.2f);
        interiorX(c, 21, {21.8f, 24.85f}, {}, hallPaper());
        c.box("UnderStairCeiling", R(21.8f, 24.85f, 3.2f, 3.25f, 15.5f, 21), solid(libraryPanel()));
        door(c, "closetDoor1", {.hinge = {21.8f, G, 17.05f}, .run = Dir::North, .tag = "luckalclosed", .height = 2.9f,
                                .nav = NavArea::Blocking});
        c.trigger("gardeTrigger", R(21.9f, 24.7f, G, 3.2f, 15.6f, 21));
        c.trigger("hideCrouchButton", R(21.9f, 24.7f, G, 3.2f, 15.6f, 21));
        noNav(c, "UnderStairNoNav", {21.95f, 24.85f}, {15.65f, 20.85f}, G, 3.1f);
    }

    // The cellar stairwell, walled in, its door on the north side, the ramp going down south.
    {
        GameObject* g = b.group("CellarStairwell");
        Builder c = b.under(g);
        interiorZ(c, 18.7f, {10, 22}, {}, hallPaper(), -0.5f, 6.5f);
        interiorX(c, 10, {15.15f, 18.85f}, {}, hallPaper(), -0.5f, 6.5f);
        // These walls start at the slab's underside, so the doorway is measured from there. It goes
        // down to that underside: the stair's ramp runs on under the wall's thickness, and a sill there
        // would stop a player coming up from the cellar.
        interiorX(c, 22, {15.15f, 18.85f}, {{15.5f, 17.9f, 0, 0.5f + kDoorHeight}}, hallPaper(), -0.5f, 6.5f);
        GameObject* s = c.ramp("CellarStair", {15.5f, 18.5f}, 10, kCellar, 22, G, 13, wood({0.28f, 0.20f, 0.14f, 1}));
        stairGolv(c, s, {15.5f, 18.5f}, 10, kCellar, 22, G);
        GameObject* cd = door(c, "CellarDoor", {.hinge = {15.55f, G, 22}, .run = Dir::East, .tag = "innerdoorlocked"});
        // The lock on the hall side, where the player picks it.
        Opts lock = prop(metal(), "lockpickcollider");
        lock.layer = kLocks;
        localBox(c, "lockpickCollider1", cd, {1.95f, 2.2f, 0.15f}, {0.3f, 0.3f, 0.15f}, lock);
        volume(c, "CellarStairHead", {15.5f, 18.5f}, {0, 4}, {22.2f, 24});  // PlayerIsOnFirstFloor
    }

    // WC walls (the room is built in wc()).
    interiorZ(b, 19, {26, 29.5f}, {doorway(27, 29.4f)}, hallPaper());
    interiorX(b, 26, {15.15f, 19.15f}, {}, hallPaper());

    // Backyard door: the enemies never use it, so its doorway is not baked.
    door(b, "BackyardDoor", {.hinge = {20.85f, G, 29.75f}, .run = Dir::East, .tag = "innerdoorClosed",
                             .nav = NavArea::Blocking, .notBaked = true});
    volume(b, "klockaTrigger", {20.8f, 23.2f}, {0, 4}, {28, 29.8f});
    {
        GameObject* holder = b.group("ljudHolder", {23.6f, 5, 29.4f});
        b.under(holder).cylinder("Bell", {23.6f, 4.8f, 29.3f}, 0.22f, 0.4f, prop(metal({0.60f, 0.50f, 0.25f, 1})));
    }
    volume(b, "BackyardDoorInside", {20.8f, 23.2f}, {0, 4}, {27.5f, 29.5f});  // first floor + BG fade + night low

    // Blood that appears on later days.
    hidden(b.box("bloodOnGround", around({20, 0.01f, 4}, {1.6f, 0.01f, 1.2f}), visual(plain({0.25f, 0.02f, 0.02f, 1}))));
    hidden(b.turnedBox("bloodDay4", {23.3f, 1.64f, 12}, {1.2f, 0.01f, 1.4f}, {-28.44f, 0, 0},
                       visual(plain({0.25f, 0.02f, 0.02f, 1}))));

    // Creaking boards of the hall (K3, K4); K1 and K2 are upstairs.
    {
        GameObject* knarr = sharedGroup(b, "KnarrGolv");
        Builder k = b.under(knarr);
        k.trigger("K3", R(20.25f, 22.75f, G, 1, 24.75f, 27.25f));
        k.trigger("K4", R(18.95f, 21.45f, G, 1, 14.75f, 17.25f));
    }

    b.point("ObjectResetPoint", {20.2f, 1.0f, 14});
    b.point("brimlaNav1", {21, G, 6});
    b.point("brimlaNav6", {21, G, 26});
    b.point("granpaNav1", {20, G, 4});
    b.point("BrimlaStartPos1", {23.5f, G, 25});
    b.light("HallLamp", {20, 5.5f, 6}, {0.9f, 0.75f, 0.5f}, 0.7f, 10);
}

// ---- G2 living room ----------------------------------------------------------------------------

void living(Builder& root) {
    Builder b = root.under(root.group("G2"));
    b.floor("G2Floor", {0, 15}, {0, 15}, G, "floor", "golv", oldBoards());
    b.ceiling("G2Ceiling", {0.5f, 15}, {0.5f, 15}, kCeilingAt, ceilingPlaster());
    interiorX(b, 15, {0.5f, 14.85f}, {}, livingPaper());  // to the library

    door(b, "door3", {.hinge = {15, G, 3.05f}, .run = Dir::North});
    volume(b, "openDoorTrigger3", {13, 14.8f}, {0, 4}, {2.5f, 6});

    // Fireplace: a stone body with the hearth opening on its east face; the chimney goes on upstairs.
    {
        GameObject* g = b.group("Fireplace");
        Builder f = b.under(g);
        Look st = stone({0.40f, 0.38f, 0.36f, 1});
        f.box("PL2_Fireplace.002", R(0.5f, 1.5f, G, kWallTop, 9.5f, 12.5f), solid(st));
        f.box("PL2_Fireplace.002", R(1.5f, 3.5f, G, kWallTop, 9.5f, 10), solid(st));
        f.box("PL2_Fireplace.002", R(1.5f, 3.5f, G, kWallTop, 12, 12.5f), solid(st));
        f.box("PL2_Fireplace.002", R(1.5f, 3.5f, 3.5f, kWallTop, 10, 12), solid(st));
        f.box("Mantel", R(3.5f, 3.8f, 3.8f, 4.0f, 9.3f, 12.7f), solid(wood()));
        f.box("FireGrate", R(2.0f, 3.2f, G, 0.1f, 10.2f, 11.8f), visual(metal({0.2f, 0.2f, 0.2f, 1})));
        Opts place = prop(plain({0, 0, 0, 1}));
        place.visible = false;
        f.box("FirewoodPlaceColl", around({2.6f, 0.4f, 11}, {1.0f, 0.6f, 1.6f}), place);
        hidden(f.box("FirewoodInPlace", around({2.6f, 0.3f, 11}, {0.9f, 0.4f, 1.4f}), prop(wood({0.35f, 0.24f, 0.14f, 1}))));
        Look glow = plain({1.0f, 0.45f, 0.12f, 1});
        glow.shader = "unlit";
        hidden(f.box("firewoodInPlaceGlow", around({2.6f, 0.3f, 11}, {1.0f, 0.45f, 1.5f}), visual(glow)));
        hidden(f.light("Fire", {2.6f, 0.8f, 11}, {1.0f, 0.55f, 0.2f}, 0.8f, 9, true));
        f.point("FireplaceHolder", {4, G, 11});
    }

    // The sofa: the old man's bed. He lies on it, head north, while he sleeps.
    {
        GameObject* g = b.group("Sofa");
        Builder s = b.under(g);
        Look cloth = fabric({0.30f, 0.22f, 0.16f, 1});
        s.box("SofaBase", R(5, 7, G, 1.1f, 6.5f, 11.5f), solid(wood({0.25f, 0.16f, 0.10f, 1})));
        s.box("SofaCushion", R(5.5f, 7, 1.1f, 1.5f, 6.5f, 11.5f), solid(cloth, "soundNoBrimla"));
        s.box("SofaBack", R(5, 5.5f, 1.1f, 3.2f, 6.5f, 11.5f), solid(cloth, "soundNoBrimla"));
    }
    {
        GameObject* sleep = b.group("SleepingGranpa", {6.0f, 1.6f, 9.0f});
        Builder s = b.under(sleep);
        s.box("GranpaSoffaBody", R(5.5f, 6.5f, 1.5f, 2.1f, 7.0f, 10.6f), prop(fabric({0.22f, 0.22f, 0.25f, 1}), "granpasoffa"));
        s.sphere("granpaHeadSleep", {6.0f, 2.0f, 11.0f}, 0.3f, prop(plain({0.62f, 0.50f, 0.44f, 1})));
        s.point("snarkLjud", {6.0f, 2.5f, 11.0f});
        s.point("zzzzzzz", {6.0f, 3.2f, 11.0f});
        hidden(sleep);
    }
    hidden(b.turnedBox("ShotgunBed", {7.14f, 1.22f, 6.2f}, {0.15f, 2.6f, 0.3f}, {0, 0, 12}, prop(metal({0.25f, 0.22f, 0.20f, 1}))));
    b.point("granpaNav9", {8, G, 9});
    table(b, "SideTable", {5.4f, 6.6f}, {4.9f, 6.1f}, G, 2.0f);  // L01

    // Piano against the library wall, its lid over the keys and a bench in front.
    {
        GameObject* g = b.group("Piano");
        Builder p = b.under(g);
        Look black = wood({0.10f, 0.08f, 0.08f, 1});
        p.box("PianoCase", R(8, 13, G, 4.5f, 14.5f, 14.85f), solid(black));
        p.box("PianoKeybed", R(8.2f, 12.8f, 1.9f, 2.575f, 13.5f, 14.5f), solid(black));
        p.box("PianoLeg", R(8.2f, 8.45f, G, 1.9f, 13.5f, 13.75f), solid(black));
        p.box("PianoLeg", R(12.55f, 12.8f, G, 1.9f, 13.5f, 13.75f), solid(black));
        p.box("PlayPianoColl", R(8.8f, 12.2f, 2.575f, 2.825f, 13.7f, 14.3f), prop(plain({0.85f, 0.82f, 0.74f, 1})));
        // The lid's start rotation is set by the code at start; it is built in that pose.
        Quat lidRot = euler(-90, 0, 90);
        GameObject* lid = p.point("PianoLucka", {10.5f, 3.0f, 14.3f});
        lid->transform().setRotation(lidRot);
        localBox(p, "PianoLuckaBoard", lid, {0, 0, 0}, localSizeFor(lidRot, {4.4f, 0.08f, 0.4f}), prop(black));
    }
    table(b, "PianoBench", {9.5f, 12.5f}, {12, 13}, G, 1.5f, wood({0.12f, 0.09f, 0.08f, 1}));  // L02 under it
    hidden(b.box("BrimlaHearPianoSound", around({10.5f, 0.3f, 13}, {0.3f, 0.3f, 0.3f}), prop(plain({0.1f, 0.1f, 0.1f, 1}))));

    rug(b, "LivingRug", {8, 13}, {2, 8}, G);
    // Curtains over the south-west window; standing behind them hides the player.
    b.box("Curtain", R(1.8f, 5.2f, 0.1f, 5.8f, 1.5f, 1.56f), visual(fabric({0.34f, 0.08f, 0.10f, 1})));
    b.box("CurtainRail", R(1.6f, 5.4f, 5.8f, 5.9f, 1.45f, 1.6f), visual(wood()));
    volume(b, "hideTrigger", {2, 5}, {0, 5}, {0.5f, 1.5f});

    b.point("brimlaNav2", {11, G, 6});
    b.point("granpaStartPos1", {9, G, 4}, 0);
    b.point("GrandpaStartPos1", {12, G, 3});
}

// ---- G3 library, pedestal alcove, priest hole ---------------------------------------------------

void library(Builder& root) {
    Builder b = root.under(root.group("G3"));
    b.floor("G3Floor", {0, 15}, {15, 30}, G, "floor", "golv", oldBoards());
    b.ceiling("G3Ceiling", {0.5f, 15}, {15, 29.5f}, kCeilingAt, ceilingPlaster());

    door(b, "door4", {.hinge = {15, G, 23.05f}, .run = Dir::North});
    volume(b, "playerTeddyDoorOpen", {14, 16}, {0, 4}, {22.5f, 26});

    // Reading desk with two drawers, books and the diary page.
    table(b, "Desk", {5, 9}, {19, 21}, G, 2.0f);
    drawer(b, "loda10", R(5.3f, 6.9f, 1.45f, 1.85f, 19.05f, 20.2f), Dir::South, "drawerInne");
    drawer(b, "loda11", R(7.1f, 8.7f, 1.45f, 1.85f, 19.05f, 20.2f), Dir::South, "drawerInne");
    b.box("Books", R(8.6f, 9.0f, 2.0f, 2.5f, 20.65f, 20.95f), prop(fabric({0.35f, 0.12f, 0.10f, 1})));
    b.box("DiaryPage", R(5.75f, 6.25f, 2.0f, 2.02f, 20.05f, 20.75f), prop(plain({0.80f, 0.76f, 0.66f, 1})));
    shelf(b, "LibraryShelves", {0.5f, 1.3f}, {15.5f, 23.8f}, G, 5.0f, 5, Dir::East);
    shelf(b, "LibraryShelves", {9.2f, 11.8f}, {15.15f, 15.9f}, G, 1.9f, 2, Dir::North);

    // Code safe behind a painting on the south wall; the painting already hangs open.
    {
        GameObject* g = b.group("CodeSafe");
        Builder s = b.under(g);
        Look m = metal({0.30f, 0.31f, 0.33f, 1});
        s.box("CodeSafeBody", R(9.3f, 10.7f, 2.3f, 2.35f, 15.15f, 15.6f), solid(m));
        s.box("CodeSafeBody", R(9.3f, 10.7f, 3.65f, 3.7f, 15.15f, 15.6f), solid(m));
        s.box("CodeSafeBody", R(9.3f, 9.35f, 2.35f, 3.65f, 15.15f, 15.6f), solid(m));
        s.box("CodeSafeBody", R(10.65f, 10.7f, 2.35f, 3.65f, 15.15f, 15.6f), solid(m));
        s.box("CodeSafeBody", R(9.35f, 10.65f, 2.35f, 3.65f, 15.15f, 15.2f), solid(m));
        door(s, "CodeSafeDoor", {.hinge = {9.3f, 2.3f, 15.63f}, .run = Dir::East, .tag = "Untagged", .width = 1.4f,
                                 .height = 1.4f, .thick = 0.05f, .bottom = 0, .look = m});
        s.cylinder("Ammo", {9.8f, 2.35f, 15.4f}, 0.08f, 0.35f, prop(plain({0.6f, 0.1f, 0.1f, 1}), "ammo"));
        s.cylinder("Ammo", {10.2f, 2.35f, 15.4f}, 0.08f, 0.35f, prop(plain({0.6f, 0.1f, 0.1f, 1}), "ammo"));
        s.point("safeDoorSound", {10, 3.0f, 15.4f});
        GameObject* painting = door(s, "SafePainting", {.hinge = {9.1f, 2.1f, 15.68f}, .run = Dir::East, .tag = "Untagged",
                                                        .width = 1.8f, .height = 1.8f, .thick = 0.05f, .bottom = 0,
                                                        .look = plain({0.30f, 0.25f, 0.18f, 1})});
        painting->transform().setRotation(euler(0, -100, 0));  // swung open into the room
        s.trigger("CodeSafeKeypadTrigger", R(8.5f, 11.5f, G, 4, 15.3f, 17.5f));  // bedTrigger: shows the keypad
    }

    // Pedestal alcove behind the grille hatch: pedestals, turntable and the generator cable.
    {
        GameObject* g = b.group("PedestalAlcove");
        Builder a = b.under(g);
        interiorZ(a, 6, {24.3f, 29.5f}, {doorway(26, 28.4f)}, libraryPanel());
        interiorX(a, 24.3f, {0.5f, 6.15f}, {}, libraryPanel());
        noNav(a, "PedestalAlcoveNoNav", {0.5f, 5.85f}, {24.45f, 29.5f}, G);
        Look grille = metal({0.16f, 0.16f, 0.18f, 0.7f});
        grille.shader = "transparent";
        door(a, "PedistalLucka", {.hinge = {6, G, 26.05f}, .run = Dir::North, .tag = "Untagged", .thick = 0.1f,
                                  .look = grille, .nav = NavArea::Blocking, .layer = kSeeThrough, .notBaked = true});
        a.box("PedistalLock", around({6.25f, 2.3f, 28.0f}, {0.3f, 0.3f, 0.3f}), prop(metal({0.50f, 0.45f, 0.30f, 1})));

        GameObject* holder = a.group("PedistalObjectHolder", {-2.0f, 3.4f, 21.19f});
        Builder h = a.under(holder);
        struct Ped {
            const char* pivot;
            const char* coll;
            const char* vase;
            const char* sound;
            float x;
        };
        for (const Ped& p : {Ped{"Pedistal1", "PedColl1", "Vas1_InPlace", "ped1_Sound", 2.21f},
                             Ped{"Pedistal2", "PedColl2", "Vas2_InPlace", "ped2_Sound", 1.42f}}) {
            // The pivot is the column's top; the column hangs below it.
            GameObject* col = h.point(p.pivot, {p.x, 2.0f, 27.5f});
            auto* sh = col->addComponent<Shape>();
            sh->center = {0, -1.0f, 0};
            sh->size = {0.6f, 2.0f, 0.6f};
            sh->look = stone({0.50f, 0.48f, 0.44f, 1});
            Builder c = a.under(col);
            c.box(p.coll, R(p.x - 0.3f, p.x + 0.3f, 2.0f, 2.3f, 27.2f, 27.8f), prop(stone({0.55f, 0.53f, 0.48f, 1})));
            hidden(c.cylinder(p.vase, {p.x, 2.3f, 27.5f}, 0.25f, 0.9f, prop(plain({0.55f, 0.62f, 0.70f, 1}))));
            c.point(p.sound, {p.x, 2.3f, 27.5f});
        }

        // Turntable: a cover plate with one window over the stand; the cable lies in the stand's
        // recess and shows through the window only when the disc has turned to 250 degrees.
        a.box("TurntableStand", R(3.1f, 4.9f, G, 2.0f, 24.6f, 26.4f), solid(wood({0.28f, 0.19f, 0.12f, 1})));
        GameObject* disc = a.point("PedistalLockSnurrskiva", {4.0f, 2.2f, 25.5f});
        disc->transform().setLocalRotation(euler(-90, 0, 1));  // local z = world up; start angle 1 degree
        Opts plate = solid(metal({0.40f, 0.36f, 0.28f, 1}));
        // Disc-local x/y is the plate's plane; the window is the gap at x 0.3..0.9, y -0.3..0.3.
        localBox(a, "PedistalLockSnurrskiva", disc, {-0.3f, 0, 0}, {1.2f, 1.8f, 0.1f}, plate);
        localBox(a, "PedistalLockSnurrskiva", disc, {0.6f, 0.6f, 0}, {0.6f, 0.6f, 0.1f}, plate);
        localBox(a, "PedistalLockSnurrskiva", disc, {0.6f, -0.6f, 0}, {0.6f, 0.6f, 0.1f}, plate);
        GameObject* snd = a.under(disc).group("snurrskiva_Sound");
        snd->transform().setLocalPosition({0, 0, 0.2f});
        item(a, "GeneratorCable", "generatorcable", {3.79f, 2.0f, 26.06f}, {0.4f, 0.1f, 0.15f}, plain({0.10f, 0.10f, 0.10f, 1}));
    }

    // Priest hole behind the revolving bookcase in the north-east corner.
    {
        GameObject* g = b.group("PriestHole");
        Builder p = b.under(g);
        interiorZ(p, 12, {26, 29.5f}, {doorway(27, 29.4f)}, libraryPanel());
        interiorX(p, 26, {12, 14.85f}, {}, libraryPanel());
        GameObject* ctl = p.group("snurrDoorControll", {12, G, 28.2f});
        GameObject* sd = p.under(ctl).point("snurrDoor", {12, G, 28.2f});
        auto* sh = sd->addComponent<Shape>();
        sh->center = {0, 2.5f, 0};
        sh->size = {0.5f, 4.95f, 2.35f};
        sh->look = libraryPanel();
        p.under(ctl).point("snurrDoorLjud", {12, 2.5f, 28.2f});
        // The button shows on both sides of the bookcase, so a player turned into the priest hole can
        // turn it back.
        p.trigger("SnurrDoorButtonTrigger", R(10, 14.8f, G, 4, 26.5f, 29.5f));
        p.trigger("hideNotTouchTrigger", R(12.3f, 14.8f, G, 5, 26.3f, 29.8f));
        noNav(p, "PriestHoleNoNav", {12.15f, 14.85f}, {26.15f, 29.5f}, G);
    }
    b.trigger("HideDarkness", R(6.3f, 9, G, 5, 27, 29.8f));
    b.point("brimlaNav3", {8, G, 22});
}

// ---- G4 dining room ----------------------------------------------------------------------------

void dining(Builder& root) {
    Builder b = root.under(root.group("G4"));
    b.floor("G4Floor", {25, 40}, {0, 13}, G, "floor", "golv", oldBoards());
    b.ceiling("G4Ceiling", {25, 39.5f}, {0.5f, 13}, kCeilingAt, ceilingPlaster());
    interiorX(b, 13, {25.15f, 39.5f}, {doorway(30, 32.4f)}, diningPaper());  // open doorway to the kitchen

    door(b, "door5", {.hinge = {25, G, 3.35f}, .run = Dir::North});
    volume(b, "openDoorTrigger5", {25.2f, 27}, {0, 4}, {2.5f, 6});

    table(b, "DiningTable", {29, 35}, {5, 9}, G, 2.0f, wood({0.30f, 0.19f, 0.12f, 1}));
    for (float x : {30.2f, 32.8f}) {
        table(b, "Chair", {x, x + 1.0f}, {3.7f, 4.7f}, G, 1.3f);
        table(b, "Chair", {x, x + 1.0f}, {9.3f, 10.3f}, G, 1.3f);
    }
    b.cylinder("Ljusstake", {34.8f, 2.0f, 7.0f}, 0.12f, 0.7f, prop(metal({0.60f, 0.52f, 0.30f, 1})));

    counter(b, "Sideboard", {37.5f, 39.5f}, {3, 9}, G, 2.2f);
    door(b, "closetDoor6", {.hinge = {37.47f, 0.15f, 3.05f}, .run = Dir::North, .tag = "luckalclosed", .width = 2.9f,
                            .height = 1.8f, .thick = 0.05f, .bottom = 0, .nav = NavArea::Blocking});
    door(b, "closetDoor7", {.hinge = {37.47f, 0.15f, 8.95f}, .run = Dir::South, .tag = "luckalclosed", .width = 2.9f,
                            .height = 1.8f, .thick = 0.05f, .bottom = 0, .nav = NavArea::Blocking});

    // Display cabinet in the north-west corner (decor: closed and empty).
    b.box("Vitrine", R(25.4f, 26.6f, G, 5.0f, 11.75f, 12.85f), solid(wood({0.28f, 0.18f, 0.12f, 1})));
    door(b, "vitrindoorR", {.hinge = {25.45f, 0.1f, 11.7f}, .run = Dir::East, .tag = "vitrindoorRclosed", .width = 1.1f,
                            .height = 4.6f, .thick = 0.05f, .bottom = 0, .look = glass(), .nav = NavArea::Blocking});
    b.turnedBox("GranpaCane", {25.39f, 1.49f, 10}, {0.1f, 3.0f, 0.1f}, {0, 0, 8}, prop(wood({0.20f, 0.13f, 0.08f, 1})));

    b.point("brimlaNav4", {33, G, 11});
    b.point("granpaNav2", {36, G, 11});
    b.point("brimlaStartPos2", {27, G, 7}, 90);
    b.point("GrandpaStartPos2", {36, G, 4});
}

// ---- G5 kitchen, refuse room, food elevator ---------------------------------------------------------

void kitchen(Builder& root) {
    Builder b = root.under(root.group("G5"));
    b.floor("G5Floor", {25, 40}, {13, 26.5f}, G, "floor", "golv", tiles());
    b.floor("G5Floor", {25, 36.5f}, {26.5f, 30}, G, "floor", "golv", tiles());
    b.ceiling("G5Ceiling", {25, 39.5f}, {13, 26.5f}, kCeilingAt, ceilingPlaster());
    b.ceiling("G5Ceiling", {25, 36.5f}, {26.5f, 29.5f}, kCeilingAt, ceilingPlaster());

    door(b, "door6", {.hinge = {25, G, 23.05f}, .run = Dir::North});
    volume(b, "BrimlaGranpaOpenDoorTrigger", {25.2f, 27.5f}, {0, 4}, {22.5f, 26});

    // Counters along the west wall with four wall hatches above.
    counter(b, "KitchenCounter", {25.3f, 27}, {14, 22}, G, 2.2f, wood({0.32f, 0.26f, 0.18f, 1}), stone({0.50f, 0.50f, 0.48f, 1}));
    counter(b, "KitchenWallCabinet", {25.15f, 26.1f}, {14, 22}, 3.8f, 1.6f);
    for (int i = 0; i < 4; i++) {
        door(b, "closetDoor" + std::to_string(2 + i),
             {.hinge = {26.12f, 3.85f, 14.05f + 2.0f * i}, .run = Dir::North, .tag = "luckalclosed", .width = 1.9f,
              .height = 1.5f, .thick = 0.05f, .bottom = 0, .nav = NavArea::Blocking});
    }
    b.cylinder("Plates", {26.5f, 2.2f, 15.5f}, 0.35f, 0.2f, prop(plain({0.80f, 0.78f, 0.72f, 1})));
    b.cylinder("FruitBowl", {26.5f, 2.2f, 20.0f}, 0.45f, 0.12f, visual(plain({0.55f, 0.45f, 0.30f, 1})));  // L05
    b.box("KeyHook", R(25.15f, 25.25f, 3.3f, 3.4f, 15.9f, 16.1f), visual(metal()));

    // Stove and cupboards on the north wall (decor).
    counter(b, "KitchenStove", {30.5f, 33.5f}, {28.3f, 29.5f}, G, 2.2f, metal({0.20f, 0.20f, 0.21f, 1}), metal({0.15f, 0.15f, 0.16f, 1}));
    door(b, "KitchenDoor1", {.hinge = {30.6f, 0.2f, 28.28f}, .run = Dir::East, .tag = "kitchendoornereclosed", .width = 1.4f,
                             .height = 1.6f, .thick = 0.05f, .bottom = 0, .nav = NavArea::Blocking});
    counter(b, "KitchenUpperCabinet", {30.5f, 33.5f}, {28.6f, 29.5f}, 3.8f, 1.6f);
    door(b, "KitchenDoor2", {.hinge = {30.6f, 3.85f, 28.58f}, .run = Dir::East, .tag = "kitchendoorclosed", .width = 1.4f,
                             .height = 1.5f, .thick = 0.05f, .bottom = 0, .nav = NavArea::Blocking});

    // Fridge by the east wall; the code note hangs on its door.
    b.box("Kyl", R(38.55f, 39.45f, G, 5.0f, 13.9f, 15.1f), solid(plain({0.72f, 0.72f, 0.66f, 1})));
    GameObject* kyl = door(b, "KylDoor", {.hinge = {38.5f, 0.05f, 13.95f}, .run = Dir::North, .tag = "lockerdoorclosed",
                                          .width = 1.1f, .height = 4.8f, .thick = 0.1f, .bottom = 0,
                                          .look = plain({0.70f, 0.70f, 0.64f, 1}), .nav = NavArea::Blocking});
    {
        // Door-local: x runs north along the door, z points west out of the kitchen face.
        GameObject* note = localBox(b, "CodeNote", kyl, {0.65f, 3.45f, 0.07f}, {0.6f, 0.8f, 0.01f}, visual(plain({0.85f, 0.82f, 0.70f, 1})));
        for (int i = 0; i < 4; i++) {
            GameObject* n = b.under(note).group("Num" + std::to_string(i + 1) + "Paper");
            n->transform().setLocalPosition({-0.21f + 0.14f * i, 0, 0.01f});
        }
    }

    // Back door: a self-latching door the enemies never use.
    door(b, "BackDoor", {.hinge = {39.75f, G, 18.05f}, .run = Dir::North, .tag = "innerdoorLocked", .nav = NavArea::Blocking,
                         .notBaked = true});
    volume(b, "BackDoorInside", {37.5f, 39.8f}, {0, 4}, {18, 20.4f});  // first floor + BG fade + night low

    // Refuse room in the north-west corner.
    {
        GameObject* g = b.group("RefuseRoom");
        Builder r = b.under(g);
        interiorX(r, 26, {25.15f, 29.15f}, {doorway(26, 28.4f)}, kitchenPlaster());
        interiorZ(r, 29, {26, 29.5f}, {}, kitchenPlaster());
        door(r, "SoprumDoor", {.hinge = {26.05f, G, 26}, .run = Dir::East, .tag = "soprumclosed"});
        r.trigger("openSopdoorTrigger", R(26, 28.4f, G, 4, 24.5f, 26));
        r.cylinder("RefuseBin", {27.3f, G, 28.4f}, 0.6f, 2.0f, solid(rust({0.30f, 0.28f, 0.24f, 1})));
    }

    // Food elevator: the shaft rises through both storeys; the platform rests flush with this floor.
    {
        GameObject* g = b.group("FoodElevator");
        Builder e = b.under(g);
        Look shaft = plaster({0.40f, 0.38f, 0.34f, 1});
        e.wallAlongZ("Mathiss", 36.6f, {26.5f, 29.5f}, -0.3f, 12.8f, 0.2f, {}, shaft);
        e.wallAlongX("Mathiss", 26.6f, {36.5f, 39.5f}, -0.3f, 6.8f, 0.2f, {{36.8f, 39.2f, 0.3f, 5.3f}}, shaft);
        e.wallAlongX("Mathiss", 26.6f, {36.5f, 39.5f}, kUpper, 6.0f, 0.2f, {{36.8f, 39.2f, 0, 5}}, shaft);
        e.floor("MathissShaftFloor", {36.7f, 39.5f}, {26.7f, 29.5f}, -0.3f, "floor", "golv", stone(), 0.2f);
        Opts pl = solid(wood({0.30f, 0.24f, 0.16f, 1}), "floor");
        pl.nav = NavArea::None;
        GameObject* platform = e.box("MathissPlatform", R(36.7f, 39.5f, -0.3f, G, 26.7f, 29.5f), pl);
        Builder p = e.under(platform);
        p.trigger("CheckMathiss", R(36.7f, 39.5f, G, 3, 26.7f, 29.5f));
        p.trigger("killByHiss", R(36.7f, 39.5f, -0.7f, -0.3f, 26.7f, 29.5f));
        p.point("hissljud", {38.1f, -0.5f, 28.1f});
        p.point("hissSound", {38.1f, 0.5f, 28.1f});
        // Player only: the enemies' mesh leaves the shaft out.
        noNav(e, "MathissNoNav", {36.5f, 39.5f}, {26.5f, 29.5f}, -0.3f, 2.2f);
        e.box("MathissButtonStand", R(36.05f, 36.35f, G, 2.05f, 26.05f, 26.35f), solid(metal()));
        e.box("MathissButton", around({36.2f, 2.2f, 26.2f}, {0.3f, 0.3f, 0.3f}), prop(plain({0.6f, 0.12f, 0.08f, 1})));
        e.trigger("LiftBottom", R(36.5f, 39.5f, G, 4, 24.5f, 26.4f));  // PlayerIsOnFirstFloor
    }

    b.point("brimlaNav5", {31, G, 19});
    b.point("granpaNav3", {33, G, 24});
    b.point("brimlaStartPos1", {32, G, 22}, 270);
    b.point("BrimlaStartPos2", {34, G, 18});
    b.light("KitchenLamp", {32, 5.5f, 21}, {0.9f, 0.75f, 0.5f}, 0.7f, 10);
}

// ---- G6 WC -------------------------------------------------------------------------------------

void wc(Builder& root) {
    Builder b = root.under(root.group("G6"));
    b.floor("G6Floor", {15, 19}, {26, 30}, G, "floor", "golv", tiles());
    b.ceiling("G6Ceiling", {15.15f, 19}, {26, 29.5f}, kCeilingAt, ceilingPlaster());
    door(b, "door7", {.hinge = {19, G, 27.05f}, .run = Dir::North});
    Look porcelain = plain({0.78f, 0.78f, 0.74f, 1});
    b.box("Toilet", R(15.25f, 16.35f, G, 1.4f, 28.1f, 29.2f), solid(porcelain));
    b.box("Cistern", R(15.2f, 16.4f, 1.4f, 2.6f, 28.6f, 29.45f), solid(porcelain));  // L07 on its lid
    b.box("Spola", around({15.6f, 3.2f, 29.35f}, {0.3f, 0.3f, 0.3f}), prop(metal({0.55f, 0.52f, 0.45f, 1})));
    hidden(b.box("BrimlaHearSound", around({16.5f, 0.3f, 28}, {0.3f, 0.3f, 0.3f}), prop(plain({0.1f, 0.1f, 0.1f, 1}))));
}

// ---- Item spots, layouts and the car-key placer ------------------------------------------------------

struct Spot {
    const char* id;
    Vec3 at;
};
constexpr std::array<Spot, 24> kSpots{{
    {"L01", {6.0f, 2.0f, 5.5f}},    {"L02", {11.0f, 0.1f, 12.5f}},  {"L03", {7.0f, 2.0f, 20.0f}},
    {"L04", {38.5f, 2.2f, 6.0f}},   {"L05", {26.5f, 2.2f, 20.0f}},  {"L06", {15.6f, 1.6f, 7.0f}},
    {"L07", {15.8f, 2.6f, 29.0f}},  {"L08", {20.0f, 9.0f, 0.9f}},   {"L09", {39.0f, 8.1f, 3.0f}},
    {"L10", {3.0f, 8.0f, 13.0f}},   {"L11", {30.0f, 8.5f, 28.0f}},  {"L12", {1.0f, 8.4f, 7.5f}},
    {"L13", {19.5f, 14.5f, 23.0f}}, {"L14", {3.0f, 14.2f, 20.0f}},  {"L15", {24.4f, -4.5f, 19.0f}},
    {"L16", {8.0f, -4.5f, 14.5f}},  {"L17", {12.0f, -5.8f, 28.0f}}, {"L18", {38.8f, -4.3f, 18.0f}},
    {"L19", {6.0f, 1.2f, -36.0f}},  {"L20", {47.5f, 0.8f, -5.0f}},  {"L21", {-12.0f, 1.0f, 44.0f}},
    {"L22", {12.0f, 1.0f, 42.0f}},  {"L23", {49.0f, 2.2f, 58.0f}},  {"L24", {-24.0f, 0.8f, 3.0f}},
}};
Vec3 spot(int n) { return kSpots[size_t(n - 1)].at; }

struct ItemKind {
    const char* name;
    const char* tag;
    Vec3 size;
    Vec4 color;
};
// The layout columns in order: teddy, coconut, matches, firewood, vase 1, vase 2, plank, slingshot,
// well crank, and the layout's plain key.
constexpr std::array<ItemKind, 9> kKinds{{
    {"Teddy", "teddy", {0.7f, 0.9f, 0.5f}, {0.45f, 0.32f, 0.20f, 1}},
    {"Coconut", "coconut", {0.45f, 0.45f, 0.45f}, {0.35f, 0.24f, 0.14f, 1}},
    {"Matches", "matches", {0.3f, 0.1f, 0.2f}, {0.70f, 0.60f, 0.30f, 1}},
    {"Firewood", "firewood", {1.2f, 0.35f, 0.35f}, {0.40f, 0.28f, 0.16f, 1}},
    {"Vase1", "vas", {0.5f, 0.9f, 0.5f}, {0.55f, 0.62f, 0.70f, 1}},
    {"Vase2", "vas2", {0.5f, 0.9f, 0.5f}, {0.62f, 0.55f, 0.70f, 1}},
    {"Plank", "planka", {0.45f, 0.1f, 3.0f}, {0.52f, 0.40f, 0.26f, 1}},
    {"Slingshot", "slingshot", {0.4f, 0.1f, 0.6f}, {0.35f, 0.25f, 0.15f, 1}},
    {"WellCrank", "wellcrank", {0.3f, 0.3f, 1.0f}, {0.40f, 0.40f, 0.42f, 1}},
}};
enum class Key { Padlock, Safe, Weapon };

struct Layout {
    std::array<int, 10> spots;         // T C M F V1 V2 P S W K
    Key key;
    std::vector<int> houseGroup;       // the spots objectsPlaceN holds; empty: all ten
};
const std::array<Layout, 6>& layouts() {
    static const std::array<Layout, 6> l{{
        {{14, 5, 12, 20, 1, 11, 22, 18, 15, 9}, Key::Padlock, {1, 5, 9, 11, 12, 14}},
        {{16, 21, 7, 20, 3, 10, 18, 8, 19, 13}, Key::Safe, {3, 7, 8, 10, 13}},
        {{4, 14, 17, 22, 11, 2, 24, 6, 9, 23}, Key::Weapon, {2, 4, 6, 9, 11}},
        {{15, 1, 13, 20, 17, 4, 22, 12, 21, 16}, Key::Safe, {}},
        {{19, 17, 3, 24, 8, 18, 13, 5, 2, 14}, Key::Safe, {2, 3, 5, 8, 13, 14}},
        {{11, 23, 19, 22, 16, 21, 15, 10, 7, 18}, Key::Padlock, {7, 10, 11}},
    }};
    return l;
}

// objectsPlace1..6: hidden groups holding each layout's items at the house spots (objectsPlace4
// holds all ten of its items, cellar and grounds ones too). newDay shows one of them.
void itemLayouts(Builder& root) {
    GameObject* all = root.group("HouseItemLayouts");
    Builder b = root.under(all);
    for (size_t i = 0; i < layouts().size(); i++) {
        const Layout& l = layouts()[i];
        GameObject* g = b.group("objectsPlace" + std::to_string(i + 1));
        Builder in = b.under(g);
        for (size_t col = 0; col < l.spots.size(); col++) {
            int s = l.spots[col];
            bool inGroup = l.houseGroup.empty();
            for (int h : l.houseGroup) inGroup = inGroup || h == s;
            if (!inGroup) continue;
            if (col < kKinds.size()) {
                const ItemKind& k = kKinds[col];
                item(in, k.name, k.tag, spot(s), k.size, plain(k.color));
            } else {
                const char* name = l.key == Key::Padlock ? "PadlockKey" : l.key == Key::Safe ? "SafeKey" : "WeaponKey";
                const char* tag = l.key == Key::Padlock ? "padlockkey" : l.key == Key::Safe ? "safekey" : "weaponkey";
                item(in, name, tag, spot(s), {0.35f, 0.06f, 0.15f}, plain({0.70f, 0.60f, 0.30f, 1}));
            }
        }
        hidden(g);
    }
}

}  // namespace

void buildGroundFloor(Builder& root) {
    GameObject* area = root.group("GroundFloor");
    Builder b = root.under(area);
    shell(b);
    hall(b);
    living(b);
    library(b);
    dining(b);
    kitchen(b);
    wc(b);
    Builder spots = b.under(b.group("ItemSpots"));
    for (int i = 1; i <= 7; i++) spots.point(kSpots[size_t(i - 1)].id, spot(i));
    itemLayouts(b);
    // The car key's places downstairs; keyPlace2 (the master bedroom's nightstand drawer) is added
    // to the same placer by the upper floor.
    carKeyPlace(b, "keyPlace1", {25.4f, 3.2f, 16.0f});  // kitchen key hook
    carKeyPlace(b, "keyPlace3", {23.5f, 3.0f, 1.5f});   // coat pocket in the coat closet
}

}  // namespace moat::house

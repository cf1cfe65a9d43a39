// The upper floor of the main house (floor y 6.5, ceiling 12.5): the upper hall with the stairwell,
// the attic ladder and the vent exit; the start bedroom, nursery, master bedroom with its balcony,
// and the storage room; the outer shell of this storey; and the attic floor slab over it all.
#include <string>
#include <vector>

#include "content/prefabs/items.h"
#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"
#include "game/core/names.h"

namespace moat::house {
namespace {

constexpr float U = kUpper;
constexpr float kWallH = 6.0f;          // walls rise from the floor to the attic slab's underside
constexpr float kCeilingAt = 12.4f;     // plaster ceilings hang just under the slab
constexpr float kVentTop = U + 3.2f;    // the vent is a 3.2-high crawl duct

Look hallPaper() { return wallpaper({0.28f, 0.30f, 0.32f, 1}); }
Look bedroomPaper() { return wallpaper({0.38f, 0.30f, 0.36f, 1}); }
Look nurseryPaper() { return wallpaper({0.44f, 0.40f, 0.30f, 1}); }
Look masterPaper() { return wallpaper({0.30f, 0.20f, 0.24f, 1}); }
Look oldBoards() { return planks({0.38f, 0.27f, 0.19f, 1}); }
Look ceilingPlaster() { return plaster({0.44f, 0.42f, 0.38f, 1}); }

void interiorX(Builder& b, float z, Span x, std::vector<Opening> ops, Look look, float height = kWallH) {
    b.wallAlongX("PL2_InnerwallPL2", z, x, U, height, kInteriorWall, ops, look);
}
void interiorZ(Builder& b, float x, Span z, std::vector<Opening> ops, Look look, float height = kWallH) {
    b.wallAlongZ("PL2_InnerwallPL2", x, z, U, height, kInteriorWall, ops, look);
}
Opening ventHole(float from, float to) { return {from, to, 0.0f, 3.2f}; }

// The things a bed hiding place needs around it: the button volume, the camera under the bed, the
// player's get-out point, the sound holder and the enemies' target point.
struct BedRig {
    std::string index;  // "" for bed 1, "2", "3"
    Range3 trigger;
    Vec3 cam, playerPos, sound, target;
    float camYaw;
};
void bedRig(Builder& b, GameObject* bedGroup, const BedRig& r) {
    Builder in = b.under(bedGroup);
    in.trigger("bedTrigger", r.trigger);
    GameObject* under = in.group("underBed", r.cam);
    b.under(under).point("BedCam" + (r.index.empty() ? std::string("1") : r.index), r.cam, r.camYaw);
    in.point("playerPosition", r.playerPos);
    in.point("soundHolder" + (r.index.empty() ? std::string("1") : r.index), r.sound);
    in.point("bedtargetTemp" + (r.index.empty() ? std::string("1") : r.index), r.target);
}

// ---- Shell and slabs --------------------------------------------------------------------------

void shell(Builder& root) {
    Builder b = root.under(root.group("UpperShell"));
    const float h = kStorey;  // up to the attic floor's level
    b.wallAlongX("HouseWallsPL2", 0.25f, {0, 40}, U, h, kExteriorWall,
                 {windowAt(6, 10), windowAt(18.5f, 21.5f), windowAt(28.5f, 31), doorway(32, 34.4f), windowAt(36, 38.5f)},
                 outerBrick());
    b.wallAlongX("HouseWallsPL2", 29.75f, {0, 40}, U, h, kExteriorWall, {windowAt(4, 8), windowAt(30, 34)}, outerBrick());
    b.wallAlongZ("HouseWallsPL2", 0.25f, {0.5f, 29.5f}, U, h, kExteriorWall, {windowAt(3.5f, 6.5f)}, outerBrick());
    b.wallAlongZ("HouseWallsPL2", 39.75f, {0.5f, 29.5f}, U, h, kExteriorWall, {windowAt(5.5f, 8.5f), windowAt(16.5f, 19)},
                 outerBrick());
    const float s0 = U + 2.5f, s1 = U + 5.0f;
    auto south = [&](const char* n, float x0, float x1) {
        windowPane(b, n, R(x0, x1, s0, s1, 0.22f, 0.28f), R(x0 - 0.1f, x1 + 0.1f, s0 - 0.1f, s0, 0.5f, 1.2f));
    };
    south("WindowU2South", 6, 10);
    south("WindowU1South", 18.5f, 21.5f);  // its sill is spot L08
    south("WindowU4South", 28.5f, 31);
    south("WindowU4South", 36, 38.5f);
    windowPane(b, "WindowU3North", R(4, 8, s0, s1, 29.72f, 29.78f), R(3.9f, 8.1f, s0 - 0.1f, s0, 29.2f, 29.5f));
    windowPane(b, "WindowU5North", R(30, 34, s0, s1, 29.72f, 29.78f), R(29.9f, 34.1f, s0 - 0.1f, s0, 29.2f, 29.5f));
    windowPane(b, "WindowU2West", R(0.22f, 0.28f, s0, s1, 3.5f, 6.5f), R(0.5f, 0.8f, s0 - 0.1f, s0, 3.4f, 6.6f));
    windowPane(b, "WindowU4East", R(39.72f, 39.78f, s0, s1, 5.5f, 8.5f), R(39.2f, 39.5f, s0 - 0.1f, s0, 5.4f, 8.6f));
    windowPane(b, "WindowU5East", R(39.72f, 39.78f, s0, s1, 16.5f, 19), R(39.2f, 39.5f, s0 - 0.1f, s0, 16.4f, 19.1f));
    // The chimney from the living-room fireplace rises through this storey (the attic carries it on).
    b.box("Chimney", R(0.5f, 3.5f, 6.0f, kAttic, 9.5f, 12.5f), solid(brick({0.36f, 0.24f, 0.20f, 1})));
}

// The attic floor: the upper floor's ceiling, open at the ladder hatch and the storeroom trap door.
void atticSlab(Builder& root) {
    Builder b = root.under(root.group("AtticSlab"));
    auto slab = [&](Span x, Span z) { b.floor("AtticFloor", x, z, kAttic, "floor", "golvVind", planks({0.34f, 0.26f, 0.18f, 1})); };
    slab({0.5f, 39.5f}, {0.5f, 18});
    slab({0.5f, 15.5f}, {18, 21});
    slab({18.5f, 32}, {18, 22});
    slab({35, 39.5f}, {18, 22});
    slab({32, 35}, {18, 19});
    slab({0.5f, 18.5f}, {21, 22});
    slab({0.5f, 39.5f}, {22, 29.5f});
    // The hatch frame: "noLadder" caps on its sides, so the ladder ray stops seeing rungs there.
    Opts cap = solid(wood({0.30f, 0.20f, 0.13f, 1}), "noLadder");
    cap.nav = NavArea::None;
    b.box("noLadder", R(15.25f, 15.5f, kAttic, kAttic + 0.3f, 18, 21), cap);
    b.box("noLadder", R(18.5f, 18.75f, kAttic, kAttic + 0.3f, 18, 21), cap);
    b.box("noLadder", R(15.25f, 18.75f, kAttic, kAttic + 0.3f, 17.75f, 18), cap);
}

// ---- U1 upper hall ------------------------------------------------------------------------------

void upperHall(Builder& root) {
    Builder b = root.under(root.group("U1"));
    // Floor around the stairwell hole (x 21.8–24.8, z 9–21).
    b.floor("U1Floor", {15, 25}, {0, 9}, U, "floor", "golv", oldBoards());
    b.floor("U1Floor", {15, 21.8f}, {9, 21}, U, "floor", "golv", oldBoards());
    b.floor("U1Floor", {15, 25}, {21, 30}, U, "floor", "golv", oldBoards());
    // Ceiling, open at the attic hatch (x 15.5–18.5, z 18–21).
    b.ceiling("U1Ceiling", {15, 25}, {0.5f, 18}, kCeilingAt, ceilingPlaster());
    b.ceiling("U1Ceiling", {15, 15.5f}, {18, 21}, kCeilingAt, ceilingPlaster());
    b.ceiling("U1Ceiling", {18.5f, 25}, {18, 21}, kCeilingAt, ceilingPlaster());
    b.ceiling("U1Ceiling", {15, 25}, {21, 29.5f}, kCeilingAt, ceilingPlaster());

    interiorZ(b, 15, {0.5f, 29.5f}, {doorway(4, 6.4f), ventHole(13, 15.4f), doorway(24, 26.4f)}, hallPaper());
    interiorZ(b, 25, {0.5f, 29.5f}, {doorway(4, 6.4f), doorway(24, 26.4f)}, hallPaper());

    // Balustrade round the stairwell; the flight arrives from the south onto the top landing.
    railingAlongX(b, "Balustrade", 9, {21.8f, 24.85f}, U);
    railingAlongZ(b, "Balustrade", 21.8f, {9, 21}, U);
    b.trigger("MainStairTop", R(21.8f, 24.8f, U, 10.5f, 21, 23));  // PlayerIsOnSecondFloor

    // Attic ladder under the hatch; the top exit steps off north onto the attic landing.
    b.ladder("AtticLadder", {16, 18}, 20.8f, U, 16.5f);
    b.trigger("climbLadder", R(15.5f, 18.5f, U, 16.5f, 18.5f, 21));
    b.trigger("DownFromLadder", R(15.5f, 18.5f, U, 9, 17.5f, 20.8f));
    b.trigger("UpFromLadder", R(15.5f, 18.5f, 13, 17, 19, 22));  // ladderTrigger1
    b.trigger("LeaveLadder", R(15, 19, 13, 17, 21, 24));
    b.trigger("AtticLadderTop", R(15, 19, 13, 17, 21, 24));       // PlayerIsOnThirdFloor
    b.trigger("UnderAtticHatch", R(15.5f, 18.5f, U, 8, 18, 21));  // PlayerIsOnSecondFloor

    // The shelf in front of the nursery door: push it north to the end wall to free the door.
    {
        Opts o = solid(wood({0.32f, 0.22f, 0.14f, 1}));
        o.nav = NavArea::None;  // it moves: the door behind it stays baked
        GameObject* hylla = b.box("Hylla", R(15.3f, 16.3f, U, 11.5f, 24.0f, 26.6f), o);
        Builder h = b.under(hylla);
        for (float y : {7.6f, 8.9f, 10.2f}) h.box("HyllaBoard", R(16.3f, 16.34f, y, y + 0.06f, 24.1f, 26.5f), visual(wood()));
        h.point("hyllaSound", {15.8f, 8, 25.3f});
    }
    b.trigger("HyllaBlockDoor", R(15.2f, 16.6f, U, 8, 23.9f, 26.7f));

    // Linen cupboard in the north-east corner, two small leaves on its west face.
    {
        GameObject* g = b.group("LinenCupboard");
        Builder c = b.under(g);
        interiorZ(c, 22, {27.5f, 29.5f}, {doorway(28, 29.5f)}, hallPaper());
        interiorX(c, 27.5f, {22, 24.85f}, {}, hallPaper());
        door(c, "closetDoor10", {.hinge = {22, U, 28.02f}, .run = Dir::North, .tag = "luckalclosed", .width = 0.73f,
                                 .nav = NavArea::Blocking});
        door(c, "closetDoor11", {.hinge = {22, U, 29.48f}, .run = Dir::South, .tag = "luckarclosed", .width = 0.73f,
                                 .nav = NavArea::Blocking});
        c.trigger("gardeTrigger", R(22.2f, 24.8f, U, 11.5f, 27.7f, 29.4f));
    }

    // The painting that falls the first time the player passes, the rotten boards, the vase.
    b.box("Tavla", R(15.15f, 15.25f, 9.2f, 10.8f, 1.7f, 3.3f), prop(plain({0.30f, 0.24f, 0.16f, 1})));
    b.trigger("activateRigi", R(15.5f, 21, U, 10, 0.5f, 3.5f));
    {
        Opts o = solid(planks({0.28f, 0.22f, 0.16f, 1}), "floor");
        o.nav = NavArea::Walkable;
        GameObject* boards = b.box("RottenBoards", R(22.5f, 24.5f, U, U + 0.05f, 1.5f, 2.5f), o);
        b.under(boards).trigger("RottenBoardsTrigger", R(22.5f, 24.5f, U, U + 2, 1.5f, 2.5f));
    }
    b.box("VaseStand", R(24.0f, 24.8f, U, 8.3f, 0.6f, 1.4f), solid(wood()));
    // A clay vase on its stand: the solid is a plain cylinder, what is seen is the vase model.
    {
        Opts vaseOpts = prop(plain({0.5f, 0.5f, 0.5f, 1}));
        vaseOpts.visible = false;
        GameObject* vase = b.cylinder("UpperHallVase", {24.4f, 8.3f, 1.0f}, 0.18f, 0.7f, vaseOpts);
        items::buildModel(b.scene(), "vas2", vase, {0.36f, 0.7f, 0.36f});
    }

    {
        GameObject* knarr = sharedGroup(b, "KnarrGolv");
        Builder k = b.under(knarr);
        k.trigger("K1", R(16.75f, 19.25f, U, U + 1, 8.75f, 11.25f));
        k.trigger("K2", R(18.25f, 20.75f, U, U + 1, 20.75f, 23.25f));
    }
    b.trigger("firstDayTrigger", R(15.2f, 21.5f, U, 10, 3, 16.5f));

    b.point("brimlaNav7", {20, U, 4});
    b.point("brimlaNav8", {19, U, 27});
    b.point("brimlaNav9", {19.5f, U, 12});
    b.point("granpaNav5", {20, U, 26});
    b.point("brimlaStartPos3", {19, U, 28}, 180);
    b.point("upperHallCreak", {20, 10, 15});  // the slow creak loop
    b.light("UpperHallLamp", {19, 12, 14}, {0.9f, 0.75f, 0.5f}, 0.6f, 10);
}

// ---- U2 start bedroom and the vent --------------------------------------------------------------

void startBedroom(Builder& root) {
    Builder b = root.under(root.group("U2"));
    b.floor("U2Floor", {0, 15}, {0, 12}, U, "floor", "golv", oldBoards());
    b.ceiling("U2Ceiling", {0.5f, 15}, {0.5f, 12}, kCeilingAt, ceilingPlaster());
    interiorX(b, 12, {3.5f, 15.15f}, {ventHole(12.3f, 14.7f)}, bedroomPaper());  // to the nursery and the chase

    GameObject* d2 = door(b, names::kLockedDoor, {.hinge = {15, U, 4.05f}, .run = Dir::North, .tag = "innerdoorlocked"});
    {
        // The lock goes through the leaf near its free edge, so it can be picked from the room.
        Opts lock = prop(metal(), "lockpickcollider");
        lock.layer = kLocks;
        localBox(b, names::kLockedDoorLock, d2, {2.0f, 2.2f, 0}, {0.3f, 0.3f, 0.5f}, lock);
    }

    GameObject* bed1 = bed(b, "Bed1", {.x = {1, 4.5f}, .z = {1, 6.5f}, .floor = U, .head = Dir::South});
    bedRig(b, bed1, {"", R(0.5f, 7, U, 10, 0.5f, 8), {2.7f, 7.0f, 3.7f}, {5.5f, U, 3.5f}, {2.7f, 7.5f, 3.7f}, {6.0f, U, 3.5f}, 90});
    table(b, "Nightstand1", {0.5f, 1.6f}, {7, 8}, U, 1.9f);
    drawer(b, "loda1", R(0.8f, 1.55f, 7.85f, 8.2f, 7.3f, 7.7f), Dir::East, "drawerLitenInne");

    b.trigger("playerStartPosNotTouch", R(0.5f, 14.8f, U, 12.5f, 0.5f, 11.8f));
    b.point("PlayerSpawnPosition_1", {5.5f, 7.85f, 4.0f}, 90);

    // The vent chase: a crawl duct from this room's north wall round into the upper hall.
    {
        GameObject* g = b.group("VentChase");
        Builder v = b.under(g);
        // Galvanised sheet all round: the walls it shares with the nursery keep their paper on the
        // nursery's side and are lined with sheet on the duct's.
        const Look sheet = metal({0.36f, 0.37f, 0.38f, 1});
        v.floor("VentFloor", {12, 15}, {12, 16}, U, "floor", "golv", sheet);
        interiorZ(v, 12, {12.15f, 16}, {}, nurseryPaper());
        interiorX(v, 16, {11.85f, 14.85f}, {}, nurseryPaper());
        v.box("VentLiningWest", R(12.15f, 12.2f, U, kVentTop, 12.15f, 15.85f), visual(sheet));
        v.box("VentLiningNorth", R(12.15f, 14.85f, U, kVentTop, 15.8f, 15.85f), visual(sheet));
        v.box("VentCeiling", R(12.15f, 14.85f, kVentTop, kVentTop + 0.1f, 12.15f, 15.85f), solid(sheet));
        v.trigger("crawlVentilTrumma", R(12.2f, 14.8f, U, kVentTop, 12, 16));
        noNav(v, "VentNoNav", {12.15f, 14.85f}, {12, 16}, U, 3.1f);
    }
}

// ---- U3 nursery --------------------------------------------------------------------------------

void nursery(Builder& root) {
    Builder b = root.under(root.group("U3"));
    b.floor("U3Floor", {0, 12}, {12, 16}, U, "floor", "golv", oldBoards());
    b.floor("U3Floor", {0, 15}, {16, 30}, U, "floor", "golv", oldBoards());
    b.ceiling("U3Ceiling", {2, 12}, {12, 16}, kCeilingAt, ceilingPlaster());
    b.ceiling("U3Ceiling", {2, 15}, {16, 29.5f}, kCeilingAt, ceilingPlaster());
    // The thick west wall with the crib niche (x 0.5–2, z 20–23, 4 high) let into it.
    Opts mass = solid(nurseryPaper());
    b.box("PL2_InnerwallPL2", R(0.5f, 2, U, U + kWallH, 12.5f, 20), mass);
    b.box("PL2_InnerwallPL2", R(0.5f, 2, U, U + kWallH, 23, 29.5f), mass);
    b.box("PL2_InnerwallPL2", R(0.5f, 2, U + 4, U + kWallH, 20, 23), mass);

    door(b, "door8", {.hinge = {15, U, 24.05f}, .run = Dir::North});

    // The crib: rails and posts only, so the space inside it is free.
    {
        Look c = wood({0.55f, 0.45f, 0.35f, 1});
        float x0 = 0.6f, x1 = 1.9f, z0 = 20.4f, z1 = 22.6f, r0 = 7.3f, top = 8.3f;
        // The room-side rail is the crib's own shape; every other part is named for it too, so
        // whichever the player aims at reads as the crib.
        const float t = 0.06f, post = 0.08f;
        GameObject* vagga = b.box("Vagga", R(x1 - t, x1, r0, top, z0, z1), solid(c));
        Builder v = b.under(vagga);
        v.box("Vagga", R(x0, x0 + t, r0, top, z0, z1), solid(c));
        v.box("Vagga", R(x0, x1, r0, top, z0, z0 + t), solid(c));
        v.box("Vagga", R(x0, x1, r0, top, z1 - t, z1), solid(c));
        for (float x : {x0, x1 - post})
            for (float z : {z0, z1 - post}) v.box("Vagga", R(x, x + post, U, r0, z, z + post), solid(c));
        v.point("vaggaSound", {1.25f, 8.0f, 21.5f});
    }
    b.trigger("teddyInVagga", R(0.5f, 2.6f, 7.5f, 10.0f, 20.2f, 22.8f));
    b.point("vorthessaVaggaPos", {1.8f, U, 21.5f}, 90);
    {
        GameObject* drop = b.group("keyDropPosition", {1.2f, 8.3f, 21.5f});
        Builder k = b.under(drop);
        Look brass = metal({0.70f, 0.60f, 0.30f, 1});
        item(k, "padlockKey_Vorthessa", "padlockkey", {1.2f, 8.3f, 21.3f}, {0.35f, 0.06f, 0.15f}, brass, false);
        item(k, "safeKey_Vorthessa", "safekey", {1.2f, 8.3f, 21.5f}, {0.35f, 0.06f, 0.15f}, brass, false);
        item(k, "weaponKey_Vorthessa", "weaponkey", {1.2f, 8.3f, 21.7f}, {0.35f, 0.06f, 0.15f}, brass, false);
        hidden(drop);
    }
    hidden(b.point("vorthessaSmoke", {1.8f, 8, 21.5f}));

    GameObject* bed3 = bed(b, "Bed3", {.x = {10, 13}, .z = {26, 29.5f}, .floor = U, .head = Dir::North});
    bedRig(b, bed3, {"3", R(9.5f, 14.5f, U, 10, 24, 30), {11.5f, 7.0f, 27.7f}, {11.5f, U, 25.0f}, {11.5f, 7.5f, 27.7f},
                     {11.5f, U, 24.8f}, 180});

    // Toy chest with its small drawer, and the toy shelf by the chimney.
    {
        GameObject* g = b.group("ToyChest");
        Builder t = b.under(g);
        Look w = wood({0.50f, 0.30f, 0.22f, 1});
        t.box("ToyChestBody", R(5, 7, U, 6.75f, 28.7f, 29.45f), solid(w));
        t.box("ToyChestBody", R(5, 7, 7.25f, 7.7f, 28.7f, 29.45f), solid(w));
        t.box("ToyChestBody", R(5, 5.45f, 6.75f, 7.25f, 28.7f, 29.45f), solid(w));
        t.box("ToyChestBody", R(6.55f, 7, 6.75f, 7.25f, 28.7f, 29.45f), solid(w));
        drawer(t, "loda2", R(5.5f, 6.5f, 6.8f, 7.2f, 28.75f, 29.4f), Dir::South, "drawerLitenInne");
    }
    shelf(b, "ToyShelf", {2.15f, 5.5f}, {12.6f, 13.6f}, U, 1.5f, 2, Dir::North, wood({0.48f, 0.36f, 0.26f, 1}));  // L10
    b.box("BabyDoll", R(3.85f, 4.15f, 8.0f, 8.5f, 12.88f, 13.12f), prop(fabric({0.70f, 0.60f, 0.55f, 1})));
}

// ---- U4 master bedroom and balcony -------------------------------------------------------------

void masterBedroom(Builder& root) {
    Builder b = root.under(root.group("U4"));
    b.floor("U4Floor", {25, 40}, {0, 15}, U, "floor", "golv", oldBoards());
    b.ceiling("U4Ceiling", {25, 39.5f}, {0.5f, 15}, kCeilingAt, ceilingPlaster());
    interiorX(b, 15, {25.15f, 39.5f}, {}, masterPaper());  // to the storage room

    door(b, "door9", {.hinge = {25, U, 4.05f}, .run = Dir::North});
    b.trigger("openDoorTrigger9", R(25.2f, 27, U, 10, 3.5f, 7));

    GameObject* bed2 = bed(b, "Bed2", {.x = {33, 38}, .z = {9, 14.5f}, .floor = U, .head = Dir::North});
    bedRig(b, bed2, {"2", R(31, 39.5f, U, 10, 8, 15), {35.5f, 7.0f, 11.7f}, {32.2f, U, 11.7f}, {35.5f, 7.5f, 11.7f},
                     {32.0f, U, 11.7f}, 270});
    table(b, "Nightstand2", {31.5f, 32.8f}, {13, 14.5f}, U, 1.9f);
    drawer(b, "loda3", R(31.8f, 32.5f, 7.95f, 8.25f, 13.05f, 14.3f), Dir::South, "drawerLitenInne");  // keyPlace2
    carKeyPlace(b, "keyPlace2", {32.2f, 8.0f, 13.8f});

    // Dresser against the east wall: loda6 above (L09), loda7 below (a shell).
    {
        GameObject* g = b.group("Dresser");
        Builder d = b.under(g);
        Look w = wood({0.30f, 0.20f, 0.14f, 1});
        d.box("DresserBody", R(38.8f, 39.45f, 8.6f, 8.7f, 2, 4), solid(w));
        d.box("DresserBody", R(38.8f, 39.45f, U, 7.5f, 2.08f, 3.92f), solid(w));
        d.box("DresserBody", R(38.8f, 39.45f, U, 8.6f, 2, 2.08f), solid(w));
        d.box("DresserBody", R(38.8f, 39.45f, U, 8.6f, 3.92f, 4), solid(w));
        d.box("DresserBody", R(39.4f, 39.45f, 7.5f, 8.6f, 2.08f, 3.92f), solid(w));
        drawer(d, "loda6", R(38.82f, 39.4f, 8.05f, 8.55f, 2.1f, 3.9f), Dir::West, "drawerInne");
        drawer(d, "loda7", R(38.82f, 39.4f, 7.55f, 8.0f, 2.1f, 3.9f), Dir::West, "drawerInne");
        d.cylinder("ammo_2", {39.0f, 7.6f, 3.5f}, 0.08f, 0.35f, prop(plain({0.6f, 0.1f, 0.1f, 1}), "ammo"));
    }

    // The key safe in the south-west corner, its door facing north into the room.
    {
        GameObject* g = b.group("KeySafe");
        Builder s = b.under(g);
        Opts m = solid(metal({0.26f, 0.27f, 0.30f, 1}));
        s.box("Safe", R(25.5f, 27, U, 6.6f, 0.6f, 2.1f), m);
        s.box("Safe", R(25.5f, 27, 7.9f, 8.0f, 0.6f, 2.1f), m);
        s.box("Safe", R(25.5f, 27, 6.6f, 7.9f, 0.6f, 0.7f), m);
        s.box("Safe", R(25.5f, 25.6f, 6.6f, 7.9f, 0.7f, 2.1f), m);
        s.box("Safe", R(26.9f, 27, 6.6f, 7.9f, 0.7f, 2.1f), m);
        door(s, "Safedoor", {.hinge = {25.55f, 6.6f, 2.13f}, .run = Dir::East, .tag = "Untagged", .width = 1.4f,
                             .height = 1.3f, .thick = 0.06f, .bottom = 0, .look = metal({0.30f, 0.31f, 0.34f, 1})});
        hidden(s.box("safekeyInPlace", around({26.2f, 7.5f, 2.2f}, {0.35f, 0.15f, 0.06f}), prop(metal({0.70f, 0.60f, 0.30f, 1}))));
        s.box("GateFuse", around({26.2f, 7.2f, 1.3f}, {0.3f, 1.2f, 0.3f}), prop(plain({0.75f, 0.70f, 0.55f, 1}), "gatefuse"));
    }

    wardrobe(b, "Wardrobe1", "garderob1", {.x = {25.3f, 28}, .z = {12.5f, 14.8f}, .floor = U, .doorFace = Dir::South});

    // Balcony off the south wall, through the open doorway.
    {
        GameObject* g = b.group("Balcony");
        Builder c = b.under(g);
        c.floor("BalconyFloor", {28, 38}, {-4, 0}, U, "balkong", "", stone({0.42f, 0.42f, 0.40f, 1}));
        railingAlongX(c, "BalconyRailing", -3.95f, {28, 38}, U);
        railingAlongZ(c, "BalconyRailing", 28.05f, {-3.9f, 0}, U);
        railingAlongZ(c, "BalconyRailing", 37.95f, {-3.9f, 0}, U);
        c.trigger("triggerBalkongIn", R(28, 38, U, 10, -4, 0));
        c.trigger("triggerBalkongOut", R(32, 34.4f, U, 10, 0.3f, 2));
    }

    b.point("brimlaNav10", {30, U, 8});
    b.point("brimlaNav12", {33, U, -2});
    b.point("granpaNav6", {35, U, 4});
    b.point("granpaStartPos3", {30, U, 4}, 90);
    b.point("GrandpaStartPos3", {28, U, 11.5f});
    b.light("BedsideLamp", {37, 8, 8}, {0.9f, 0.75f, 0.5f}, 0.35f, 8);
}

// ---- U5 storage and sewing room ----------------------------------------------------------------

void storage(Builder& root) {
    Builder b = root.under(root.group("U5"));
    // The food-elevator shaft (x 36.5–39.5, z 26.5–29.5) comes up from the kitchen.
    b.floor("U5Floor", {25, 40}, {15, 26.5f}, U, "floor", "golv", oldBoards());
    b.floor("U5Floor", {25, 36.5f}, {26.5f, 30}, U, "floor", "golv", oldBoards());
    // Ceiling, open at the attic storeroom's trap door (x 32–35, z 19–22).
    b.ceiling("U5Ceiling", {25, 39.5f}, {15, 19}, kCeilingAt, ceilingPlaster());
    b.ceiling("U5Ceiling", {25, 32}, {19, 22}, kCeilingAt, ceilingPlaster());
    b.ceiling("U5Ceiling", {35, 39.5f}, {19, 22}, kCeilingAt, ceilingPlaster());
    b.ceiling("U5Ceiling", {25, 39.5f}, {22, 29.5f}, kCeilingAt, ceilingPlaster());

    door(b, "door10", {.hinge = {25, U, 24.05f}, .run = Dir::North});
    wardrobe(b, "Wardrobe2", "garderob2", {.x = {25.3f, 28}, .z = {16, 18.5f}, .floor = U, .doorFace = Dir::North});

    table(b, "SewingTable", {29, 31}, {27, 29}, U, 2.0f);  // L11
    b.box("SewingMachine", R(30.55f, 30.95f, 8.5f, 8.9f, 28.3f, 28.9f), solid(metal({0.15f, 0.15f, 0.15f, 1})));
    {
        GameObject* g = b.group("SewingChest");
        Builder c = b.under(g);
        Look w = wood({0.34f, 0.23f, 0.15f, 1});
        c.box("SewingChestBody", R(26, 27, 8.3f, 8.4f, 28.5f, 29.5f), solid(w));
        c.box("SewingChestBody", R(26, 27, U, 7.25f, 28.5f, 29.5f), solid(w));
        c.box("SewingChestBody", R(26, 26.05f, 7.25f, 8.3f, 28.5f, 29.5f), solid(w));
        c.box("SewingChestBody", R(26.95f, 27, 7.25f, 8.3f, 28.5f, 29.5f), solid(w));
        drawer(c, "loda8", R(26.05f, 26.95f, 7.8f, 8.25f, 28.52f, 29.45f), Dir::South, "drawerInne");
        drawer(c, "loda9", R(26.05f, 26.95f, 7.3f, 7.75f, 28.52f, 29.45f), Dir::South, "drawerInne");
    }

    // Closets on the east wall (decor).
    b.box("ClosetV", R(38.6f, 39.45f, U, 11.5f, 20, 23), solid(wood({0.30f, 0.22f, 0.15f, 1})));
    door(b, "vitrindoorVRL", {.hinge = {38.55f, 6.6f, 20.05f}, .run = Dir::North, .tag = "closetvclosed", .width = 1.45f,
                              .height = 4.8f, .thick = 0.06f, .bottom = 0, .nav = NavArea::Blocking});
    door(b, "vitrindoorVRR", {.hinge = {38.55f, 6.6f, 22.95f}, .run = Dir::South, .tag = "closethclosed", .width = 1.45f,
                              .height = 4.8f, .thick = 0.06f, .bottom = 0, .nav = NavArea::Blocking});

    // Hanging clothes to hide behind: visual only, so the player walks in among them.
    b.box("ClothesRail", R(34, 39, 10.9f, 11.0f, 16.95f, 17.05f), visual(wood()));
    for (int i = 0; i < 8; i++) {
        float x = 34.3f + 0.6f * i;
        b.box("HangingClothes", R(x, x + 0.45f, 8.0f, 10.9f, 16.6f, 17.4f),
              visual(fabric({0.22f + 0.03f * (i % 3), 0.18f, 0.20f, 1})));
    }
    b.trigger("hideTrigger", R(34, 39, U, 11, 16, 18));

    // The lift top: its call button and the storey flag in front of the shaft's opening.
    b.box("MathissButtonStand", R(36.05f, 36.35f, U, 8.55f, 26.05f, 26.35f), solid(metal()));
    b.box("MathissButton", around({36.2f, 8.7f, 26.2f}, {0.3f, 0.3f, 0.3f}), prop(plain({0.6f, 0.12f, 0.08f, 1})));
    b.trigger("LiftTop", R(36.5f, 39.5f, U, 10, 24.5f, 26.4f));  // PlayerIsOnSecondFloor
    noNav(b, "MathissNoNavUpper", {36.5f, 39.5f}, {26.5f, 29.5f}, U);

    b.trigger("playerLandBR", R(32, 35, U, 7.5f, 19, 22));  // + PlayerIsOnSecondFloor

    b.point("brimlaNav11", {31, U, 22});
    b.point("BrimlaStartPos3", {32, U, 20});
}

}  // namespace

void buildUpperFloor(Builder& root) {
    GameObject* area = root.group("UpperFloor");
    Builder b = root.under(area);
    shell(b);
    atticSlab(b);
    upperHall(b);
    startBedroom(b);
    nursery(b);
    masterBedroom(b);
    storage(b);
    Builder spots = b.under(b.group("ItemSpots"));
    const std::pair<const char*, Vec3> upstairs[] = {{"L08", {20.0f, 9.0f, 0.9f}},
                                                     {"L09", {39.0f, 8.1f, 3.0f}},
                                                     {"L10", {3.0f, 8.0f, 13.0f}},
                                                     {"L11", {30.0f, 8.5f, 28.0f}},
                                                     {"L12", {1.0f, 8.4f, 7.5f}}};
    for (const auto& [id, at] : upstairs) spots.point(id, at);
}

}  // namespace moat::house

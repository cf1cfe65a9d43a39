// The cellar under the main house (floor y −6.5, ceiling −0.5): the stair hall, the gun room, the
// torture room with the cell and the guillotine, the laundry with the sauna and the secret door to the
// crawl tunnel, the workshop with the flooded corner and the bulkhead door, the wine cellar behind the
// pressure-plate door and the spider vault under the front yard. East of the vault the ground is
// solid. The cellar stair itself comes down from the hall and is built with the ground floor; the
// bulkhead ramp and the tunnel shaft up to the woodshed are built with the grounds.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"
#include "game/core/names.h"

namespace moat::house {
namespace {

constexpr float F = kCellar;       // finished cellar floor
constexpr float kTop = -0.5f;      // underside of the ground floor's slab
constexpr float kCeil = -0.6f;     // our ceiling boards hang just under it
constexpr float kH = kTop - F;     // walls rise from the floor to the slab
constexpr float kTunnelH = 3.2f;   // crawl height

// ---- Looks ------------------------------------------------------------------------------------

Look cellarStone() { return stone({0.40f, 0.38f, 0.35f, 1}); }
Look dampStone() { return stone({0.33f, 0.35f, 0.32f, 1}); }
Look bloodStone() { return stone({0.36f, 0.29f, 0.27f, 1}); }
Look flagstones() { return stone({0.30f, 0.29f, 0.27f, 1}); }
Look oldBrick() { return brick({0.42f, 0.25f, 0.20f, 1}); }
Look joists() { return planks({0.24f, 0.18f, 0.13f, 1}); }
Look rustyIron() { return rust({0.40f, 0.24f, 0.15f, 1}); }

// ---- Walls ------------------------------------------------------------------------------------

// Cellar walls are tagged "walls" (the small spiders climb them). Exterior walls (against the earth)
// stand inside the footprint line like the house's other outer walls; interior ones are centred on it.
void outerX(Builder& b, float line, bool inwardPositive, Span x, const std::vector<Opening>& ops, Look l) {
    float at = line + (inwardPositive ? 0.25f : -0.25f);
    b.wallAlongX("HouseWallsPL2", at, x, F, kH, kExteriorWall, ops, l, "walls");
}
void outerZ(Builder& b, float line, bool inwardPositive, Span z, const std::vector<Opening>& ops, Look l) {
    float at = line + (inwardPositive ? 0.25f : -0.25f);
    b.wallAlongZ("HouseWallsPL2", at, z, F, kH, kExteriorWall, ops, l, "walls");
}
void innerX(Builder& b, float z, Span x, const std::vector<Opening>& ops, Look l, float height = kH) {
    b.wallAlongX("PL2_InnerwallPL2", z, x, F, height, kInteriorWall, ops, l, "walls");
}
void innerZ(Builder& b, float x, Span z, const std::vector<Opening>& ops, Look l, float height = kH) {
    b.wallAlongZ("PL2_InnerwallPL2", x, z, F, height, kInteriorWall, ops, l, "walls");
}
// A cellar wall piece that is not a straight run (pocket skins, jambs), tagged like the walls.
void wallBox(Builder& b, Range3 r, Look l, bool exterior = false) {
    b.box(exterior ? "HouseWallsPL2" : "PL2_InnerwallPL2", r, solid(std::move(l), "walls"));
}

void roomFloor(Builder& b, const std::string& id, Span x, Span z, Look l = flagstones()) {
    b.floor(id + "Floor", x, z, F, "floor", "golv", l);
}
void roomCeiling(Builder& b, const std::string& id, Span x, Span z, Look l = joists()) {
    Opts o = visual(l);
    o.body = Body::Solid;
    b.box(id + "Ceiling", R(x.from, x.to, kCeil, kTop, z.from, z.to), o);
}

// A hinged door object: at the foot of its hinge, its leaf the shape; `alongZ` leaves run north from
// the hinge (or south when `negative`), the others east (or west).
struct Leaf {
    Vec3 hinge;
    bool alongZ = true;
    bool negative = false;
    float width = kDoorLeafWidth, height = 4.9f, thick = 0.15f;
};
Range3 leafBox(const Leaf& d) {
    float a = d.negative ? -d.width : 0, c = d.negative ? 0 : d.width;
    float y0 = d.hinge.y + 0.02f, y1 = y0 + d.height, t = d.thick * 0.5f;
    if (d.alongZ) return R(d.hinge.x - t, d.hinge.x + t, y0, y1, d.hinge.z + a, d.hinge.z + c);
    return R(d.hinge.x + a, d.hinge.x + c, y0, y1, d.hinge.z - t, d.hinge.z + t);
}
GameObject* door(Builder& b, const std::string& name, const Leaf& d, const std::string& tag, NavArea nav,
                 Look look = oldWood()) {
    if (d.width == kDoorLeafWidth) {
        // Fixed jambs over the slits beside a standard leaf in its 2.4 opening (see door() of the
        // upper storeys): a shut door is not seen through.
        Leaf j = d;
        j.thick = 0.3f;
        j.width = 0.09f;
        const float s = d.negative ? -1.0f : 1.0f;
        Opts jo = solid(dim(look, 0.7f), "Untagged", NavArea::None);
        for (float from : {-0.08f, d.width - 0.01f}) {
            j.hinge = d.hinge + (d.alongZ ? Vec3(0, 0, s * from) : Vec3(s * from, 0, 0));
            b.box(name + "Jamb", leafBox(j), jo);
        }
    }
    Opts o = solid(std::move(look), tag, nav);
    return pivoted(b, name, d.hinge, leafBox(d), o);
}

// A bare bulb under the joists with its warm light.
void bulb(Builder& b, const std::string& name, Vec3 at) {
    b.box(name + "Cord", R(at.x - 0.02f, at.x + 0.02f, at.y + 0.15f, kCeil, at.z - 0.02f, at.z + 0.02f), visual(darkIron()));
    Opts glow = visual(plain({1.0f, 0.85f, 0.55f, 1}));
    glow.look.shader = "unlit";
    b.sphere(name + "Bulb", at, 0.15f, glow);
    b.light(name, at, {0.9f, 0.75f, 0.5f}, 0.75f, 9.0f);
}

// A volume from the floor up to `top`.
Range3 vol(Span x, Span z, float top = -2.5f, float bottom = F) { return R(x.from, x.to, bottom, top, z.from, z.to); }

// ---- Shell ------------------------------------------------------------------------------------

void buildShell(Builder& root) {
    Builder b = root.under(root.group("CellarShell"));
    Look l = cellarStone();
    // North wall (z 30): the secret panel to the crawl tunnel and the bulkhead door.
    outerX(b, 30, false, {0, 40}, {{8, 10.4f, 0, kTunnelH}, doorway(30.3f, 32.7f)}, l);
    // West wall (x 0) from the vault to the laundry.
    outerZ(b, 0, true, {-12, 30}, {}, l);
    // East wall (x 40) of the gun room and the workshop.
    outerZ(b, 40, false, {0, 30}, {}, l);
    // South walls: the vault (z −12), and the gun room and wine cellar against the earth (z 0).
    outerX(b, -12, true, {0, 15}, {}, dampStone());
    outerX(b, 0, true, {15, 40}, {}, l);
    // The vault's east wall against the earth.
    outerZ(b, 15, false, {-12, 0}, {}, dampStone());
    // North of the stair hall (x 15–25, z 22–30) the ground was never dug out.
    outerX(b, 22, false, {15.15f, 24.85f}, {}, l);
    Opts earth = solid(plain({0.15f, 0.12f, 0.10f, 1}), "walls");
    earth.visible = false;
    b.box("CellarEarth", R(15, 40, F, kTop, -12, 0), earth);
    b.box("CellarEarth", R(15.15f, 24.85f, F, kTop, 22, 30), earth);
}

// ---- C1 stair hall and C6 wine cellar ---------------------------------------------------------

void buildStairHall(Builder& root) {
    GameObject* g = root.group("C1");
    Builder b = root.under(g);
    roomFloor(b, "C1", {15, 25}, {6, 22});
    // Open above the cellar stair (x 15–18.7, z 10–22), which comes down from the hall.
    roomCeiling(b, "C1", {15, 25}, {6, 10});
    roomCeiling(b, "C1", {18.7f, 25}, {10, 22});
    Look l = cellarStone();
    // To C3 (door12) and, north of z 18, to C4; the slot at z 6 lets the sliding leaf through.
    innerZ(b, 15, {0, 30}, {{5.83f, 6.17f, 0, 5.0f}, doorway(7, 9.4f)}, l);
    innerZ(b, 25, {6, 22}, {doorway(7, 9.4f), doorway(14, 16.4f)}, l);  // door11 to C2, arch to C5

    // The stair's high end is walled off: a side wall under the flight and an end wall where the
    // underside drops below crawling height.
    innerZ(b, 18.7f, {14, 22}, {}, l);
    float rampUnder = F + (14 - 10) * kStorey / 12.0f - 0.3f;
    b.box("PL2_InnerwallPL2", R(15.15f, 18.55f, F, rampUnder, 13.85f, 14.15f), solid(l, "walls"));

    // Wall z 6 to the wine cellar: a 4-wide opening (x 18.6–22.6) for the sliding leaf, which runs
    // west into a pocket inside this wall, through the C1/C3 wall and into the pilaster in C3.
    const float skin0 = 5.7f, skin1 = 5.83f, skin2 = 6.17f, skin3 = 6.3f;  // leaf z 5.85–6.15
    const float leafTop = F + 5.0f;
    for (auto [x0, x1] : {std::pair{15.15f, 18.6f}, std::pair{22.6f, 23.0f}}) {
        wallBox(b, R(x0, x1, F, leafTop, skin0, skin1), l);
        wallBox(b, R(x0, x1, F, leafTop, skin2, skin3), l);
        wallBox(b, R(x0, x1, leafTop, kTop, skin0, skin3), l);
    }
    wallBox(b, R(18.6f, 22.6f, leafTop, kTop, 5.85f, 6.15f), l);  // lintel
    wallBox(b, R(23.0f, 24.85f, F, kTop, 5.85f, 6.15f), l);

    // The sliding leaf: pivot at its centre; the door code moves it in world x (20.60735 closed,
    // 16.31 open). Enemies never pass it.
    {
        Opts o = solid(rustyIron(), "Untagged", NavArea::Blocking);
        b.box("doorSlide", R(20.60735f - 2.2f, 20.60735f + 2.2f, F, F + 5.0f, 5.85f, 6.15f), o);
        b.box("doorSlideNoNav", R(18.4f, 22.8f, F, F + 2, 5.4f, 6.6f), notWalkable());
    }
    // Pressure plate: the plate is drawn flush with the floor; its volume reaches up to the player's
    // feet (the mover hovers its skin width above the floor, more than the plate is thick).
    {
        GameObject* plate = b.trigger("tryckplatta", R(19.6f, 21.6f, F, F + 1.0f, 8.5f, 10.5f));
        b.box("tryckplattaPlate", R(19.6f, 21.6f, F, F + 0.1f, 8.5f, 10.5f), visual(rustyIron()));
        b.under(plate).point("tryckplattaLjud", {20.6f, F, 9.5f});
        // Its twin on the wine cellar's side, so that a player the door has shut in can open it again.
        b.trigger("tryckplattaInside", R(19.6f, 21.6f, F, F + 1.0f, 4.5f, 5.6f));
        b.box("tryckplattaInsidePlate", R(19.6f, 21.6f, F, F + 0.1f, 4.5f, 5.6f), visual(rustyIron()));
    }
    // Storey volume at the stair foot.
    b.trigger("PlayerIsOnCellarFloor", R(15.5f, 18.5f, F, -3, 7.5f, 10));

    // Freeze trap FT1: a floor vent that steams when the old woman steps on it.
    {
        GameObject* ft = b.trigger("FT1", R(20.8f, 22.2f, F, F + 3.0f, 18.3f, 19.7f));
        b.under(ft).box("FT1Grate", R(20.9f, 22.1f, F, F + 0.05f, 18.4f, 19.6f), visual(darkIron()));
        b.under(ft).point("freezeTrapSteam", {21.5f, F + 0.1f, 19});
    }
    // Motion detector MD1 on the east wall, watching the way past the stair.
    {
        GameObject* md = b.trigger("MD1", R(18.7f, 25, F, -2.5f, 16.5f, 18.5f));
        Builder m = b.under(md);
        GameObject* dec = m.box("Dec", R(24.55f, 24.85f, -3.3f, -2.7f, 17.2f, 17.8f), prop(plain({0.75f, 0.74f, 0.70f, 1})));
        m.box("BrokenDec", R(24.55f, 24.85f, -3.3f, -2.9f, 17.2f, 17.8f), hidden(prop(dim(plain({0.5f, 0.5f, 0.48f, 1}), 0.8f))));
        Opts lamp = hidden(visual(plain({1.0f, 0.15f, 0.1f, 1})));
        m.sphere("Lamp", {24.8f, -3.5f, 17.5f}, 0.1f, lamp);
        m.point("NoiceSP", {22, -6.2f, 17.5f});
        // A slingshot stone breaks it.
        b.under(dec).trigger("stoneHitCall", R(24.4f, 24.85f, -3.45f, -2.55f, 17.05f, 17.95f));
    }
    // Rats (1 of 2); their own navigation mesh covers the whole cellar.
    b.point("Rat1", {22, F, 16});
    // Wall shelf with spot L15.
    b.box("WallShelf", R(23.9f, 24.85f, -4.6f, -4.5f, 18, 20), prop(oldWood()));
    b.box("WallShelfBracket", R(24.6f, 24.85f, -5.1f, -4.6f, 18.2f, 18.3f), visual(darkIron()));
    b.box("WallShelfBracket", R(24.6f, 24.85f, -5.1f, -4.6f, 19.7f, 19.8f), visual(darkIron()));
    b.point("L15", {24.4f, -4.5f, 19.0f});
    b.point("brimlaNav16", {21.5f, F, 13});
    bulb(b, "CellarBulbC1", {21, -1, 12});
}

void buildWineCellar(Builder& root) {
    GameObject* g = root.group("C6");
    Builder b = root.under(g);
    Look l = oldBrick();
    roomFloor(b, "C6", {15, 25}, {0, 6}, dim(oldBrick(), 0.8f));
    roomCeiling(b, "C6", {15, 25}, {0, 6});
    // The wine cellar's wall to the gun room (x 25, z 0–6) with the steel doorway; north of z 6 the
    // same line is the stair hall's wall.
    innerZ(b, 25, {0, 6}, {doorway(1.5f, 3.9f)}, l);
    // Racks along the west and north walls, casks in the south-east corner.
    Opts rack = solid(dim(oldWood(), 0.8f));
    b.box("WineRack", R(15.2f, 16.4f, F, F + 4.5f, 0.6f, 5.0f), rack);
    b.box("WineRack", R(16.4f, 18.2f, F, F + 4.5f, 0.6f, 1.6f), rack);
    for (float z : {1.4f, 3.4f}) {
        b.cylinder("WineCask", {20.5f, F, z}, 0.9f, 1.8f, solid(oldWood()));
    }
    // The reward: two shells on a crate.
    b.box("ShellCrate", R(23.4f, 24.6f, F, -5.5f, 0.5f, 1.5f), solid(oldWood()));
    Opts shell = prop(plain({0.65f, 0.12f, 0.10f, 1}), "ammo");
    b.cylinder("ammo_2a", {23.85f, -5.5f, 1.0f}, 0.1f, 0.45f, shell);
    b.cylinder("ammo_2b", {24.15f, -5.5f, 1.0f}, 0.1f, 0.45f, shell);

    // Steel door to the gun room: opened only by the stone on the sliding plate, never by enemies.
    GameObject* sd = door(b, "SteelDoor", {.hinge = {25, F, 1.55f}, .alongZ = true, .thick = 0.2f}, "innerdoorLocked",
                          NavArea::Blocking, darkIron());
    Builder sdb = b.under(sd);
    Opts bolt = prop(metal({0.5f, 0.5f, 0.52f, 1}), "placedoorlock");
    sdb.box("doorlockCollider1", R(24.75f, 24.9f, -4.5f, -4.1f, 3.4f, 3.75f), bolt);
    sdb.box("doorlockCollider2", R(25.1f, 25.25f, -4.5f, -4.1f, 3.4f, 3.75f), bolt);
    b.box("SteelDoorNoNav", R(24.4f, 25.6f, F, F + 2, 1.5f, 3.9f), notWalkable());
    // Closes the steel door behind an enemy that went through.
    b.trigger("closeSecDoor", R(25.3f, 28, F, -1.5f, 0.5f, 5));
    // The sliding target plate beside the steel door on the gun-room side: a stone unlocks the door.
    GameObject* plate = b.trigger("SkjutplattaDoor", R(25.15f, 25.6f, -3.6f, -2.4f, 3.9f, 5.1f));
    Builder pb = b.under(plate);
    pb.box("SkjutplattaDoorPlate", R(25.15f, 25.3f, -3.5f, -2.5f, 4.0f, 5.0f), prop(rustyIron()));
    pb.box("lockDel1", R(25.15f, 25.25f, -4.6f, -4.0f, 4.2f, 4.8f), visual(darkIron()));
    pb.box("lockDel2", R(25.15f, 25.22f, -4.45f, -4.15f, 3.9f, 4.2f), visual(darkIron()));
    pb.point("unlockLjud", {25.2f, -3.0f, 4.5f});
}

// ---- C2 gun room ------------------------------------------------------------------------------

void buildGunRoom(Builder& root) {
    GameObject* g = root.group("C2");
    Builder b = root.under(g);
    roomFloor(b, "C2", {25, 40}, {0, 10});
    roomCeiling(b, "C2", {25, 40}, {0, 10});
    innerX(b, 10, {25.15f, 39.5f}, {}, cellarStone());  // to the workshop
    door(b, "door11", {.hinge = {25, F, 7.05f}}, "innerdoorclosed", NavArea::None);

    // The weapon locker against the east wall, its door on the west face.
    Look steel = metal({0.32f, 0.34f, 0.30f, 1});
    GameObject* locker = b.group("WeaponLocker", {39, F, 5});
    Opts body = solid(steel);
    addBox(locker, R(39.4f, 39.5f, F, -1.5f, 3, 7), body);             // back
    addBox(locker, R(38.5f, 39.4f, F, -1.5f, 3, 3.1f), body);          // sides
    addBox(locker, R(38.5f, 39.4f, F, -1.5f, 6.9f, 7), body);
    addBox(locker, R(38.5f, 39.4f, -1.6f, -1.5f, 3.1f, 6.9f), body);   // top
    addBox(locker, R(38.5f, 39.4f, F, -5.0f, 3.1f, 6.9f), body);       // base, the gun lies on it
    addBox(locker, R(38.5f, 39.4f, -3.6f, -3.5f, 3.1f, 6.9f), body);   // shelf
    // Hinged on its south edge.
    pivoted(b, "WeaponDoor", {38.5f, F, 3.05f}, R(38.45f, 38.55f, F + 0.05f, -1.55f, 3.05f, 6.95f), solid(steel));
    b.box("weaponKeyInPlace", boxAt({38.4f, -4.3f, 5.8f}, {0.06f, 0.12f, 0.35f}, true), hidden(visual(metal({0.7f, 0.62f, 0.35f, 1}))));
    b.box("Shotgun", R(39.05f, 39.35f, -5.0f, -4.85f, 3.2f, 5.2f), prop(dim(oldWood(), 0.7f), "shotgun"));
    b.cylinder("SparkPlug", {39.2f, -3.5f, 5.0f}, 0.1f, 0.35f, prop(plain({0.82f, 0.80f, 0.76f, 1}), "sparkplug"));
    b.box("ammo_1", boxAt({39.2f, -3.5f, 6.2f}, {0.3f, 0.25f, 0.4f}), prop(plain({0.65f, 0.12f, 0.10f, 1}), "ammo"));
    // A gun rack and a bench make it the old man's room.
    b.box("GunBench", R(29, 34, F, F + 2.0f, 0.6f, 2.0f), solid(oldWood()));
    b.box("GunRack", R(39.2f, 39.7f, -4.5f, -3.0f, 7.5f, 9.5f), visual(dim(oldWood(), 0.8f)));
}

// ---- C3 torture room --------------------------------------------------------------------------

void buildTortureRoom(Builder& root) {
    GameObject* g = root.group("C3");
    Builder b = root.under(g);
    Look l = bloodStone();
    roomFloor(b, "C3", {0, 15}, {0, 18});
    roomCeiling(b, "C3", {0, 15}, {0, 18});
    innerX(b, 18, {0.5f, 14.85f}, {doorway(10, 12.4f)}, l);  // arch to the laundry
    innerX(b, 0, {0.5f, 14.75f}, {doorway(10, 12.4f)}, l);   // arch to the spider vault
    door(b, "door12", {.hinge = {15, F, 7.05f}}, "innerdoorclosed", NavArea::None);

    // The pilaster that takes the sliding leaf's pocket: two skins and an end cap round the slot.
    wallBox(b, R(13.9f, 14.85f, F, F + 5.0f, 5.7f, 5.83f), l);
    wallBox(b, R(13.9f, 14.85f, F, F + 5.0f, 6.17f, 6.3f), l);
    wallBox(b, R(13.9f, 14.05f, F, F + 5.0f, 5.83f, 6.17f), l);
    wallBox(b, R(13.9f, 14.85f, F + 5.0f, kTop, 5.7f, 6.3f), l);

    // ---- Prison cell x 0–6, z 0–6 ----
    {
        GameObject* cell = b.group("PrisonCell");
        Builder c = b.under(cell);
        innerX(c, 6, {0.5f, 6.15f}, {}, l);
        innerZ(c, 6, {0.15f, 5.85f}, {doorway(2, 4.4f)}, l);
        // The barred door, hinged at its south end. It starts open (swung out into the room).
        GameObject* cd = c.group("CellDoor", {6, F, 2.05f});
        Builder d = c.under(cd);
        Opts bars = solid(darkIron(), "Untagged", NavArea::None, kSeeThrough);
        bars.visible = false;
        d.box("galler", R(5.95f, 6.05f, F + 0.02f, F + 4.92f, 2.05f, 4.35f), bars);
        GameObject* gc = d.group("gallerColliders", {6, F, 3.2f});
        Builder gcb = d.under(gc);
        for (float z = 2.15f; z < 4.3f; z += 0.35f) {
            gcb.box("GallerBar", R(5.96f, 6.04f, F + 0.02f, F + 4.92f, z - 0.04f, z + 0.04f),
                    solid(darkIron(), "Untagged", NavArea::None, kSeeThrough));
        }
        d.box("GallerFrame", R(5.94f, 6.06f, F + 4.75f, F + 4.92f, 2.05f, 4.35f), visual(darkIron()));
        d.box("GallerFrame", R(5.94f, 6.06f, F + 0.02f, F + 0.2f, 2.05f, 4.35f), visual(darkIron()));
        d.trigger("doorTrigger", R(5.0f, 7.4f, F, -2.0f, 1.6f, 4.8f));
        cd->transform().setRotation(euler(0, 90, 0));  // open: the leaf points east into the room
        // The two bolts in the frame and their glints.
        Opts boltO = prop(rustyIron());
        c.box("Sprint1", boxAt({6.2f, -4.5f, 4.6f}, {0.15f, 0.2f, 0.3f}, true), boltO);
        c.box("Sprint2", boxAt({6.2f, -6.0f, 4.6f}, {0.15f, 0.2f, 0.3f}, true), boltO);
        c.point("Sparkle1", {6.3f, -4.5f, 4.6f})->setActive(false);
        c.point("Sparkle2", {6.3f, -6.0f, 4.6f})->setActive(false);
        c.trigger("camSeeTrigger", vol({0.5f, 6}, {0.5f, 6}, -2.5f));
        c.trigger("closePrisonDoorSimple", vol({0.5f, 5.5f}, {0.5f, 5.5f}, -2.0f));
        c.trigger(names::kPrisonDoorVolume, vol({0, 9}, {0, 9}, -2.0f));
        c.box("CellRadio", boxAt({1.2f, F, 5.2f}, {0.8f, 0.5f, 0.4f}), hidden(prop(dim(oldWood(), 0.9f))));
        // The camera in the corner with its lamp.
        GameObject* cam = c.box("Kameralampa", boxAt({5.5f, -1.2f, 0.6f}, {0.35f, 0.3f, 0.5f}, true),
                                prop(plain({0.18f, 0.18f, 0.19f, 1})));
        Builder cb = c.under(cam);
        Opts grey = visual(plain({0.5f, 0.5f, 0.5f, 1}));
        cb.sphere("grey", {5.5f, -1.4f, 0.9f}, 0.05f, grey);
        Opts red = hidden(visual(plain({1.0f, 0.1f, 0.05f, 1})));
        red.look.shader = "unlit";
        cb.sphere("red", {5.5f, -1.4f, 0.9f}, 0.055f, red);
        c.box("CellBunk", R(0.5f, 2.0f, F, F + 1.5f, 0.5f, 4.5f), solid(dim(oldWood(), 0.7f)));
    }

    // ---- Guillotine at (10, −6.5, 10) ----
    {
        GameObject* gil = b.group("Giljotin", {10, F, 10});
        Builder gb = b.under(gil);
        Look frame = dim(oldWood(), 0.85f);
        gb.box("GiljotinPost", R(8.9f, 9.15f, F, F + 5.0f, 9.85f, 10.15f), solid(frame));
        gb.box("GiljotinPost", R(10.85f, 11.1f, F, F + 5.0f, 9.85f, 10.15f), solid(frame));
        gb.box("GiljotinBeam", R(8.9f, 11.1f, F + 4.75f, F + 5.0f, 9.85f, 10.15f), prop(frame));
        gb.box("GiljotinStand", R(9.4f, 10.6f, F, -5.65f, 9.6f, 10.4f), solid(frame));
        gb.box("Blade", R(9.2f, 10.8f, -2.4f, -1.8f, 9.97f, 10.03f), prop(metal({0.6f, 0.6f, 0.62f, 1}), "giljotinklinga"));
        gb.box("giljocutarea", boxAt({10, -5.5f, 10}, {1.2f, 0.3f, 0.8f}, true), prop(dim(oldWood(), 0.7f), "giljocutarea"));
        gb.sphere("coconutInPlace", {10, -5.2f, 10}, 0.22f, hidden(visual(itemLook())));
        gb.box("deladCoconut", boxAt({10, -5.35f, 10}, {0.5f, 0.2f, 0.45f}), hidden(visual(itemLook())));
        // The key the split reveals: both coconut keys wait under it; the new day picks one.
        GameObject* ks = gb.group("keyShow", {10.3f, -5.3f, 10.6f});
        Builder kb = gb.under(ks);
        Opts key = hidden(prop(metal({0.70f, 0.62f, 0.35f, 1}), "safekey"));
        kb.box("safeKey_Coconut", boxAt({10.3f, -5.3f, 10.6f}, {0.35f, 0.06f, 0.12f}, true), key);
        key.tag = "weaponkey";
        kb.box("weaponKey_Coconut", boxAt({10.3f, -5.3f, 10.6f}, {0.35f, 0.06f, 0.12f}, true), key);
        ks->setActive(false);
        GameObject* gt = gb.trigger("giljotinTrigger", R(9.3f, 10.7f, -5.35f, -4.6f, 9.5f, 10.5f));
        gb.under(gt).point("spawnPlace", {10, -6.2f, 10});
        // The lever west of the frame (door-button row).
        gb.box("SpakPost", R(7.85f, 8.15f, F, -4.9f, 9.85f, 10.15f), solid(frame));
        gb.box("spak", boxAt({8.0f, -4.5f, 10.0f}, {0.15f, 1.0f, 0.15f}, true), prop(rustyIron(), "giljotinspak"));
    }

    // ---- Iron maiden, standing open against the west wall, facing east ----
    {
        GameObject* im = b.group("IronMaiden", {1.5f, F, 14});
        Builder ib = b.under(im);
        Look iron = dim(rustyIron(), 0.8f);
        Opts body = solid(iron);
        ib.box("IronMaidenBack", R(0.5f, 0.8f, F, F + 5.4f, 13, 15), body);
        ib.box("IronMaidenSide", R(0.8f, 2.5f, F, F + 5.4f, 13, 13.15f), body);
        ib.box("IronMaidenSide", R(0.8f, 2.5f, F, F + 5.4f, 14.85f, 15), body);
        ib.box("IronMaidenTop", R(0.5f, 2.5f, F + 5.4f, F + 5.7f, 13, 15), body);
        Opts leaf = prop(iron);
        GameObject* dv = pivoted(ib, "IronMaidenDoorV", {2.5f, F, 15}, R(2.45f, 2.55f, F, F + 5.4f, 14.0f, 15.0f), leaf);
        GameObject* dh = pivoted(ib, "IronMaidenDoorH", {2.5f, F, 13}, R(2.45f, 2.55f, F, F + 5.4f, 13.0f, 14.0f), leaf);
        for (GameObject* d : {dv, dh}) {
            Vec3 p = d->transform().position();
            float dir = p.z > 14 ? -1.0f : 1.0f;
            for (float y = F + 1.2f; y < F + 5; y += 1.1f) {
                Opts spike = visual(metal({0.55f, 0.55f, 0.57f, 1}));
                spike.parent = d;
                b.box("Spike", R(2.25f, 2.45f, y - 0.04f, y + 0.04f, p.z + dir * 0.5f - 0.04f, p.z + dir * 0.5f + 0.04f), spike);
            }
        }
        dv->transform().setRotation(euler(0, -90, 0));  // swung open toward the room
        dh->transform().setRotation(euler(0, 90, 0));
        // The lever on the north wall slams it shut; a slingshot stone works it too.
        GameObject* spak = b.group("Spak", {5.0f, -4.5f, 17.7f});
        Builder sb = b.under(spak);
        sb.box("tortyrSpak", boxAt({5.0f, -4.3f, 17.6f}, {0.15f, 0.9f, 0.15f}, true), visual(rustyIron()));
        sb.box("tortyrSpakCollider", boxAt({5.0f, -4.5f, 17.7f}, {0.4f, 1.2f, 0.3f}, true), prop(plain({0.2f, 0.2f, 0.2f, 1})));
        sb.trigger("stoneHitCall", boxAt({5.0f, -4.5f, 17.6f}, {0.7f, 1.5f, 0.5f}, true));
    }

    // ---- Coffin against the east wall, head to the north ----
    {
        GameObject* cof = b.group("Coffin", {13.6f, F, 13.1f});
        Builder cb = b.under(cof);
        Look wood = dim(oldWood(), 0.6f);
        Opts o = solid(wood);
        const float x0 = 12.5f, x1 = 14.7f, z0 = 10.5f, z1 = 15.7f, top = -5.0f, bottom = -5.9f;
        for (float z : {11.3f, 14.9f}) cb.box("CoffinTrestle", R(x0 + 0.1f, x1 - 0.1f, F, bottom, z - 0.15f, z + 0.15f), o);
        cb.box("CoffinBottom", R(x0, x1, bottom, bottom + 0.1f, z0, z1), o);
        cb.box("CoffinSide", R(x0, x0 + 0.1f, bottom, top, z0, z1), o);
        cb.box("CoffinSide", R(x1 - 0.1f, x1, bottom, top, z0, z1), o);
        cb.box("CoffinEnd", R(x0 + 0.1f, x1 - 0.1f, bottom, top, z0, z0 + 0.1f), o);
        cb.box("CoffinEnd", R(x0 + 0.1f, x1 - 0.1f, bottom, top, z1 - 0.1f, z1), o);
        // The lid swings on its lock pivot at the head end (x rotation: −80 with the player inside).
        pivoted(cb, "coffinLock", {13.6f, top, z1}, R(x0, x1, top, top + 0.12f, z0, z1), prop(dim(wood, 1.1f)));
        GameObject* in = cb.group("inCoffin", {13.6f, -5.7f, 13.1f});
        cb.under(in).point("CoffinCam", {13.6f, -5.7f, 13.1f}, 180);
        cb.point("playerPosition", {11.8f, F, 13}, 270);
        cb.trigger("bedTrigger", R(11, 15, F, -2.5f, 10, 16));
    }

    // Skull on a shelf in the south-east corner.
    b.box("SkullShelf", R(14.2f, 14.85f, -4.1f, -4.0f, 1.3f, 2.7f), prop(oldWood()));
    b.sphere("Skull", {14.5f, -3.8f, 2}, 0.2f, prop(plain({0.78f, 0.74f, 0.64f, 1})));
    b.trigger("skullTrigger", vol({12, 15}, {0.5f, 4}));
    // Hanging chain with the volume under it.
    {
        GameObject* chain = b.group("rivNerObject", {8, -1.5f, 5});
        Builder ch = b.under(chain);
        ch.box("Chain", R(7.97f, 8.03f, -1.5f, kCeil, 4.97f, 5.03f), visual(darkIron()));
        ch.box("ChainHook", R(7.9f, 8.1f, -1.7f, -1.5f, 4.95f, 5.05f), visual(darkIron()));
        ch.trigger("rivNerTrigger", R(7, 9, -5.5f, -1.5f, 4, 6));
    }
    // Small spiders on the floor (they climb the walls tagged "walls").
    b.point("smallSpider1", {4, F, 12});
    b.point("smallSpider2", {12, F, 16});
    b.trigger("HideDarkness", vol({12, 15}, {14, 18}, -2.0f));
    // Table with spot L16 and the candles.
    {
        Look t = dim(oldWood(), 0.8f);
        b.box("TortureTable", R(7, 9, -4.6f, -4.5f, 13.8f, 15.2f), solid(t, "Untagged", NavArea::None));
        for (float x : {7.1f, 8.8f})
            for (float z : {13.9f, 15.0f}) b.box("TortureTableLeg", R(x, x + 0.1f, F, -4.6f, z, z + 0.1f), solid(t));
        b.point("L16", {8.0f, -4.5f, 14.5f});
        Opts wax = visual(plain({0.85f, 0.80f, 0.66f, 1}));
        b.cylinder("Candle", {7.3f, -4.5f, 15.0f}, 0.06f, 0.35f, wax);
        b.cylinder("Candle", {8.7f, -4.5f, 14.0f}, 0.06f, 0.25f, wax);
        b.light("TortureCandles", {8.0f, -3.9f, 14.5f}, {1.0f, 0.6f, 0.3f}, 0.6f, 8.0f, true);
    }
    randomPlace(b, "RandomKofotPlace", "kofotPlace1", {0.8f, F, 16}, kCrowbar);
}

// ---- C4 laundry, sauna, secret door and the crawl tunnel --------------------------------------

void buildLaundry(Builder& root) {
    GameObject* g = root.group("C4");
    Builder b = root.under(g);
    roomFloor(b, "C4", {0, 15}, {18, 30});
    roomCeiling(b, "C4", {0, 15}, {18, 30});

    // Sauna cabin in the north-west corner, an open doorway east; unlit, only steam.
    {
        GameObject* s = b.group("Sauna");
        Builder sb = b.under(s);
        Look boards = wood({0.42f, 0.30f, 0.19f, 1});
        sb.wallAlongZ("PL2_InnerwallPL2", 5, {25, 29.5f}, F, kH, kInteriorWall, {doorway(26, 28.4f)}, boards, "walls");
        sb.wallAlongX("PL2_InnerwallPL2", 25, {0.5f, 5.15f}, F, kH, kInteriorWall, {}, boards, "walls");
        sb.box("SaunaBench", R(0.5f, 4.85f, F, F + 1.5f, 28.6f, 29.5f), solid(boards));
        sb.box("SaunaBench", R(0.5f, 2.0f, F, F + 2.8f, 25.15f, 29.5f), solid(boards));
        sb.box("SaunaStove", R(3.6f, 4.6f, F, F + 1.6f, 25.3f, 26.2f), solid(darkIron()));
        sb.trigger("BastuTrigger", vol({0.5f, 4.8f}, {25.2f, 29.8f}, -2.0f));
        sb.trigger("TriggerBastuOn", vol({4.2f, 4.85f}, {26, 28.4f}, -2.0f));
        sb.trigger("TriggerBastuOff", vol({5.2f, 7}, {26, 28.4f}, -2.0f));
        sb.point("bastuSteam", {2.5f, -4, 27.5f});
    }
    // Wash tub, mangle and lines.
    b.box("WashTub", R(12.5f, 14.7f, F, F + 2.0f, 18.5f, 20.5f), solid(dim(metal({0.45f, 0.46f, 0.48f, 1}), 0.8f)));
    b.box("Mangle", R(7, 9, F, F + 2.6f, 18.5f, 19.6f), solid(darkIron()));
    b.box("ClothesLine", R(0.5f, 14.5f, -1.6f, -1.57f, 23.98f, 24.02f), visual(plain({0.6f, 0.58f, 0.52f, 1})));
    for (float x : {3.0f, 6.5f, 10.0f}) b.box("HangingSheet", R(x, x + 2.2f, -4.4f, -1.6f, 23.97f, 24.03f), visual(fabric({0.55f, 0.52f, 0.46f, 1})));
    // Laundry basket with spot L17: heaped with laundry up to the spot.
    {
        Look wicker = wood({0.50f, 0.40f, 0.25f, 1});
        b.box("LaundryBasket", R(11.2f, 12.8f, F, -5.8f, 27.3f, 28.7f), solid(wicker, "Untagged", NavArea::None));
        b.box("LaundryBasketRim", R(11.2f, 12.8f, -5.8f, -5.6f, 27.3f, 27.4f), visual(wicker));
        b.box("LaundryBasketRim", R(11.2f, 12.8f, -5.8f, -5.6f, 28.6f, 28.7f), visual(wicker));
        b.point("L17", {12.0f, -5.8f, 28.0f});
    }
    // The dot clue on a chalkboard on the west wall.
    {
        GameObject* board = b.box("ChalkBoard", R(0.5f, 0.6f, -5.0f, -3.0f, 20.5f, 22.5f), prop(plain({0.08f, 0.10f, 0.09f, 1})));
        Builder db = b.under(board);
        Opts dot = visual(plain({0.85f, 0.85f, 0.80f, 1}));
        dot.look.shader = "unlit";
        for (int i = 0; i < 9; i++) {
            int row = i / 3, col = i % 3;
            float y = -3.5f - row * 0.5f, z = 21.0f + col * 0.5f;
            db.box("dot" + std::to_string(i + 1), R(0.6f, 0.63f, y - 0.08f, y + 0.08f, z - 0.08f, z + 0.08f), dot);
        }
    }

    // Secret door: a stone panel in the north wall that swings open when the player comes close.
    {
        Opts panel = solid(cellarStone(), "walls", NavArea::Blocking);
        GameObject* door = pivoted(b, "SecretDoor", {8, F, 29.75f}, R(8, 10.4f, F, F + kTunnelH, 29.55f, 29.95f), panel);
        b.under(door).point("doorljud", {9.2f, F + 1.5f, 29.6f})->setActive(false);
        b.trigger("openSecretDoorTrigger", R(7.5f, 11, F, -3, 27.5f, 29.8f));
        b.trigger("PlayerIsOnCellarFloor", R(8, 10.4f, F, -3, 28.5f, 30));  // tunnel mouth
    }
}

void buildTunnel(Builder& root) {
    GameObject* g = root.group("CrawlTunnel");
    Builder b = root.under(g);
    Look l = dim(dampStone(), 0.8f);
    const float z0 = 30, z1 = 36.5f, top = F + kTunnelH;
    // Player only: the floor takes no part in the enemies' mesh.
    GameObject* f = b.floor("TunnelFloor", {8, 11}, {z0, z1}, F, "floor", "golv", dim(flagstones(), 0.7f));
    f->getComponent<Shape>()->nav = NavArea::None;
    Opts w = solid(l, "walls", NavArea::None);
    b.box("HouseWallsPL2", R(7.5f, 8, F - 0.5f, top + 0.5f, z0, z1), w);
    b.box("HouseWallsPL2", R(11, 11.5f, F - 0.5f, top + 0.5f, z0, z1), w);
    // The shaft's own header takes over at z 36 (the shaft is built with the woodshed).
    b.box("TunnelRoof", R(7.5f, 11.5f, top, top + 0.5f, z0, 36.0f), w);
    b.box("TunnelNoNav", R(8, 11, F, F + 2, 29.5f, z1), notWalkable());
    b.trigger("crawlHoleTrigger", R(8, 11, F, -3.3f, z0, z1));
    // The stone slab that closes the tunnel at the shaft; pushed away once, from the cellar side.
    // The slab carries the lock behaviour; its volume on the south side is a child.
    GameObject* lock = b.box("TunnelLock", R(8, 11, F, top, 36.2f, z1), solid(cellarStone(), "walls", NavArea::None));
    Builder lb = b.under(lock);
    lb.trigger("TunnelLockTrigger", R(8, 11, F, top, 35, 36.4f));
    lb.point("ObjectLjud", {9.5f, F + 1.5f, 36.3f});
}

// ---- C5 workshop and boiler -------------------------------------------------------------------

void buildWorkshop(Builder& root) {
    GameObject* g = root.group("C5");
    Builder b = root.under(g);
    roomFloor(b, "C5", {25, 40}, {10, 30}, dim(flagstones(), 0.95f));
    roomCeiling(b, "C5", {25, 40}, {10, 30});
    innerZ(b, 25, {22, 29.5f}, {}, cellarStone());

    // The bulkhead door, locked every day; its lock is a box through the leaf, pickable from both sides.
    {
        GameObject* cd = door(b, "CellarDoor", {.hinge = {30.35f, F, 29.75f}, .alongZ = false}, "innerdoorlocked",
                              NavArea::None, dim(oldWood(), 0.8f));
        Opts lock = prop(metal({0.35f, 0.33f, 0.30f, 1}));
        lock.layer = kLocks;
        lock.parent = cd;
        b.box("lockpickCollider3", boxAt({31.5f, -4.3f, 29.8f}, {0.5f, 0.5f, 0.9f}, true), lock);
        b.trigger("PlayerIsOnCellarFloor", R(30, 33, F, -3, 27.5f, 29.7f));  // inside the bulkhead door
        // Night and background sounds change at this exit to the yard.
        b.trigger("TriggerNightSoundLow", R(30, 33, F, -2.5f, 26.5f, 27.5f));
        b.trigger("fadeBGsoundsIn", R(30, 33, F, -2.5f, 25.5f, 26.5f));
    }

    // Workbench on the east wall with its two old drawers and spot L18.
    {
        Look bench = dim(oldWood(), 0.9f);
        b.box("Workbench", R(38, 39.5f, -4.5f, -4.3f, 16, 21), solid(bench, "Untagged", NavArea::None));
        for (float z : {16.1f, 20.8f}) {
            b.box("WorkbenchLeg", R(38.1f, 38.25f, F, -4.5f, z, z + 0.12f), solid(bench));
            b.box("WorkbenchLeg", R(39.25f, 39.4f, F, -4.5f, z, z + 0.12f), solid(bench));
        }
        auto drawerAt = [&](const std::string& name, float za, float zb) {
            GameObject* d = pivoted(b, name, {38.1f, -4.8f, (za + zb) * 0.5f}, R(38.0f, 38.08f, -5.1f, -4.55f, za, zb), prop(dim(bench, 0.9f)));
            Opts part = prop(dim(bench, 0.8f));
            part.parent = d;
            b.box(name + "Bottom", R(38.08f, 39.3f, -5.1f, -5.05f, za, zb), part);
            b.box(name + "Side", R(38.08f, 39.3f, -5.1f, -4.6f, za, za + 0.05f), part);
            b.box(name + "Side", R(38.08f, 39.3f, -5.1f, -4.6f, zb - 0.05f, zb), part);
        };
        drawerAt("loda14", 16.5f, 18.3f);
        drawerAt("loda15", 18.7f, 20.5f);
        b.point("L18", {38.8f, -4.3f, 18.0f});
    }
    // Tool cabinet on the north wall (left-hinged hatch) and the old lockers beside the door.
    {
        Look cab = dim(oldWood(), 0.75f);
        Opts body = solid(cab);
        b.box("ToolCabinet", R(27.6f, 29.6f, F, -3.0f, 29.35f, 29.5f), body);
        b.box("ToolCabinet", R(27.6f, 27.7f, F, -3.0f, 28.65f, 29.35f), body);
        b.box("ToolCabinet", R(29.5f, 29.6f, F, -3.0f, 28.65f, 29.35f), body);
        b.box("ToolCabinet", R(27.7f, 29.5f, -3.1f, -3.0f, 28.65f, 29.35f), body);
        door(b, "closetDoor8", {.hinge = {27.65f, F, 28.6f}, .alongZ = false, .width = 1.9f, .height = 3.45f, .thick = 0.08f},
             "luckalclosed", NavArea::Blocking, cab);
        Look steel = metal({0.30f, 0.36f, 0.32f, 1});
        for (int i = 0; i < 2; i++) {
            float x0 = 33.3f + i * 0.95f;
            b.box("Locker", R(x0, x0 + 0.9f, F, -1.6f, 28.9f, 29.5f), solid(steel));
            door(b, i == 0 ? "OpenCloseGarde1" : "lockerdoorscript",
                 {.hinge = {x0, F, 28.85f}, .alongZ = false, .width = 0.9f, .height = 4.8f, .thick = 0.05f}, "Untagged",
                 NavArea::Blocking, steel);
        }
    }
    // The dot board on the east wall, its nine buttons below; three stones wait behind the board.
    {
        GameObject* ctl = b.group("DotCodeController", {39.4f, -3.5f, 25});
        Builder cb = b.under(ctl);
        cb.box("tavla", R(39.3f, 39.5f, -4.5f, -2.5f, 24, 26), prop(plain({0.10f, 0.12f, 0.10f, 1})));
        cb.point("tavlaMoveSound", {39.4f, -3.5f, 25});
        cb.box("StoneNiche", R(39.5f, 39.75f, -4.1f, -4.0f, 24.2f, 25.8f), visual(cellarStone()));
        for (float z : {24.5f, 25.0f, 25.5f}) cb.sphere("Stone", {39.62f, -3.92f, z}, 0.08f, prop(stone({0.5f, 0.48f, 0.44f, 1}), "stone"));
        const char* rows[] = {"Upp", "Mitt", "Ner"};
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 3; c++) {
                float y = -4.9f - r * 0.4f, z = 24.5f + c * 0.5f;
                cb.box(std::string(rows[r]) + "Butt" + std::to_string(c + 1), R(39.6f, 39.75f, y - 0.12f, y + 0.12f, z - 0.15f, z + 0.15f),
                       prop(plain({0.85f, 0.85f, 0.85f, 1}), "dotbutton"));
            }
        }
    }
    // The flooded corner: 0.3 of standing water, solid for rays only (layer 4), with its volumes.
    {
        Opts w = solid(waterLook({0.12f, 0.16f, 0.15f, 0.9f}), "Untagged", NavArea::None, kWater);
        b.box("Water", R(34, 39.75f, F, F + 0.3f, 10.5f, 15), w);
        b.trigger("playerWalkingWater", R(34, 39.75f, F, F + 2.5f, 10.5f, 15));
        b.trigger("activatePlaskTrigger", R(33, 34, F, F + 3, 10.5f, 15));
        b.trigger("plaskLjudTrigger", R(35, 39, F, F + 2, 11, 14));
    }
    // Cartons, the crate on the shelf above them, and the boiler with its dark corner.
    {
        Opts carton = prop(plain({0.50f, 0.40f, 0.27f, 1}));
        b.box("Kartong", boxAt({37, F, 27}, {1.2f, 0.9f, 1.0f}), carton);
        b.box("Kartong", boxAt({37.1f, F + 0.9f, 27.05f}, {1.0f, 0.8f, 0.9f}), carton);
        b.box("Kartong", boxAt({36.95f, F + 1.7f, 26.95f}, {0.8f, 0.6f, 0.7f}), carton);
        b.trigger("kartongTrigger", R(36.2f, 37.8f, F, F + 2.6f, 26.3f, 27.7f));
        b.box("CrateShelf", R(35, 38, F, -4.5f, 28.2f, 29.5f), solid(dim(oldWood(), 0.8f)));
        b.box("boxFall", boxAt({36, -4.5f, 28.5f}, {0.9f, 0.9f, 0.9f}), prop(dim(oldWood(), 1.1f)));
        b.trigger("disableKinematic", R(34, 38.5f, F, F + 4, 25.0f, 28.0f));
        b.trigger("onlySound", R(35, 39, F, F + 0.5f, 26, 29));
        b.cylinder("Boiler", {26.5f, F, 28}, 0.9f, 4.5f, solid(rustyIron()));
        b.box("BoilerFlue", R(26.3f, 26.7f, F + 4.5f, kCeil, 27.8f, 28.2f), visual(darkIron()));
        b.trigger("HideDarkness", vol({25.3f, 28}, {26, 29.8f}, -2.0f));
    }
    // Bear trap BT2 just inside the arch from the stair hall.
    b.box("BT2", boxAt({27, F, 15}, {1.0f, 0.2f, 1.0f}), prop(rust()));
    b.point("Rat2", {33, F, 20});
    randomPlace(b, "RandomDunkPlace", "dunkPlace3", {39, F, 22}, kFuelCan);
    bulb(b, "CellarBulbC5", {32, -1, 20});
}

// ---- C7 spider vault ----------------------------------------------------------------------------

void buildSpiderVault(Builder& root) {
    GameObject* g = root.group("C7");
    Builder b = root.under(g);
    Look l = dampStone();
    roomFloor(b, "C7", {0, 15}, {-12, 0}, dim(flagstones(), 0.8f));
    roomCeiling(b, "C7", {0, 15}, {-12, 0});
    // The nest alcove behind the spider hatch (2.4 × 2.4).
    innerZ(b, 4, {-11.5f, -6}, {{-10.2f, -7.8f, 0, 2.4f}}, l);
    innerX(b, -6, {0.5f, 4.15f}, {}, l);

    // The hatch starts open, swung out into the vault; "SpiderLuckaClose" shuts it.
    GameObject* hatch = pivoted(b, "luckaAnim", {4, F, -7.8f}, R(3.95f, 4.05f, F, F + 2.35f, -10.2f, -7.85f),
                                prop(dim(oldWood(), 0.7f)));
    hatch->transform().setRotation(euler(0, -90, 0));
    b.under(hatch).point("luckaFaller", {4, F + 1, -9});

    // The hatch code places the nest points in this frame's local space.
    GameObject* rootObj = b.group("SpiderRoot", {-14.0f, -97.08f, 8.0f});
    Builder rb = b.under(rootObj);
    for (const char* n : {"spiderNestPosition", "spiderStartPosition"}) {
        GameObject* p = rb.group(n);
        p->transform().setLocalPosition({16, 90.58f, -17});
    }
    GameObject* spider = b.point("spiderParent", {2, F, -9}, 90);
    spider->setTag("Spider");
    Builder sp = b.under(spider);
    sp.sphereTrigger("foodCollider", {2, F + 0.6f, -9}, 0.8f);
    sp.sphereTrigger("playerCollider", {2, F + 0.6f, -9}, 1.2f);
    b.point("spiderPlayerPosition", {7, F, -5});
    b.point("spiderNotHuntPosition", {9, F, -3});

    // Target plate beside the hatch: a stone shot into it drops the hatch.
    GameObject* btn = b.trigger("shootSpiderButton", R(4.15f, 4.6f, -4.0f, -3.0f, -7.0f, -6.0f));
    b.under(btn).box("shootbutton", R(4.15f, 4.3f, -3.9f, -3.1f, -6.9f, -6.1f), prop(rustyIron()));

    {
        GameObject* plate = b.cylinder("FoodPlate", {12, F, -10}, 0.6f, 0.08f, prop(plain({0.55f, 0.52f, 0.46f, 1})));
        Builder pb = b.under(plate);
        pb.box("meatOnPlate", boxAt({12, F + 0.08f, -10}, {0.5f, 0.2f, 0.4f}), hidden(visual(plain({0.45f, 0.12f, 0.10f, 1}))));
        pb.trigger("spiderFoodTrigger", R(11, 13, F, F + 2, -11, -9));
    }
    b.trigger("spiderHuntPlayer", R(9.5f, 13, F, -2, -2, 0.5f));
    b.trigger("spiderTrigger", R(4, 15, F, -2, -12, 0));
    b.trigger("playerLeaveSpider", R(9.5f, 13, F, -2, 0.5f, 2.5f));
    b.sphereTrigger("SpiderBackoff", {9, F + 1, -3}, 1.0f);
    b.trigger("resetSpider", R(0.5f, 3.5f, F, -2, -11.5f, -6.5f));
    // Volumes round the vault entrance (the arch at z 0, x 10–12.4).
    b.trigger("spiderTrigger2", R(9.5f, 13, F, -2, -4, -2));
    b.trigger("inactivateSpiderTrigger", R(9.5f, 13, F, -2, -0.3f, 0.3f));
    b.trigger("leavetrigger", R(9.5f, 13, F, -2, 2.5f, 4));
    b.trigger("inactivateSpider", R(9.5f, 13, F, -2, 4, 5.5f));
    b.cylinder("ammo_4", {13.5f, -6.3f, -11}, 0.1f, 0.45f, prop(plain({0.65f, 0.12f, 0.10f, 1}), "ammo"));
    // Webs and bones.
    for (auto [x, z] : {std::pair{1.0f, -11.0f}, std::pair{2.8f, -7.2f}, std::pair{14.0f, -11.2f}}) {
        b.box("Web", R(x - 0.8f, x + 0.8f, -2.5f, -0.7f, z - 0.02f, z + 0.02f), visual(plain({0.7f, 0.7f, 0.7f, 0.35f})));
    }
    b.box("Bones", boxAt({6.5f, F, -10.5f}, {1.2f, 0.2f, 0.5f}), visual(plain({0.72f, 0.68f, 0.58f, 1})));
}

// ---- Item layouts ------------------------------------------------------------------------------

const Vec3 kL15{24.4f, -4.5f, 19.0f}, kL16{8.0f, -4.5f, 14.5f}, kL17{12.0f, -5.8f, 28.0f}, kL18{38.8f, -4.3f, 18.0f};
const Vec3 kL19{6.0f, 1.2f, -36.0f}, kL21{-12.0f, 1.0f, 44.0f}, kL22{12.0f, 1.0f, 42.0f}, kL23{49.0f, 2.2f, 58.0f},
    kL24{-24.0f, 0.8f, 3.0f};

void buildLayoutGroups(Builder& root) {
    struct Group {
        const char* name;
        std::vector<std::pair<Item, Vec3>> items;
    };
    // Each group is hidden; the new day shows the day's groups. Layouts 5 and 6 reach out to the
    // grounds' spots too.
    const Group groups[] = {
        {"op1_1", {{kWellCrank, kL15}, {kSlingshot, kL18}}},
        {"op2_1", {{kTeddy, kL16}, {kPlank, kL18}}},
        {"op3_1", {{kMatches, kL17}}},
        {"op5_1", {{kCoconut, kL17}, {kVase2, kL18}, {kTeddy, kL19}, {kFirewood, kL24}}},
        {"op6_1", {{kPlank, kL15}, {kVase1, kL16}, {kPadlockKey, kL18}, {kMatches, kL19}, {kVase2, kL21},
                   {kFirewood, kL22}, {kCoconut, kL23}}},
    };
    for (const Group& gr : groups) layoutGroup(root, gr.name, gr.items);
}

}  // namespace

void buildCellar(Builder& b) {
    GameObject* root = b.group("Cellar");
    Builder in = b.under(root);
    buildShell(in);
    buildStairHall(in);
    buildWineCellar(in);
    buildGunRoom(in);
    buildTortureRoom(in);
    buildLaundry(in);
    buildTunnel(in);
    buildWorkshop(in);
    buildSpiderVault(in);
    buildLayoutGroups(in);
}

}  // namespace moat::house

// The attic (floor y 13, the upper floor's ceiling slab): the landing and shooting gallery with the
// ladder hatch, bed 4, the gramophone and the three targets; the west attic with the chimney and the
// crow's nest, the two-door wardrobe and the old double doors; the storeroom with the trap door; the
// eaves crawl space behind the south knee wall; and the gable roof over it all. Only the followers
// walk here: the old people's navigation mesh leaves the whole attic out.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"

namespace moat::house {
namespace {

constexpr float A = kAttic;
constexpr float kEaves = 14.5f, kRidge = 23.0f, kRidgeZ = 15.0f, kHalfSpan = 15.0f;
constexpr float kRoofThick = 0.3f;
constexpr float kColumn = 0.5f;  // roof-following walls are built of columns this wide

// Underside of the roof at z.
float roofY(float z) { return kEaves + (kRidge - kEaves) * (kHalfSpan - std::fabs(z - kRidgeZ)) / kHalfSpan; }
// The highest underside over [z0, z1]: a column topped there pokes into the roof boards on its low
// side by less than the boards are thick, so no light shows between wall and roof.
float roofTop(float z0, float z1) {
    if (z0 <= kRidgeZ && z1 >= kRidgeZ) return kRidge;
    return std::max(roofY(z0), roofY(z1));
}

// ---- Looks --------------------------------------------------------------------------------------

Look roofBoards() { return planks({0.26f, 0.19f, 0.13f, 1}); }
Look roofTiles() { return brick({0.25f, 0.22f, 0.22f, 1}); }
Look gableBrick() { return brick({0.44f, 0.27f, 0.22f, 1}); }
Look atticBoards() { return planks({0.36f, 0.27f, 0.19f, 1}); }
Look sooty() { return brick({0.22f, 0.17f, 0.15f, 1}); }

Range3 vol(Span x, Span z, float top = A + 4, float bottom = A) { return R(x.from, x.to, bottom, top, z.from, z.to); }

// ---- Roof, gables and roof-following walls ---------------------------------------------------------

// A wall across the slopes along z at x (gables, partitions), from the attic floor up to the roof,
// made of narrow columns; openings as for Builder walls (bottom/top above the attic floor).
void roofWallZ(Builder& b, const std::string& name, float x, float thick, Span z, std::vector<Opening> ops, Look l) {
    std::sort(ops.begin(), ops.end(), [](const Opening& p, const Opening& q) { return p.from < q.from; });
    Opts o = solid(std::move(l));
    auto columns = [&](float a, float c, float y0, float y1cap) {
        for (float s = a; s < c - 1e-3f; s += kColumn) {
            float e = std::min(s + kColumn, c);
            float top = std::min(roofTop(s, e), y1cap);
            if (top - y0 > 1e-3f) b.box(name, R(x - thick * 0.5f, x + thick * 0.5f, y0, top, s, e), o);
        }
    };
    float cursor = z.from;
    for (const Opening& op : ops) {
        columns(cursor, op.from, A, 1e9f);
        if (op.bottom > 0) columns(op.from, op.to, A, A + op.bottom);
        columns(op.from, op.to, A + op.top, 1e9f);
        cursor = op.to;
    }
    columns(cursor, z.to, A, 1e9f);
}

// One slope of the roof: boards underneath (solid, what the attic sees) and tiles on top (drawn only),
// over world x and the slope's own length from the eaves (t; 0 at the eaves line, L at the ridge).
void roofSlope(Builder& b, bool south, Span x, float t0, float t1) {
    const float theta = std::atan2(kRidge - kEaves, kHalfSpan);
    const float c = std::cos(theta), s = std::sin(theta);
    float pitch = (south ? -theta : theta) * kRad2Deg;
    auto at = [&](float t, float up) {
        float z = south ? t * c : 2 * kRidgeZ - t * c;
        float y = kEaves + t * s;
        // Up the roof's normal.
        z += (south ? -s : s) * up;
        y += c * up;
        return Vec3((x.from + x.to) * 0.5f, y, z);
    };
    float len = t1 - t0, mid = (t0 + t1) * 0.5f;
    b.turnedBox("HouseWallsPL2", at(mid, kRoofThick * 0.5f), {x.to - x.from, kRoofThick, len}, {pitch, 0, 0},
                solid(roofBoards(), "Untagged", NavArea::None));
    b.turnedBox("RoofTiles", at(mid, kRoofThick + 0.06f), {x.to - x.from, 0.12f, len}, {pitch, 0, 0}, visual(roofTiles()));
}

void buildRoof(Builder& root) {
    Builder b = root.under(root.group("AtticRoof"));
    const float L = std::hypot(kHalfSpan, kRidge - kEaves);
    const float cosT = kHalfSpan / L;
    const float t0 = -1.0f, t1 = L + 0.25f;  // eaves overhang; past the ridge into the other slope
    // The skylight: a hole in the south slope over x 19–21, z 12.5–14.5, glazed.
    const float h0 = 12.5f / cosT, h1 = 14.5f / cosT;
    roofSlope(b, true, {-0.6f, 19}, t0, t1);
    roofSlope(b, true, {21, 40.6f}, t0, t1);
    roofSlope(b, true, {19, 21}, t0, h0);
    roofSlope(b, true, {19, 21}, h1, t1);
    roofSlope(b, false, {-0.6f, 40.6f}, t0, t1);
    {
        const float theta = std::atan2(kRidge - kEaves, kHalfSpan);
        float tm = (h0 + h1) * 0.5f;
        Vec3 c{20, kEaves + tm * std::sin(theta) + 0.1f, tm * cosT - 0.05f};
        Opts g = solid(glass(), "Untagged", NavArea::None, kSeeThrough);
        b.turnedBox("Skylight", c, {2, 0.05f, h1 - h0}, {-theta * kRad2Deg, 0, 0}, g);
    }
    b.box("RidgeCap", R(-0.6f, 40.6f, kRidge + 0.3f, kRidge + 0.55f, kRidgeZ - 0.25f, kRidgeZ + 0.25f), visual(roofTiles()));

    // Gables, inside the house's footprint like the storeys' outer walls. The west one has a small
    // window that a board is nailed over.
    roofWallZ(b, "HouseWallsPL2", 0.25f, kExteriorWall, {0, 30}, {{16, 18, 3.0f, 5.0f}}, gableBrick());
    roofWallZ(b, "HouseWallsPL2", 39.75f, kExteriorWall, {0, 30}, {}, gableBrick());
    b.box("GableWindow", R(0.22f, 0.28f, A + 3, A + 5, 16, 18), solid(glass({0.35f, 0.40f, 0.50f, 0.3f}), "Untagged", NavArea::None, kSeeThrough));

    // Knee walls at z 6 and z 24 (4.9 clear there), boards; the crawl hole to the eaves at x 23.3–25.8.
    const float kneeH = roofY(6) + 0.1f - A;
    b.wallAlongX("PL2_InnerwallPL2", 6, {0.5f, 39.5f}, A, kneeH, kInteriorWall, {{23.3f, 25.8f, 0, 3.2f}}, atticBoards());
    b.wallAlongX("PL2_InnerwallPL2", 24, {0.5f, 39.5f}, A, kneeH, kInteriorWall, {}, atticBoards());
    // Rafters and a collar beam under the roof (drawn only).
    for (float x = 2; x < 40; x += 4) {
        for (bool south : {true, false}) {
            const float theta = std::atan2(kRidge - kEaves, kHalfSpan);
            float zm = south ? 7.5f : 22.5f;
            Vec3 c{x, roofY(zm) - 0.12f, zm};
            b.turnedBox("Rafter", c, {0.2f, 0.25f, L}, {(south ? -theta : theta) * kRad2Deg, 0, 0}, visual(dim(oldWood(), 0.8f)));
        }
    }
}

// ---- A1/A2 landing and shooting gallery ------------------------------------------------------------

void buildGallery(Builder& root) {
    GameObject* g = root.group("A1A2");
    Builder b = root.under(g);
    // Partition to the storeroom with the target-locked attic door.
    roofWallZ(b, "PL2_InnerwallPL2", 26, kInteriorWall, {6.15f, 23.85f}, {{12, 14.4f, 0, kDoorHeight}}, atticBoards());
    {
        pivoted(b, "AtticDoor", {26, A, 12.05f}, R(25.925f, 26.075f, A + 0.02f, A + 4.92f, 12.05f, 14.35f),
                                solid(dim(oldWood(), 0.9f), "innerdoorLocked", NavArea::Blocking));
        GameObject* lock = b.box("doorLock", boxAt({25.8f, 15.2f, 14.6f}, {0.15f, 0.4f, 0.3f}, true), prop(darkIron()));
        b.under(lock).point("doorUnlockSound", {25.8f, 15.2f, 14.6f});
    }
    // The ladder hatch: railings on three sides so the climb ends stepping off north.
    {
        GameObject* h = b.group("LadderHatch");
        Builder hb = b.under(h);
        Opts block = solid(plain({0, 0, 0, 1}), "Untagged", NavArea::None, kSeeThrough);
        block.visible = false;
        Opts rail = visual(dim(oldWood(), 0.9f));
        rail.layer = kSeeThrough;
        auto railing = [&](Range3 r) {
            hb.box("HatchRailing", R(r.x0, r.x1, A, A + 2.4f, r.z0, r.z1), block);
            hb.box("HatchRail", R(r.x0, r.x1, A + 2.25f, A + 2.4f, r.z0, r.z1), rail);
        };
        railing(R(15.05f, 15.2f, 0, 0, 17.6f, 21));
        railing(R(18.8f, 18.95f, 0, 0, 17.6f, 21));
        railing(R(15.05f, 18.95f, 0, 0, 17.5f, 17.65f));
        for (Vec3 p : {Vec3(15.12f, A, 17.57f), Vec3(18.88f, A, 17.57f), Vec3(15.12f, A, 21), Vec3(18.88f, A, 21)}) {
            hb.box("HatchPost", boxAt(p, {0.15f, 2.4f, 0.15f}), rail);
        }
    }
    b.trigger("teleportAwayTrigger", vol({15, 19}, {17.5f, 21.5f}));

    // Bed 4 on the landing: hides the player without telling anyone.
    {
        GameObject* bed = b.group("Bed4", {23, A, 22});
        Builder bb = b.under(bed);
        Look frame = dim(oldWood(), 0.8f);
        const float x0 = 21, x1 = 25, z0 = 20.5f, z1 = 23.5f, under = A + 1.0f, top = A + 1.9f;
        for (float x : {x0, x1 - 0.15f})
            for (float z : {z0, z1 - 0.15f}) bb.box("BedLeg", R(x, x + 0.15f, A, under, z, z + 0.15f), solid(frame));
        bb.box("BedFrame", R(x0, x1, under, under + 0.4f, z0, z1), prop(frame));
        bb.box("Mattress", R(x0 + 0.1f, x1 - 0.1f, under + 0.4f, top, z0 + 0.1f, z1 - 0.1f),
               prop(fabric({0.45f, 0.42f, 0.36f, 1}), "soundNoBrimla"));
        bb.box("BedHead", R(x1 - 0.15f, x1, A, A + 3.0f, z0, z1), solid(frame));
        GameObject* ub = bb.group("underBed4", {23, 13.5f, 22});
        bb.under(ub).point("BedCam3_2", {23, 13.5f, 22}, 270);
        bb.point("playerPosition", {20.5f, A, 22}, 270);
        bb.trigger("bedTrigger", R(20, 25.5f, A, 16, 20, 24));
    }
    // Cartons in the gap east of the bed: they only make a sound on the attic floor.
    {
        Opts carton = prop(plain({0.50f, 0.40f, 0.27f, 1}));
        b.box("Kartong", boxAt({25.4f, A, 22.5f}, {0.7f, 0.8f, 0.9f}), carton);
        b.box("Kartong", boxAt({25.4f, A + 0.8f, 22.4f}, {0.6f, 0.6f, 0.7f}), carton);
        b.trigger("kartongTrigger", R(25.0f, 25.8f, A, A + 1.6f, 21.9f, 23.1f));
    }
    // Gramophone on a side table.
    {
        b.box("GramophoneTable", R(24, 25, A, 14.2f - 0.05f, 18.5f, 19.5f), solid(oldWood()));
        GameObject* gr = b.group("Gramophone", {24.5f, 14.2f, 19});
        Builder gb = b.under(gr);
        gb.box("GramophoneBox", boxAt({24.5f, 14.15f, 19}, {0.8f, 0.35f, 0.8f}), prop(dim(oldWood(), 1.2f)));
        gb.cylinder("Skiva", {24.5f, 14.5f, 19}, 0.33f, 0.02f, visual(plain({0.05f, 0.05f, 0.05f, 1})));
        gb.cylinder("GramophoneHorn", {24.75f, 14.5f, 19.2f}, 0.25f, 0.7f, visual(metal({0.62f, 0.50f, 0.28f, 1})));
    }
    // Crate with spot L13 on the landing.
    b.box("LandingCrate", R(18.8f, 20.2f, A, 14.5f, 22.3f, 23.7f), solid(dim(oldWood(), 0.9f)));
    b.point("L13", {19.5f, 14.5f, 23.0f});

    // The stone spawner of the gallery joins the yard's spawn areas.
    {
        Opts area = notWalkable();
        area.nav = NavArea::None;
        b.under(sharedGroup(b, "AllStoneSpawnAreas")).box("SS3", boxAt({21, 13.3f, 18.5f}, {1.5f, 0, 1.5f}, true), area);
    }
    // The shooting spot and the three targets on the south knee wall.
    b.trigger("SkjutplattorAnimTrigger", R(16, 24, A, 17, 12, 17));
    const float tx[] = {14, 17.5f, 21};
    for (int i = 0; i < 3; i++) {
        std::string n = std::to_string(i + 1);
        b.box("TargetRail", R(tx[i] - 1.8f, tx[i] + 1.8f, 14.35f, 14.45f, 6.15f, 6.3f), visual(darkIron()));
        GameObject* t = b.box("Pricktavla" + n, boxAt({tx[i], 15, 6.4f}, {1, 1, 0.1f}, true), prop(plain({0.78f, 0.72f, 0.60f, 1})));
        Builder tb = b.under(t);
        tb.box("Bullseye", R(tx[i] - 0.15f, tx[i] + 0.15f, 14.85f, 15.15f, 6.45f, 6.46f), visual(plain({0.6f, 0.1f, 0.08f, 1})));
        tb.trigger("stoneHitCall", boxAt({tx[i], 15, 6.45f}, {1.1f, 1.1f, 0.3f}, true));
    }
    // Score lamps and their sounds above the attic door.
    const float lz[] = {12.5f, 13.2f, 13.9f};
    for (int i = 0; i < 3; i++) {
        std::string n = std::to_string(i + 1);
        b.sphere("lamp" + n, {25.8f, 18, lz[i]}, 0.12f, visual(plain({0.25f, 0.25f, 0.22f, 1})));
        b.point("hitSound" + n, {25.8f, 18, lz[i]});
    }
    b.point("skjutplattorSound", {25.8f, 18, 13.2f});
    // The gallery post and the button on it that hands out stones.
    b.box("GalleryPost", R(19.8f, 20.2f, A, roofY(11.7f), 11.5f, 11.9f), solid(dim(oldWood(), 0.8f)));
    b.box("spawnAmmoButton", R(19.85f, 20.15f, 14.35f, 14.65f, 11.9f, 12.1f), prop(plain({0.55f, 0.15f, 0.10f, 1}), "dooropener"));

    // The eaves crawl space behind the knee wall.
    {
        GameObject* e = b.group("Eaves");
        Builder eb = b.under(e);
        roofWallZ(eb, "PL2_InnerwallPL2", 13, kInteriorWall, {2.5f, 5.85f}, {}, atticBoards());
        roofWallZ(eb, "PL2_InnerwallPL2", 26, kInteriorWall, {2.5f, 5.85f}, {}, atticBoards());
        eb.wallAlongX("PL2_InnerwallPL2", 2.5f, {12.85f, 26.15f}, A, roofY(2.65f) + 0.05f - A, kInteriorWall, {}, atticBoards());
        eb.trigger("crawlHoleTrigger", R(13, 26, A, 16, 2.5f, 6));
        eb.trigger("HideDarkness", R(13, 26, A, 16, 2.5f, 6));
    }
}

// ---- A3 west attic -------------------------------------------------------------------------------

void buildWestAttic(Builder& root) {
    GameObject* g = root.group("A3");
    Builder b = root.under(g);
    // Partition to the gallery: the open arch and the old double doors.
    roofWallZ(b, "PL2_InnerwallPL2", 12, kInteriorWall, {6.15f, 23.85f}, {{8, 10.4f, 0, kDoorHeight}, {19, 23, 0, kDoorHeight}},
              atticBoards());
    {
        Look leaf = dim(oldWood(), 0.75f);
        pivoted(b, "oldDoor", {12, A, 19.02f}, R(11.93f, 12.07f, A + 0.02f, A + 4.92f, 19.02f, 20.98f),
                solid(leaf, "doorClosed", NavArea::None));
        pivoted(b, "oldDoorLeft", {12, A, 22.98f}, R(11.93f, 12.07f, A + 0.02f, A + 4.92f, 21.02f, 22.98f),
                solid(leaf, "doorLeftClosed", NavArea::None));
        Opts stop = visual(plain({0, 0, 0, 1}));
        stop.visible = false;
        b.box("doorStop", R(11.7f, 12.3f, A, A + 4.9f, 19, 23), stop);
    }

    // The chimney rises from the living room; its soot door faces east and holds the crow's nest.
    {
        GameObject* ch = b.group("AtticChimney");
        Builder cb = b.under(ch);
        Opts o = solid(sooty());
        const float top = kRidge + 1.5f;
        cb.box("Chimney", R(0.5f, 3.5f, A, 14.0f, 9.5f, 12.5f), o);
        cb.box("Chimney", R(0.5f, 3.5f, 15.5f, top, 9.5f, 12.5f), o);
        cb.box("Chimney", R(0.5f, 3.5f, 14.0f, 15.5f, 9.5f, 10.4f), o);
        cb.box("Chimney", R(0.5f, 3.5f, 14.0f, 15.5f, 11.6f, 12.5f), o);
        cb.box("Chimney", R(0.5f, 2.6f, 14.0f, 15.5f, 10.4f, 11.6f), o);
        // The soot door hangs open on its hinge at the south jamb.
        cb.box("SootDoor", R(3.5f, 4.3f, 14.0f, 15.5f, 10.3f, 10.36f), visual(darkIron()));
        cb.box("Nest", R(2.65f, 3.5f, 14.0f, 14.15f, 10.45f, 11.55f), visual(wood({0.35f, 0.28f, 0.16f, 1})));
        cb.box("BridgeCrank", boxAt({3.1f, 14.3f, 11.0f}, {0.15f, 0.6f, 0.5f}, true), prop(darkIron(), "bridgecrank"));
    }
    // The crow on the ledge in front of the nest; the nest collider leaves with it.
    {
        GameObject* crow = b.point("CrowParent", {3.6f, 14.6f, 11.0f}, 90);
        Builder cr = b.under(crow);
        GameObject* body = cr.group("CrowAnimHolder", {3.6f, 14.6f, 11.0f});
        cr.under(body).sphere("CrowBody", {3.7f, 14.85f, 11.0f}, 0.22f, visual(plain({0.05f, 0.05f, 0.06f, 1})));
        Opts nest = prop(plain({0.35f, 0.28f, 0.16f, 1}), "crownest");
        nest.visible = false;
        cr.box("crownest", R(3.4f, 3.8f, 14.0f, 15.5f, 10.4f, 11.6f), nest);
        cr.point("crowShootLjud", {3.6f, 14.6f, 11.0f});
        b.point("crowFeathers", {3.6f, 14.5f, 11.0f})->setActive(false);
        // Its cry as it flies at a hand in the nest.
        b.point("CrowAttackSound", {3.8f, 14.8f, 11.0f})->setActive(false);
    }
    b.trigger("playerNearCrowTrigger", R(3.5f, 10, A, 18, 7, 15));
    b.trigger("crowArrowShotEat", R(3.3f, 4.5f, 13.8f, 15.8f, 10, 12));
    b.trigger("TeleportMonster", R(3.5f, 6, A, 17, 9.5f, 12.5f));
    b.trigger("MomTeleport", R(1, 4, A, 17, 20, 24));

    // Bats under the ridge, the loose tile that falls first, and the volume in the arch that starts it.
    b.trigger("batsTrigger", R(10, 12.5f, A, 17, 7.5f, 11));
    b.box("CollarBeam", R(0.5f, 11.85f, 18.65f, 18.9f, 15.85f, 16.15f), visual(dim(oldWood(), 0.8f)));
    b.box("TriggerBats", boxAt({8, 18.9f, 16}, {0.6f, 0.08f, 0.4f}), prop(dim(roofTiles(), 1.2f)));
    b.group("bats", {6, 21, 15});

    // The two-door wardrobe against the north knee wall; its leaves stand open.
    {
        GameObject* w = b.group("TwoDoorWardrobe", {7.5f, A, 23});
        Builder wb = b.under(w);
        Look l = dim(oldWood(), 0.7f);
        Opts o = solid(l);
        const float top = A + 4.8f;
        wb.box("WardrobeBack", R(5.5f, 9.5f, A, top, 23.7f, 23.85f), o);
        wb.box("WardrobeSide", R(5.5f, 5.6f, A, top, 22, 23.7f), o);
        wb.box("WardrobeSide", R(9.4f, 9.5f, A, top, 22, 23.7f), o);
        wb.box("WardrobeTop", R(5.5f, 9.5f, top - 0.1f, top, 22, 23.7f), o);
        Opts leaf = solid(l, "Untagged", NavArea::None);
        GameObject* dv = pivoted(wb, "doorV", {5.55f, A, 22}, R(5.55f, 7.5f, A + 0.05f, top - 0.1f, 21.95f, 22.03f), leaf);
        GameObject* dh = pivoted(wb, "doorH", {9.45f, A, 22}, R(7.5f, 9.45f, A + 0.05f, top - 0.1f, 21.95f, 22.03f), leaf);
        dv->transform().setRotation(euler(0, 90, 0));   // swung out into the room
        dh->transform().setRotation(euler(0, -90, 0));
        wb.trigger("triggerCloseGarderobdoor", R(6, 9, A, 17, 22.8f, 23.8f));
    }
    // The gable window's board and the volume that tears it down.
    {
        GameObject* board = b.box("rivNerTavla", boxAt({0.6f, 17, 17}, {0.1f, 2.4f, 2.4f}, true), prop(dim(oldWood(), 0.9f)));
        b.under(board).trigger("rivNerTavlaTrigger", R(1, 4, A, 17, 15, 19));
    }
    // Old chest of drawers, the trunk with spot L14, and the dark corner between them.
    {
        Look l = dim(oldWood(), 0.85f);
        b.box("OldChest", R(1, 2, A, A + 2.2f, 14, 16), solid(l));
        for (auto [name, y] : {std::pair{"loda12", A + 1.55f}, std::pair{"loda13", A + 0.65f}}) {
            GameObject* d = pivoted(b, name, {2.0f, y, 15}, R(2.0f, 2.08f, y - 0.4f, y + 0.4f, 14.15f, 15.85f), prop(dim(l, 1.1f)));
            Opts part = prop(dim(l, 0.9f));
            part.parent = d;
            b.box(std::string(name) + "Bottom", R(1.1f, 2.0f, y - 0.4f, y - 0.35f, 14.2f, 15.8f), part);
        }
        b.box("OldTrunk", R(2.2f, 3.8f, A, 14.2f, 19.3f, 20.7f), solid(dim(l, 0.9f)));
        b.point("L14", {3.0f, 14.2f, 20.0f});
        b.trigger("HideDarkness", R(1, 4, A, 17, 16, 19));
    }
    // The crowbar's attic place.
    {
        GameObject* owner = sharedGroup(b, "RandomKofotPlace");
        GameObject* p = b.under(owner).group("kofotPlace3", {10, A, 7});
        b.under(p).box("Crowbar", boxAt({10, A, 7}, {0.12f, 2.2f, 0.12f}), prop(plain({0.55f, 0.45f, 0.30f, 1}), "crowbar"));
        p->setActive(false);
    }
}

// ---- A4 storeroom --------------------------------------------------------------------------------

void buildStoreroom(Builder& root) {
    GameObject* g = root.group("A4");
    Builder b = root.under(g);
    // The trap door over U5: it drops whoever steps on it.
    pivoted(b, "fallLucka", {33.5f, A, 22}, R(32, 35, A - 0.1f, A, 19, 22), solid(atticBoards(), "floor", NavArea::None));
    b.trigger("FallluckaTrigger", R(32, 35, A - 0.5f, A + 1.5f, 19, 22));
    // Junk, and a box of shells.
    Look l = dim(oldWood(), 0.8f);
    b.box("StoreCrate", R(36.3f, 37.7f, A, 13.5f, 8.3f, 9.7f), solid(l));
    b.cylinder("ammo_3", {37, 13.5f, 9}, 0.1f, 0.45f, prop(plain({0.65f, 0.12f, 0.10f, 1}), "ammo"));
    b.box("StoreCrate", R(28, 30, A, A + 1.8f, 20.5f, 23.5f), solid(l));
    b.box("OldCradle", R(36, 38.5f, A, A + 1.4f, 14, 16), solid(dim(l, 1.1f)));
    b.box("RolledCarpet", R(27, 33, A, A + 0.6f, 7, 7.7f), solid(fabric({0.35f, 0.16f, 0.12f, 1})));
}

// ---- Patrol points and layout group ---------------------------------------------------------------

void buildFollowerPoints(Builder& root) {
    Builder b = root.under(root.group("FollowerNav"));
    const std::pair<int, Vec3> pts[] = {
        {1, {10, A, 21}},   {2, {6, A, 15}},    {3, {10, A, 8}},    {4, {22, A, 19}},  {5, {19, A, 10}},
        {6, {24, A, 14}},   {7, {7.5f, A, 20.5f}}, {8, {3, A, 8}},  {9, {3, A, 22}},   {10, {14, A, 8}},
        {11, {14, A, 16}},  {12, {17, A, 8}},   {13, {24, A, 8}},   {14, {24, A, 17}}, {15, {20, A, 16}},
        {16, {5, A, 11.5f}}, {17, {9, A, 17}},  {18, {13, A, 22}},  {19, {11, A, 12}},
    };
    for (auto& [n, p] : pts) b.point("Nav" + std::to_string(n), p);
    // The followers: NOS starts at Nav2, mom at Nav9 (their bodies are built onto these).
    b.point("NOS", {6, A, 15})->setTag("Maniac");
    b.point("mom", {3, A, 22})->setTag("Maniac");
}

void buildLayoutGroup(Builder& root) {
    GameObject* g = root.group("op3_3");
    root.under(g).sphere("Coconut", Vec3(3.0f, 14.2f, 20.0f) + Vec3(0, 0.225f, 0), 0.225f, prop(plain({0.40f, 0.28f, 0.18f, 1}), "coconut"));
    g->setActive(false);
}

}  // namespace

void buildAttic(Builder& b) {
    GameObject* root = b.group("Attic");
    Builder in = b.under(root);
    buildRoof(in);
    buildGallery(in);
    buildWestAttic(in);
    buildStoreroom(in);
    buildFollowerPoints(in);
    buildLayoutGroup(in);
    // The old people (and the rats) never come up here: keep their meshes off the whole attic floor.
    // The followers keep it: their mesh is baked over the landing, the gallery and the west attic.
    Opts keepOff = notWalkable();
    keepOff.navAgents = characters::kLandWalkers & ~characters::walkerBit(characters::kFollowerAgent);
    in.box("AtticNotBaked", R(0.5f, 39.5f, A, A + 2, 0.5f, 29.5f), keepOff);
    // Moonlight through the skylight is the attic's only light.
    GameObject* moon = in.light("MoonShaft", {20, 21, 15}, {0.30f, 0.33f, 0.42f}, 0.7f, 14.0f);
    auto* spec = moon->getComponent<LightSpec>();
    spec->type = LightSpec::Type::Spot;
    spec->spotAngle = 40;
    moon->transform().setRotation(euler(90, 0, 0));  // pointing down
}

}  // namespace moat::house

// The grounds: an island of gravel inside the enclosure wall, ringed by the moat. Front yard with the
// gate, the drawbridge and its winch; east yard; backyard with the well, the pump, the bulkhead stair
// and the graveyard; west yard with the rain barrel. Also the road, the causeway and the catch volume
// under the world. The buildings on the grounds are in outbuildings.cpp and garage.cpp.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"

namespace moat::house {
namespace {

// The enclosure: the wall stands just outside these lines.
constexpr float kWest = -30, kEast = 70, kSouth = -40, kNorth = 60;
constexpr float kWallHigh = 10, kWallThick = 1;
constexpr float kMoatBed = -5, kMoatWater = -2.5f;

Look yardGravel() { return gravel({0.42f, 0.40f, 0.36f, 1}); }
Look lawn() { return grass({0.20f, 0.27f, 0.15f, 1}); }
Look mossStone() { return stone({0.40f, 0.42f, 0.38f, 1}); }
Look rottenWood() { return wood({0.33f, 0.24f, 0.17f, 1}); }

struct Rect {
    float x0, x1, z0, z1;
};

// The free parts of `area` once the holes are cut out, as few rectangles as a grid merge gives.
std::vector<Rect> cutOut(Rect area, const std::vector<Rect>& holes) {
    std::vector<float> xs{area.x0, area.x1}, zs{area.z0, area.z1};
    for (const Rect& h : holes) {
        for (float x : {h.x0, h.x1})
            if (x > area.x0 && x < area.x1) xs.push_back(x);
        for (float z : {h.z0, h.z1})
            if (z > area.z0 && z < area.z1) zs.push_back(z);
    }
    auto uniq = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    uniq(xs);
    uniq(zs);
    auto blocked = [&](float x, float z) {
        for (const Rect& h : holes)
            if (x > h.x0 && x < h.x1 && z > h.z0 && z < h.z1) return true;
        return false;
    };
    std::vector<Rect> out;
    std::map<std::pair<float, float>, size_t> open;  // strips of the previous band, by x extent
    for (size_t j = 0; j + 1 < zs.size(); j++) {
        float z0 = zs[j], z1 = zs[j + 1], zm = (z0 + z1) * 0.5f;
        std::map<std::pair<float, float>, size_t> next;
        size_t i = 0;
        while (i + 1 < xs.size()) {
            if (blocked((xs[i] + xs[i + 1]) * 0.5f, zm)) {
                i++;
                continue;
            }
            size_t k = i;
            while (k + 1 < xs.size() && !blocked((xs[k] + xs[k + 1]) * 0.5f, zm)) k++;
            std::pair<float, float> key{xs[i], xs[k]};
            auto it = open.find(key);
            if (it != open.end() && out[it->second].z1 == z0) {
                out[it->second].z1 = z1;
                next[key] = it->second;
            } else {
                out.push_back({xs[i], xs[k], z0, z1});
                next[key] = out.size() - 1;
            }
            i = k;
        }
        open = std::move(next);
    }
    return out;
}

// Where the gravel must not lie: the house itself, the buildings with their own floors, and the holes
// that lead down (bulkhead pit, well shaft, water-gate ramp).
std::vector<Rect> yardHoles() {
    return {
        {0, 40, 0, 30},             // main house (its own floors and the cellar stairs)
        {29.5f, 33.5f, 30, 42},     // bulkhead stair pit
        {8.75f, 11.25f, 46.75f, 49.25f},  // well shaft, inside the rim
        {5, 14, 36.5f, 44},         // woodshed (own floor, tunnel hatch)
        {50, 60, -15, -3},          // shed
        {48, 66, 40, 60},           // garage
        {4, 12, -40, -34},          // gatehouse booth
        {-26, -20, 20, 26},         // ice house
        {-25, -5, 38, 56},          // graveyard lawn
        {66, 70, 10, 14},           // water-gate ramp down to the jetty
    };
}

void buildYard(Builder& b) {
    GameObject* g = b.group("Yard");
    Builder in = b.under(g);
    for (const Rect& r : cutOut({kWest, kEast, kSouth, kNorth}, yardHoles())) {
        in.floor("Yard", {r.x0, r.x1}, {r.z0, r.z1}, 0, "grus", "", yardGravel());
    }
    // Under the world: whatever falls out of the level lands here and is put back.
    in.trigger("resetfloor", R(-80, 120, -16, -15, -100, 120), "resetfloor");
}

void buildEnclosure(Builder& b) {
    GameObject* g = b.group("EnclosureWall");
    Builder in = b.under(g);
    // From the moat bed up to 10 above the yard; the outer face is the moat's inner bank.
    float y0 = kMoatBed - 1, h = kWallHigh - y0;
    Look l = dim(mossStone(), 0.9f);
    float lo = kWest - kWallThick, hi = kEast + kWallThick;
    // Front gate x 16–24 (the leaves are 7 high; a lintel closes the top).
    in.wallAlongX("HouseWallsPL2", kSouth - 0.5f, {lo, hi}, y0, h, kWallThick, {{16, 24, -y0, 8 - y0}}, l);
    // Bricked arch behind the garage, x 58–64, 6 high (the brick infill is the garage's).
    in.wallAlongX("HouseWallsPL2", kNorth + 0.5f, {lo, hi}, y0, h, kWallThick, {{58, 64, -y0, 6 - y0}}, l);
    in.wallAlongZ("HouseWallsPL2", kWest - 0.5f, {kSouth, kNorth}, y0, h, kWallThick, {}, l);
    // Water gate z 10–14: open from the water surface to 6 above the yard, so the jetty passes.
    in.wallAlongZ("HouseWallsPL2", kEast + 0.5f, {kSouth, kNorth}, y0, h, kWallThick,
                  {{10, 14, kMoatWater - y0, 6 - y0}}, l);
    // Coping along the top, a shade darker.
    Opts cap = visual(dim(mossStone(), 0.7f));
    in.box("WallCoping", R(lo - 0.1f, hi + 0.1f, kWallHigh, kWallHigh + 0.3f, kSouth - 1.1f, kSouth + 0.1f), cap);
    in.box("WallCoping", R(lo - 0.1f, hi + 0.1f, kWallHigh, kWallHigh + 0.3f, kNorth - 0.1f, kNorth + 1.1f), cap);
    in.box("WallCoping", R(lo - 0.1f, kWest + 0.1f, kWallHigh, kWallHigh + 0.3f, kSouth, kNorth), cap);
    in.box("WallCoping", R(kEast - 0.1f, hi + 0.1f, kWallHigh, kWallHigh + 0.3f, kSouth, kNorth), cap);
}

void buildMoat(Builder& b) {
    GameObject* g = b.group("Moat");
    Builder in = b.under(g);
    // The ring 8 wide outside the wall, as four strips; the causeway dams the north strip at x 56–66.
    const std::vector<Rect> strips = {
        {-39, 79, -49, -41},  // south, under the drawbridge
        {-39, 56, 61, 69},    // north, west of the causeway
        {66, 79, 61, 69},     // north, east of the causeway
        {-39, -31, -41, 61},  // west
        {71, 79, -41, 61},    // east, past the water gate and the jetty
    };
    // The bed is the monster's own mesh, and nobody else's.
    Opts bed = solid(stone({0.22f, 0.24f, 0.20f, 1}), "vallgrav", NavArea::Walkable);
    bed.navAgents = characters::walkerBit(characters::kMonsterAgent);
    for (const Rect& r : strips) in.box("MoatBed", R(r.x0, r.x1, kMoatBed - 1, kMoatBed, r.z0, r.z1), bed);
    // One object for the whole ring: the water trigger switches its layer as one.
    Opts w;
    w.layer = kWater;
    w.nav = NavArea::None;
    w.look = waterLook({0.10f, 0.16f, 0.17f, 0.9f});
    GameObject* water = in.group("VallgravWater", {20, (kMoatBed + kMoatWater) * 0.5f, 10});
    water->setLayer(kWater);
    for (const Rect& r : strips) addBox(water, R(r.x0, r.x1, kMoatBed, kMoatWater, r.z0, r.z1), w);
    // The visible surface (scrolled by the water mover); drawn only.
    GameObject* surface = in.group("MoatWaterSurface", {20, kMoatWater, 10});
    Opts sv = visual(waterLook({0.12f, 0.18f, 0.20f, 0.8f}));
    for (const Rect& r : strips) addBox(surface, R(r.x0, r.x1, kMoatWater - 0.02f, kMoatWater, r.z0, r.z1), sv);
    // The "Human" agents never bake the moat; the monster keeps its own mesh on the bed.
    GameObject* keepOut = in.group("MoatNotWalkable", {20, kMoatBed, 10});
    for (const Rect& r : strips) addBox(keepOut, R(r.x0, r.x1, kMoatBed - 1, kMoatWater, r.z0, r.z1), notWalkable());

    // Outer bank: vertical, level with the road, out of reach from the water.
    Opts bank = solid(lawn(), "Terrain", NavArea::None);
    in.box("OuterBank", R(-60, 14, -6, 0, -70, -49), bank);
    in.box("OuterBank", R(26, 100, -6, 0, -70, -49), bank);
    in.box("OuterBank", R(-60, 56, -6, 0, 69, 95), bank);
    in.box("OuterBank", R(66, 100, -6, 0, 69, 95), bank);
    in.box("OuterBank", R(-60, -39, -6, 0, -49, 69), bank);
    in.box("OuterBank", R(79, 100, -6, 0, -49, 69), bank);

    // The monster rests in the east moat.
    in.point("monsterStartPos1", {75, kMoatBed, 30}, 180);
    in.point("nav1", {75, kMoatBed, 30}, 180);
    // Water behaviour holder (its `water` is "VallgravWater").
    in.group("WaterTrigger", {72, 0, 12});
    // Stepping into the water beside the jetty wakes the monster.
    in.trigger("MonsterTrigger", R(71, 79, -5, -2.1f, 2, 22));
}

void buildRoads(Builder& b) {
    GameObject* g = b.group("Roads");
    Builder in = b.under(g);
    // The road runs south from the drawbridge; nobody patrols it.
    GameObject* road = in.floor("Road", {14, 26}, {-70, -49}, 0, "grus", "", dim(yardGravel(), 0.85f), 6);
    road->getComponent<Shape>()->nav = NavArea::None;
    // The earth dam across the north moat that the car escapes over (film only).
    GameObject* dam = in.floor("Causeway", {56, 66}, {61, 90}, 0, "grus", "", dim(yardGravel(), 0.85f), 6);
    dam->getComponent<Shape>()->nav = NavArea::None;
    in.box("CausewayVerge", R(55.5f, 56, 0, 0.4f, 61, 90), visual(lawn()));
    in.box("CausewayVerge", R(66, 66.5f, 0, 0.4f, 61, 90), visual(lawn()));
}

void buildFrontYard(Builder& b, GameObject* stoneAreas) {
    GameObject* g = b.group("FrontYard");
    Builder in = b.under(g);

    // Gate: two barred leaves, 4 × 7, hinged on the opening's sides, opening inward.
    GameObject* gate = in.group("Grind", {20, 0, -40.5f});
    gate->setTag("gatelocked");
    gate->setLayer(kSeeThrough);
    Builder gb = in.under(gate);
    for (int side = 0; side < 2; side++) {
        float hinge = side == 0 ? 16.0f : 24.0f, far = 20.0f;
        float x0 = std::min(hinge, far), x1 = std::max(hinge, far);
        GameObject* leaf = gb.group(side == 0 ? "GrindLeafL" : "GrindLeafR", {hinge, 0, -40.5f});
        leaf->setLayer(kSeeThrough);
        Builder lb = gb.under(leaf);
        Opts block = solid(darkIron(), "Untagged", NavArea::Blocking);
        block.layer = kSeeThrough;
        block.visible = false;
        addBox(leaf, R(x0, x1, 0, 7, -40.6f, -40.4f), block);
        Opts bar = visual(darkIron());
        bar.layer = kSeeThrough;
        for (float x = x0 + 0.2f; x < x1 - 0.1f; x += 0.45f) lb.box("GrindBar", R(x - 0.05f, x + 0.05f, 0, 7, -40.55f, -40.45f), bar);
        for (float y : {0.3f, 3.5f, 6.8f}) lb.box("GrindRail", R(x0, x1, y - 0.1f, y + 0.1f, -40.58f, -40.42f), bar);
        // The lock hangs on the west leaf's free end and swings away with it: left where the leaves
        // meet, it would hang in the middle of the open gateway at head height.
        if (side == 0) lb.box("GrindLock", boxAt({20, 3.5f, -40.6f}, {0.4f, 0.6f, 0.2f}, true), solid(rust()));
    }
    // Invisible blocker just outside the leaves, until the monitor lifts it.
    Opts stop;
    stop.layer = kSeeThrough;
    stop.visible = false;
    stop.nav = NavArea::Blocking;
    in.box("escapeStop", R(16, 24, 0, 8, -41.0f, -40.8f), stop);
    // Nobody patrols beyond the gate.
    in.box("GateNotWalkable", R(16, 24, 0, 8, -41.2f, -39.8f), notWalkable());
    // Road end of the bridge: the escape; shown by the monitor.
    in.trigger("escapeTrigger", R(16, 24, 0, 6, -53, -50))->setActive(false);
    // The leaves' groan as they swing wide.
    in.point("gateOpenSound", {20, 3, -40.5f})->setActive(false);

    // Fuse post beside the gate.
    in.box("Stolpe", boxAt({14, 0, -38.6f}, {0.5f, 4, 0.5f}), solid(rottenWood()));
    in.box("FusePlaceColl", boxAt({14, 3.0f, -38.2f}, {0.6f, 0.8f, 0.3f}, true), solid(darkIron()));
    in.box("gatefuseInPlace", boxAt({14, 3.0f, -38.2f}, {0.25f, 0.5f, 0.2f}, true),
           hidden(visual(plain({0.75f, 0.65f, 0.35f, 1}))));

    // Bridge winch.
    in.box("BridgeWinchPost", boxAt({27, 0, -38.6f}, {1, 3, 1}), solid(rottenWood()));
    in.box("BridgeCrankColl", boxAt({27, 2.5f, -38.1f}, {0.4f, 0.4f, 0.4f}, true), solid(darkIron()));
    GameObject* crank = in.group("BridgeCrankInPlace", {27, 2.5f, -38.1f});
    addBox(crank, boxAt({27, 2.5f, -37.9f}, {0.12f, 0.9f, 0.12f}, true), solid(darkIron(), "Untagged", NavArea::None));
    crank->setActive(false);
    in.group("bridgeSound", {27, 2.5f, -38.6f});
    in.group("bridgeCrankSound", {27, 2.5f, -38.1f});

    // Drawbridge, hinged at the gate; deck x 17–23 over the south moat (z −49..−41), top y 0 when down.
    GameObject* bridge = in.group("Brygga", {20, 0, -41});
    Builder bb = in.under(bridge);
    GameObject* deck = bb.floor("BryggaDeck", {17, 23}, {-49, -41}, 0, "floor", "golv", planks({0.36f, 0.27f, 0.19f, 1}));
    deck->getComponent<Shape>()->nav = NavArea::None;  // beyond the gate: not baked
    Opts rail = solid(rottenWood(), "Untagged", NavArea::None);
    rail.layer = kSeeThrough;
    bb.box("BryggaRail", R(17, 17.2f, 0, 2.4f, -49, -41), rail);
    bb.box("BryggaRail", R(22.8f, 23, 0, 2.4f, -49, -41), rail);
    bb.box("BryggaChain", R(17.05f, 17.15f, 2.4f, 7.5f, -41.3f, -41.2f), visual(darkIron()));
    bb.box("BryggaChain", R(22.85f, 22.95f, 2.4f, 7.5f, -41.3f, -41.2f), visual(darkIron()));

    // Gatehouse stones, lamp.
    in.box("GateLampBracket", boxAt({20, 8.2f, -39.85f}, {0.5f, 0.5f, 0.3f}, true), visual(darkIron()));
    in.light("GateLamp", {20, 8, -39});

    // Stones for the slingshot; bear trap on the shed path.
    Opts area = notWalkable();
    area.nav = NavArea::None;  // data only: the spawner's centre and size
    in.under(stoneAreas).box("SS1", boxAt({10, 0.3f, -25}, {3, 0, 3}, true), area);
    in.box("BT1", boxAt({38, 0, -12}, {1.0f, 0.2f, 1.0f}), solid(rust(), "Untagged", NavArea::None));

    // Outside the front door (fourth floor = outdoors; also the background fade and night sound).
    GameObject* outside = in.group("FrontDoorOutside");
    in.under(outside).trigger("PlayerIsOnFourthFloor", R(18.8f, 21.2f, 0, 4, -2.5f, -0.5f));

    // Points.
    in.point("playerResetPos", {20, 1.35f, -10}, 0);
    in.point("brimlaNav13", {20, 0, -22});
    in.point("granpaNav4", {14, 0, -30});
    in.point("granpaStartPos2", {30, 0, -12}, 0);
    GameObject* intro = in.group("IntroScenePoints");
    Builder ib = in.under(intro);
    ib.point("introWalkStart", {20, 0, -65}, 0);
    ib.point("introWalkEnd", {20, 0, -33}, 0);
    ib.point("granpaPos", {20, 0, -37}, 0);
    ib.point("playerRagdollPos", {20, 0, -33}, 0);
    GameObject* film = in.group("GateEscapeScenePoints");
    Builder fb = in.under(film);
    fb.point("brimlaStandPoint", {18, 0, -37}, 180);
    fb.point("granpaStandPoint", {22, 0, -37}, 180);
    fb.point("vorthessaStandPoint", {20, 0, -34}, 180);
    fb.point("gateFilmCamera", {20, 3, -62}, 0);
}

void buildEastYard(Builder& b) {
    GameObject* g = b.group("EastYard");
    Builder in = b.under(g);
    // Woodpile west of the shed (spot L20 on top).
    in.box("Woodpile", R(47, 48.3f, 0, 0.8f, -6, -4), solid(rottenWood()));
    for (int i = 0; i < 4; i++)
        turnedCylinder(in, "Log", {47.65f, 0.9f, -5.7f + i * 0.5f}, 0.15f, 1.2f, {0, 0, 90}, visual(rottenWood()));
    in.point("L20", {47.5f, 0.8f, -5.0f});
    in.point("ObjectSpawnpointVallgrav", {67, 0.5f, 12});
    in.point("brimlaNav14", {46, 0, -6});
    in.point("BrimlaStartPos4", {45, 0, -20});
    in.point("granpaNav8", {55, 0, 25});
}

// The well: rim, lined shaft down to y −12 with water at −10.5..−10, winch posts and drum, the rope with
// the bucket and the shed key, and the crank socket.
void buildWell(Builder& b) {
    GameObject* g = b.group("Well", {10, 0, 48});
    Builder in = b.under(g);
    ring(in, "WellRim", {10, 0, 48}, 1.3f, 1.8f, 1.5f, 12, solid(mossStone()));
    ring(in, "WellShaft", {10, -12, 48}, 1.3f, 1.7f, 12, 12, solid(dim(mossStone(), 0.6f), "Untagged", NavArea::None));
    in.cylinder("WellBottom", {10, -12.5f, 48}, 1.6f, 0.5f, solid(dim(mossStone(), 0.5f), "Untagged", NavArea::None));
    Opts w;
    w.layer = kWater;
    w.nav = NavArea::None;
    w.look = waterLook({0.08f, 0.12f, 0.12f, 0.9f});
    in.cylinder("Water", {10, -10.5f, 48}, 1.3f, 0.5f, w);
    in.box("WellNotWalkable", R(8.2f, 11.8f, -12, 1.5f, 46.2f, 49.8f), notWalkable());

    in.box("WinchPost", boxAt({8, 0, 48}, {0.4f, 4.5f, 0.4f}), solid(rottenWood()));
    in.box("WinchPost", boxAt({12, 0, 48}, {0.4f, 4.5f, 0.4f}), solid(rottenWood()));
    GameObject* drum = turnedCylinder(in, "winch", {10, 4, 48}, 0.3f, 3.6f, {0, 0, 90}, solid(rottenWood()));
    in.under(drum).group("vevarBrunnLjud", {10, 4, 48});
    in.box("WellCrankColl", boxAt({12.5f, 3.5f, 48}, {0.5f, 0.5f, 0.5f}, true), solid(darkIron()));
    GameObject* vev = in.group("vev", {12.5f, 3.5f, 48});
    vev->setTag("brunnsvev");
    vev->setActive(false);
    addBox(vev, boxAt({12.6f, 3.1f, 48}, {0.12f, 0.9f, 0.12f}, true), solid(darkIron(), "brunnsvev", NavArea::None));
    addBox(vev, boxAt({12.8f, 2.7f, 48}, {0.4f, 0.12f, 0.12f}, true), solid(rottenWood(), "brunnsvev", NavArea::None));

    // The rope hangs from the drum; its forward axis points down, so winding moves it back (up).
    GameObject* rope = in.group("rope");
    rope->transform().setPositionAndRotation({10, 4, 48}, euler(90, 0, 0));
    {
        auto* s = rope->addComponent<Shape>();
        s->center = {0, 0, 4.5f};
        s->size = {0.06f, 0.06f, 9.0f};
        s->body = Body::Visual;
        s->nav = NavArea::None;
        s->look = plain({0.35f, 0.30f, 0.22f, 1});
    }
    GameObject* bucket = in.under(rope).group("bucket");
    bucket->transform().setPositionAndRotation({10, -5, 48}, kIdentity);
    bucket->setTag("stoprope");
    Opts pail = solid(rottenWood(), "stoprope", NavArea::None);
    addBox(bucket, R(9.65f, 10.35f, -5.4f, -5.3f, 47.65f, 48.35f), pail);
    addBox(bucket, R(9.65f, 9.75f, -5.3f, -4.7f, 47.65f, 48.35f), pail);
    addBox(bucket, R(10.25f, 10.35f, -5.3f, -4.7f, 47.65f, 48.35f), pail);
    addBox(bucket, R(9.75f, 10.25f, -5.3f, -4.7f, 47.65f, 47.75f), pail);
    addBox(bucket, R(9.75f, 10.25f, -5.3f, -4.7f, 48.25f, 48.35f), pail);
    in.under(bucket).box("ShedKey", boxAt({10, -5.2f, 48}, {0.35f, 0.1f, 0.12f}, true),
                         solid(plain({0.62f, 0.52f, 0.30f, 1}), "shedkey", NavArea::None));
    in.trigger("stopRopeTrigger", R(9, 11, 0.5f, 1.5f, 47, 49));
}

// The pump with its handle and the lock box whose lid opens as it is worked.
void buildPump(Builder& b) {
    GameObject* g = b.group("Pump", {30, 0, 45});
    Builder in = b.under(g);
    in.box("PumpBody", boxAt({30, 0, 45}, {1, 2.5f, 1}), solid(darkIron()));
    in.box("PumpSpout", boxAt({30, 1.9f, 44.3f}, {0.2f, 0.2f, 0.6f}, true), visual(darkIron()));
    Opts pc = solid(darkIron(), "pump", NavArea::None);
    pc.layer = kLocks;
    in.box("ReadyPumpCollider", boxAt({30, 1.5f, 44.6f}, {0.8f, 0.8f, 0.4f}, true), pc);
    GameObject* handle = in.group("pumpHandle", {30.6f, 2.6f, 45});
    addBox(handle, R(30.6f, 31.9f, 2.55f, 2.65f, 44.95f, 45.05f), solid(rottenWood(), "Untagged", NavArea::None));
    in.group("pumpSoundHolder1", {30, 1.0f, 45});
    in.group("pumpSoundHolder2", {30, 2.6f, 45});

    // Lock box on a stone, open at the top under its lid.
    in.box("LockBoxStand", R(31.3f, 32.3f, 0, 0.3f, 44.6f, 45.4f), solid(mossStone()));
    Opts bx = solid(rottenWood(), "Untagged", NavArea::None);
    in.box("LockBox", R(31.3f, 32.3f, 0.3f, 0.4f, 44.6f, 45.4f), bx);
    in.box("LockBox", R(31.3f, 31.4f, 0.4f, 0.9f, 44.6f, 45.4f), bx);
    in.box("LockBox", R(32.2f, 32.3f, 0.4f, 0.9f, 44.6f, 45.4f), bx);
    in.box("LockBox", R(31.4f, 32.2f, 0.4f, 0.9f, 44.6f, 44.7f), bx);
    in.box("LockBox", R(31.4f, 32.2f, 0.4f, 0.9f, 45.3f, 45.4f), bx);
    // The lid swings about its hinge pin at the box's back corner.
    GameObject* lid = in.group("BoxLock", {31.3f, 0.9f, 45.4f});
    addBox(lid, R(31.3f, 32.3f, 0.9f, 0.98f, 44.6f, 45.4f), solid(rottenWood(), "Untagged", NavArea::None));
    in.box("Lockpick", boxAt({31.8f, 0.8f, 45}, {0.35f, 0.06f, 0.1f}, true), solid(metal({0.6f, 0.6f, 0.62f, 1}), "Untagged", NavArea::None));
}

// Bulkhead stair: an open pit from the backyard down to `cellardoor2` at z 30, y −6.5.
void buildBulkhead(Builder& b) {
    GameObject* g = b.group("BulkheadStair");
    Builder in = b.under(g);
    Look l = dim(mossStone(), 0.8f);
    in.ramp("BulkheadRamp", {30, 33}, 30, kCellar, 42, 0, 13, stone({0.42f, 0.40f, 0.37f, 1}));
    stairGolv(in, nullptr, {30, 33}, 30, kCellar, 42, 0);
    // Retaining walls down to below the ramp's foot, with a low curb above the yard.
    Opts w = solid(l);
    in.box("HouseWallsPL2", R(29.5f, 30, kCellar - 0.5f, 0.8f, 30, 42), w);
    in.box("HouseWallsPL2", R(33, 33.5f, kCellar - 0.5f, 0.8f, 30, 42), w);
    in.box("HouseWallsPL2", R(29.5f, 33.5f, kCellar - 0.5f, -0.3f, 42, 42.3f), w);
    GameObject* top = in.group("BulkheadTop");
    in.under(top).trigger("PlayerIsOnFourthFloor", R(30, 33, 0, 4, 40, 42));
}

// Graveyard: lawn inside a low wall, stones, the crypt with the open sarcophagus, the crate on the wall.
void buildGraveyard(Builder& b) {
    GameObject* g = b.group("Graveyard");
    Builder in = b.under(g);
    in.floor("GraveyardLawn", {-25, -5}, {38, 56}, 0, "Terrain", "", lawn());
    Look wl = dim(mossStone(), 0.75f);
    // Wall 2 high; the way in is on the east side, away from the crate.
    in.wallAlongX("HouseWallsPL2", 38.25f, {-25, -5.5f}, 0, 2, 0.5f, {}, wl);
    in.wallAlongX("HouseWallsPL2", 55.75f, {-25, -5.5f}, 0, 2, 0.5f, {}, wl);
    in.wallAlongZ("HouseWallsPL2", -24.75f, {38, 56}, 0, 2, 0.5f, {}, wl);
    in.wallAlongZ("HouseWallsPL2", -6, {38, 56}, 0, 2, 1.0f, {{40.5f, 44.5f, 0, 2}}, wl);

    Opts stoneO = solid(dim(stone({0.5f, 0.5f, 0.48f, 1}), 0.8f));
    const float stones[][2] = {{-22, 41}, {-19, 41}, {-9, 41}, {-22, 45}, {-8.5f, 47}, {-22, 49}, {-8.5f, 52}, {-22, 53}};
    for (auto& s : stones) in.box("Gravestone", boxAt({s[0], 0, s[1]}, {1.2f, 2.0f, 0.3f}), stoneO);
    in.box("StoneBench", boxAt({-12, 0, 44}, {2.4f, 1.0f, 0.9f}), stoneO);
    in.point("L21", {-12, 1.0f, 44});

    // Crypt: stone chamber open to the south-east corner.
    GameObject* crypt = in.group("Crypt");
    Builder cb = in.under(crypt);
    Look cl = dim(stone({0.38f, 0.38f, 0.36f, 1}), 0.8f);
    cb.wallAlongX("HouseWallsPL2", 46, {-19, -11}, 0, 6, 0.5f, {{-14.4f, -12.0f}}, cl);
    cb.wallAlongX("HouseWallsPL2", 55.3f, {-19, -11}, 0, 6, 0.5f, {}, cl);
    cb.wallAlongZ("HouseWallsPL2", -19, {46, 55.3f}, 0, 6, 0.5f, {}, cl);
    cb.wallAlongZ("HouseWallsPL2", -11, {46, 55.3f}, 0, 6, 0.5f, {}, cl);
    cb.ceiling("CryptRoof", {-19.25f, -10.75f}, {45.75f, 55.55f}, 6, cl);

    // The open sarcophagus, long axis z, centred (−15, 0, 50); a hiding place the enemies are not told of.
    GameObject* coffin = cb.group("BackyardCoffin", {-15, 0, 50});
    Builder kb = cb.under(coffin);
    Opts co = solid(dim(stone({0.45f, 0.43f, 0.40f, 1}), 0.8f));
    kb.box("Sarcophagus", R(-16.1f, -13.9f, 0, 0.3f, 47.4f, 52.6f), co);
    kb.box("Sarcophagus", R(-16.1f, -15.95f, 0.3f, 1.5f, 47.4f, 52.6f), co);
    kb.box("Sarcophagus", R(-14.05f, -13.9f, 0.3f, 1.5f, 47.4f, 52.6f), co);
    kb.box("Sarcophagus", R(-15.95f, -14.05f, 0.3f, 1.5f, 47.4f, 47.55f), co);
    kb.box("Sarcophagus", R(-15.95f, -14.05f, 0.3f, 1.5f, 52.45f, 52.6f), co);
    kb.turnedBox("SarcophagusLid", {-17.0f, 0.9f, 50}, {0.2f, 2.4f, 5.2f}, {0, 0, -20}, co);
    kb.point("coffinCam", {-15, 0.8f, 50}, 0);
    kb.point("playerPosition", {-13, 0, 50}, 270);
    // Shows the coffin button.
    cb.trigger("coffinButtonBackyardTrigger", R(-17.5f, -12.5f, 0, 4, 46, 54));

    // The crate on the wall that falls when someone passes.
    GameObject* crate = in.group("GraveyardCrate");
    Builder crb = in.under(crate);
    crb.trigger("disableKinematic", R(-7, -5, 0, 4, 50, 54));
    crb.box("boxFall", boxAt({-6, 2.4f, 52}, {0.8f, 0.8f, 0.8f}, true), solid(rottenWood(), "Untagged", NavArea::None));
}

void buildBackyard(Builder& b, GameObject* stoneAreas) {
    GameObject* g = b.group("Backyard");
    Builder in = b.under(g);
    buildWell(in);
    buildPump(in);
    buildBulkhead(in);
    buildGraveyard(in);
    in.group("crickets", {0, 1, 50});
    Opts area = notWalkable();
    area.nav = NavArea::None;
    in.under(stoneAreas).box("SS2", boxAt({24, 0.3f, 52}, {3, 0, 3}, true), area);
    in.box("BT3", boxAt({14, 0, 51}, {1.0f, 0.2f, 1.0f}), solid(rust(), "Untagged", NavArea::None));
    in.point("brimlaNav15", {20, 0, 46});
    in.point("granpaNav7", {24, 0, 40});
    in.point("granpaStartPos4", {20, 0, 38}, 0);
    in.point("GrandpaStartPos4", {20, 0, 52});
}

// West yard: the rain barrel by the house corner and the forest sound along the west wall. The orchard
// plot and the ice house are in outbuildings.cpp.
void buildWestYard(Builder& b) {
    GameObject* g = b.group("WestYard");
    Builder in = b.under(g);
    GameObject* barrel = in.group("Tunna", {-2.5f, 0, 28});
    Builder tb = in.under(barrel);
    Look staves = wood({0.30f, 0.22f, 0.15f, 1});
    tb.cylinder("TunnaBottom", {-2.5f, 0, 28}, 0.8f, 0.2f, solid(staves));
    ring(tb, "TunnaStave", {-2.5f, 0, 28}, 0.68f, 0.8f, 2.0f, 10, solid(staves));
    for (float y : {0.3f, 1.7f}) ring(tb, "TunnaHoop", {-2.5f, y, 28}, 0.8f, 0.84f, 0.12f, 10, visual(darkIron()));
    Opts w = solid(waterLook({0.10f, 0.13f, 0.12f, 0.95f}), "water", NavArea::None);
    tb.cylinder("TunnaWater", {-2.5f, 0.2f, 28}, 0.68f, 1.7f, w);  // top at y 1.9
    in.trigger("triggerForestSound", R(-30, -24, 0, 6, -40, 60));
}

// The grounds' item groups of the layouts (hidden; the new day shows the day's group). Each item lies
// centred on its spot.
const Vec3 kL19{6.0f, 1.2f, -36.0f}, kL20{47.5f, 0.8f, -5.0f}, kL21{-12.0f, 1.0f, 44.0f}, kL22{12.0f, 1.0f, 42.0f},
    kL23{49.0f, 2.2f, 58.0f}, kL24{-24.0f, 0.8f, 3.0f};

void buildLayoutGroups(Builder& b) {
    struct Group {
        const char* name;
        std::vector<std::pair<Item, Vec3>> items;
    };
    const Group groups[] = {
        {"op1_2", {{kFirewood, kL20}, {kPlank, kL22}}},
        {"op2_2", {{kWellCrank, kL19}, {kFirewood, kL20}, {kCoconut, kL21}}},
        {"op3_2", {{kFirewood, kL22}, {kWeaponKey, kL23}, {kPlank, kL24}}},
    };
    for (const Group& gr : groups) layoutGroup(b, gr.name, gr.items);
}

}  // namespace

void buildGrounds(Builder& b) {
    GameObject* root = b.group("Grounds");
    Builder in = b.under(root);
    buildYard(in);
    buildEnclosure(in);
    buildMoat(in);
    buildRoads(in);
    // The stone spawners of the yard; the attic's spawner joins this group too.
    GameObject* stoneAreas = in.group("AllStoneSpawnAreas");
    buildFrontYard(in, stoneAreas);
    buildEastYard(in);
    buildBackyard(in, stoneAreas);
    buildWestYard(in);
    buildLayoutGroups(in);
}

}  // namespace moat::house

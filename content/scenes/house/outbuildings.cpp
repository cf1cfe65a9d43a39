// The small buildings on the grounds: the gatehouse booth with the camera monitor, the shed with the
// generator, the woodshed over the tunnel shaft, the ice house, the walled orchard plot and the jetty
// outside the water gate. The garage has its own file.
#include <cmath>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"

namespace moat::house {
namespace {

Look shedPlanks() { return planks({0.30f, 0.23f, 0.17f, 1}); }
Look boardFloor() { return planks({0.36f, 0.28f, 0.20f, 1}); }
Look oldStone() { return stone({0.42f, 0.42f, 0.40f, 1}); }
Look roofTiles() { return plain({0.16f, 0.14f, 0.13f, 1}); }

// A pitched roof over a footprint: two turned slabs meeting at a ridge along x.
void roofAlongX(Builder& b, const std::string& name, Span x, Span z, float eaves, float rise, Look look) {
    float half = (z.to - z.from) * 0.5f + 0.4f;
    float len = std::sqrt(half * half + rise * rise);
    float pitch = std::atan2(rise, half) * kRad2Deg;
    float zc = (z.from + z.to) * 0.5f;
    Opts o = solid(look, "Untagged", NavArea::None);
    b.turnedBox(name, {(x.from + x.to) * 0.5f, eaves + rise * 0.5f + 0.1f, zc - half * 0.5f},
                {x.to - x.from + 0.8f, 0.2f, len}, {-pitch, 0, 0}, o);
    b.turnedBox(name, {(x.from + x.to) * 0.5f, eaves + rise * 0.5f + 0.1f, zc + half * 0.5f},
                {x.to - x.from + 0.8f, 0.2f, len}, {pitch, 0, 0}, o);
}

// Gatehouse booth: walls west and north, the enclosure wall behind, open to the east; the camera
// monitor that opens the gate once the fuse is in and the generator runs.
void buildGatehouse(Builder& b) {
    GameObject* g = b.group("GatehouseBooth");
    Builder in = b.under(g);
    in.floor("GatehouseFloor", {4, 12}, {-40, -34}, 0, "floor", "golv", boardFloor(), 0.3f);
    in.wallAlongZ("HouseWallsPL2", 4.25f, {-40, -34}, 0, 6, 0.5f, {{-38.5f, -36.5f, 2.5f, 4.5f}}, shedPlanks());
    in.wallAlongX("HouseWallsPL2", -34.25f, {4, 12}, 0, 6, 0.5f, {}, shedPlanks());
    in.ceiling("GatehouseRoof", {3.8f, 12.4f}, {-40, -33.8f}, 6, roofTiles());
    in.box("GatehouseCornerPost", R(11.7f, 12, 0, 6, -34.3f, -34), solid(tarWood()));
    in.box("GatehouseWindowBar", R(4.2f, 4.3f, 2.5f, 4.5f, -37.55f, -37.45f), visual(darkIron()));

    // Monitor on the north wall, its screen on the south face, button and lamp to its right.
    in.box("CamMonitor", boxAt({8, 2.5f, -34.6f}, {2, 1.5f, 0.5f}, true), prop(plain({0.10f, 0.10f, 0.11f, 1})));
    Opts screen = visual(plain({0.05f, 0.09f, 0.07f, 1}));
    screen.look.shader = "unlit";
    in.box("MonitorScreen", boxAt({8, 2.8f, -34.86f}, {1.6f, 0.9f, 0.02f}, true), screen);
    in.box("CamMonitorButton", boxAt({9.6f, 2.2f, -34.7f}, {0.3f, 0.3f, 0.3f}, true), prop(plain({0.5f, 0.1f, 0.08f, 1})));
    in.sphere("MonitorPanelLamp", {9.6f, 2.9f, -34.7f}, 0.2f, prop(plain({0.15f, 0.05f, 0.05f, 1})));
    in.box("MonitorShelf", R(6.5f, 10.2f, 1.65f, 1.75f, -34.9f, -34.25f), solid(tarWood(), "Untagged", NavArea::None));

    // The bench (spot L19 on it).
    in.box("GatehouseBench", R(4.6f, 7.4f, 0, 1.2f, -37, -35), solid(tarWood()));
    in.point("L19", {6.0f, 1.2f, -36.0f});
}

// Shed: planked, 6 high, padlocked door in the west wall; the generator inside.
void buildShed(Builder& b) {
    GameObject* g = b.group("Shed");
    Builder in = b.under(g);
    in.floor("ShedFloor", {50, 60}, {-15, -3}, 0, "floor", "golv", boardFloor(), 0.3f);
    in.wallAlongZ("HouseWallsPL2", 50.25f, {-15, -3}, 0, 6, 0.5f, {{-10.2f, -7.8f}}, shedPlanks());
    in.wallAlongZ("HouseWallsPL2", 59.75f, {-15, -3}, 0, 6, 0.5f, {{-11, -9.5f, 3, 4.2f}}, shedPlanks());
    in.wallAlongX("HouseWallsPL2", -14.75f, {50, 60}, 0, 6, 0.5f, {}, shedPlanks());
    in.wallAlongX("HouseWallsPL2", -3.25f, {50, 60}, 0, 6, 0.5f, {}, shedPlanks());
    in.ceiling("ShedCeiling", {50, 60}, {-15, -3}, 6, shedPlanks());
    roofAlongX(in, "ShedRoof", {50, 60}, {-15, -3}, 6.1f, 2.0f, roofTiles());

    // The door swings in about its south post; enemies use it once it is unlocked.
    door(in, "ShedDoorHolder",
         {.hinge = {50.25f, 0, -10.15f}, .run = Dir::North, .tag = "innerdoorlocked", .look = tarWood()});
    in.box("ShedLock", boxAt({49.75f, 2.3f, -8.1f}, {0.3f, 0.3f, 0.3f}, true), prop(metal({0.40f, 0.38f, 0.34f, 1})));

    in.box("Generator", R(55, 58, 0, 2.5f, -13, -10), solid(metal({0.28f, 0.32f, 0.26f, 1})));
    in.box("GeneratorExhaust", R(57.2f, 57.5f, 2.5f, 5.9f, -12.8f, -12.5f), visual(darkIron()));
    in.box("GeneratorCable_InPlaceCollider", boxAt({56.5f, 2.0f, -9.85f}, {0.4f, 0.4f, 0.4f}, true), prop(darkIron()));
    in.box("gencableInPlace", boxAt({56.5f, 2.0f, -9.7f}, {0.15f, 0.15f, 0.6f}, true), hidden(visual(plain({0.10f, 0.10f, 0.10f, 1}))));
    Opts glow = visual(plain({0.9f, 0.8f, 0.3f, 0.5f}));
    glow.look.shader = "fade";
    in.box("gencableInPlaceGlow", boxAt({56.5f, 2.0f, -9.7f}, {0.3f, 0.3f, 0.75f}, true), hidden(glow));
    in.box("GeneratorButton", boxAt({57.6f, 2.2f, -9.85f}, {0.3f, 0.3f, 0.3f}, true), prop(plain({0.55f, 0.12f, 0.08f, 1})));
    in.group("generatorStartSound", {56.5f, 1.5f, -11.5f});
    in.group("generatorSound", {56.5f, 1.5f, -11.5f});

    // Planks leaning on the north wall: knocked over, they make a noise.
    in.turnedBox("Planks", {51, 2.0f, -3.9f}, {1.2f, 4.2f, 0.25f}, {-12, 0, 0}, prop(shedPlanks()));
    // Shelves and junk for the silhouette.
    in.box("ShedShelf", R(52, 56, 3.0f, 3.1f, -14.5f, -13.8f), solid(tarWood(), "Untagged", NavArea::None));
    in.box("ShedShelf", R(52, 56, 4.4f, 4.5f, -14.5f, -13.8f), solid(tarWood(), "Untagged", NavArea::None));
    in.box("OilDrum", boxAt({59, 0, -4.2f}, {1.0f, 2.0f, 1.0f}), solid(metal({0.35f, 0.20f, 0.12f, 1})));

    GameObject* inside = in.group("ShedInside");
    in.under(inside).trigger("ChangeBackgroundSound", R(50.6f, 59.4f, 0, 5.5f, -14.4f, -3.6f));
    // One of the fuel can's places: on the floor in the shed's back corner.
    randomPlace(b, "RandomDunkPlace", "dunkPlace1", {59, 0, -14}, kFuelCan);
}

// Woodshed: a lean-to open to the east, its floor hatch over the tunnel shaft that climbs up from the
// crawl tunnel (the tunnel itself and its lock belong to the cellar).
void buildWoodshed(Builder& b) {
    GameObject* g = b.group("Woodshed");
    Builder in = b.under(g);
    // Floor with the hatch hole x 8–11, z 36.5–38.
    in.floor("WoodshedFloor", {5, 8}, {36.5f, 44}, 0, "floor", "golv", boardFloor(), 0.3f);
    in.floor("WoodshedFloor", {11, 14}, {36.5f, 44}, 0, "floor", "golv", boardFloor(), 0.3f);
    in.floor("WoodshedFloor", {8, 11}, {38, 44}, 0, "floor", "golv", boardFloor(), 0.3f);
    // The south wall stands just outside the footprint, clear of the hatch and the climbing player.
    in.wallAlongX("HouseWallsPL2", 36.25f, {4.5f, 14}, 0, 5, 0.5f, {}, shedPlanks());
    in.wallAlongX("HouseWallsPL2", 43.75f, {5, 14}, 0, 5, 0.5f, {}, shedPlanks());
    in.wallAlongZ("HouseWallsPL2", 5.25f, {36.5f, 43.5f}, 0, 5, 0.5f, {}, shedPlanks());
    in.ceiling("WoodshedRoof", {4.8f, 14.6f}, {36.3f, 44.2f}, 5, roofTiles());
    in.box("WoodshedPost", R(13.7f, 14, 0, 5, 36.5f, 36.8f), solid(tarWood()));
    in.box("WoodshedLintel", R(13.7f, 14, 4.4f, 5, 36.5f, 44), solid(tarWood(), "Untagged", NavArea::None));
    in.box("WoodshedPost", R(13.7f, 14, 0, 5, 43.7f, 44), solid(tarWood()));
    // The hatch lid lies open on the boards east of the hole.
    in.box("WoodshedHatchLid", R(11.1f, 14, 0, 0.1f, 36.6f, 38), visual(tarWood()));
    in.box("WoodshedHatchFrame", R(7.8f, 8, 0, 0.08f, 36.5f, 38.2f), visual(tarWood()));
    in.box("WoodshedHatchFrame", R(11, 11.2f, 0, 0.08f, 36.5f, 38.2f), visual(tarWood()));

    // Firewood stacks and the chopping block (spot L22 on it).
    in.box("WoodStack", R(5.5f, 7.5f, 0, 3.0f, 40, 43.5f), solid(wood({0.40f, 0.28f, 0.18f, 1})));
    in.box("WoodStack", R(5.5f, 7.5f, 0, 2.0f, 38.4f, 40), solid(wood({0.40f, 0.28f, 0.18f, 1})));
    in.cylinder("ChoppingBlock", {12, 0, 42}, 0.55f, 1.0f, solid(wood({0.42f, 0.31f, 0.20f, 1})));
    in.turnedBox("Axe", {12.3f, 1.25f, 42.1f}, {0.08f, 0.7f, 0.08f}, {0, 0, -25}, visual(darkIron()));
    in.point("L22", {12.0f, 1.0f, 42.0f});
    // The fuel can's and the crowbar's places here: on the boards beside the tall stack, and by the
    // corner post.
    randomPlace(b, "RandomDunkPlace", "dunkPlace4", {8.6f, 0, 43}, kFuelCan);
    randomPlace(b, "RandomKofotPlace", "kofotPlace2", {13.3f, 0, 43}, kCrowbar);

    // Tunnel shaft under the hatch, from the tunnel floor (y −6.5) up to the woodshed.
    GameObject* shaft = in.group("TunnelShaft");
    Builder sb = in.under(shaft);
    Look sl = dim(oldStone(), 0.55f);
    GameObject* sf = sb.floor("TunnelShaftFloor", {8, 11}, {36.5f, 38}, kCellar, "floor", "golv", sl);
    sf->getComponent<Shape>()->nav = NavArea::None;  // player only
    Opts sw = solid(sl, "Untagged", NavArea::None);
    sb.box("HouseWallsPL2", R(7.5f, 8, kCellar - 0.5f, 0, 36.5f, 38.5f), sw);
    sb.box("HouseWallsPL2", R(11, 11.5f, kCellar - 0.5f, 0, 36.5f, 38.5f), sw);
    sb.box("HouseWallsPL2", R(8, 11, kCellar - 0.5f, -0.3f, 38, 38.5f), sw);
    // Above the tunnel mouth (the tunnel is 3.2 high; its lock slab stands in the mouth).
    sb.box("HouseWallsPL2", R(7.5f, 11.5f, kCellar + 3.2f, 0, 36.0f, 36.5f), sw);
    sb.ladder("TunnelLadderRails", {8.5f, 10.5f}, 37.8f, kCellar, 3.5f, tarWood());
    Builder lv = sb.under(sb.group("TunnelLadder"));
    lv.trigger("climbLadder", R(8, 11, kCellar, 3.5f, 37, 38));
    lv.trigger("DownFromLadder", R(8, 11, kCellar, -4, 36.6f, 37.8f));
    lv.trigger("UpFromLadder", R(8, 11, -1, 3, 37, 39));
    lv.trigger("LeaveLadder", R(8, 11, 0, 4, 38, 41));
    // Fades the yard sounds as the player drops through the hatch.
    sb.trigger("stratFallTimer", R(8, 11, -1, 0.5f, 36.6f, 38));
    Builder top = in.under(in.group("WoodshedHatchTop"));
    top.trigger("PlayerIsOnFourthFloor", R(8, 11, 0, 4, 38.2f, 40));
}

// Ice house (optional): a stone vault with a small door opened by the remote; two shells inside.
void buildIceHouse(Builder& b) {
    GameObject* g = b.group("IceHouse");
    Builder in = b.under(g);
    Look wl = dim(oldStone(), 0.7f);
    in.floor("IceHouseFloor", {-26, -20}, {20, 26}, 0, "floor", "golv", dim(oldStone(), 0.6f), 0.3f);
    in.wallAlongZ("HouseWallsPL2", -20.25f, {20, 26}, 0, 5, 0.5f, {{22, 24.4f, 0, 4.5f}}, wl);
    in.wallAlongZ("HouseWallsPL2", -25.75f, {20, 26}, 0, 5, 0.5f, {}, wl);
    in.wallAlongX("HouseWallsPL2", 20.25f, {-26, -20}, 0, 5, 0.5f, {}, wl);
    in.wallAlongX("HouseWallsPL2", 25.75f, {-26, -20}, 0, 5, 0.5f, {}, wl);
    in.ceiling("IceHouseCeiling", {-26, -20}, {20, 26}, 5, wl);
    // A low mound of turf over the vault.
    in.box("IceHouseMound", R(-26.6f, -19.4f, 5.1f, 6.2f, 19.4f, 26.6f), visual(grass({0.18f, 0.24f, 0.13f, 1})));

    // The small door (2.4 × 4.5), hinged at its south post; enemies never open it, nor is it baked.
    door(in, "IceHouseDoor",
         {.hinge = {-19.95f, 0, 22.05f}, .run = Dir::North, .tag = "smalldoorLocked", .height = 4.4f,
          .look = dim(tarWood(), 0.9f), .nav = NavArea::Blocking});
    in.box("IceHouseDoorNotWalkable", R(-20.6f, -19.4f, 0, 4.5f, 22, 24.4f), notWalkable());
    // The lock on the door's outer face: lamp, open/closed models and the collider the remote aims at.
    GameObject* lock = in.group("IceHouseLock", {-19.8f, 2.2f, 23.9f});
    Builder lb = in.under(lock);
    lb.box("doorLockCollider", boxAt({-19.8f, 2.2f, 23.9f}, {0.2f, 0.6f, 0.4f}, true), prop(darkIron()));
    lb.box("doorLockClosed", boxAt({-19.75f, 2.2f, 23.9f}, {0.1f, 0.5f, 0.3f}, true), visual(metal({0.40f, 0.38f, 0.34f, 1})));
    lb.box("doorLockOpen", boxAt({-19.75f, 2.35f, 23.9f}, {0.1f, 0.5f, 0.3f}, true), hidden(visual(metal({0.40f, 0.38f, 0.34f, 1}))));
    lb.sphere("lamp", {-19.72f, 2.65f, 23.9f}, 0.07f, visual(plain({0.5f, 0.08f, 0.05f, 1})));
    lb.group("lockSound", {-19.8f, 2.2f, 23.9f});
    in.sphereTrigger("remoteLocktrigger", {-19, 0, 23}, 3);
    // Shows the remote's button within 12 of the lock ("get closer" until inside the small volume).
    in.sphereTrigger("remoteButtonTrigger", {-19, 0, 23}, 12);
    // Reward: two shells on a shelf.
    in.box("IceHouseShelf", R(-25.5f, -24, 0, 2.0f, 21, 25), solid(dim(tarWood(), 0.8f)));
    in.box("ammo", boxAt({-24.8f, 2.0f, 22.6f}, {0.25f, 0.25f, 0.6f}), prop(plain({0.55f, 0.12f, 0.08f, 1}), "ammo"));
    in.box("ammo", boxAt({-24.8f, 2.0f, 23.4f}, {0.25f, 0.25f, 0.6f}), prop(plain({0.55f, 0.12f, 0.08f, 1}), "ammo"));
}

// Orchard plot: a low wall the player steps over (tilt wall); the enemies cannot path in.
void buildOrchard(Builder& b) {
    GameObject* g = b.group("OrchardPlot");
    Builder in = b.under(g);
    Look wl = dim(oldStone(), 0.8f);
    in.wallAlongX("HouseWallsPL2", -2, {-28, -20}, 0, 2.4f, 0.4f, {}, wl, "tiltwall");
    in.wallAlongX("HouseWallsPL2", 8, {-28, -20}, 0, 2.4f, 0.4f, {}, wl, "tiltwall");
    in.wallAlongZ("HouseWallsPL2", -28, {-2.2f, 8.2f}, 0, 2.4f, 0.4f, {}, wl, "tiltwall");
    in.wallAlongZ("HouseWallsPL2", -20, {-2.2f, 8.2f}, 0, 2.4f, 0.4f, {}, wl, "tiltwall");
    // Inside the plot: out of the enemies' reach.
    in.box("OrchardNotWalkable", R(-27.8f, -20.2f, 0, 2.4f, -1.8f, 7.8f), notWalkable());
    const float trees[][2] = {{-26, 0}, {-22, 0.5f}, {-26, 6}, {-21.8f, 6.2f}};
    for (auto& t : trees) {
        in.cylinder("AppleTree", {t[0], 0, t[1]}, 0.25f, 4.0f, solid(wood({0.28f, 0.20f, 0.14f, 1})));
        in.sphere("AppleTreeCrown", {t[0], 5.0f, t[1]}, 1.8f, visual(grass({0.12f, 0.18f, 0.10f, 1})));
    }
    in.box("OrchardCrate", boxAt({-24, 0, 3}, {1.2f, 0.8f, 0.9f}), solid(wood({0.40f, 0.30f, 0.20f, 1})));
    in.point("L24", {-24.0f, 0.8f, 3.0f});
}

// Jetty outside the water gate: the gravel ramp down through the gate, the deck and the boat.
void buildJetty(Builder& b) {
    GameObject* g = b.group("Jetty");
    Builder in = b.under(g);
    in.rampAlongX("WaterGateRamp", {10, 14}, 70, -2, 66, 0, 0, gravel({0.38f, 0.36f, 0.33f, 1}), "grus");
    // Side walls close the cut under the ramp.
    Opts cut = solid(dim(oldStone(), 0.7f), "Untagged", NavArea::None);
    in.box("HouseWallsPL2", R(66, 70, -2.6f, 0, 9.6f, 10), cut);
    in.box("HouseWallsPL2", R(66, 70, -2.6f, 0, 14, 14.4f), cut);
    in.floor("JettyDeck", {70, 75}, {11, 13}, -2.0f, "floor", "golv", planks({0.30f, 0.24f, 0.18f, 1}), 0.3f);
    for (float x : {72.5f, 74.8f})
        for (float z : {11.1f, 12.9f}) in.cylinder("JettyPost", {x, -5, z}, 0.15f, 2.9f, solid(tarWood(), "Untagged", NavArea::None));
    in.box("Boat", R(75, 78.5f, -3, -2, 10, 14), solid(wood({0.25f, 0.20f, 0.15f, 1}), "Untagged", NavArea::None));
    in.box("BoatGunwale", R(75, 78.5f, -2, -1.6f, 10, 10.2f), visual(wood({0.25f, 0.20f, 0.15f, 1})));
    in.box("BoatGunwale", R(75, 78.5f, -2, -1.6f, 13.8f, 14), visual(wood({0.25f, 0.20f, 0.15f, 1})));
    in.trigger("startBoat", R(73, 76, -2, 1.5f, 10, 14));
    in.trigger("TriggerMonsterSplash", R(72, 74, -2, 1, 10.5f, 13.5f));
    in.point("MonsterPosition", {76.5f, -4, 16});
    in.group("monsterSplashSound", {76.5f, -2.5f, 16});
}

}  // namespace

void buildOutbuildings(Builder& b) {
    GameObject* root = b.group("Outbuildings");
    Builder in = b.under(root);
    buildGatehouse(in);
    buildShed(in);
    buildWoodshed(in);
    buildIceHouse(in);
    buildOrchard(in);
    buildJetty(in);
}

}  // namespace moat::house

// The garage in the north-east of the backyard: the car with its open bonnet, the loft with the plank
// gap and the engine cover beyond it, the ladder, the crate with the battery, the roller shutter and,
// behind it, the bricked arch in the enclosure wall that the car breaks on its way out.
#include <cmath>
#include <string>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"

namespace moat::house {
namespace {

constexpr float kHigh = 10;   // garage walls
constexpr float kLoft = 5;    // loft floor level

Look garageBoards() { return planks({0.28f, 0.22f, 0.17f, 1}); }
Look concrete() { return stone({0.34f, 0.33f, 0.31f, 1}); }
Look carPaint() { return metal({0.22f, 0.28f, 0.24f, 1}); }
Look tyre() { return plain({0.07f, 0.07f, 0.07f, 1}); }

Opts seeThrough(Opts o) {
    o.layer = kSeeThrough;
    return o;
}

void shell(Builder& b) {
    b.floor("GarageFloor", {48, 66}, {40, 60}, 0, "floor", "golv", concrete(), 0.3f);
    Look wl = dim(brick({0.40f, 0.26f, 0.21f, 1}), 0.85f);
    // Person door in the south wall; the shutter opening in the north wall, 6.5 high.
    b.wallAlongX("HouseWallsPL2", 40.25f, {48, 66}, 0, kHigh, 0.5f, {{53, 55.4f}}, wl);
    b.wallAlongX("HouseWallsPL2", 59.75f, {48, 66}, 0, kHigh, 0.5f, {{57.5f, 64.5f, 0, 6.5f}}, wl);
    b.wallAlongZ("HouseWallsPL2", 48.25f, {40.5f, 59.5f}, 0, kHigh, 0.5f, {{45, 49, 6.5f, 8.5f}}, wl);
    b.wallAlongZ("HouseWallsPL2", 65.75f, {40.5f, 59.5f}, 0, kHigh, 0.5f, {}, wl);
    b.ceiling("GarageCeiling", {48, 66}, {40, 60}, kHigh, garageBoards());
    // Low pitched roof, ridge along z.
    Opts roof = solid(plain({0.15f, 0.13f, 0.12f, 1}), "Untagged", NavArea::None);
    b.turnedBox("GarageRoof", {52.5f, kHigh + 1.0f, 50}, {9.9f, 0.25f, 21}, {0, 0, 12}, roof);
    b.turnedBox("GarageRoof", {61.5f, kHigh + 1.0f, 50}, {9.9f, 0.25f, 21}, {0, 0, -12}, roof);
    for (float z : {44.0f, 50.0f, 56.0f})
        b.box("GarageBeam", R(48.5f, 65.5f, 8.6f, 9.0f, z - 0.2f, z + 0.2f), visual(tarWood()));

    door(b, "GaragePersonDoor",
         {.hinge = {53.05f, 0, 40.25f}, .run = Dir::East, .tag = "innerdoorclosed", .look = tarWood()});
    b.trigger("NeedToGetOuttrigger", R(53, 55.5f, 0, 4, 40.5f, 42));
    b.under(b.group("GarageInside")).trigger("ChangeBackgroundSound", R(48.5f, 65.5f, 0, 9.5f, 40.5f, 59.5f));

    // The bulb over the car.
    b.box("GarageLampCord", R(56.97f, 57.03f, 7.2f, kHigh, 49.97f, 50.03f), visual(tyre()));
    Opts bulb = visual(plain({1.0f, 0.85f, 0.55f, 1}));
    bulb.look.shader = "unlit";
    b.sphere("GarageBulb", {57, 7, 50}, 0.15f, bulb);
    b.light("GarageLamp", {57, 7, 50}, {0.9f, 0.75f, 0.5f}, 0.7f, 10);

    // The tower clock on the south façade, facing the backyard.
    GameObject* clock = b.group("BackyardClock", {57, 7.5f, 39.8f});
    Builder cb = b.under(clock);
    turnedCylinder(cb, "BackyardClockFace", {57, 7.5f, 39.85f}, 1.0f, 0.15f, {90, 0, 0}, prop(plain({0.62f, 0.58f, 0.48f, 1})));
    cb.box("BackyardClockHand", R(56.95f, 57.05f, 7.5f, 8.3f, 39.72f, 39.76f), visual(tyre()));
    cb.box("BackyardClockHand", R(57.0f, 57.6f, 7.45f, 7.55f, 39.72f, 39.76f), visual(tyre()));
    cb.group("disableClockSound", {57, 7.5f, 39.8f});
}

// Loft over the west half with the gap the plank bridges, the ladder up to it and the engine cover.
void loft(Builder& b) {
    GameObject* g = b.group("GarageLoft");
    Builder in = b.under(g);
    for (Span z : {Span{44, 48}, Span{51, 54}}) {
        GameObject* f = in.floor("GarageLoftFloor", {48.5f, 56}, z, kLoft, "floor", "golv", garageBoards());
        f->getComponent<Shape>()->nav = NavArea::None;  // the loft is the player's alone
    }
    in.box("GarageLoftNotWalkable", R(48.5f, 56, kLoft, kLoft + 2, 44, 54), notWalkable());
    // Posts under the loft's east edge.
    for (float z : {44.2f, 47.8f, 51.2f, 53.8f}) in.box("GarageLoftPost", R(55.7f, 56, 0, kLoft - 0.5f, z - 0.15f, z + 0.15f), solid(tarWood()));
    // Rail along the east edge: stops bodies, not sight.
    Opts rail = seeThrough(solid(tarWood(), "Untagged", NavArea::None));
    rail.visible = false;
    in.box("GarageLoftRail", R(55.85f, 56, kLoft, kLoft + 2.4f, 44, 54), rail);
    Opts railLook = seeThrough(visual(tarWood()));
    in.box("GarageLoftRailTop", R(55.8f, 56.05f, kLoft + 2.3f, kLoft + 2.45f, 44, 54), railLook);
    for (float z = 44.2f; z < 54; z += 1.2f) in.box("GarageLoftBaluster", R(55.88f, 55.98f, kLoft, kLoft + 2.3f, z, z + 0.1f), railLook);

    // Ladder from the floor to the loft, climbed facing north.
    in.ladder("GarageLadderRails", {50, 52}, 43.8f, 0, 8.5f, tarWood());
    // Keeps the ladder ray from finding rails once the player is over the loft.
    in.box("noLadder", R(49.8f, 52.2f, 8.5f, 8.8f, 43.6f, 44.0f), prop(tarWood(), "noLadder"));
    Builder lv = in.under(in.group("GarageLadder"));
    lv.trigger("climbLadder", R(49.5f, 52.5f, 0, 8.5f, 43.2f, 44.5f));
    lv.trigger("DownFromLadder", R(49.5f, 52.5f, 0, 3, 41.5f, 43.8f));
    lv.trigger("UpFromLadder", R(49.5f, 52.5f, 4, 9, 43.5f, 45.5f));
    lv.trigger("LeaveLadder", R(49.5f, 52.5f, 5, 9, 44, 47));

    // The plank gap. The laid plank is thinner than the player's step (0.14): a thicker one would be
    // an edge he could not step up onto, and the cover beyond the gap out of reach.
    constexpr float kPlankTop = kLoft + 0.1f;
    in.trigger("placePlanka", R(48, 56, kLoft, kLoft + 4, 46, 48));
    Opts ghost = visual(plain({0.85f, 0.80f, 0.55f, 0.35f}));
    ghost.look.shader = "fade";
    in.box("highlightPlanka", R(51, 53, kLoft, kPlankTop, 47.5f, 51.5f), hidden(ghost));
    in.box("silouettePlanka", R(51, 53, kLoft, kPlankTop, 47.5f, 51.5f), hidden(ghost));
    GameObject* laid = in.box("plankaInPlace", R(51, 53, kLoft, kPlankTop, 47.5f, 51.5f),
                              hidden(solid(planks({0.45f, 0.34f, 0.22f, 1}), "floor", NavArea::None)));
    in.under(laid).box("plankaHitSpot", R(51, 53, kLoft, kLoft + 0.3f, 51.2f, 51.5f), prop(planks({0.45f, 0.34f, 0.22f, 1})));

    // Beyond the gap: the engine cover, and junk.
    in.box("EngineCover", boxAt({52, 5.3f, 53}, {1.4f, 0.6f, 1.0f}, true), prop(carPaint(), "topplock"));
    in.box("LoftJunk", R(48.6f, 50.5f, kLoft, kLoft + 1.6f, 52, 53.9f), solid(tarWood(), "Untagged", NavArea::None));
}

// The car at rest, nose at z 54 under the open bonnet. One object ("Car") that the car clips move; its
// parts are children so the place colliders ride with it.
void car(Builder& b) {
    GameObject* c = b.group("Car", {61, 0, 49.5f});
    c->setTag("car");
    Builder in = b.under(c);
    Opts body = solid(carPaint(), "car");
    in.box("CarBody", R(59, 63, 0.35f, 1.8f, 45, 54), body);
    // Around the engine bay: wings, grille and bulkhead, all no higher than the bay's top.
    in.box("CarBody", R(59, 59.6f, 1.8f, 2.6f, 51.3f, 54), body);
    in.box("CarBody", R(62.4f, 63, 1.8f, 2.6f, 51.3f, 54), body);
    in.box("CarBody", R(59.6f, 62.4f, 1.8f, 2.6f, 53.8f, 54), body);
    // Cabin: a shell the interior camera can sit in.
    in.box("CarBody", R(59, 63, 1.8f, 3.2f, 45, 45.3f), body);
    in.box("CarBody", R(59, 63, 3.0f, 3.2f, 45.3f, 51.0f), body);
    in.box("CarBody", R(59, 59.2f, 1.8f, 2.3f, 45.3f, 51.3f), body);
    in.box("CarBody", R(62.8f, 63, 1.8f, 2.3f, 45.3f, 51.3f), body);
    for (float x : {59.0f, 62.8f})
        for (float z : {45.3f, 50.8f}) in.box("CarBody", R(x, x + 0.2f, 2.3f, 3.0f, z, z + 0.2f), body);
    in.box("CarWindscreen", R(59.2f, 62.8f, 1.8f, 3.0f, 51.0f, 51.3f), seeThrough(solid(glass(), "car")));
    in.box("CarSeat", R(59.4f, 60.8f, 1.8f, 2.2f, 48.6f, 50.3f), visual(fabric({0.25f, 0.18f, 0.14f, 1})));
    in.box("CarSeat", R(61.2f, 62.6f, 1.8f, 2.2f, 48.6f, 50.3f), visual(fabric({0.25f, 0.18f, 0.14f, 1})));
    in.box("CarSeat", R(59.4f, 62.6f, 1.8f, 2.6f, 46.0f, 47.6f), visual(fabric({0.25f, 0.18f, 0.14f, 1})));
    for (float x : {59.0f, 63.0f})
        for (float z : {46.4f, 52.6f}) turnedCylinder(in, "CarWheel", {x, 0.6f, z}, 0.6f, 0.5f, {0, 0, 90}, visual(tyre(), "car"));
    // The bonnet stands open, hinged at the bulkhead.
    in.turnedBox("CarBonnet", {61, 3.73f, 52.05f}, {3.0f, 0.08f, 2.6f}, {-60, 0, 0}, visual(carPaint(), "car"));
    in.box("CarNotWalkable", R(58.8f, 63.2f, 0, 3.3f, 44.8f, 54.2f), notWalkable());

    // The places of the car parts.
    in.box("CarEngineBay", R(59.6f, 62.4f, 1.8f, 2.6f, 51.5f, 53.8f), prop(plain({0.12f, 0.12f, 0.12f, 1})));
    in.box("batteryInPlace", boxAt({60.2f, 2.0f, 53.0f}, {0.8f, 0.6f, 0.5f}, true), hidden(visual(plain({0.15f, 0.15f, 0.16f, 1}))));
    in.box("sparkplugInPlace", boxAt({61.8f, 2.4f, 52.0f}, {0.12f, 0.35f, 0.12f}, true), hidden(visual(metal())));
    GameObject* cover = in.box("topplockInPlace", boxAt({61.0f, 2.6f, 52.7f}, {1.4f, 0.2f, 1.0f}, true),
                               hidden(visual(carPaint())));
    Builder cv = in.under(cover);
    cv.box("CarCoverScrews", boxAt({61.0f, 2.75f, 52.7f}, {1.2f, 0.15f, 0.8f}, true), prop(carPaint()));
    const float screws[6][2] = {{60.4f, 52.3f}, {61.0f, 52.3f}, {61.6f, 52.3f}, {60.4f, 53.1f}, {61.0f, 53.1f}, {61.6f, 53.1f}};
    for (int i = 0; i < 6; i++)
        cv.box("CarCoverScrew" + std::to_string(i + 1), boxAt({screws[i][0], 2.83f, screws[i][1]}, {0.1f, 0.06f, 0.1f}, true),
               hidden(visual(metal({0.6f, 0.6f, 0.62f, 1}))));
    in.box("CarFuelCap", boxAt({63.1f, 1.8f, 46.5f}, {0.3f, 0.3f, 0.3f}, true), prop(darkIron()));
    in.trigger("carbumberTrigger", R(59, 63, 0.4f, 1.4f, 44.7f, 45.1f));
    Builder hits = in.under(in.group("CarHitTriggers"));
    hits.trigger("CarHitTriggerFront", R(59, 63, 0.5f, 2.6f, 54, 54.5f));
    hits.trigger("CarHitTriggerBack", R(59, 63, 0.5f, 2.6f, 44.5f, 45));
}

void props(Builder& b) {
    // Tyre stack against the south wall: the car's reverse stops short of it.
    for (float x : {59.7f, 61.0f, 62.3f}) b.cylinder("TyreStack", {x, 0, 43}, 0.62f, 2.4f, solid(tyre()));
    b.box("TyreStackNav", R(59, 63, 0, 2.4f, 42.6f, 43.4f), notWalkable());
    b.trigger("carBackSensor", R(59, 63, 0.5f, 3, 43.4f, 44.4f));
    b.trigger("carFrontSensor", R(58.5f, 63.5f, 0.5f, 3, 58.9f, 59.6f));

    // Roller shutter and its housing; the doorway is never baked.
    b.box("garageShutter", R(57.5f, 64.5f, 0, 6.5f, 59.5f, 59.8f), solid(metal({0.30f, 0.31f, 0.30f, 1})));
    b.box("GarageShutterHousing", R(57.3f, 64.7f, 6.5f, 7.3f, 59.2f, 59.8f), visual(darkIron()));
    b.box("ShutterNotWalkable", R(57.5f, 64.5f, 0, 6.5f, 59.2f, 60.0f), notWalkable());
    b.box("GarageDoorButton", boxAt({65.4f, 2.5f, 58.5f}, {0.3f, 0.3f, 0.3f}, true), prop(plain({0.55f, 0.12f, 0.08f, 1})));

    // Bricked arch in the enclosure wall behind the shutter, and its pieces for when the car breaks it.
    Look bl = dim(brick({0.46f, 0.28f, 0.22f, 1}), 0.8f);
    b.box("BrickWall", R(58, 64, 0, 6, 60, 61), solid(bl));
    GameObject* broken = b.group("brickWallBroken");
    Builder bb = b.under(broken);
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 3; j++) bb.box("BrickWall", R(58.0f + i, 59.0f + i, j * 2.0f, j * 2.0f + 2, 60, 61), prop(bl));
    broken->setActive(false);
    b.trigger("TriggerDust", R(57, 65, 0, 6, 61, 64));
    b.group("dust1", {59.5f, 2, 62});
    b.group("dust2", {62.5f, 2, 62});

    // Getting into the car: the button volume at the driver door, where he stands and what he sees.
    b.trigger("insideCarButtonTrigger", R(57.2f, 59, 0, 4, 48, 51.5f));
    b.point("carPlayerPosition", {57.6f, 0, 49.8f}, 90);
    b.point("camInCar", {60, 2.6f, 49.5f}, 0);
    b.trigger("inactivateButtons", R(56, 66, 0, 3, 42, 57));

    // The crate with the battery; the crowbar breaks it.
    GameObject* crate = b.box("WoodBox", R(64, 66, 0, 2, 41, 43), prop(wood({0.42f, 0.31f, 0.20f, 1})));
    Builder kb = b.under(crate);
    kb.box("Box", R(63.95f, 66.05f, 1.9f, 2.05f, 40.95f, 43.05f), visual(wood({0.38f, 0.28f, 0.18f, 1})));
    GameObject* sides = kb.group("BoxSides", {65, 1, 42});
    Builder sb = kb.under(sides);
    for (float y : {0.4f, 1.2f}) {
        sb.box("BoxSlat", R(63.95f, 66.05f, y, y + 0.3f, 40.95f, 41.0f), visual(wood({0.36f, 0.26f, 0.17f, 1})));
        sb.box("BoxSlat", R(63.95f, 64.0f, y, y + 0.3f, 40.95f, 43.05f), visual(wood({0.36f, 0.26f, 0.17f, 1})));
    }
    kb.group("brakeWood", {65, 1, 42});
    b.box("CarBattery", boxAt({65, 0.6f, 42}, {0.8f, 0.6f, 0.5f}, true), prop(plain({0.12f, 0.12f, 0.13f, 1}), "carbattery"));

    // A gas can the shotgun sets off.
    GameObject* can = b.box("GasCan", boxAt({56.5f, 0, 57.5f}, {0.6f, 0.9f, 0.4f}), prop(plain({0.55f, 0.10f, 0.07f, 1}), "gascan"));
    b.under(can).group("explosion", {56.5f, 0.5f, 57.5f})->setActive(false);
    // Freeze trap on the floor (it arms on the "golv" slab).
    b.box("FT2", boxAt({58.5f, 0, 41.5f}, {1.2f, 0.08f, 1.2f}), prop(metal({0.35f, 0.40f, 0.45f, 1})));
    // A loose car door leaning on the east wall.
    b.turnedBox("destroyCarDoor", {65.1f, 1.3f, 50}, {0.12f, 2.6f, 2.2f}, {0, 0, 10}, prop(carPaint()));

    // Workbench in the north-west corner (spot L23 on it).
    b.box("GarageWorkbench", R(48.5f, 50.5f, 0, 2.2f, 56, 59.3f), solid(tarWood()));
    b.point("L23", {49.0f, 2.2f, 58.0f});
    b.box("GarageShelf", R(48.5f, 49.3f, 3.0f, 3.1f, 55, 59.3f), solid(tarWood(), "Untagged", NavArea::None));

    // Cameras on the causeway for the escape film, looking back at the arch.
    b.point("escapeCam", {61, 4, 78}, 180);
    b.point("escapeCamNoBrimla", {61, 4, 78}, 180);
    // Game-over film in the garage.
    Builder fb = b.under(b.group("GameOverSceneCarScenePoints"));
    fb.point("brimlaStandPoint", {57.5f, 0, 48}, 90);
    fb.point("granpaStandPoint", {64.5f, 0, 48}, 270);
    fb.point("playerEyeCam", {60, 2.6f, 49.5f}, 0);
    fb.point("CamOutsideCar", {61, 5, 42}, 0);
    fb.point("dynamite", {61, 4.5f, 49}, 0);
}

}  // namespace

void buildGarage(Builder& b) {
    GameObject* root = b.group("Garage");
    Builder in = b.under(root);
    shell(in);
    loft(in);
    car(in);
    props(in);
    // One of the fuel can's places: on the floor east of the car.
    randomPlace(b, "RandomDunkPlace", "dunkPlace2", {65, 0, 46.5f}, kFuelCan);
}

}  // namespace moat::house

#include "game/autopilot/plan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace moat {

namespace {

// The floors of the house: the cellar, the ground, the upper floor and the attic.
float floorUnder(float y) {
    if (y < -0.5f) return -6.5f;
    if (y < 6.4f) return 0;
    if (y < 12.9f) return 6.5f;
    return 13;
}

GameObject* shownNamed(Scene& s, const std::string& name) {
    for (GameObject* o : s.findAll(name))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

// Where a person stands to reach the spots whose nearest walkable floor is no place to reach them
// from (beyond a wall, behind the furniture they lie on): by the spot, the stand's floor point.
struct KnownStand {
    Vec3 spot, stand;
};
const KnownStand kStands[] = {
    {{49.0f, 2.2f, 58.0f}, {50.6f, 0, 58.0f}},      // the garage's workbench, against its west wall
    {{38.8f, -4.3f, 18.0f}, {37.2f, -6.5f, 18.0f}},  // the workshop's bench
    {{26.5f, 2.2f, 20.0f}, {28.4f, 0, 20.0f}},       // the kitchen's fruit bowl
    {{15.8f, 2.6f, 29.0f}, {17.6f, 0, 28.2f}},       // the WC's cistern
    {{-12.0f, 1.0f, 44.0f}, {-12.0f, 0, 42.6f}},     // the graveyard's bench
    {{8.0f, -4.5f, 14.5f}, {8.0f, -6.5f, 12.9f}},    // the torture room's table
    {{24.4f, -4.5f, 19.0f}, {24.4f - 1.8f, -6.5f, 19.0f}},  // the stair hall's shelf
    {{30.0f, 8.5f, 28.0f}, {29.9f, 6.5f, 26.55f}},   // the sewing table
};
const Vec3* knownStand(Vec3 item) {
    for (const KnownStand& k : kStands)
        if (std::fabs(item.x - k.spot.x) < 0.8f && std::fabs(item.z - k.spot.z) < 0.8f && std::fabs(item.y - k.spot.y) < 1.2f)
            return &k.stand;
    return nullptr;
}

class Plan {
public:
    explicit Plan(Scene& s) : m_s(s) {}

    std::vector<AutoGoal> goals;

    Plan& goal(std::string what, std::function<bool()> done = {}) {
        goals.push_back(AutoGoal{std::move(what), {{}}, std::move(done), ""});
        return *this;
    }
    Plan& unlocks(const std::string& door) {
        goals.back().unlocks = door;
        return *this;
    }
    // Another way to the same goal (another place an item may lie).
    Plan& orElse() {
        goals.back().ways.emplace_back();
        return *this;
    }
    Plan& act(AutoAct a) {
        goals.back().ways.back().push_back(std::move(a));
        return *this;
    }
    Plan& go(float x, float floor, float z, float near = 0.5f) {
        return act({AutoAct::Kind::Go, "", "", {x, floor, z}, near, 0, {}});
    }
    Plan& straight(float x, float z, float near = 0.4f) {
        return act({AutoAct::Kind::Straight, "", "", {x, 0, z}, near, 0, {}});
    }
    Plan& use(const std::string& name, const std::string& button = "pickUpButton", float hold = 0) {
        return act({AutoAct::Kind::Use, name, button, {0, 0, 0}, 0, hold, {}});
    }
    Plan& useAt(Vec3 p, const std::string& button = "openDoorButton") {
        return act({AutoAct::Kind::Use, "", button, p, 0, 0, {}});
    }
    Plan& press(const std::string& button, float within = 2) {
        return act({AutoAct::Kind::Press, button, "", {0, 0, 0}, within, 0, {}});
    }
    Plan& wait(float s) { return act({AutoAct::Kind::Wait, "", "", {0, 0, 0}, s, 0, {}}); }
    Plan& until(const std::string& what, std::function<bool()> f, float s) {
        return act({AutoAct::Kind::Until, what, "", {0, 0, 0}, s, 0, std::move(f)});
    }
    Plan& face(float yaw) { return act({AutoAct::Kind::Face, "", "", {0, 0, 0}, yaw, 0, {}}); }
    Plan& climb() { return act({AutoAct::Kind::Climb, "", "", {0, 0, 0}, 0, 0, {}}); }
    // A look round for the thing, which the house hides in one of a few places.
    Plan& spot(const std::string& name, const std::string& what) {
        return act({AutoAct::Kind::Spot, name, what, {0, 0, 0}, 0, 0, {}});
    }

    // Taken: the item no longer lies in the world.
    std::function<bool()> gone(const std::string& name) {
        Scene* s = &m_s;
        return [s, name] { return shownNamed(*s, name) == nullptr; };
    }
    std::function<bool()> seen(const std::string& name) {
        Scene* s = &m_s;
        return [s, name] { return shownNamed(*s, name) != nullptr; };
    }

    // The day's item of this name, where its layout put it: to the floor beside it, and the hand.
    Plan& takeItem(const std::string& name, const std::string& what) {
        goal(what, gone(name));
        GameObject* o = shownNamed(m_s, name);
        if (!o) return *this;
        const Vec3 p = o->transform().position();
        const float floor = floorUnder(p.y);
        // The two spots inside drawers: the drawer comes out first, then a look down into it.
        if (std::fabs(p.x - 39) < 0.6f && std::fabs(p.z - 3) < 0.6f && floor == 6.5f) {
            go(37, 6.5f, 3.2f, 0.4f).useAt({38.85f, 8.35f, 3.2f}).wait(1.5f).straight(37.4f, 1.7f, 0.15f).straight(38.4f, 1.7f, 0.1f);
        } else if (std::fabs(p.x - 15.6f) < 0.6f && std::fabs(p.z - 7) < 0.6f && floor == 0) {
            go(17.2f, 0, 7.0f, 0.4f).useAt({15.9f, 1.4f, 7.0f}).wait(1.5f).straight(16.6f, 7.0f, 0.15f);
        } else if (floor == 6.5f && p.x < 15 && p.z < 12) {
            // The start bedroom, whose door locks on every close: in and out through the vent.
            go(17.5f, 6.5f, 14.2f, 0.3f).face(-90).press("PlayerHukarSigButton").wait(0.3f);
            straight(13.5f, 14.2f, 0.3f).straight(13.5f, 9.5f, 0.3f).press("PlayerHukarSigButton").wait(0.5f);
            go(p.x, floor, p.z, 1.3f).use(name);
            go(13.5f, 6.5f, 9.5f, 0.3f).face(0).press("PlayerHukarSigButton").wait(0.3f);
            straight(13.5f, 14.2f, 0.3f).straight(17.5f, 14.2f, 0.3f).press("PlayerHukarSigButton").wait(0.5f);
            return *this;
        } else if (floor == 13) {
            // The attic: up its ladder, and along the landing and the gallery; the west attic through
            // the arch.
            upToTheAttic();
            if (p.x < 12) {
                straight(14, 22.5f).straight(14, 16).straight(13.5f, 9.2f).straight(11.2f, 9.2f).straight(6, 11);
                straight(std::min(p.x + 1.5f, 6.0f), p.z, 0.3f);
            } else {
                straight(p.x, std::min(p.z, 22.8f) + 0.0f, 1.0f);
            }
            use(name);
            if (p.x < 12) straight(6, 11).straight(11.2f, 9.2f).straight(13.5f, 9.2f).straight(14, 16);
            return downFromTheAttic();
        } else if (const Vec3* at = knownStand(p)) {
            go(at->x, at->y, at->z, 0.3f);
        } else {
            go(p.x, floor, p.z, 1.3f);
            if (p.y - floor < 0.8f) {
                // On the floor, perhaps under something (a bench): crouched, it can be seen under it.
                use(name);
                orElse().go(p.x, floor, p.z, 1.3f).press("PlayerHukarSigButton").wait(0.5f).use(name);
                return press("PlayerHukarSigButton").wait(0.5f);
            }
        }
        return use(name);
    }

    // The attic ladder from the upper hall, and back down through its hatch.
    Plan& upToTheAttic() {
        return go(17, 6.5f, 17, 0.4f).straight(17, 20.4f, 0.3f).face(0).climb().straight(17, 23, 0.4f);
    }
    // Down: a walk into the ladder's hatch from its open side, the ladder's, north of it, and the drop.
    Plan& downFromTheAttic() {
        return straight(14, 22.5f, 0.5f).straight(17, 23, 0.4f).straight(17, 19.5f, 0.3f).wait(1.5f).go(19, 6.5f, 16, 0.6f);
    }

private:
    Scene& m_s;
};

// Out of the start bedroom: on the first day through the vent, crouched.
void outOfTheStartRoom(Plan& p) {
    p.goal("out of the start bedroom through the vent");
    p.straight(13.5f, 9.5f).press("PlayerHukarSigButton").wait(0.3f).straight(13.5f, 14.2f, 0.3f).straight(17.5f, 14.2f);
    p.press("PlayerHukarSigButton").wait(0.5f);
}

// Where each layout's three keys come from: lying about (its plain key), in the crib once the teddy
// is in the nursery's niche, or inside the coconut.
enum class From { Plain, Teddy, Coconut };
struct Keys {
    From padlock, safe, weapon;
};
Keys keysOf(int layout) {
    switch (layout) {
        case 1: return {From::Plain, From::Teddy, From::Coconut};
        case 2: return {From::Teddy, From::Plain, From::Coconut};
        case 3: return {From::Teddy, From::Coconut, From::Plain};
        case 4: return {From::Teddy, From::Plain, From::Coconut};
        case 5: return {From::Teddy, From::Plain, From::Coconut};
        default: return {From::Plain, From::Coconut, From::Teddy};
    }
}

// A key (its world name's stem: "padlock", "safe", "weapon") from where the layout puts it.
void key(Plan& p, From from, const std::string& stem) {
    const std::string title = stem == "padlock" ? "the padlock key" : stem == "safe" ? "the safe key" : "the weapon key";
    if (from == From::Plain) {
        std::string name = stem == "padlock" ? "PadlockKey" : stem == "safe" ? "SafeKey" : "WeaponKey";
        p.takeItem(name, title);
        return;
    }
    if (from == From::Coconut) {
        p.takeItem("Coconut", "the coconut");
        const std::string k = stem + "Key_Coconut";
        p.goal(title + ": the coconut split under the guillotine", p.gone(k));
        p.go(10, -6.5f, 8.2f, 0.4f).use("giljocutarea").wait(0.5f).use("spak", "openDoorButton").wait(3);
        p.use(k);
        return;
    }
    p.takeItem("Teddy", "the teddy");
    const std::string k = stem + "Key_Vorthessa";
    p.goal(title + ": the teddy dropped into the nursery's niche", p.gone(k));
    // The shelf pushed north off the nursery door by walking into it, the door opened.
    p.go(15.8f, 6.5f, 22.9f, 0.3f).face(0).straight(15.8f, 26.6f, 0.3f).straight(17.4f, 25.2f, 0.4f);
    p.use("door8", "openDoorButton").wait(1.5f);
    p.straight(13.5f, 25.2f).straight(6, 22).straight(3.4f, 21.5f, 0.3f);
    p.useAt({1.6f, 8.6f, 21.5f}, "dropButton").wait(11);
    p.use(k);
    p.straight(6, 22).straight(13.5f, 25.2f).straight(17.4f, 25.2f);
}

// The way out's film runs to its end and the menu comes back (the scene changes under the autopilot).
void theEnd(Plan& p) {
    p.goal("the film to its end, and the menu");
    p.until("the menu", [] { return false; }, 90);
}

void cellarDoor(Plan& p) {
    p.goal("the cellar door in the hall: picked and opened").unlocks("cellar door");
    p.go(17, 0, 24.2f, 0.3f).use("lockpickCollider1", "lockpickButton", 11.5f).wait(0.5f);
    p.useAt({16.75f, 2.4f, 22}).wait(1.5f);
}

void lockpickAndCellar(Plan& p) {
    p.goal("the lockpick: the pump in the backyard prises its lock box open", p.gone("Lockpick"));
    p.go(30, 0, 42.8f, 0.4f).use("ReadyPumpCollider", "pumpButton", 32).wait(0.5f);
    p.go(31.8f, 0, 43.4f, 0.4f).use("Lockpick");
    cellarDoor(p);
}


// The shutter's and the gate's power: the well crank and the shed key, the pedestals' cable (with the
// padlock key), the generator.
void power(Plan& p, const Keys& keys) {
    p.takeItem("WellCrank", "the well crank");
    p.goal("the shed key: the crank on the well, the bucket wound up", p.gone("ShedKey"));
    p.go(14.4f, 0, 48, 0.4f).use("WellCrankColl").use("vevHub", "brunnsVevButton", 13).wait(0.5f);
    p.go(11.3f, 0, 49.9f, 0.4f).use("ShedKey");

    p.goal("the shed: its padlock opened with the key, and its door").unlocks("shed door");
    p.go(47.8f, 0, -8.1f, 0.4f).use("ShedLock").wait(0.5f).use("ShedDoorHolder", "openDoorButton").wait(1.5f);

    key(p, keys.padlock, "padlock");
    p.goal("the pedestal hatch in the library: unlocked and opened");
    p.go(8, 0, 27.2f, 0.4f).use("PedistalLock").wait(0.8f).use("PedistalLuckaUnlocked", "openDoorButton").wait(2);

    for (const char* vase : {"Vase2", "Vase1"}) {
        const std::string v = vase;
        const std::string n = v == "Vase1" ? "1" : "2";
        p.takeItem(v, "vase " + n);
        p.goal("vase " + n + " filled at the rain barrel and stood on its pedestal", p.seen("Vas" + n + "_InPlace"));
        p.go(-2.5f, 0, 26.3f, 0.5f).use("TunnaWater").wait(0.5f);
        p.go(8, 0, 27.5f, 0.4f).straight(4.9f, 27.5f, 0.3f).use("PedColl" + n).wait(0.5f);
    }

    p.goal("the generator cable, shown when both pedestals sink", p.gone("GeneratorCable"));
    // The disc turns for some seconds after the second pedestal has sunk.
    p.straight(3.8f, 27.3f, 0.3f).until("the cable", p.seen("GeneratorCable"), 20).wait(15).use("GeneratorCable");
    p.goal("the generator in the shed: the cable plugged in and started");
    p.straight(8, 27.4f, 0.4f).go(56.5f, 0, -7.8f, 0.4f).use("GeneratorCable_InPlaceCollider").wait(0.5f);
    p.use("GeneratorButton", "openDoorButton").wait(1.5f);
}

// The gate: the fuse from the key safe, the monitor, the fire that sends the crow off, the bridge's
// crank from its nest, the bridge, the gate, and out.
void gate(Plan& p, const Keys& keys) {
    key(p, keys.safe, "safe");
    p.goal("the gate fuse from the key safe in the master bedroom", p.gone("GateFuse"));
    p.go(26.25f, 6.5f, 4.0f, 0.3f).use("Safedoor").wait(1).use("SafedoorUnlocked", "openDoorButton").wait(1.5f);
    p.useAt({26.2f, 6.9f, 1.6f}, "pickUpButton");
    p.goal("the fuse in its box by the gate", p.seen("gatefuseInPlace"));
    p.go(14, 0, -36.3f, 0.4f).use("FusePlaceColl").wait(0.5f);
    p.goal("the monitor in the gatehouse: the gate let go");
    p.go(9.6f, 0, -36.6f, 0.4f).use("CamMonitorButton").wait(2);

    p.takeItem("Firewood", "the firewood");
    p.goal("the firewood in the living room's hearth", p.seen("FirewoodInPlace"));
    p.go(4.4f, 0, 12, 0.4f).use("FirewoodPlaceColl").wait(0.5f);
    p.takeItem("Matches", "the matches");
    p.goal("the fire lit: the crow leaves its nest");
    p.go(4.4f, 0, 12, 0.4f).use("FirewoodInPlace").wait(1);
    p.goal("the bridge crank from the crow's nest", p.gone("BridgeCrank"));
    p.upToTheAttic().straight(14, 22.5f).straight(14, 16).straight(13.5f, 9.2f).straight(11.2f, 9.2f).straight(6, 11, 0.3f);
    p.use("BridgeCrank");
    p.straight(11.2f, 9.2f).straight(13.5f, 9.2f).straight(14, 16).downFromTheAttic();
    p.goal("the bridge let down with its crank", p.seen("BridgeCrankInPlace"));
    p.go(27, 0, -36.5f, 0.4f).use("BridgeCrankColl").wait(0.8f).use("BridgeCrankInPlace").wait(8);
    p.goal("through the gate and over the bridge");
    p.go(20, 0, -37, 0.4f).useAt({17.5f, 3, -40.4f}).wait(5).straight(20, -44).straight(20, -51.5f);
    p.until("the gate film", p.seen("GateEscapeScene"), 10);
    theEnd(p);
}

void car(Plan& p, const Keys& keys) {
    key(p, keys.weapon, "weapon");
    p.goal("the spark plug from the weapon locker", p.gone("SparkPlug"));
    // The locker's door is hinged on its south edge and sweeps the floor in front of it: out of its
    // way to the north while it opens, and the plug taken through the open front from there.
    p.go(36.8f, -6.5f, 5, 0.3f).use("WeaponDoor").wait(0.5f).use("WeapondoorUnlocked", "openDoorButton");
    p.straight(36.4f, 7.9f, 0.3f).wait(1.5f).use("SparkPlug");
    p.goal("the spark plug into the engine bay");
    p.go(61, 0, 56.6f, 0.4f).use("CarEngineBay").wait(0.5f);

    p.goal("the crowbar, wherever it lies", p.gone("Crowbar"));
    p.go(13.5f, 0, 41.5f, 0.6f).spot("Crowbar", "the crowbar").use("Crowbar");
    p.orElse().go(2.5f, -6.5f, 16, 0.6f).spot("Crowbar", "the crowbar").use("Crowbar");
    p.orElse().upToTheAttic().straight(14, 22.5f).straight(14, 16).straight(13.5f, 9.2f).straight(11.2f, 9.2f);
    p.straight(10.8f, 8.8f, 0.4f).use("Crowbar").straight(11.2f, 9.2f).straight(13.5f, 9.2f).straight(14, 16);
    p.downFromTheAttic();

    p.goal("the car battery from the crate in the garage", p.gone("CarBattery"));
    p.go(65, 0, 45, 0.4f).use("WoodBox").wait(1).use("CarBattery");
    p.goal("the battery into the engine bay");
    p.go(61, 0, 56.6f, 0.4f).use("CarEngineBay").wait(0.5f);

    p.takeItem("Planka", "the plank");
    p.goal("the engine cover over the loft's gap", p.gone("EngineCover"));
    p.go(51, 0, 42.3f, 0.3f).straight(51, 43.5f, 0.3f).face(0).climb().straight(52, 46.7f, 0.3f);
    p.press("PlaceButton", 3).wait(1).straight(52, 52.2f, 0.3f).use("EngineCover");
    p.goal("the engine cover into the engine bay, and its six screws");
    // Off the loft's open north end, down to the garage floor.
    p.straight(52, 56, 0.5f).wait(1).go(61, 0, 55.6f, 0.4f).use("CarEngineBay").wait(0.8f);
    for (int i = 0; i < 6; i++) p.use("CarCoverScrews").wait(0.4f);

    p.goal("the fuel can, wherever it lies", p.gone("FuelCan"));
    p.go(64, 0, 47.5f, 0.6f).spot("FuelCan", "the fuel can").use("FuelCan");
    p.orElse().go(8.6f, 0, 41.5f, 0.6f).spot("FuelCan", "the fuel can").use("FuelCan");
    p.orElse().go(56, 0, -12.5f, 0.6f).spot("FuelCan", "the fuel can").use("FuelCan");
    p.orElse().go(37.2f, -6.5f, 22, 0.4f).spot("FuelCan", "the fuel can").use("FuelCan");
    p.goal("fuel in the tank");
    p.go(64.8f, 0, 46.5f, 0.4f).use("CarFuelCap").wait(0.8f);

    p.goal("the car key, wherever it hangs", p.gone("CarKey"));
    p.go(23.5f, 0, 5, 0.4f).use("closetDoor9", "openDoorButton").wait(1.5f).use("CarKey");
    p.orElse().go(26.6f, 0, 16, 0.5f).spot("CarKey", "the car key").use("CarKey");
    p.orElse().go(32.2f, 6.5f, 12, 0.4f).useAt({32.2f, 7.6f, 13.6f}).wait(1.5f).use("CarKey");

    p.goal("the garage's shutter rolled up");
    p.go(64.2f, 0, 57.4f, 0.4f).use("GarageDoorButton", "openDoorButton").wait(3);
    p.goal("into the car and off through the wall");
    p.go(57.8f, 0, 49.8f, 0.4f).press("insideCarButton", 4).wait(1).press("startButton", 4).wait(2);
    // Back, forward (the first hit), back, forward (the second), back, and forward through the wall.
    for (int i = 0; i < 3; i++) p.press("ReverseButton", 6).wait(3).press("forwardButton", 6).wait(3);
    auto cam = p.seen("escapeCam"), camAlone = p.seen("escapeCamNoBrimla");
    p.until("the car film", [cam, camAlone] { return cam() || camAlone(); }, 10);
    theEnd(p);
}

}  // namespace

std::vector<AutoGoal> newDaySteps(Scene& scene, bool cellarWasOpen) {
    Plan p(scene);
    // The day's card and the rise from the bed first: the controls come back after them.
    p.goal("the new day's controls").wait(static_cast<float>(kControlsBackAfter));
    outOfTheStartRoom(p);
    if (cellarWasOpen) cellarDoor(p);
    return std::move(p.goals);
}

std::vector<AutoGoal> escapePlan(Escape escape, int layout, Scene& scene) {
    Plan p(scene);
    const Keys keys = keysOf(layout);
    outOfTheStartRoom(p);
    lockpickAndCellar(p);
    power(p, keys);
    if (escape == Escape::Car) car(p, keys);
    else gate(p, keys);
    return std::move(p.goals);
}

}  // namespace moat

#include "game/autopilot/plan.h"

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
        } else {
            go(p.x, floor, p.z, 1.3f);
        }
        return use(name);
    }

    // The attic ladder from the upper hall, and back down through its hatch.
    Plan& upToTheAttic() {
        return go(17, 6.5f, 17, 0.4f).straight(17, 20.4f, 0.3f).face(0).climb().straight(17, 23, 0.4f);
    }
    Plan& downFromTheAttic() { return straight(17, 22.5f, 0.4f).straight(17, 19.5f, 0.3f).wait(1.5f); }

private:
    Scene& m_s;
};

// Out of the start bedroom: on the first day through the vent, crouched.
void outOfTheStartRoom(Plan& p) {
    p.goal("out of the start bedroom through the vent");
    p.straight(13.5f, 9.5f).press("PlayerHukarSigButton").wait(0.3f).straight(13.5f, 14.2f, 0.3f).straight(17.5f, 14.2f);
    p.press("PlayerHukarSigButton").wait(0.5f);
}

// The shutter's power: the pump's lockpick, the cellar door, the well crank and the shed key, the
// pedestals' cable and the generator.
void power(Plan& p, bool needCellar) {
    p.goal("the lockpick: the pump in the backyard prises its lock box open", p.gone("Lockpick"));
    p.go(30, 0, 42.8f, 0.4f).use("ReadyPumpCollider", "pumpButton", 32).wait(0.5f);
    p.go(31.8f, 0, 43.4f, 0.4f).use("Lockpick");

    if (needCellar) {
        p.goal("the cellar door in the hall: picked and opened").unlocks("cellar door");
        p.go(17, 0, 24.2f, 0.3f).use("lockpickCollider1", "lockpickButton", 11.5f).wait(0.5f);
        p.useAt({16.75f, 2.4f, 22}).wait(1.5f);
    }

    p.takeItem("WellCrank", "the well crank");
    p.goal("the shed key: the crank on the well, the bucket wound up", p.gone("ShedKey"));
    p.go(14.4f, 0, 48, 0.4f).use("WellCrankColl").use("vevHub", "brunnsVevButton", 13).wait(0.5f);
    p.go(11.3f, 0, 49.9f, 0.4f).use("ShedKey");

    p.goal("the shed: its padlock opened with the key, and its door").unlocks("shed door");
    p.go(47.8f, 0, -8.1f, 0.4f).use("ShedLock").wait(0.5f).use("ShedDoorHolder", "openDoorButton").wait(1.5f);

    p.takeItem("PadlockKey", "the padlock key");
    p.goal("the pedestal hatch in the library: unlocked and opened");
    p.go(8, 0, 27.2f, 0.4f).use("PedistalLock").wait(0.8f).use("PedistalLuckaUnlocked", "openDoorButton").wait(2);

    for (const char* vase : {"Vase2", "Vase1"}) {
        const std::string v = vase;
        p.takeItem(v, std::string("vase ") + (v == "Vase1" ? "1" : "2"));
        p.goal(std::string("vase ") + (v == "Vase1" ? "1" : "2") + " filled at the rain barrel and stood on its pedestal",
               p.seen(v == "Vase1" ? "Vase1InPlace" : "Vase2InPlace"));
        p.go(-2.5f, 0, 26.3f, 0.5f).use("TunnaWater").wait(0.5f);
        p.go(8, 0, 27.5f, 0.4f).straight(4.9f, 27.5f, 0.3f).use(v == "Vase1" ? "PedColl1" : "PedColl2").wait(0.5f);
    }

    p.goal("the generator cable, shown when both pedestals sink", p.gone("GeneratorCable"));
    p.straight(3.8f, 27.3f, 0.3f).until("the turntable", p.seen("GeneratorCable"), 20).wait(10).use("GeneratorCable");
    p.goal("the generator in the shed: the cable plugged in and started");
    p.straight(8, 27.4f, 0.4f).go(56.5f, 0, -7.8f, 0.4f).use("GeneratorCable_InPlaceCollider").wait(0.5f);
    p.use("GeneratorButton", "openDoorButton").wait(1.5f);
}

void carParts(Plan& p) {
    p.takeItem("Coconut", "the coconut");
    p.goal("the weapon key: the coconut split under the guillotine", p.gone("weaponKey_Coconut"));
    p.go(10, -6.5f, 8.2f, 0.4f).use("giljocutarea").wait(0.5f).use("spak", "openDoorButton").wait(3);
    p.use("weaponKey_Coconut");

    p.goal("the spark plug from the weapon locker", p.gone("SparkPlug"));
    p.go(36.8f, -6.5f, 5, 0.3f).use("WeaponDoor").wait(0.5f).use("WeapondoorUnlocked", "openDoorButton").wait(1.8f);
    p.straight(36.8f, 5.4f, 0.2f).use("SparkPlug");
    p.goal("the spark plug into the engine bay");
    p.go(61, 0, 56.6f, 0.4f).use("CarEngineBay").wait(0.5f);

    p.goal("the crowbar, wherever it lies", p.gone("Crowbar"));
    p.go(13.5f, 0, 41.5f, 0.6f).until("the crowbar in sight", p.seen("Crowbar"), 1).use("Crowbar");
    p.orElse().go(2.5f, -6.5f, 16, 0.6f).until("the crowbar in sight", p.seen("Crowbar"), 1).use("Crowbar");
    p.orElse().upToTheAttic().straight(17, 12).straight(13, 9.2f).straight(8.8f, 8).use("Crowbar");
    p.straight(13, 9.2f).straight(17, 14).downFromTheAttic();

    p.goal("the car battery from the crate in the garage", p.gone("CarBattery"));
    p.go(65, 0, 45, 0.4f).use("WoodBox").wait(1).use("CarBattery");
    p.goal("the battery into the engine bay");
    p.go(61, 0, 56.6f, 0.4f).use("CarEngineBay").wait(0.5f);

    p.takeItem("Planka", "the plank");
    p.goal("the engine cover over the loft's gap", p.gone("EngineCover"));
    p.go(51, 0, 42.6f, 0.3f).straight(51, 43.2f, 0.2f).face(0).climb().straight(51, 46.2f, 0.3f);
    p.press("PlaceButton", 3).wait(1).straight(52, 52.2f, 0.3f).use("EngineCover");
    p.straight(52, 49).straight(57.5f, 49, 0.4f).wait(1.5f);
    p.goal("the engine cover into the engine bay, and its six screws");
    p.go(61, 0, 56.6f, 0.4f).use("CarEngineBay").wait(0.8f);
    for (int i = 0; i < 6; i++) p.use("CarCoverScrews").wait(0.6f);

    p.goal("the fuel can, wherever it lies", p.gone("FuelCan"));
    p.go(64, 0, 47.5f, 0.6f).until("the fuel can in sight", p.seen("FuelCan"), 1).use("FuelCan");
    p.orElse().go(8.6f, 0, 41.5f, 0.6f).until("the fuel can in sight", p.seen("FuelCan"), 1).use("FuelCan");
    p.orElse().go(56, 0, -12.5f, 0.6f).until("the fuel can in sight", p.seen("FuelCan"), 1).use("FuelCan");
    p.orElse().go(37, -6.5f, 22, 0.6f).until("the fuel can in sight", p.seen("FuelCan"), 1).use("FuelCan");
    p.goal("fuel in the tank");
    p.go(61, 0, 56.6f, 0.4f).use("CarFuelCap").wait(0.8f);

    p.goal("the car key, wherever it hangs", p.gone("CarKey"));
    p.go(23.5f, 0, 4.5f, 0.4f).useAt({23.5f, 2.5f, 3.0f}).wait(1.2f).use("CarKey");
    p.orElse().go(26.6f, 0, 16, 0.5f).until("the key in sight", p.seen("CarKey"), 1).use("CarKey");
    p.orElse().go(32.2f, 6.5f, 12, 0.4f).useAt({32.2f, 7.6f, 13.6f}).wait(1.5f).use("CarKey");
}

void drive(Plan& p) {
    p.goal("the garage's shutter rolled up");
    p.go(62, 0, 57.5f, 0.5f).use("GarageDoorButton", "openDoorButton").wait(3);
    p.goal("into the car and off through the wall");
    p.go(58.5f, 0, 49.5f, 0.5f).press("insideCarButton", 4).wait(1.5f).press("startButton", 4).wait(2);
    for (int i = 0; i < 3; i++) p.press("ReverseButton", 6).wait(2.5f).press("forwardButton", 6).wait(2.5f);
    p.until("the film", [] { return false; }, 60);
}

}  // namespace

std::vector<AutoGoal> escapePlan(Escape escape, int layout, Scene& scene) {
    (void)layout;
    Plan p(scene);
    outOfTheStartRoom(p);
    power(p, true);
    if (escape == Escape::Car) {
        carParts(p);
        drive(p);
    }
    return std::move(p.goals);
}

}  // namespace moat

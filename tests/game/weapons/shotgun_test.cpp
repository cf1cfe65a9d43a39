// The player's shotgun: two shells, the pause between shots and the reload sound, what the delayed
// hit ray does by what it strikes, and the shells taken only with the gun in the hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/items/inventory_system.h"
#include "game/props/fireplace_timer.h"
#include "game/run/restart_real.h"
#include "game/weapons/shotgun.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Shotgun : public EngineTest {
protected:
    Shotgun() {
        addStandardServices(engine);
        Scene& s = engine.scene();
        {
            Scene::BuildScope scope(s);
            gc = s.createObject("GameController");
            inv = gc->addComponent<InventorySystem>();
            shells = gc->addComponent<checkShotgun>();
            fire = gc->addComponent<FireplaceTimer>();
            sofa = gc->addComponent<granpaKilledSleep>();
            eye = s.createObject("SeeRay1");
            eye->transform().setPosition({0, 2, 0});
            holder = s.createObject("ShotgunParent");
            gun = holder->addComponent<shootGun>();
            gun->gameController = gc;
            gun->SeeRay1 = eye;
            shells->gunHolder = holder;
            her = target("BrimlaParent", "brimla", {0, 2, 10});
            herAi = her->addComponent<EnemyAIBrimla>();
            herAi->setEnabled(false);
            him = target("GranpaParent", "granpa", {0, 2, -10});
            himAi = him->addComponent<EnemyAIGrandpa>();
            himAi->setEnabled(false);
            gun->brimla = her;
            gun->granpa = him;
            crow = s.createObject("CrowParent");
            gun->crow = crow;
            feathers = s.createObject("crowFeathers");
            feathers->setActive(false);
            gun->crowFeathers = feathers;
        }
        step();
        inv->handshotgun = true;
        shells->HowMuchAmmo = 2;
    }
    GameObject* target(const char* name, const char* tag, Vec3 at) {
        GameObject* o = engine.scene().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->setSize({1, 3, 1});
        return o;
    }
    void aimAt(Vec3 p) { eye->transform().lookAt(p); }
    void press() { gun->shooting = true; }
    void frames(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) step(kFrame);
    }

    GameObject *gc, *eye, *holder, *her, *him, *crow, *feathers;
    InventorySystem* inv;
    checkShotgun* shells;
    FireplaceTimer* fire;
    granpaKilledSleep* sofa;
    shootGun* gun;
    EnemyAIBrimla* herAi;
    EnemyAIGrandpa* himAi;
};

// Presses on a timeline: the shells left, shots fired and reload sounds heard.
struct Timeline {
    const char* name;
    float startShells;
    std::vector<double> presses;  // seconds
    float shellsLeft;
    int shots;
    int reloads;
};

class Presses : public Shotgun, public ::testing::WithParamInterface<Timeline> {};

TEST_P(Presses, FireOncePerPauseWhileShellsLast) {
    const Timeline& c = GetParam();
    shells->HowMuchAmmo = c.startShells;
    aimAt({0, 2, 40});  // into the open: no hit needed here
    int shots = 0, reloads = 0;
    bool wasReload = false;
    float before = shells->HowMuchAmmo;
    size_t next = 0;
    for (double t = 0; t < 5; t += kFrame) {
        if (next < c.presses.size() && t >= c.presses[next] - 1e-9) {
            press();
            next++;
        }
        step(kFrame);
        if (shells->HowMuchAmmo < before) shots++;
        before = shells->HowMuchAmmo;
        if (shells->reload && !wasReload) reloads++;
        wasReload = shells->reload;
    }
    EXPECT_FLOAT_EQ(shells->HowMuchAmmo, c.shellsLeft);
    EXPECT_EQ(shots, c.shots);
    EXPECT_EQ(reloads, c.reloads);
}

INSTANTIATE_TEST_SUITE_P(
    Shells, Presses,
    ::testing::Values(
        // Two quick presses: one shot; the reload sound 0.7 s later, as one shell is left.
        Timeline{"TwoQuickPresses", 2, {0, 1.0}, 1, 1, 1},
        // After the 1.5 s pause the second press fires the second shell; no reload after the last.
        Timeline{"SecondAfterThePause", 2, {0, 1.6}, 0, 2, 1},
        // An empty gun only clicks, however often it is pressed.
        Timeline{"EmptyClicks", 0, {0, 0.5, 2.0}, 0, 0, 0},
        // One shell: it fires, nothing is left to load.
        Timeline{"OneShell", 1, {0, 1.6, 3.2}, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The shell icons show what the gun holds, and only while the gun is in the hand: a run that has
// not found the gun yet (or has put it down) shows no shells.
TEST_F(Shotgun, TheIconsShowTheShellsOfTheGunInTheHand) {
    {
        Scene::BuildScope scope(engine.scene());
        shells->ammo1Pic = make("ammo1Pic");
        shells->ammo2Pic = make("ammo2Pic");
    }
    for (bool inHand : {true, false}) {
        inv->handshotgun = inHand;
        for (float n : {0.0f, 1.0f, 2.0f}) {
            shells->HowMuchAmmo = n;
            step(kFrame);
            EXPECT_EQ(shells->ammo1Pic->activeSelf(), inHand && n >= 1) << n << " in hand " << inHand;
            EXPECT_EQ(shells->ammo2Pic->activeSelf(), inHand && n >= 2) << n << " in hand " << inHand;
        }
    }
}

// The shells drawn for a run are one or two.
TEST_F(Shotgun, ARunStartsWithOneOrTwoShells) {
    for (int i = 0; i < 20; i++) {
        shells->start();
        EXPECT_TRUE(shells->HowMuchAmmo == 1 || shells->HowMuchAmmo == 2);
    }
}

// What the hit does by what it strikes, 0.15 s after the shot.
TEST_F(Shotgun, AHitKnocksDownTheOldPeopleAndEmptiesTheNest) {
    struct Case {
        const char* what;
        Vec3 at;
        std::function<bool()> done;
    };
    GameObject* sleeper;
    {
        Scene::BuildScope scope(engine.scene());
        target("crownest", "crownest", {10, 2, 0});
        sleeper = target("SleepingGranpa", "granpasoffa", {-10, 2, 0});
        sofa->GranpaSoffa = sleeper;
        sofa->granpa = him;
    }
    step(kFrame);
    const Case cases[] = {
        {"her", {0, 2, 10}, [&] { return herAi->hitByGun; }},
        {"him", {0, 2, -10}, [&] { return himAi->hitByGun; }},
        {"nest", {10, 2, 0},
         [&] {
             return !crow->activeSelf() && feathers->activeSelf() && fire->crowDead && herAi->playerHaveTeddy &&
                    himAi->playerHaveTeddy;
         }},
        {"sofa", {-10, 2, 0}, [&] { return himAi->hitByGun && !sleeper->activeSelf(); }},
    };
    for (const Case& c : cases) {
        shells->HowMuchAmmo = 2;
        gun->readyToShoot = false;
        aimAt(c.at);
        press();
        step(kFrame);
        EXPECT_FALSE(c.done()) << c.what << ": not before 0.15 s";
        frames(0.2);
        EXPECT_TRUE(c.done()) << c.what;
        EXPECT_FALSE(gun->bulletHit);
        frames(1.5);
    }
}

// A body struck is pushed along the shot.
TEST_F(Shotgun, AStruckBodyIsPushed) {
    GameObject* crate;
    {
        Scene::BuildScope scope(engine.scene());
        crate = target("Crate", "Untagged", {0, 2, 6});
        crate->addComponent<Rigidbody>()->setUseGravity(false);
    }
    step(kFrame);
    aimAt({0, 2, 6});
    press();
    frames(0.25);
    EXPECT_GT(crate->getComponent<Rigidbody>()->velocity().z, 1.0f);
}

// A shot into the open waits for something to cross the aim; once the gun leaves the hand it is spent.
TEST_F(Shotgun, AShotIntoTheOpenWaitsUntilTheGunLeavesTheHand) {
    aimAt({40, 2, 0});
    press();
    frames(0.5);
    EXPECT_TRUE(gun->bulletHit);
    aimAt({0, 2, 10});
    frames(0.05);
    EXPECT_TRUE(herAi->hitByGun) << "the first thing the aim crosses is struck";

    herAi->hitByGun = false;
    gun->readyToShoot = false;
    aimAt({40, 2, 0});
    press();
    frames(0.5);
    ASSERT_TRUE(gun->bulletHit);
    inv->handshotgun = false;  // dropped
    frames(0.05);
    EXPECT_FALSE(gun->bulletHit);
    aimAt({0, 2, 10});
    frames(0.2);
    EXPECT_FALSE(herAi->hitByGun);
}

// A gas can goes up at the first hit only; each can by itself.
TEST_F(Shotgun, EachGasCanGoesUpOnce) {
    GameObject *a, *b;
    explode *ea, *eb;
    {
        Scene::BuildScope scope(engine.scene());
        a = target("GasCan", "gascan", {5, 2, 5});
        b = target("GasCan", "gascan", {-5, 2, 5});
        ea = a->addComponent<explode>();
        eb = b->addComponent<explode>();
        ea->explosion = make("boomA");
        eb->explosion = make("boomB");
        ea->explosion->setActive(false);
        eb->explosion->setActive(false);
    }
    step(kFrame);
    aimAt({5, 2, 5});
    press();
    frames(1.7);
    EXPECT_TRUE(ea->exploded);
    EXPECT_TRUE(ea->explosion->activeSelf());
    ea->explosion->setActive(false);
    press();
    frames(1.7);
    EXPECT_FALSE(ea->explosion->activeSelf()) << "a second hit only pushes it";
    aimAt({-5, 2, 5});
    shells->HowMuchAmmo = 2;
    press();
    frames(0.3);
    EXPECT_TRUE(eb->exploded) << "the other can is its own";
}

}  // namespace
}  // namespace moat::test

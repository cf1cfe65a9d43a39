// The old man and the shotgun in the house as built, on Normal: he sees an idle player down the hall
// and shoots him, and the day ends; the player takes the shotgun from the weapon locker and shoots the
// old woman down, and she is back once her body has faded and her time is up; the player hides under
// a bed from him.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/items/inventory_system.h"
#include "game/player/camera_follow_example.h"
#include "game/run/restart_real.h"
#include "game/run/start_new_day.h"
#include "game/weapons/shotgun.h"
#include "tests/support/house_fixture.h"

namespace moat::test {
namespace {

class GranpaHouse : public ::testing::Test {
protected:
    void load(int who) {
        prepareHouseEngine(engine);
        stored::write(engine.prefs(), stored::DifficultyData, stored::Normal);
        stored::write(engine.prefs(), stored::brimlagrampsboth, who);
        engine.trace().captureInMemory(true);
        ASSERT_TRUE(engine.loadSceneNow("Scene"));
        engine.runFor(17);  // the first day: the controls are back, the old people out
        him = find("GranpaParent")->getComponent<EnemyAIGrandpa>();
        her = find("BrimlaParent")->getComponent<EnemyAIBrimla>();
        day = find("GameController")->getComponent<StartNewDay>();
    }
    GameObject* find(const std::string& n) { return engine.scene().find(n); }
    int traced(const std::string& needle) {
        int n = 0;
        for (const std::string& l : engine.trace().lines()) n += l.find(needle) != std::string::npos;
        return n;
    }
    bool runUntil(double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds; t += 0.1) {
            engine.runFor(0.1);
            if (done()) return true;
        }
        return false;
    }
    double now() { return engine.time().time(); }
    // The player stands with his feet at `feet`, his eye on `target`.
    void standAndAim(Vec3 feet, Vec3 target) {
        GameObject* body = find("Player");
        const Vec3 flat = target - feet;
        body->transform().setPositionAndRotation(feet + Vec3(0, rig::restingOriginAboveFloor(), 0),
                                                 euler(0, glm::degrees(std::atan2(flat.x, flat.z)), 0));
        engine.runFor(0.05);
        const Vec3 from = find("SeeRay1")->transform().position();
        const Vec3 d = target - from;
        const float pitch = glm::degrees(std::atan2(-d.y, glm::length(Vec2(d.x, d.z))));
        if (auto* look = find("Main Camera")->getComponent<CameraFollowExample>()) look->rotationx = -pitch;
        engine.runFor(0.1);
    }
    void place(const char* who, Vec3 feet, float yaw) {
        GameObject* o = find(who);
        o->transform().setPositionAndRotation(feet, euler(0, yaw, 0));
    }
    void press(const char* control) {
        engine.service<Input>().scriptPress(control, 0.1);
        engine.runFor(0.2);
    }

    Engine engine;
    EnemyAIGrandpa* him = nullptr;
    EnemyAIBrimla* her = nullptr;
    StartNewDay* day = nullptr;
};

TEST_F(GranpaHouse, HeSeesAnIdlePlayerDownTheHallAndShootsHim) {
    load(stored::OnlyOldMan);
    place("GranpaParent", {20, 0, 5}, 0);
    standAndAim({20.5f, 0, 17}, {20, 3.5f, 5});
    ASSERT_TRUE(runUntil(40, [&] { return traced("\"hit\":\"player\"") > 0; })) << "he never shot the player";
    EXPECT_GE(traced("\"event\":\"granpaChase\""), 1);
    EXPECT_GE(traced("\"event\":\"granpaAims\""), 1);
    EXPECT_GE(traced("\"request\":\"playerIsShot\""), 1);
    ASSERT_TRUE(runUntil(10, [&] { return traced("\"event\":\"endDay\"") > 0; }));
    ASSERT_TRUE(runUntil(20, [&] { return day->DayCounter == 2; }));
    EXPECT_EQ(traced("\"event\":\"endDay\""), 1) << "one day ended, once";
    EXPECT_EQ(traced("\"event\":\"granpaCapture\""), 0) << "shot, not taken";
}

TEST_F(GranpaHouse, TheShotgunFromTheLockerPutsTheOldWomanDownForHerTime) {
    load(stored::OnlyOldWoman);
    // The weapon key has been used on the locker (its place of use renames the door so); the door
    // button opens it.
    GameObject* door = find("WeaponDoor");
    ASSERT_NE(door, nullptr);
    door->setName("WeapondoorUnlocked");
    standAndAim({37.0f, -6.5f, 5.0f}, door->transform().position() + Vec3(0, 2.0f, 1.9f));
    press("openDoorButton");
    engine.runFor(1.5);
    GameObject* gun = find("Shotgun");
    ASSERT_NE(gun, nullptr);
    standAndAim({37.2f, -6.5f, 4.2f}, gun->transform().position());
    press("pickUpButton");
    auto* inv = find("GameController")->getComponent<InventorySystem>();
    ASSERT_TRUE(inv->handshotgun) << "the shotgun was not taken";
    EXPECT_TRUE(find("gunButton")->activeInHierarchy());
    const float shells = find("GameController")->getComponent<checkShotgun>()->HowMuchAmmo;
    ASSERT_GE(shells, 1);

    // Down the hall she comes; one shot.
    place("BrimlaParent", {20, 0, 6}, 0);
    standAndAim({20.5f, 0, 14}, {20, 2.2f, 6});
    press("gunButton");
    engine.runFor(0.3);
    EXPECT_FLOAT_EQ(find("GameController")->getComponent<checkShotgun>()->HowMuchAmmo, shells - 1);
    ASSERT_TRUE(her->ragdollSpawn) << "she was not knocked down";
    EXPECT_FALSE(her->enabled());
    EXPECT_NE(find("BrimlaRagdollShoot(Clone)"), nullptr) << "her body lies in the hall";
    EXPECT_GE(traced("\"event\":\"granpaHears\"") + traced("\"source\":\"gunShot\""), 1) << "the shot is heard";

    // Her body lies 10 s, fades 5 s; she is back 60 s after that.
    ASSERT_TRUE(runUntil(20, [&] { return !find("BrimlaRagdollShoot(Clone)"); }));
    const double gone = now();
    auto* back = find("GameController")->getComponent<brimlaRestartReal>();
    ASSERT_TRUE(runUntil(70, [&] { return back->respawns() > 0; }));
    EXPECT_NEAR(now() - gone, 60, 0.5);
    EXPECT_TRUE(her->enabled());
    EXPECT_FALSE(her->ragdollSpawn);
    EXPECT_TRUE(find("brimlaDisaper")->activeInHierarchy());
}

struct BedCase {
    const char* name;
    bool seen;  // he has seen the player go under
};

class UnderTheBed : public GranpaHouse, public ::testing::WithParamInterface<BedCase> {};

// Seen going under, he walks to the bed, kneels and looks, and the day ends under it; unseen, he
// never thinks of the bed.
TEST_P(UnderTheBed, FromHim) {
    const BedCase c = GetParam();
    load(stored::OnlyOldMan);
    const Vec3 bedSide{32.2f, 6.5f, 11.7f};
    if (c.seen) {
        place("GranpaParent", {31, 6.5f, 3}, 0);
    } else {
        place("GranpaParent", {20, 0, 5}, 0);  // downstairs, far from the master bedroom
    }
    standAndAim(bedSide, bedSide + Vec3(0, 2.5f, -5));
    if (c.seen) {
        ASSERT_TRUE(runUntil(3, [&] { return him->chasing(); })) << "he never saw the player";
    }
    ASSERT_TRUE(find("bedButton2")->activeInHierarchy());
    press("bedButton2");
    ASSERT_TRUE(him->playerHidingUnderBed);
    if (c.seen) {
        ASSERT_TRUE(runUntil(20, [&] { return traced("\"event\":\"granpaLookUnderBed\"") > 0; }))
            << "he never looked under the bed";
        EXPECT_GE(traced("\"event\":\"endDayUnderBed\""), 1);
        ASSERT_TRUE(runUntil(25, [&] { return day->DayCounter == 2; }));
    } else {
        engine.runFor(40);
        EXPECT_EQ(traced("\"event\":\"granpaLookUnderBed\""), 0);
        EXPECT_EQ(day->DayCounter, 1);
    }
    EXPECT_EQ(traced("\"request\":\"playerIsShot\""), 0) << "never shot while under the bed";
}

INSTANTIATE_TEST_SUITE_P(Beds, UnderTheBed,
                         ::testing::Values(BedCase{"SeenGoingUnder", true}, BedCase{"Unseen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

struct OneHunterCase {
    const char* name;
    int difficulty, choice;
};

class HeIsOutOfIt : public GranpaHouse, public ::testing::WithParamInterface<OneHunterCase> {};

// Left out by the menu's choice (or in Practice) he walks his rounds unseen and harms no one: a player
// standing in his way for a minute is never seen, aimed at, shot or taken, and he sleeps nowhere.
TEST_P(HeIsOutOfIt, ThePlayerInHisWayForAMinuteIsSafe) {
    const OneHunterCase c = GetParam();
    prepareHouseEngine(engine);
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    stored::write(engine.prefs(), stored::brimlagrampsboth, c.choice);
    engine.trace().captureInMemory(true);
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(17);
    him = find("GranpaParent")->getComponent<EnemyAIGrandpa>();
    // She hunts (or would): put away, so that only he is watched.
    find("BrimlaParent")->setActive(false);
    GameObject* man = find("GranpaParent");
    GameObject* player = find("Player");
    const Vec3 start = man->transform().position();
    bool moved = false;
    for (int i = 0; i < 600; i++) {
        if (i % 20 == 0) {
            const Vec3 at = man->transform().position() + man->transform().forward() * 6.0f +
                            Vec3(0, rig::restingOriginAboveFloor(), 0);
            player->transform().setPositionAndRotation(at, lookRotation(-man->transform().forward()));
        }
        engine.runFor(0.1);
        moved |= glm::length(man->transform().position() - start) > 2;
    }
    EXPECT_TRUE(moved) << "he kept walking";
    EXPECT_EQ(traced("\"event\":\"granpaChase\""), 0);
    EXPECT_EQ(traced("\"event\":\"granpaAims\""), 0);
    EXPECT_EQ(traced("\"event\":\"granpaFires\""), 0);
    EXPECT_EQ(traced("\"event\":\"granpaCapture\""), 0);
    EXPECT_EQ(traced("\"event\":\"granpaSleeps\""), 0);
    EXPECT_EQ(traced("\"event\":\"capture\""), 0);
    EXPECT_FALSE(him->granpaSleeping);
}

INSTANTIATE_TEST_SUITE_P(Settings, HeIsOutOfIt,
                         ::testing::Values(OneHunterCase{"Practice", stored::Practice, stored::BothEnemies},
                                           OneHunterCase{"OnlyTheOldWoman", stored::Normal, stored::OnlyOldWoman}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

// Both hunting at once, both on the player: she takes him at arm's reach while he has him in his
// sights; one capture, one end of the day, and no shot into her capture.
TEST_F(GranpaHouse, BothAtOnceMakeOneCapture) {
    load(stored::BothEnemies);
    place("GranpaParent", {20, 0, 4}, 0);
    place("BrimlaParent", {20.5f, 0, 13}, 180);
    standAndAim({20.5f, 0, 15}, {20.5f, 3.4f, 13});
    ASSERT_TRUE(runUntil(10, [&] { return traced("\"event\":\"capture\"") > 0; }));
    EXPECT_GE(traced("\"event\":\"granpaChase\""), 1) << "he had the player in sight";
    engine.runFor(12);
    EXPECT_EQ(traced("\"event\":\"capture\""), 1);
    EXPECT_EQ(traced("\"event\":\"endDay\""), 1);
    EXPECT_EQ(traced("\"request\":\"brimlaTakePlayer\""), 1);
    EXPECT_EQ(traced("\"event\":\"granpaCapture\""), 0);
    EXPECT_EQ(traced("\"event\":\"granpaFires\""), 0) << "he held his fire while she had the player";
}

}  // namespace
}  // namespace moat::test

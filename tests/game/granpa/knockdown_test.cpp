// Knocked down and back: a shot or a stun on the old man, the recovery's times by difficulty, where he
// comes back, a shotgun he finds in his way.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/stored_settings.h"
#include "tests/game/granpa/granpa_fixture.h"

namespace moat::test {
namespace {

constexpr double kStep = 0.02;

TEST(Recovery, TimesFollowTheDifficulty) {
    struct {
        int difficulty;
        float respawn, stun;
    } cases[] = {{stored::Easy, 120, 60},   {stored::Normal, 60, 25},   {stored::Hard, 30, 10},
                 {stored::Extreme, 15, 5},  {stored::Practice, -1, -1}, {9, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(RestartRealBase::respawnTime(c.difficulty), c.respawn) << c.difficulty;
        EXPECT_FLOAT_EQ(RestartRealBase::stunTime(c.difficulty), c.stun) << c.difficulty;
    }
}

class Knocked : public GranpaTest {
protected:
    // A template that counts its copies.
    Prefab counting(int& copies) {
        return Prefab{"GranpaRagdollShoot", [&copies](Scene& s) {
                          copies++;
                          return s.createObject("GranpaRagdollShoot");
                      }};
    }
};

// Shot, he goes down at once: his body away, his behaviour off, a ragdoll where he stood.
TEST_F(Knocked, AShotPutsHimDown) {
    build();
    int copies = 0;
    ai->brimlaForceRagdoll = counting(copies);
    ai->hitByGun = true;
    step(kStep);
    EXPECT_TRUE(ai->ragdollSpawn);
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(ai->granpaWillShoot);
    run(1);
    EXPECT_EQ(copies, 1);
}

// Shot asleep, his standing body makes no ragdoll (the sofa's own falls instead).
TEST_F(Knocked, ShotAsleepHisStandingBodyMakesNoRagdoll) {
    build();
    int copies = 0;
    ai->brimlaForceRagdoll = counting(copies);
    placeHim(pointPos(9) + Vec3(0, 0, -1));
    ai->target = point(9);
    ASSERT_TRUE(runUntil(3, [&] { return ai->granpaSleeping; }));
    ai->hitByGun = true;
    step(kStep);
    EXPECT_TRUE(ai->ragdollSpawn);
    EXPECT_EQ(copies, 0);
}

struct StunCase {
    int difficulty;
    float lasts;  // negative: until the day ends
};

class Stun : public Knocked, public ::testing::WithParamInterface<StunCase> {};

// Stunned, he reels where he stands, his gun can be taken, and he is himself again after the
// difficulty's time (never, in Practice, before the day ends).
TEST_P(Stun, LastsTheDifficultysTime) {
    const StunCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    build();
    ai->getStunned = true;
    step(kStep);
    EXPECT_TRUE(ai->granpaIsStunned);
    EXPECT_TRUE(back->GranpaIsStunned);
    EXPECT_EQ(gun->tag(), "shotgungranpa");
    EXPECT_TRUE(playing("Stunned"));
    EXPECT_FLOAT_EQ(agentSpeed(), 0);
    const double from = now();
    const bool ended = runUntil(c.lasts > 0 ? c.lasts + 1 : 70, [&] { return !back->GranpaIsStunned; });
    if (c.lasts < 0) {
        EXPECT_FALSE(ended);
        back->playerDead = true;  // the day ends
        step(kStep);
        EXPECT_FALSE(back->GranpaIsStunned);
    } else {
        ASSERT_TRUE(ended);
        EXPECT_NEAR(now() - from, c.lasts, 0.1);
    }
    EXPECT_FALSE(ai->getStunned);
    EXPECT_FALSE(ai->granpaIsStunned);
    EXPECT_EQ(gun->tag(), "granpa");
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stun,
                         ::testing::Values(StunCase{stored::Easy, 60}, StunCase{stored::Normal, 25},
                                           StunCase{stored::Hard, 10}, StunCase{stored::Extreme, 5},
                                           StunCase{stored::Practice, -1}),
                         [](const auto& info) { return "D" + std::to_string(info.param.difficulty); });

// A shot while stunned ends the stun at once: he is down, not reeling.
TEST_F(Knocked, AShotEndsAStun) {
    build();
    ai->getStunned = true;
    step(kStep);
    ai->hitByGun = true;
    step(kStep);
    step(kStep);
    EXPECT_FALSE(back->GranpaIsStunned);
    EXPECT_TRUE(ai->ragdollSpawn);
}

struct ReturnCase {
    int difficulty;
    float after;
};

class Return : public Knocked, public ::testing::WithParamInterface<ReturnCase> {};

// The faded ragdoll hands over: he is back the difficulty's time later, on his feet, at a respawn
// point.
TEST_P(Return, ComesTheDifficultysTimeAfterTheFade) {
    const ReturnCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    build();
    int copies = 0;
    ai->brimlaForceRagdoll = counting(copies);
    ai->hitByGun = true;
    step(kStep);
    // The fade is over: its hand-over.
    back->setTime2();
    back->startTimer2 = true;
    back->haveFinishedSpawn = false;
    const double from = now();
    ASSERT_TRUE(runUntil(c.after + 1, [&] { return back->respawns() > 0; }));
    EXPECT_NEAR(now() - from, c.after, 0.1);
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(ai->hitByGun);
    EXPECT_FALSE(ai->ragdollSpawn);
    EXPECT_FLOAT_EQ(ai->safeTimer, 100);
    EXPECT_FLOAT_EQ(back->timerCount, 30);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Return,
                         ::testing::Values(ReturnCase{stored::Easy, 120}, ReturnCase{stored::Normal, 60},
                                           ReturnCase{stored::Hard, 30}, ReturnCase{stored::Extreme, 15},
                                           ReturnCase{stored::Practice, 30}),  // the last value (30 at start)
                         [](const auto& info) { return "D" + std::to_string(info.param.difficulty); });

// Where he comes back: by the draw and the player's floor.
TEST_F(Knocked, RespawnPointFollowsTheDrawAndTheFloor) {
    build();
    // draw 1..4 (rows) x cellar, first, second, third floor (columns)
    constexpr int kTable[4][4] = {{1, 1, 1, 3}, {2, 2, 3, 4}, {3, 1, 4, 3}, {4, 2, 3, 4}};
    bool* floors[] = {&back->playerOnCellarFloor, &back->playerOnFirstFloor, &back->playerOnSecondFloor,
                      &back->playerOnThirdFloor};
    for (int floor = 0; floor < 4; floor++) {
        for (bool* f : floors) *f = false;
        *floors[floor] = true;
        std::set<int> draws;
        for (int i = 0; i < 40 && draws.size() < 4; i++) {
            back->haveFinishedSpawn = false;
            back->playerDead = true;
            step(kStep);
            back->playerDead = false;
            const int draw = static_cast<int>(back->RandomNR);
            draws.insert(draw);
            GameObject* expected = engine.scene().find("GrandpaStartPos" + std::to_string(kTable[draw - 1][floor]));
            EXPECT_LT(distance(him->transform().position(), expected->transform().position()), 0.6f)
                << "floor " << floor << " draw " << draw;
        }
        EXPECT_EQ(draws.size(), 4u) << floor;
    }
    // On no floor at all he comes back where he was.
    for (bool* f : floors) *f = false;
    placeHim({5, 0, 5});
    step(kStep);
    back->haveFinishedSpawn = false;
    back->playerDead = true;
    step(kStep);
    EXPECT_LT(distance(him->transform().position(), Vec3(5, 0, 5)), 0.6f);
}

// After the player has won nobody comes back, and a stun ends.
TEST_F(Knocked, AfterTheWinNothingComesBack) {
    build();
    ai->hitByGun = true;
    step(kStep);
    ai->PlayerEscaped = true;
    back->timerCount = 1;
    back->startTimer2 = true;
    back->GranpaIsStunned = true;
    run(3);
    EXPECT_EQ(back->respawns(), 0);
    EXPECT_FALSE(back->GranpaIsStunned);
}

// Without his gun, his hands are empty; a shotgun lying in his way is taken up.
TEST_F(Knocked, HePicksUpAShotgunInHisWay) {
    build();
    back->granpaHoldWeapon = false;
    step(kStep);
    EXPECT_FALSE(gun->activeSelf());
    GameObject* lying;
    {
        Scene::BuildScope scope(engine.scene());
        lying = make("Shotgun(Clone)");
        lying->setTag("shotgun");
        lying->transform().setPosition({0, 0.2f, 1.0f});
        lying->addComponent<BoxCollider>()->setSize({0.3f, 0.2f, 2});
        lying->addComponent<Rigidbody>();
    }
    ASSERT_TRUE(runUntil(2, [&] { return back->granpaHoldWeapon; }));
    EXPECT_TRUE(gun->activeSelf());
    step(kStep);
    EXPECT_EQ(engine.scene().find("Shotgun(Clone)"), nullptr);
}

// Reeling or shot, he takes up nothing.
TEST_F(Knocked, StunnedHeTakesUpNoShotgun) {
    build();
    back->granpaHoldWeapon = false;
    ai->getStunned = true;
    step(kStep);
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* lying = make("Shotgun(Clone)");
        lying->setTag("shotgun");
        lying->transform().setPosition({0, 0.2f, 0.5f});
        lying->addComponent<BoxCollider>()->setSize({0.3f, 0.2f, 2});
        lying->addComponent<Rigidbody>();
    }
    run(1);
    EXPECT_FALSE(back->granpaHoldWeapon);
    EXPECT_NE(engine.scene().find("Shotgun(Clone)"), nullptr);
}

}  // namespace
}  // namespace moat::test

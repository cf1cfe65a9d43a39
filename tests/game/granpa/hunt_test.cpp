// The old man's hunt: his difficulty rows, his patrol choices, his sleep on the sofa, the window in
// which he raises the gun, where his shot goes and what it hits.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/stored_settings.h"
#include "game/player/fps_controller.h"
#include "game/run/player_caught.h"
#include "tests/game/granpa/granpa_fixture.h"

namespace moat::test {
namespace {

constexpr double kStep = 0.02;

// ---- Difficulty ----------------------------------------------------------------------------------

struct RowCase {
    int difficulty, who;
    float follow, clip, howLong, aimTime, accMin, accMax;
    bool avoidance;
};

class Rows : public GranpaTest, public ::testing::WithParamInterface<RowCase> {};

// The chase, the time he aims before he fires and his spread come from the difficulty; Practice keeps
// the scene's aiming values, and with only the old woman hunting he runs unseen at 4.
TEST_P(Rows, ComeFromTheDifficulty) {
    const RowCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    stored::write(engine.prefs(), stored::brimlagrampsboth, c.who);
    build();
    EXPECT_FLOAT_EQ(ai->brimlasFollowSpeed, c.follow);
    EXPECT_FLOAT_EQ(ai->brimlasAnimFollowSpeed, c.clip);
    EXPECT_FLOAT_EQ(ai->howLongFollow, c.howLong);
    EXPECT_FLOAT_EQ(ai->beforeShootTime, c.aimTime);
    EXPECT_FLOAT_EQ(steps->hitAccMin, c.accMin);
    EXPECT_FLOAT_EQ(steps->hitAccMax, c.accMax);
    EXPECT_GE(steps->Inaccuracy, c.accMin);
    EXPECT_LE(steps->Inaccuracy, c.accMax);
    EXPECT_EQ(agent->obstacleAvoidance(), c.avoidance);
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, Rows,
    ::testing::Values(RowCase{stored::Easy, 0, 2.5f, 1.25f, 6, 1.5f, -0.1f, 0.4f, true},
                      RowCase{stored::Normal, 0, 3.8f, 1.9f, 8, 1.2f, -0.5f, 0.4f, true},
                      RowCase{stored::Hard, 0, 5, 2.5f, 10, 0.7f, -0.9f, 0.3f, true},
                      RowCase{stored::Extreme, 0, 8.5f, 4.25f, 12, 0.6f, -1.2f, 0.2f, true},
                      // Practice: the scene's aim time and spread (the fixture's, the game's defaults).
                      RowCase{stored::Practice, 0, 4, 2, 8, 1.2f, -0.5f, 0.4f, false},
                      RowCase{stored::Hard, stored::OnlyOldWoman, 4, 2, 10, 0.7f, -0.9f, 0.3f, false}),
    [](const auto& info) { return "D" + std::to_string(info.param.difficulty) + "W" + std::to_string(info.param.who); });

// ---- Patrol --------------------------------------------------------------------------------------

TEST_F(GranpaTest, PatrolNumbersMapOntoHisNinePoints) {
    build();
    struct {
        float n;
        int point;  // 0: none
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {9, 5}, {16, 8}, {17, 9}, {18, 9}, {0, 0}, {19, 0}, {-3, 0}};
    for (const auto& c : cases) {
        GameObject* p = ai->patrolPoint(c.n);
        EXPECT_EQ(p, c.point ? point(c.point) : nullptr) << c.n;
    }
}

struct ArrivalCase {
    int at;
    int lo, hi;        // the points the next leg can go to
    bool keepsNoise;   // the noise flag is left for newNav to clear
};

class Arrival : public GranpaTest, public ::testing::WithParamInterface<ArrivalCase> {};

// Reaching the dining room sends him on to points 3..9, the kitchen to 4..9, whatever the draw.
TEST_P(Arrival, SendsHimOnWithinItsRange) {
    const ArrivalCase c = GetParam();
    build();
    for (int trial = 0; trial < 12; trial++) {
        placeHim(point(c.at)->transform().position());
        ai->target = point(c.at);
        ai->number = 0;
        ASSERT_TRUE(runUntil(2, [&] { return ai->target.get() != point(c.at); })) << trial;
        const GameObject* next = ai->target.get();
        int k = 0;
        for (int i = 1; i <= 9; i++)
            if (point(i) == next) k = i;
        EXPECT_GE(k, c.lo) << trial;
        EXPECT_LE(k, c.hi) << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Points, Arrival,
                         ::testing::Values(ArrivalCase{2, 3, 9, false}, ArrivalCase{3, 4, 9, true}),
                         [](const auto& info) { return "nav" + std::to_string(info.param.at); });

// The watchdog of a standing old man fires only in the second after 40 s, so one set to 100 by a
// recovery never fires while he stands.
TEST_F(GranpaTest, StandingWatchdogFiresOnlyJustAfterFortySeconds) {
    build();
    placeHim(pointPos(5));
    ai->target = point(5);
    ai->waypointStop = false;
    ai->waypointStart = false;
    run(1);
    ai->safeTimer = 100;
    ai->number = 3;
    GameObject* before = ai->target.get();
    run(1);
    EXPECT_EQ(ai->target.get(), before);
    EXPECT_GT(ai->safeTimer, 100);
}

// ---- Sleep ---------------------------------------------------------------------------------------

TEST_F(GranpaTest, FallsAsleepOnTheSofaAndWakesAfterHisTime) {
    build();
    ai->Sleepingtime = 5;
    placeHim(pointPos(9) + Vec3(0, 0, -1));
    ai->target = point(9);
    ASSERT_TRUE(runUntil(3, [&] { return ai->granpaSleeping; }));
    EXPECT_TRUE(sleeping->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    const double asleep = now();
    ASSERT_TRUE(runUntil(7, [&] { return !ai->granpaSleeping; }));
    EXPECT_NEAR(now() - asleep, 5, 0.1);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(body->activeSelf());
    // Up from the sofa he heads for points 1..4.
    int k = 0;
    for (int i = 1; i <= 9; i++)
        if (ai->target.get() == point(i)) k = i;
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 4);
}

// In Practice (and with the old woman alone) he never sleeps: the sofa is one more point.
TEST_F(GranpaTest, UnseenHeNeverSleeps) {
    stored::write(engine.prefs(), stored::brimlagrampsboth, stored::OnlyOldWoman);
    build();
    placeHim(pointPos(9) + Vec3(0, 0, -1));
    ai->target = point(9);
    run(3);
    EXPECT_FALSE(ai->granpaSleeping);
    EXPECT_NE(ai->target.get(), point(9));
}

struct WakeCase {
    const char* name;
    void (*raise)(GranpaTest&);
};

class Wake : public GranpaTest, public ::testing::WithParamInterface<WakeCase> {
public:
    EnemyAIGrandpa* man() { return ai; }
    GameObject* playerObj() { return playerBody; }
};

// Any capture of the player, by anyone, wakes him at once.
TEST_P(Wake, AnyCaptureWakesHimAtOnce) {
    build();
    placeHim(pointPos(9) + Vec3(0, 0, -1));
    ai->target = point(9);
    ASSERT_TRUE(runUntil(3, [&] { return ai->granpaSleeping; }));
    GetParam().raise(*this);
    step(kStep);
    EXPECT_FALSE(ai->granpaSleeping);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(body->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Captures, Wake,
    ::testing::Values(WakeCase{"his", [](GranpaTest& t) { static_cast<Wake&>(t).man()->playerGetCaught = true; }},
                      WakeCase{"hers", [](GranpaTest& t) { static_cast<Wake&>(t).man()->brimlaGetPlayer = true; }},
                      WakeCase{"monster", [](GranpaTest& t) { static_cast<Wake&>(t).man()->monsterGetPlayer = true; }},
                      WakeCase{"third", [](GranpaTest& t) { static_cast<Wake&>(t).man()->vorthessaGetPlayer = true; }},
                      WakeCase{"player", [](GranpaTest& t) {
                                   static_cast<Wake&>(t).playerObj()->getComponent<FPSControllerNEW>()->playerCaught = true;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A noise of his wakes him, and he goes to see.
TEST_F(GranpaTest, HisNoiseWakesHimAndHeGoesToIt) {
    build();
    placeHim(pointPos(9) + Vec3(0, 0, -1));
    ai->target = point(9);
    ASSERT_TRUE(runUntil(3, [&] { return ai->granpaSleeping; }));
    GameObject* marker = markerAt(pointPos(1));
    ai->brimlaHearObject = true;
    step(kStep);
    step(kStep);
    EXPECT_FALSE(ai->granpaSleeping);
    EXPECT_EQ(ai->target.get(), marker);
    EXPECT_FLOAT_EQ(agentSpeed(), ai->brimlasFollowSpeed);
}

// Asleep, neither a player beside the sofa nor the teddy gets his hidden body up to chase or take.
TEST_F(GranpaTest, AsleepHeNeitherChasesNorCaptures) {
    build();
    placeHim(pointPos(9) + Vec3(0, 0, -1));
    ai->target = point(9);
    ASSERT_TRUE(runUntil(3, [&] { return ai->granpaSleeping; }));
    placePlayer(him->transform().position() + Vec3(0, 0, 2));
    for (int i = 0; i < 100; i++) {
        ai->seePlayer = true;
        ai->playerHaveTeddy = true;
        step(kStep);
    }
    EXPECT_TRUE(ai->granpaSleeping);
    EXPECT_FALSE(ai->brimlaIsFollow);
    EXPECT_FALSE(ai->playerGetCaught);
    EXPECT_FALSE(playerBody->getComponent<playerCaught>()->granpaTakePlayer);
    EXPECT_FALSE(ai->granpaWillShoot);
}

// ---- The shooting window -------------------------------------------------------------------------

struct WindowCase {
    int difficulty;
    float distance;   // from the player's eye to his
    float seenFor;    // seconds of continuous sight
    bool shoots;
};

class Window : public GranpaTest, public ::testing::WithParamInterface<WindowCase> {};

// He raises the gun only beyond arm's reach (3.5) and within 18, after keeping the player in sight for
// the difficulty's aiming time.
TEST_P(Window, RaisesTheGunOnlyInsideIt) {
    const WindowCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    build();
    placeHim({0, 0, 0});
    agent->setEnabled(false);  // he stands where he is put; the distance is all that counts here
    ai->seePlayer = true;
    ai->brimlaIsFollow = true;
    ai->huntPlayer = true;
    placePlayer({0, 3.6f - 2.1f, c.distance + 0.2f});
    bool raised = false;
    for (double t = 0; t < c.seenFor; t += kStep) {
        ai->seePlayer = true;
        step(kStep);
        raised = raised || ai->granpaWillShoot;
    }
    EXPECT_EQ(raised, c.shoots) << ai->distance;
    if (c.shoots) {
        EXPECT_TRUE(playing("shootGun"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Distances, Window,
    ::testing::Values(WindowCase{stored::Normal, 3.3f, 2.0f, false}, WindowCase{stored::Normal, 3.8f, 2.0f, true},
                      WindowCase{stored::Normal, 17.7f, 2.0f, true}, WindowCase{stored::Normal, 18.3f, 2.0f, false},
                      WindowCase{stored::Normal, 10, 1.1f, false}, WindowCase{stored::Normal, 10, 1.35f, true},
                      WindowCase{stored::Easy, 10, 1.4f, false}, WindowCase{stored::Easy, 10, 1.65f, true},
                      WindowCase{stored::Hard, 10, 0.6f, false}, WindowCase{stored::Hard, 10, 0.85f, true},
                      WindowCase{stored::Extreme, 10, 0.5f, false}, WindowCase{stored::Extreme, 10, 0.75f, true}),
    [](const auto& info) {
        return "D" + std::to_string(info.param.difficulty) + "_" + std::to_string(int(info.param.distance * 10)) + "_" +
               std::to_string(int(info.param.seenFor * 100));
    });

// A step out of sight starts the aiming over.
TEST_F(GranpaTest, LosingSightForAStepStartsTheAimOver) {
    build();
    placeHim({0, 0, 0});
    agent->setEnabled(false);
    ai->brimlaIsFollow = true;
    ai->huntPlayer = true;
    placePlayer({0, 1.5f, 10});
    for (double t = 0; t < 1.0; t += kStep) {
        ai->seePlayer = true;
        step(kStep);
    }
    ai->seePlayer = false;
    step(kStep);
    for (double t = 0; t < 1.0; t += kStep) {
        ai->seePlayer = true;
        step(kStep);
        ASSERT_FALSE(ai->granpaWillShoot) << t;
    }
}

// While he aims, neither his speed nor his clip is his patrol's.
TEST_F(GranpaTest, AimingHoldsHimStill) {
    build();
    placeHim({0, 0, 0});
    placePlayer({0, 1.5f, 10});
    for (double t = 0; t < 2.0; t += kStep) {
        ai->seePlayer = true;
        step(kStep);
        if (ai->granpaWillShoot) break;
    }
    ASSERT_TRUE(ai->granpaWillShoot);
    for (int i = 0; i < 20; i++) {
        ai->seePlayer = true;
        step(kStep);
        EXPECT_FLOAT_EQ(agentSpeed(), 0);
        EXPECT_TRUE(playing("shootGun"));
    }
}

// ---- The shot ------------------------------------------------------------------------------------

TEST(GranpaAim, WithinEightEveryShotIsAimedBeyondOnlyWithoutSpread) {
    struct {
        float inaccuracy, distance;
        bool aimed;
    } cases[] = {{0.3f, 7.9f, true}, {0.3f, 8.1f, false}, {0.0f, 15, true}, {-0.4f, 15, true}, {0.01f, 15, false}};
    for (const auto& c : cases) EXPECT_EQ(GranpaFootstep::aimedShot(c.inaccuracy, c.distance), c.aimed);
}

// The share of aimed shots beyond 8 units by difficulty: the spread range below zero.
TEST(GranpaAim, ShareOfAimedShotsFollowsTheSpread) {
    struct {
        int difficulty;
        double share;
    } cases[] = {{stored::Easy, 0.2}, {stored::Normal, 0.556}, {stored::Hard, 0.75}, {stored::Extreme, 0.857}};
    Random rng(7);
    for (const auto& c : cases) {
        float lo = 0, hi = 0;
        ASSERT_TRUE(GranpaFootstep::difficultySpread(c.difficulty, lo, hi));
        int aimed = 0;
        const int n = 20000;
        for (int i = 0; i < n; i++) aimed += GranpaFootstep::aimedShot(rng.range(lo, hi), 12) ? 1 : 0;
        EXPECT_NEAR(double(aimed) / n, c.share, 0.015) << c.difficulty;
    }
}

// What his shot does by what it strikes, 0.15 s after the gun goes off.
TEST_F(GranpaTest, AnAimedShotAtThePlayerIsHisDeath) {
    build();
    agent->setEnabled(false);
    placeHim({0, 0, 0});
    placePlayer({0, 0, 6});
    steps->Inaccuracy = 0.2f;
    ai->distance = 6;
    steps->granpaShoot();
    step(0.1);
    EXPECT_TRUE(steps->bulletHit);
    EXPECT_FALSE(playerBody->getComponent<playerCaught>()->playerIsShot);
    step(0.1);
    EXPECT_FALSE(steps->bulletHit);
    EXPECT_TRUE(playerBody->getComponent<playerCaught>()->playerIsShot);
    EXPECT_TRUE(herAi->granpaGetPlayer);
    EXPECT_TRUE(ai->playerGetCaught);
    // A new spread is drawn for the next shot.
    EXPECT_GE(steps->Inaccuracy, steps->hitAccMin);
    EXPECT_LE(steps->Inaccuracy, steps->hitAccMax);
}

TEST_F(GranpaTest, HisShotCanTakeTheOldWomanDown) {
    build();
    agent->setEnabled(false);
    placeHim({30, 0, 20});  // facing north, she stands 10 ahead
    placePlayer({0, 0, -36});
    steps->Inaccuracy = 0;
    steps->playerHitpoint = her;  // his aim passes where she stands
    her->transform().setPosition({30, 0, 30});
    steps->granpaShoot();
    step(0.2);
    EXPECT_TRUE(herAi->hitByGun);
    EXPECT_FALSE(playerBody->getComponent<playerCaught>()->playerIsShot);
}

TEST_F(GranpaTest, AShotIntoTheOpenIsTriedAgainUntilItStrikes) {
    build();
    agent->setEnabled(false);
    placeHim({0, 0, 0}, 180);  // facing away from everything but the open yard
    placePlayer({0, 0, -36});
    steps->hitAccMin = steps->hitAccMax = steps->Inaccuracy = 0.3f;
    ai->distance = 30;
    steps->granpaShoot();
    step(0.2);
    EXPECT_TRUE(steps->bulletHit);
    // A wall is put up in the line of fire: the next frame's ray strikes it.
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* wall = make("Wall");
        wall->transform().setPosition({0, 2, -6});
        wall->addComponent<BoxCollider>()->setSize({20, 8, 0.5f});
    }
    step(0.02);
    step(0.02);
    EXPECT_FALSE(steps->bulletHit);
}

// ---- Both at once --------------------------------------------------------------------------------

// Her capture holds him: he neither shoots into it nor takes the player a second time.
TEST_F(GranpaTest, HerCaptureStopsHisHunt) {
    build();
    placeHim({0, 0, 0});
    placePlayer({0, 0, 2.5f});
    herAi->setEnabled(true);
    herAi->granpa = him;
    herAi->player = playerBody;
    herAi->startSequence(herAi->Playercaught(), "test");
    EXPECT_TRUE(ai->brimlaGetPlayer);
    EXPECT_TRUE(ai->playerGetCaught);
    for (int i = 0; i < 60; i++) {
        ai->seePlayer = true;
        step(kStep);
    }
    EXPECT_FALSE(playerBody->getComponent<playerCaught>()->granpaTakePlayer);
    EXPECT_FALSE(ai->granpaWillShoot);
    EXPECT_FLOAT_EQ(agentSpeed(), 0);
}

// His capture holds her.
TEST_F(GranpaTest, HisCaptureTellsHer) {
    build();
    placeHim({0, 0, 0});
    placePlayer({0, 0, 2.0f});
    for (int i = 0; i < 30 && !ai->playerGetCaught; i++) {
        ai->seePlayer = true;
        step(kStep);
    }
    ASSERT_TRUE(ai->playerGetCaught);
    EXPECT_TRUE(ai->attackingPlayer);
    EXPECT_TRUE(herAi->granpaGetPlayer);
}

}  // namespace
}  // namespace moat::test

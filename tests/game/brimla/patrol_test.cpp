// Her patrol: which points a choice can land on, the waits, the watchdogs, and a target that vanishes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "tests/game/brimla/brimla_fixture.h"

namespace moat::test {
namespace {

struct RangeCase {
    const char* name;
    int arriveAt;  // 0: a point she has waited at (the usual 1..32 draw)
    int lo, hi;
};

class PatrolRange : public BrimlaTest, public ::testing::WithParamInterface<RangeCase> {};

// Each draw lands in the range and sends her to the matching point: ceil(number / 2).
TEST_P(PatrolRange, ArrivalDrawsFromItsRange) {
    const RangeCase c = GetParam();
    build();
    int seenLo = 99, seenHi = 0;
    for (int trial = 0; trial < 60; trial++) {
        const int at = c.arriveAt ? c.arriveAt : 2;
        GameObject* p = point(at);
        ai->target = p;
        ai->number = 0;
        ai->waypointStop = c.arriveAt == 0;  // the usual draw comes at the end of a wait
        ai->waypointStart = c.arriveAt != 0;
        ai->timer = c.arriveAt == 0 ? 9.99f : 0;
        placeHer(p->transform().position());
        ASSERT_TRUE(runUntil(2, [&] { return ai->number != 0; })) << "trial " << trial;
        const int n = static_cast<int>(ai->number);
        ASSERT_GE(n, c.lo);
        ASSERT_LE(n, c.hi);
        EXPECT_EQ(ai->target.get(), point((n + 1) / 2));
        seenLo = std::min(seenLo, n);
        seenHi = std::max(seenHi, n);
    }
    // Sixty draws cover most of the range: the bounds are not narrower than asked.
    EXPECT_LE(seenLo, c.lo + 3);
    EXPECT_GE(seenHi, c.hi - 3);
}

INSTANTIATE_TEST_SUITE_P(Draws, PatrolRange,
                         ::testing::Values(RangeCase{"AfterAWait", 0, 1, 32}, RangeCase{"AtNav1", 1, 3, 32},
                                           RangeCase{"AtNav7", 7, 15, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrimlaTest, PatrolNumbersMapToPointsAndOthersLeaveTheTarget) {
    build();
    for (int n = 1; n <= 32; n++) EXPECT_EQ(ai->patrolPoint(static_cast<float>(n)), point((n + 1) / 2)) << n;
    for (float n : {0.0f, -3.0f, 33.0f, 100.0f}) EXPECT_EQ(ai->patrolPoint(n), nullptr) << n;
    ai->target = point(5);
    ai->number = 40;
    ai->newNav();
    EXPECT_EQ(ai->target.get(), point(5));
}

// At an ordinary point she waits 10 s, then chooses again; the hubs send her on at once.
TEST_F(BrimlaTest, SheWaitsTenSecondsAtAPointButNeverAtTheHubs) {
    build();
    placeHer(pointPos(6) + Vec3(6, 0, 0));
    ai->number = 11;  // nav6
    ai->waypointStop = false;
    ai->waypointStart = true;
    ai->newNav();
    ASSERT_TRUE(runUntil(20, [&] { return ai->waypointStop; }));
    const double arrived = now();
    EXPECT_EQ(ai->target.get(), point(6));
    ASSERT_TRUE(runUntil(12, [&] { return ai->target.get() != point(6) || !ai->waypointStop; }));
    EXPECT_NEAR(now() - arrived, 10.0, 0.05);
    EXPECT_TRUE(ai->waypointStart);
    EXPECT_NEAR(agentSpeed(), ai->walkSpeed, 1e-5f);

    // nav1: no wait at all.
    placeHer(pointPos(1) + Vec3(3, 0, 0));
    ai->number = 1;
    ai->newNav();
    ASSERT_TRUE(runUntil(10, [&] { return ai->target.get() != point(1); }));
    EXPECT_FALSE(ai->waypointStop);
}

// The day start sets the wait timer to 20: she leaves her start point on the first step.
TEST_F(BrimlaTest, ANewDaysTimerSendsHerOutAtOnce) {
    build();
    ai->target = point(3);
    ai->waypointStop = true;
    ai->timer = 20;
    ai->number = 0;
    step(engine.time().fixedDeltaTime());
    EXPECT_GE(ai->number, 1);
    EXPECT_FALSE(ai->waypointStop);
}

struct WatchdogCase {
    const char* name;
    bool moving;
    float seconds;
};

class Watchdog : public BrimlaTest, public ::testing::WithParamInterface<WatchdogCase> {};

// 80 s on the move or 40 s standing without a chase: she gives up on her target and patrols anew.
TEST_P(Watchdog, FiresAfterItsTime) {
    const WatchdogCase c = GetParam();
    build();
    // A target she can never reach keeps her walking; one she stands on with a long wait keeps her still.
    GameObject* far = engine.scene().createObject("faraway");
    if (c.moving) {
        far->transform().setPosition({39, 0, 39});
        placeHer({-39, 0, -39});
        ai->walkSpeed = 0.4f;
    } else {
        far->transform().setPosition({0, 0, 0});
        placeHer({0, 0, 0});
    }
    ai->number = 0;
    ai->newNav();
    ai->target = far;
    ai->waypointStop = false;
    ai->waypointStart = false;
    ai->brimlaHearObject = !c.moving;  // a noise she cannot place does not stop the watchdog
    const double t0 = now();
    ASSERT_TRUE(runUntil(c.seconds + 2, [&] { return ai->target.get() != far; }));
    EXPECT_NEAR(now() - t0, c.seconds, 0.1);
    EXPECT_FALSE(ai->brimlaHearObject);
    EXPECT_GE(ai->number, 1);
}

INSTANTIATE_TEST_SUITE_P(Times, Watchdog,
                         ::testing::Values(WatchdogCase{"Moving", true, 80}, WatchdogCase{"Standing", false, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// A noise marker destroyed under her, while she runs to it or while the player is being taken, sends
// her back to nav1 without a fault.
TEST_F(BrimlaTest, AVanishedTargetFallsBackToNav1) {
    build();
    for (bool caught : {false, true}) {
        GameObject* marker = engine.scene().createObject("TempNavObjects(Clone)");
        marker->transform().setPosition({10, 0, 10});
        ai->target = marker;
        ai->playerGetCaught = caught;
        step(engine.time().fixedDeltaTime());
        engine.scene().destroy(marker);
        run(0.1);
        EXPECT_EQ(ai->target.get(), point(1)) << caught;
    }
}

}  // namespace
}  // namespace moat::test

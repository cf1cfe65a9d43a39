// The capture controller: one sequence per way of losing a day, its waits and hand-over to the end
// of the day, the order two requests in one frame are served in, the day-ending guard, the zoom and
// the third enemy's stare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/capture/capture_fixture.h"

namespace moat::test {
namespace {

class CaptureTest : public EngineTest {
protected:
    CaptureScene s{engine};
    void SetUp() override {
        s.build();
        s.untilDayOne();
    }
    void raise(bool playerCaught::*flag) { s.caught->*flag = true; }
};

struct RequestCase {
    const char* name;
    bool playerCaught::*flag;
    double toEndDay;  // seconds from the request to EndDay.endDay
    bool facesTaker;  // the eye turns toward the taker (its idle clip off) while it runs
};

const RequestCase kRequests[] = {
    {"brimlaTakePlayer", &playerCaught::brimlaTakePlayer, 2.8, true},
    {"granpaTakePlayer", &playerCaught::granpaTakePlayer, 2.8, true},
    {"monsterTakePlayer", &playerCaught::monsterTakePlayer, 4.1, true},
    {"playerFallDead", &playerCaught::playerFallDead, 2.2, false},
    {"vorthessaTakePlayer", &playerCaught::vorthessaTakePlayer, 2.8, false},
    {"playerIsShot", &playerCaught::playerIsShot, 2.8, false},
};

class CaptureRequest : public CaptureTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(CaptureRequest, FreezesTheControlsAndHandsOverToTheEndOfTheDayOnce) {
    const RequestCase& c = GetParam();
    const double t0 = s.now();
    raise(c.flag);
    s.step();
    EXPECT_TRUE(s.caught->playerLostLife);
    EXPECT_EQ(s.captureRequests(), std::vector<std::string>{c.name});
    for (const char* control : {"joystick", "swipeControl", "crouchButtonParent", "optionButton", "pickUpButton",
                                "openDoorButton", "mittPrick", "allBedButtons", "lockpickButton"})
        EXPECT_FALSE(s.switchedOn(control)) << control;

    if (c.facesTaker) {
        const Vec3 before = s.obj("Main Camera")->transform().forward();
        s.run(0.5);
        EXPECT_FALSE(s.eyeAnimationOn());
        EXPECT_GT(std::acos(std::clamp(glm::dot(before, s.obj("Main Camera")->transform().forward()), -1.0f, 1.0f)), 0.3f);
    }
    const double t = s.untilEndDay(1);
    ASSERT_GT(t, 0);
    EXPECT_NEAR(t - t0, c.toEndDay, 0.05);
    EXPECT_FALSE(s.caught->playerLostLife);
    EXPECT_FALSE(s.caught->anyRequest());
    EXPECT_TRUE(s.eyeAnimationOn());
    s.run(8);
    EXPECT_EQ(s.end->endDaysStarted(), 1);
    EXPECT_EQ(s.caught->capturesStarted(), 1);
}

INSTANTIATE_TEST_SUITE_P(Requests, CaptureRequest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// Two takers in the same frame: the blocking rule alone has each block the other and the player would stay
// frozen for good; the first in the listed order is served, except that a fall goes before the moat
// monster and a gun.
TEST_F(CaptureTest, TwoRequestsInOneFrameServeOneAndEndOneDay) {
    struct Pair {
        bool playerCaught::*a;
        bool playerCaught::*b;
        const char* served;
    };
    const Pair pairs[] = {
        {&playerCaught::brimlaTakePlayer, &playerCaught::playerIsShot, "brimlaTakePlayer"},
        {&playerCaught::playerIsShot, &playerCaught::monsterTakePlayer, "monsterTakePlayer"},
        {&playerCaught::monsterTakePlayer, &playerCaught::playerFallDead, "playerFallDead"},
        {&playerCaught::granpaTakePlayer, &playerCaught::playerFallDead, "granpaTakePlayer"},
    };
    int day = 1;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.served);
        const size_t before = s.captureRequests().size();
        raise(p.a);
        raise(p.b);
        s.step();
        ASSERT_EQ(s.captureRequests().size(), before + 1);
        EXPECT_EQ(s.captureRequests().back(), p.served);
        day++;
        ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= day; }, 40), 0);
        EXPECT_EQ(s.controller->DayCounter, day);
        EXPECT_FALSE(s.caught->anyRequest());
    }
}

// From the first capture until the next day's controls are back, no request ends another day: a
// taker that strikes again during the black screen, the reset or the title card is ignored.
TEST_F(CaptureTest, OneDayEndingGuardFromTheCaptureUntilTheNextDaysControls) {
    raise(&playerCaught::brimlaTakePlayer);
    s.step();
    ASSERT_GT(s.untilEndDay(1), 0);
    // During the end of the day (after the capture's end step), in the reset and in the new day.
    for (double wait : {0.5, 3.5, 4.0}) {
        s.run(wait);
        raise(&playerCaught::granpaTakePlayer);
        raise(&playerCaught::playerFallDead);
        s.step();
        EXPECT_FALSE(s.caught->playerLostLife) << wait;
        EXPECT_FALSE(s.caught->anyRequest()) << wait;
    }
    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 2; }, 30), 0);
    EXPECT_EQ(s.controller->DayCounter, 2);
    EXPECT_EQ(s.controller->newDaysStarted(), 2);
    EXPECT_EQ(s.end->endDaysStarted(), 1);
    EXPECT_FALSE(s.end->dayEnding());

    // The next day's capture is served again.
    raise(&playerCaught::playerIsShot);
    s.step();
    EXPECT_TRUE(s.caught->playerLostLife);
    EXPECT_EQ(s.captureRequests().size(), 2u);
}

// The old woman's zoom: 60 to 30 degrees in 0.3 s, again on a later capture.
TEST_F(CaptureTest, TheZoomWorksOnEveryCapture) {
    for (int day = 2; day <= 3; day++) {
        SCOPED_TRACE(day);
        ASSERT_FLOAT_EQ(s.camera()->fieldOfView, 60);
        raise(&playerCaught::brimlaTakePlayer);
        s.caught->startFOV = true;
        s.step();
        const double t0 = s.now();
        ASSERT_GT(s.runUntil([&] { return s.caught->stopFOV; }, 2), 0);
        EXPECT_NEAR(s.now() - t0, 0.3, 0.04);
        EXPECT_LE(s.camera()->fieldOfView, 30);
        EXPECT_FALSE(s.caught->startFOV);
        ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= day; }, 40), 0);
        EXPECT_FALSE(s.caught->stopFOV);
    }
}

// The stare takes the player after 5 s times the difficulty's factor; nothing at all with the teddy
// in the wall.
TEST_F(CaptureTest, TheStareTakesThePlayerByDifficultyAndNotWithTheTeddyInTheWall) {
    s.caught->teddyInVagga = true;
    auto* tint = s.graphic("bloodScreen");
    const float alpha = tint->fadeAlpha();
    for (int i = 0; i < 600; i++) s.caught->faceVorthessa();
    s.step();
    EXPECT_EQ(s.caught->VorthessaSeeTimer, 0);
    EXPECT_FALSE(s.caught->vorthessaTakePlayer);
    EXPECT_FALSE(s.obj("playerSeeVorthessaAnim")->getComponent<Animation>()->isPlaying("LookAtVorthessa"));
    EXPECT_FLOAT_EQ(tint->fadeAlpha(), alpha);
    s.caught->teddyInVagga = false;

    struct Case {
        int difficulty;
        double seconds;
    };
    for (const Case c : {Case{stored::Easy, 5}, Case{stored::Normal, 5 / 3.0}, Case{stored::Hard, 1.25},
                         Case{stored::Extreme, 5 / 6.0}, Case{stored::Practice, 5}}) {
        SCOPED_TRACE(c.difficulty);
        stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
        s.caught->start();  // the factor is read at start
        s.caught->VorthessaSeeTimer = 0;
        double t = 0;
        // Called as the third enemy does, once a step (the frame time stays that of the last frame).
        while (!s.caught->vorthessaTakePlayer && t < 10) {
            s.caught->faceVorthessa();
            t += engine.time().deltaTime();
        }
        s.caught->vorthessaTakePlayer = false;
        EXPECT_NEAR(t, c.seconds, 0.04);
    }
}

// Nightmare mode: the capture sound once per capture; a fall plays none.
TEST_F(CaptureTest, NightmareSoundOncePerCaptureAndNeverForAFall) {
    stored::write(engine.prefs(), stored::NightMareOnOff, 1);
    raise(&playerCaught::playerFallDead);
    s.step();
    EXPECT_FALSE(s.caught->soundPlaying);
    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 2; }, 40), 0);
    raise(&playerCaught::brimlaTakePlayer);
    s.step();
    EXPECT_TRUE(s.caught->soundPlaying);
    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 3; }, 40), 0);
    EXPECT_FALSE(s.caught->soundPlaying);  // ready for the next capture
}

}  // namespace
}  // namespace moat::test

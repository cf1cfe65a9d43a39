// The run controller: intro or skip, the layout cycle, practice and enemy choice, day effects, ads.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/props/fireplace_timer.h"
#include "tests/game/run/run_fixture.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class RunTest : public EngineTest {
protected:
    RunScene s{engine};
    void introOff() { stored::write(engine.prefs(), stored::introOnOff, stored::kIntroSkipped); }
    double dayStart(int day, double limit) {
        return s.runUntil([&] { return s.controller->DayCounter >= static_cast<float>(day); }, limit);
    }
};

// With the film, day 1 begins when the film has run its 73 s, and the skip button is offered only
// while it plays.
TEST_F(RunTest, IntroFilmHandsOverToDayOneAfterSeventyThreeSeconds) {
    s.build();
    s.run(1.5);
    EXPECT_TRUE(s.fader("backgroundSoundOutside")->fadeUp);  // the yard's air for the film
    s.run(5);
    EXPECT_TRUE(s.obj("startIntroScene")->getComponent<Animation>()->isPlaying("IntroAnimation"));
    EXPECT_TRUE(s.switchedOn("SkipIntroButton"));
    EXPECT_LT(s.graphic("blackScreenTexture")->fadeAlpha(), 0.01f);
    EXPECT_LT(s.graphic("blackScreenStartTexture")->fadeAlpha(), 0.01f);
    EXPECT_TRUE(s.switchedOn("IntroScene"));

    const double t = dayStart(1, 80);
    EXPECT_NEAR(t, 73.0, 0.05);
    EXPECT_FALSE(s.switchedOn("SkipIntroButton"));
    EXPECT_FALSE(s.switchedOn("IntroScene"));
    EXPECT_NEAR(s.obj("Player")->transform().position().y, 7.85f, 1e-4f);
    EXPECT_EQ(s.controller->newDaysStarted(), 1);
    EXPECT_TRUE(s.fader("backgroundSoundOutside")->fadeDown);
    EXPECT_TRUE(s.fader("backgroundSoundInside")->fadeUp);
    // The film leaves the gate as it is: only a skip plays the end-state clips.
    EXPECT_FALSE(s.obj("Brygga")->getComponent<Animation>()->isPlaying("BryggaUpp"));
}

// Off by setting, or skipped during the film: black within 0.8 s, gate shut and locked and the
// bridge raised, day 1 two seconds after the request; a second request does nothing.
TEST_F(RunTest, SkippedIntroIsBlackAtOnceAndStartsDayOneTwoSecondsLater) {
    struct Case {
        const char* name;
        bool bySetting;
        double pressAt;
    } cases[] = {{"intro switched off", true, 0}, {"skip pressed at 20 s", false, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(makeConfig());
        RunScene r(e);
        if (c.bySetting) stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        r.build();
        r.step();
        if (!c.bySetting) {
            r.run(c.pressAt - r.now());
            ASSERT_LT(r.graphic("blackScreenTexture")->fadeAlpha(), 0.01f);
            r.controller->skipIntro();
        }
        const double pressed = r.now();
        EXPECT_FALSE(r.switchedOn("SkipIntroButton"));
        r.run(0.82);
        EXPECT_GT(r.graphic("blackScreenTexture")->fadeAlpha(), 0.99f);
        r.controller->skipIntro();  // again: must not start a second skip
        const double t = r.runUntil([&] { return r.controller->DayCounter >= 1; }, 5);
        EXPECT_NEAR(t - pressed, 2.0, 0.05);
        EXPECT_TRUE(r.obj("Grind")->getComponent<Animation>()->isPlaying("IntroGrindClose"));
        EXPECT_TRUE(r.obj("GrindLock")->getComponent<Animation>()->isPlaying("GrindLocked"));
        EXPECT_TRUE(r.obj("Brygga")->getComponent<Animation>()->isPlaying("BryggaUpp"));
        EXPECT_FALSE(r.switchedOn("IntroScene"));
        EXPECT_TRUE(r.fader("backgroundSoundOutside")->fadeDown);
        EXPECT_TRUE(r.fader("backgroundSoundInside")->fadeUp);
        auto* steps = r.obj("Main Camera")->getComponent<Footsteps>();
        EXPECT_FALSE(steps->walkConcrete || steps->walkGrus || steps->walkWater);
        // The start cover would otherwise stay over the cards for the whole run.
        EXPECT_LT(r.graphic("blackScreenStartTexture")->fadeAlpha(), 0.01f);
        r.run(1.5);
        EXPECT_NEAR(r.obj("Brygga")->transform().localEulerAngles().x, 80.0f, 0.1f);
        r.controller->skipIntro();
        r.run(80);
        EXPECT_EQ(r.controller->newDaysStarted(), 1);
        EXPECT_EQ(r.controller->DayCounter, 1);
        EXPECT_FALSE(r.switchedOn("SkipIntroButton"));  // never offered again
    }
}

// The film's own hand-over and a skip in the same frame: still one day 1.
TEST_F(RunTest, SkipInTheFrameOfTheFilmsHandOverStartsNoSecondDay) {
    s.build();
    ASSERT_GT(dayStart(1, 80), 0);
    s.controller->skipIntro();
    s.run(20);
    EXPECT_EQ(s.controller->newDaysStarted(), 1);
    EXPECT_EQ(s.controller->DayCounter, 1);
}

// A whole day start: controls off during the card, on after the wake-up, 6/4/6 speeds aside.
TEST_F(RunTest, DayOneShowsItsCardThenWakesThePlayerAndHandsBackTheControls) {
    introOff();
    s.build();
    const double t0 = dayStart(1, 5);
    s.run(3.2);  // the card is fading in
    EXPECT_FALSE(s.controlsOn());
    EXPECT_TRUE(s.switchedOn("soundHolder"));
    EXPECT_TRUE(s.switchedOn("AllStoneSpawnAreas"));
    EXPECT_GT(s.graphic("day1")->fadeAlpha(), 0.05f);
    // The fade-in: the last alpha written is the one for the last t below 1.
    float peak = 0;
    s.runUntil([&] {
        peak = std::max(peak, s.graphic("day1")->fadeAlpha());
        return s.now() >= t0 + 4.5;
    }, 10);
    EXPECT_GT(peak, 0.95f);
    EXPECT_LT(peak, 1.0f);
    EXPECT_FALSE(s.fader("soundHolder2")->fadeUp);
    s.run(2);  // the card's fade-out begins: the room tone swells
    EXPECT_TRUE(s.fader("soundHolder2")->fadeUp);
    s.runUntil([&] { return !s.switchedOn("day1Text"); }, 10);
    EXPECT_LT(s.graphic("day1")->fadeAlpha(), 0.05f);
    const double on = s.runUntil([&] { return s.controlsOn(); }, 15);
    EXPECT_NEAR(on - t0, 13.0, 0.1);
    EXPECT_FALSE(s.switchedOn("soundHolder"));
    EXPECT_TRUE(s.switchedOn("musicHolder"));
    EXPECT_TRUE(s.switchedOn("Vorthessa"));
    EXPECT_TRUE(s.switchedOn("brimla"));
    EXPECT_EQ(s.ads->loads, 2);  // at the opening, and for the next day
    // The wake-up uncovers the view.
    s.run(0.1);
    EXPECT_LT(s.graphic("blackScreenTexture")->fadeAlpha(), 0.05f);
}

// The title fade speed: a scene value of 0 or less must not hold the first day forever, and every
// fade after the first fade-in runs at one per second.
TEST_F(RunTest, TitleCardFadeSpeedOfZeroOrLessStillEndsTheCard) {
    for (float speed : {0.0f, -2.0f, 4.0f}) {
        SCOPED_TRACE(speed);
        Engine e(makeConfig());
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        r.build(speed);
        const double t0 = r.runUntil([&] { return r.controller->DayCounter >= 1; }, 5);
        const double on = r.runUntil([&] { return r.controlsOn(); }, 30);
        ASSERT_GT(on, 0) << "the day never started";
        const double fadeIn = speed > 0 ? 1.0 / speed : 1.0;
        EXPECT_NEAR(on - t0, 12.0 + fadeIn, 0.1);
        EXPECT_EQ(r.controller->fadeTextSpeed, 1.0f);
    }
}

TEST_F(RunTest, MusicHolderFollowsTheMusicSetting) {
    stored::write(engine.prefs(), stored::musikOnOff, stored::kMusicOff);
    introOff();
    s.build();
    s.obj("musicHolder")->setActive(true);
    s.runUntil([&] { return s.controlsOn(); }, 20);
    EXPECT_FALSE(s.switchedOn("musicHolder"));
}

// The crow comes back to its nest with each day unless it was killed.
TEST_F(RunTest, ADeadCrowStaysAwayFromTheNextDays) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "killed" : "alive");
        Engine e(makeConfig());
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        r.build();
        GameObject* fire = e.scene().createObject("FireplaceHolder");
        fire->addComponent<FireplaceTimer>()->crowDead = dead;
        r.controller->FireplaceHolder = fire;
        r.runUntil([&] { return r.controlsOn(); }, 20);
        EXPECT_EQ(r.switchedOn("Crow"), !dead);
    }
}

// The day's music is the one the chosen look asks for, and only that one: both holders shown at
// once would play the two loops over each other.
TEST_F(RunTest, TheDayStartPlaysTheMusicOfTheChosenLook) {
    struct Case {
        int32_t music, nightmare;
        bool normalShown, nightmareShown;
    };
    for (Case c : {Case{stored::kMusicOn, 0, true, false}, Case{stored::kMusicOn, 1, false, true},
                   Case{stored::kMusicOff, 1, false, false}, Case{stored::kMusicOff, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << ", nightmare " << c.nightmare);
        Engine e(makeConfig());
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(e.prefs(), stored::musikOnOff, c.music);
        stored::write(e.prefs(), stored::NightMareOnOff, c.nightmare);
        r.build();
        // Left over from the last day's switch in the options: the other look's music was playing.
        r.obj(c.nightmare ? "musicHolder" : "NightmareMusicHolder")->setActive(true);
        r.runUntil([&] { return r.controlsOn(); }, 20);
        EXPECT_EQ(r.switchedOn("musicHolder"), c.normalShown);
        EXPECT_EQ(r.switchedOn("NightmareMusicHolder"), c.nightmareShown);
    }
}

// ---- The item layout ------------------------------------------------------------------------------

// Each stored value shows exactly its layout's groups and keys, and stores the next one.
TEST_F(RunTest, EachStoredLayoutNumberShowsItsGroupsAndKeys) {
    struct Case {
        int32_t stored;
        std::vector<std::string> shown;
        int32_t next;
    } cases[] = {
        {0, {"objectsPlace1", "op1_1", "op1_2", "safeKey_Vorthessa", "weaponKey_Coconut"}, 1},
        {1, {"objectsPlace2", "op2_1", "op2_2", "padlockKey_Vorthessa", "weaponKey_Coconut"}, 2},
        {2, {"objectsPlace3", "op3_1", "op3_2", "op3_3", "padlockKey_Vorthessa", "safeKey_Coconut"}, 3},
        {3, {"objectsPlace4", "padlockKey_Vorthessa", "weaponKey_Coconut"}, 4},
        {4, {"objectsPlace5", "op5_1", "padlockKey_Vorthessa", "weaponKey_Coconut"}, 5},
        {5, {"objectsPlace6", "op6_1", "weaponKey_Vorthessa", "safeKey_Coconut"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine e(makeConfig());
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(e.prefs(), stored::randomNR, c.stored);
        r.build();
        r.run(3.5);
        EXPECT_EQ(r.shownLayoutObjects(), c.shown);
        EXPECT_EQ(stored::read(e.prefs(), stored::randomNR), c.next);
    }
}

// Seven runs from a fresh store walk 1..6 and start over; the store outlives each engine.
TEST(RunLayoutCycle, SevenRunsFromAnEmptyStoreUseLayoutsOneToSixThenOne) {
    TempDir dir;
    std::vector<int> layouts;
    for (int run = 0; run < 7; run++) {
        EngineConfig config;
        config.prefsFolder = dir.path();
        config.seed = 100 + run;
        Engine e(config);
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        r.build();
        r.run(3.5);
        int shown = 0;
        for (int i = 1; i <= 6; i++)
            if (r.switchedOn("objectsPlace" + std::to_string(i))) {
                EXPECT_EQ(shown, 0) << "two layouts at once";
                shown = i;
            }
        layouts.push_back(shown);
    }
    EXPECT_EQ(layouts, (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
}

// A value no run stores draws a layout and restarts the cycle; later days do not place it again.
TEST_F(RunTest, CorruptLayoutNumberDrawsALayoutAndRestartsTheCycle) {
    for (int32_t bad : {6, -1, 123456}) {
        SCOPED_TRACE(bad);
        Engine e(makeConfig());
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(e.prefs(), stored::randomNR, bad);
        r.build();
        r.run(3.5);
        const float drawn = r.controller->RandomObjectsStart;
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 6);
        int shown = 0;
        for (int i = 1; i <= 6; i++) shown += r.switchedOn("objectsPlace" + std::to_string(i)) ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(r.switchedOn("objectsPlace" + std::to_string(static_cast<int>(drawn))));
        EXPECT_EQ(stored::read(e.prefs(), stored::randomNR), 0);

        // Day 2 keeps the layout and does not advance the cycle.
        r.runUntil([&] { return r.controlsOn(); }, 20);
        const auto before = r.shownLayoutObjects();
        r.controller->newDay();
        r.run(4);
        EXPECT_EQ(r.shownLayoutObjects(), before);
        EXPECT_EQ(stored::read(e.prefs(), stored::randomNR), 0);
    }
}

// The draw after a damaged store can land on every layout: over a sweep of seeds each of 1..6 is shown.
TEST(RunLayoutDraw, ADamagedStoreDrawsEveryLayoutOverASweepOfSeeds) {
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 40 && drawn.size() < 6; seed++) {
        EngineConfig config;
        config.seed = seed;
        Engine e(config);
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(e.prefs(), stored::randomNR, 77);
        r.build();
        r.run(3.5);
        for (int i = 1; i <= 6; i++)
            if (r.switchedOn("objectsPlace" + std::to_string(i))) drawn.insert(i);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// ---- Practice and the choice of enemies ---------------------------------------------------------

TEST_F(RunTest, PracticeAndEnemyChoiceTakeAwayTheRightEnemies) {
    struct Case {
        int32_t difficulty, choice;
        bool womanHarmless, manHarmless;
    } cases[] = {
        {stored::Normal, stored::BothEnemies, false, false}, {stored::Normal, stored::OnlyOldWoman, false, true},
        {stored::Normal, stored::OnlyOldMan, true, false},   {stored::Normal, 9, false, false},
        {stored::Practice, stored::BothEnemies, true, true}, {stored::Practice, stored::OnlyOldWoman, true, true},
        {stored::Extreme, stored::OnlyOldMan, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " choice " << c.choice);
        Engine e(makeConfig());
        RunScene r(e);
        stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(e.prefs(), stored::DifficultyData, c.difficulty);
        stored::write(e.prefs(), stored::brimlagrampsboth, c.choice);
        r.build();
        r.runUntil([&] { return r.controlsOn(); }, 20);
        for (auto [who, harmless] : {std::pair{"brimla", c.womanHarmless}, std::pair{"granpa", c.manHarmless}}) {
            SCOPED_TRACE(who);
            const std::string n = who;
            EXPECT_EQ(r.obj(n)->getComponent<Collider>()->enabled(), !harmless);
            EXPECT_EQ(r.obj(n + "Skin")->getComponent<MeshRenderer>()->enabled(), !harmless);
            EXPECT_EQ(r.switchedOn(n + "Bone"), !harmless);
            EXPECT_TRUE(r.switchedOn(n));  // the unchosen enemy still goes out, unseen
        }
    }
}

// Start points are drawn within their ranges and the enemies stand on the drawn one.
TEST_F(RunTest, EnemiesGoOutFromTheDrawnStartPoints) {
    introOff();
    s.build();
    s.run(1);
    EXPECT_FALSE(s.switchedOn("brimla"));  // hidden for the intro
    EXPECT_NEAR(s.obj("brimla")->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(s.obj("granpa")->transform().position().x, 1.0f, 1e-5f);
    s.runUntil([&] { return s.controlsOn(); }, 20);
    for (int day = 2; day <= 5; day++) {
        const int w = static_cast<int>(s.controller->RandomStartbrimla);
        const int m = static_cast<int>(s.controller->RandomStartgranpa);
        ASSERT_GE(w, 1);
        ASSERT_LE(w, 3);
        ASSERT_GE(m, 1);
        ASSERT_LE(m, 4);
        EXPECT_NEAR(s.obj("brimla")->transform().position().x, float(w), 1e-5f);
        EXPECT_NEAR(s.obj("granpa")->transform().position().x, float(m), 1e-5f);
        s.controller->newDay();
        s.run(14);
    }
}

// ---- Day effects and ads --------------------------------------------------------------------------

class DayEffectsTest : public RunTest {
protected:
    void SetUp() override {
        introOff();
        s.build();
        ASSERT_GT(s.runUntil([&] { return s.controlsOn(); }, 20), 0);
    }
    // Runs day `day` from the end of the day before; returns the seconds until the controls return.
    double runDay(int day) {
        s.controller->DayCounter = static_cast<float>(day - 1);
        s.obj("joystick")->setActive(false);
        const double t0 = s.now();
        s.controller->newDay();
        const double on = s.runUntil([&] { return s.controlsOn(); }, 60);
        return on < 0 ? -1 : on - t0;
    }
};

TEST_F(DayEffectsTest, BloodAccumulatesAndEveryDayHasItsCard) {
    struct Case {
        int day;
        bool blood, blood4, hurt, morehurt;
        double length;  // a card takes 4 s more than no card
    } cases[] = {{2, false, false, true, false, 13}, {3, true, false, true, false, 13},
                 {4, true, true, false, true, 13},   {5, true, true, false, true, 13},
                 {6, true, true, false, true, 9}};
    auto* steps = s.obj("Main Camera")->getComponent<Footsteps>();
    EXPECT_FALSE(steps->hurt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_NEAR(runDay(c.day), c.length, 0.1);
        EXPECT_EQ(s.switchedOn("bloodOnGround"), c.blood);
        EXPECT_EQ(s.switchedOn("bloodDay4"), c.blood4);
        EXPECT_EQ(steps->hurt, c.hurt);
        EXPECT_EQ(steps->morehurt, c.morehurt);
        if (c.day <= 5) {
            EXPECT_FALSE(s.switchedOn("day" + std::to_string(c.day) + "Text"));
        }
    }
    EXPECT_EQ(s.ads->shows, 0);  // never ready
}

// Days 3 and 5 show a ready ad and pause until it closes; an ad that fails, or closes inside the
// show call, costs no time at all.
TEST_F(DayEffectsTest, AdsOnDaysThreeAndFivePauseUntilClosedOrFailed) {
    using OnShow = ScriptedAdService::OnShow;
    struct Case {
        int day;
        OnShow onShow;
        AdEvent later;  // fired by hand while paused (Hold only)
    } cases[] = {{3, OnShow::Hold, AdEvent::Closed},       {5, OnShow::Hold, AdEvent::FailedToShow},
                 {3, OnShow::Hold, AdEvent::FailedToLoad}, {5, OnShow::CloseAtOnce, AdEvent::Closed},
                 {3, OnShow::FailAtOnce, AdEvent::Closed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " onShow " << int(c.onShow));
        s.ads->ready = true;
        s.ads->onShow = c.onShow;
        const int shows = s.ads->shows;
        s.controller->DayCounter = static_cast<float>(c.day - 1);
        s.obj("joystick")->setActive(false);
        const double t0 = s.now();
        s.controller->newDay();
        s.run(1.1);
        EXPECT_EQ(s.ads->shows, shows + 1);
        if (c.onShow == OnShow::Hold) {
            EXPECT_EQ(engine.time().timeScale(), 0.0f);
            const double frozen = s.now();
            engine.runFor(30);  // real time passes; the day start waits
            EXPECT_EQ(s.now(), frozen);
            EXPECT_FALSE(s.controlsOn());
            s.ads->fire(c.later);
        }
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        const double on = s.runUntil([&] { return s.controlsOn(); }, 30);
        EXPECT_NEAR(on - t0, 13.0, 0.1);
    }
}

TEST_F(DayEffectsTest, NoAdOnOtherDaysAndNoPauseWhenNoneIsReady) {
    s.ads->ready = true;
    for (int day : {2, 4, 6}) runDay(day);
    EXPECT_EQ(s.ads->shows, 0);
    s.ads->ready = false;
    EXPECT_NEAR(runDay(3), 13.0, 0.1);
    EXPECT_EQ(s.ads->shows, 0);
}

// The controller's ad handlers go with it: an event after it is destroyed reaches nothing, and a
// controller hidden and shown again holds one subscription.
TEST_F(RunTest, AdHandlersAreDroppedWithTheirOwner) {
    s.build();
    s.step();
    EXPECT_EQ(s.ads->listenerCount(), 1u);
    GameObject* gc = s.obj("GameController");
    gc->setActive(false);
    EXPECT_EQ(s.ads->listenerCount(), 0u);
    gc->setActive(true);
    EXPECT_EQ(s.ads->listenerCount(), 1u);
    engine.scene().destroy(gc);
    s.step();
    EXPECT_EQ(s.ads->listenerCount(), 0u);
    engine.time().setTimeScale(0);
    s.ads->fire(AdEvent::Closed);  // nobody to hear it
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

// Without an ad service the day start shows no ad and never pauses.
TEST(RunWithoutAds, DaysThreeAndFiveRunWithoutAnAdService) {
    Engine e;
    RunScene r(e, false);
    stored::write(e.prefs(), stored::introOnOff, stored::kIntroSkipped);
    r.build();
    r.runUntil([&] { return r.controlsOn(); }, 20);
    r.controller->DayCounter = 2;
    r.obj("joystick")->setActive(false);
    r.controller->newDay();
    EXPECT_GT(r.runUntil([&] { return r.controlsOn(); }, 20), 0);
    EXPECT_EQ(e.time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace moat::test

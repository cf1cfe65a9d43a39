// The end of the day: the black screen, the remains cleared away, the player and the enemies put
// back, the house closed, then day 2 with its title card, or after the fifth day the game-over film
// and the menu.
#include <gtest/gtest.h>

#include "tests/game/capture/capture_fixture.h"

namespace moat::test {
namespace {

// Fixture for the tests of a day's end. The scene is bound to the engine of the base class, which
// is constructed first, and build() fills it before each test. A test usually goes through
// untilDayOne(), then capture(), then untilEndDay(n), and measures its times from the moment that
// last call returns.
class EndDayTest : public EngineTest {
protected:
    CaptureScene s{engine};
    void SetUp() override { s.build(); }
    // Raises the same request flag a taker would raise and steps once so that it can be picked up.
    // The day's end is not reached on return; the tests wait for it with untilEndDay().
    void capture() {
        s.caught->brimlaTakePlayer = true;
        s.step();
    }
};

TEST_F(EndDayTest, TheGameControllerStartLeavesTheEnemiesHiddenDuringTheIntro) {
    s.step();
    s.run(1);
    EXPECT_FALSE(s.switchedOn("brimla"));
    EXPECT_FALSE(s.switchedOn("granpa"));
    // Hidden does not mean unplaced: the start position must already be set while the figure is
    // switched off.
    EXPECT_EQ(s.obj("brimla")->transform().position(), s.obj("brimlaStartPos1")->transform().position());
}

TEST_F(EndDayTest, CaptureEndsTheDayAndDayTwoStartsWithItsTitleCard) {
    s.untilDayOne();
    GameObject* player = s.obj("Player");
    player->transform().setPosition({40, 0, 40});
    s.camera()->fieldOfView = 35;
    // Two traps share one name, so a clearing that removed just the first match would be caught by
    // the findAll() check below.
    for (const char* n : {"BearTrap(Clone)", "BearTrap(Clone)", "PlayerRagdoll(Clone)", "Shotgun(Clone)"})
        engine.scene().createObject(n);
    // These are looked for by tag, not by name, and their removal is checked only at 3.55 s, with
    // the rest of the reset.
    for (int i = 0; i < 2; i++) engine.scene().createObject("noiseMarker")->setTag("noiseobject");
    engine.scene().createObject("BearTrapNightmare(Clone)")->setTag("BearTrapActivated");
    // Both values start out different from their reset state, so the checks after the capture
    // prove that they were cleared.
    s.end->FadingBlood = true;
    s.caught->VorthessaSeeTimer = 3;

    capture();
    const double t0 = s.untilEndDay(1);
    ASSERT_GT(t0, 0);
    // t0 is the present moment, so the runs that follow add up from the start of the day's end:
    // 0.85, then 1.55, then 3.55 s.
    EXPECT_NEAR(t0 - s.now(), 0, 1e-9);
    EXPECT_FALSE(s.end->FadingBlood);
    EXPECT_EQ(s.caught->VorthessaSeeTimer, 0);
    s.run(0.85);
    EXPECT_GT(s.graphic("blackScreenTexture")->fadeAlpha(), 0.99f);
    s.run(0.7);  // 1.55 s
    EXPECT_TRUE(s.fader("backgroundSoundInside")->fadeDown);
    EXPECT_TRUE(engine.scene().findAll("BearTrap(Clone)").empty());
    EXPECT_EQ(engine.scene().find("PlayerRagdoll(Clone)"), nullptr);
    EXPECT_EQ(engine.scene().find("Shotgun(Clone)"), nullptr);
    EXPECT_TRUE(engine.scene().findAllWithTag("BearTrapActivated").empty());
    s.run(2.0);  // 3.55 s: the reset is done
    EXPECT_FLOAT_EQ(s.camera()->fieldOfView, 60);
    const Vec3 scale = player->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 1.547847f);
    EXPECT_FLOAT_EQ(scale.z, scale.x);
    EXPECT_EQ(player->transform().position(), s.obj("PlayerSpawnPosition_1")->transform().position());
    EXPECT_TRUE(engine.scene().findAllWithTag("noiseobject").empty());
    EXPECT_TRUE(s.obj("door1")->getComponent<Animation>()->isPlaying("HouseDoorClose"));
    EXPECT_EQ(s.controller->DayCounter, 2);
    // The counter already says day 2, but the day counts as ending until the controls are handed
    // back further down.
    EXPECT_TRUE(s.end->dayEnding());

    ASSERT_GT(s.runUntil([&] { return s.graphic("day2")->fadeAlpha() > 0.9f; }, 10), 0);
    EXPECT_TRUE(s.switchedOn("day2Text"));
    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 2; }, 20), 0);
    EXPECT_FALSE(s.end->dayEnding());
    EXPECT_TRUE(s.controlsOn());
    // The count includes day one, so 2 means exactly one new day came out of this capture.
    EXPECT_EQ(s.controller->newDaysStarted(), 2);
}

// The fifth lost day: no title card and no wake-up; the game-over film 1.1 s after the reset (4.6 s
// after the capture sequence handed over), and the menu when the film is over.
TEST_F(EndDayTest, CaptureOnDayFivePlaysTheGameOverFilmThenLoadsTheMenu) {
    s.untilDayOne();
    // Sets the counter directly instead of losing four days, so newDaysStarted() stays at 1 and
    // can show below that no further day begins.
    s.controller->DayCounter = 5;
    capture();
    const double t0 = s.untilEndDay(1);
    ASSERT_GT(t0, 0);
    const double film = s.runUntil([&] { return s.dead->filmsStarted() == 1; }, 10);
    ASSERT_GT(film, 0);
    EXPECT_NEAR(film - t0, 4.6, 0.05);
    EXPECT_EQ(s.dead->lastFilm(), playerDead::Film::Car);
    EXPECT_EQ(s.controller->newDaysStarted(), 1);
    // Either condition is enough: the card may be switched off, or switched on but fully
    // transparent.
    EXPECT_FALSE(s.switchedOn("day5Text") && s.graphic("day5")->fadeAlpha() > 0);
    EXPECT_TRUE(s.end->dayEnding());  // for good: the run is over

    const double menu = s.runUntil([&] { return s.menuLoads == 1; }, 40);
    ASSERT_GT(menu, 0);
    // Measured from the start of the film, not from the capture: with the 4.6 s before it, the
    // menu comes about 38 s after t0.
    EXPECT_NEAR(menu - film, 33.4, 0.05);
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
}

// "brimlagrampsboth": who is moved back; every flag is reset either way.
TEST_F(EndDayTest, TheEnemyChoiceDecidesWhoIsMovedBack) {
    struct Case {
        int choice;
        bool woman, man;
    };
    s.untilDayOne();
    int day = 1;
    // The four cases share one game and use up a day each, captured on days 1 to 4. A fifth case
    // would be captured on day five and get the film instead of a new day. Choice 9 stands for a
    // value outside the known ones and moves nobody.
    for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{9, false, false}}) {
        SCOPED_TRACE(c.choice);
        stored::write(engine.prefs(), stored::brimlagrampsboth, c.choice);
        // The checks only ask whether a figure has left this spot, so it must differ from both
        // start positions. It is set anew for each case because the case before may have moved
        // them.
        const Vec3 away{70, 0, 70};
        s.obj("brimla")->transform().setPosition(away);
        s.obj("granpa")->transform().setPosition(away);
        capture();
        ASSERT_GT(s.untilEndDay(day), 0);
        // Just past the 3.55 s by which the reset is done.
        s.run(3.6);
        EXPECT_EQ(s.obj("brimla")->transform().position() != away, c.woman);
        EXPECT_EQ(s.obj("granpa")->transform().position() != away, c.man);
        day++;
        // controlsReturned() also counts day one, so the start of day n is the n-th return; day is
        // raised first for that reason.
        ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= day; }, 30), 0);
    }
}

TEST_F(EndDayTest, TheStareTintAndSoundRiseAndFall) {
    s.step();
    auto* sound = s.obj("GameController")->getComponent<AudioSource>();
    s.end->FadingBlood = true;
    s.run(1);
    // The numbers fit a rise of 0.4 a second: two seconds would give 0.8, so the exact 0.7 below
    // shows the ceiling, and fadeUpMusic turns true only once it is reached.
    EXPECT_NEAR(sound->volume(), 0.4f, 0.02f);
    EXPECT_FALSE(s.end->fadeUpMusic);
    s.run(1);
    EXPECT_FLOAT_EQ(sound->volume(), 0.7f);
    EXPECT_TRUE(s.end->fadeUpMusic);
    EXPECT_GT(s.graphic("bloodScreen")->fadeAlpha(), 0.5f);
    s.end->FadingBlood = false;
    s.run(2);
    EXPECT_FALSE(s.end->fadeUpMusic);
    // The fall is slower, about 0.1 a second: 0.7 less 0.2 is 0.5 after two seconds. Silence is
    // due after seven, so the check at eight can ask for exactly 0.
    EXPECT_NEAR(sound->volume(), 0.5f, 0.02f);
    s.run(6);
    EXPECT_EQ(sound->volume(), 0);
    EXPECT_LT(s.graphic("bloodScreen")->fadeAlpha(), 0.05f);
}

TEST_F(EndDayTest, ResetDaysClosesAtOnceAndRelocksTheCellarTwoSecondsLater) {
    s.step();
    s.reset->resetDays();
    for (const char* d : {"door1", "door12", "cellardoor1"})
        EXPECT_TRUE(s.obj(d)->getComponent<Animation>()->isPlaying("HouseDoorClose")) << d;
    EXPECT_TRUE(s.obj("loda6")->getComponent<Animation>()->isPlaying("lodaIn"));
    EXPECT_TRUE(s.obj("closetDoor11")->getComponent<Animation>()->isPlaying("luckaRclose"));
    // The two runs bracket the two seconds: at 1.9 s nothing is locked yet, at 2.1 s both cellar
    // doors and the lockpick colliders are back.
    s.run(1.9);
    EXPECT_EQ(s.obj("cellardoor1")->tag(), "Untagged");
    EXPECT_FALSE(s.switchedOn("lockpickCollider1"));
    s.run(0.2);
    for (const char* d : {"cellardoor1", "cellardoor2"}) EXPECT_EQ(s.obj(d)->tag(), "innerdoorlocked") << d;
    EXPECT_TRUE(s.switchedOn("lockpickCollider1"));
    EXPECT_TRUE(s.switchedOn("lockpickCollider3"));
}

}  // namespace
}  // namespace moat::test

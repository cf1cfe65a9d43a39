// The game-over films: which one plays, how the stored choice alternates, what each film does when.
#include <gtest/gtest.h>

#include "tests/game/capture/capture_fixture.h"

namespace moat::test {
namespace {

// choose() is tested on its own, with no scene: it takes the difficulty and the stored choice and
// returns both the film and the value to store next.
TEST(GameOverChoice, FilmAndStoredValueByDifficultyAndStoredChoice) {
    using F = playerDead::Film;
    struct Case {
        int difficulty, stored;
        F film;
        // The value that makes the other film come next; -1 means that nothing is to be stored.
        int toStore;
    };
    // A stored 1 gives the roof and stores 0. Other values, the stray 7 and -1 included, give the
    // car and store 1, so a bad setting falls back into the alternation. Practice ignores the
    // stored choice.
    const Case cases[] = {
        {stored::Normal, 0, F::Car, 1},  {stored::Normal, 1, F::Roof, 0},     {stored::Easy, 1, F::Roof, 0},
        {stored::Extreme, 0, F::Car, 1}, {stored::Normal, 7, F::Car, 1},      {stored::Hard, -1, F::Car, 1},
        {stored::Practice, 0, F::Practice, -1}, {stored::Practice, 1, F::Practice, -1},
    };
    for (const Case& c : cases) {
        const playerDead::Choice got = playerDead::choose(c.difficulty, c.stored);
        EXPECT_EQ(got.film, c.film) << c.difficulty << "/" << c.stored;
        EXPECT_EQ(got.toStore, c.toStore) << c.difficulty << "/" << c.stored;
    }
}

// Builds the scene and steps it once before each test, so the films start in a scene that is
// already running.
class GameOverTest : public EngineTest {
protected:
    CaptureScene s{engine};
    void SetUp() override {
        s.build();
        s.step();
    }
    // Returns the time at which the menu was loaded, on the clock of now(), so tests subtract
    // their t0 from it.
    double untilMenu(double limit) { return s.runUntil([&] { return s.menuLoads == 1; }, limit); }
};

TEST_F(GameOverTest, TheFilmsAlternateFromOneGameOverToTheNext) {
    using F = playerDead::Film;
    const F expected[] = {F::Car, F::Roof, F::Car};
    const int storedAfter[] = {1, 0, 1};
    for (int i = 0; i < 3; i++) {
        // No time passes in this loop: film and stored value must both be settled inside the call.
        // Stopping the sequences afterwards keeps an unfinished film from running into the next
        // one.
        s.dead->randomGameOverScene();
        EXPECT_EQ(s.dead->lastFilm(), expected[i]) << i;
        EXPECT_EQ(stored::read(engine.prefs(), stored::GameOverSceneData), storedAfter[i]) << i;
        s.dead->stopAllSequences();
    }
}

TEST_F(GameOverTest, TheCarFilmDropsTheDynamiteBlowsUpTheCarAndEndsInTheMenu) {
    const double t0 = s.now();
    s.dead->randomGameOverScene();
    EXPECT_TRUE(s.switchedOn("blackScreen"));
    EXPECT_FALSE(s.switchedOn("Player"));
    EXPECT_FALSE(s.switchedOn("joystick"));
    EXPECT_TRUE(s.switchedOn("GameOverSceneCarScene"));
    EXPECT_TRUE(s.switchedOn("GameOverMusic"));
    s.run(0.25);
    EXPECT_TRUE(s.switchedOn("brimla"));
    EXPECT_EQ(s.obj("brimla")->transform().position(), s.obj("brimlaStandPoint")->transform().position());
    ASSERT_GT(s.runUntil([&] { return s.switchedOn("dynamite"); }, 20), 0);
    // All times in this test count from t0, not from the previous wait: dynamite at 7.7 s, its
    // fall at 13.2, the blast at 17.4 and the menu at 33.4, which leaves 16 s after the blast.
    EXPECT_NEAR(s.now() - t0, 7.7, 0.05);
    GameObject* stick = s.obj("dynamite");
    ASSERT_GT(s.runUntil([&] { return !stick->getComponent<Rigidbody>()->isKinematic(); }, 20), 0);
    EXPECT_NEAR(s.now() - t0, 13.2, 0.05);
    // Letting go takes two changes together: the body stops being kinematic and the stick leaves
    // its parent, so that it no longer follows it.
    EXPECT_EQ(stick->transform().parent(), nullptr);
    ASSERT_GT(s.runUntil([&] { return s.switchedOn("Explosion"); }, 20), 0);
    EXPECT_NEAR(s.now() - t0, 17.4, 0.05);
    EXPECT_FALSE(s.switchedOn("playerEyeCam"));
    EXPECT_TRUE(s.switchedOn("CamOutsideCar"));
    EXPECT_FALSE(s.switchedOn("brimla"));
    // At the blast the ragdoll copies take the place of the posed figures, which is why brimla
    // must be switched off by then.
    EXPECT_NE(engine.scene().find("BrimlaRagdoll(Clone)"), nullptr);
    EXPECT_NE(engine.scene().find("GranpaRagdoll(Clone)"), nullptr);
    const double menu = untilMenu(30);
    ASSERT_GT(menu, 0);
    EXPECT_NEAR(menu - t0, 33.4, 0.05);
}

TEST_F(GameOverTest, TheRoofFilmEndsInTheMenuAfterTwentySevenSeconds) {
    // A stored 1 selects the roof; the film must write 0 back, so that the car comes next.
    stored::write(engine.prefs(), stored::GameOverSceneData, 1);
    const double t0 = s.now();
    s.dead->randomGameOverScene();
    EXPECT_TRUE(s.switchedOn("GameOverSceneRoofScene"));
    const double menu = untilMenu(40);
    ASSERT_GT(menu, 0);
    EXPECT_NEAR(menu - t0, 27.38, 0.05);
    EXPECT_EQ(stored::read(engine.prefs(), stored::GameOverSceneData), 0);
}

TEST_F(GameOverTest, ThePracticeFilmShowsOnlyTheTextAndKeepsTheStoredChoice) {
    stored::write(engine.prefs(), stored::DifficultyData, stored::Practice);
    // Starts from 1 because the ordinary path would turn it into 0, so an unchanged 1 at the end
    // proves that practice stores nothing.
    stored::write(engine.prefs(), stored::GameOverSceneData, 1);
    const double t0 = s.now();
    s.dead->randomGameOverScene();
    EXPECT_EQ(s.dead->lastFilm(), playerDead::Film::Practice);
    EXPECT_FALSE(s.switchedOn("GameOverSceneCarScene"));
    EXPECT_FALSE(s.switchedOn("GameOverSceneRoofScene"));
    ASSERT_GT(s.runUntil([&] { return s.switchedOn("GameOverText"); }, 10), 0);
    EXPECT_NEAR(s.now() - t0, 3.7, 0.05);
    const double menu = untilMenu(20);
    ASSERT_GT(menu, 0);
    // The text appears at 3.7 s and the menu follows 10 s later.
    EXPECT_NEAR(menu - t0, 13.7, 0.05);
    EXPECT_EQ(stored::read(engine.prefs(), stored::GameOverSceneData), 1);
}

}  // namespace
}  // namespace moat::test

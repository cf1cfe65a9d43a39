// The trailer's slow shot: 0.13 of the speed for 5 s of game time (about 38.5 s on the clock), then
// full speed from the second camera; the clock is never left slowed when the shot ends early.
#include "game/frontend/start_trailer.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace moat::test {
namespace {

class StartTrailerTest : public EngineTest {
protected:
    StartTrailer* trailer = nullptr;
    GameObject *cam1 = nullptr, *cam2 = nullptr;
    void SetUp() override {
        addStandardServices(engine);
        {
            Scene::BuildScope scope(engine.scene());
            cam1 = make("Cam1");
            cam2 = make("Cam2");
            cam2->setActive(false);
            trailer = make("TrailerDirector")->addComponent<StartTrailer>();
            trailer->Cam1 = cam1;
            trailer->Cam2 = cam2;
        }
        step();
    }
    float scale() { return engine.time().timeScale(); }
};

TEST_F(StartTrailerTest, SlowForFiveGameSecondsThenTheSecondCamera) {
    EXPECT_FLOAT_EQ(scale(), StartTrailer::kSlowScale);
    // 38 s on the clock is still under 5 s of game time.
    run(38.0);
    EXPECT_FLOAT_EQ(scale(), StartTrailer::kSlowScale);
    EXPECT_TRUE(cam1->activeSelf());
    EXPECT_FALSE(cam2->activeSelf());
    run(1.0);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(cam1->activeSelf());
    EXPECT_TRUE(cam2->activeSelf());
    EXPECT_FALSE(trailer->slowMotion());
}

TEST_F(StartTrailerTest, EndingTheShotEarlyGivesTheClockBack) {
    run(10.0);
    trailer->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    // Shown again it does not start over (start runs once) and the cameras stay as they were.
    trailer->gameObject().setActive(true);
    run(45.0);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_TRUE(cam1->activeSelf());
    EXPECT_FALSE(cam2->activeSelf());
}

TEST_F(StartTrailerTest, APauseSetAfterTheShotIsLeftAlone) {
    run(40.0);
    engine.time().setTimeScale(0);
    trailer->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
}

// The trailer scene itself: slow, then the high camera with the title, then the menu.
TEST(TrailerScene, RunsItsShotAndEndsOnTheMenu) {
    TempDir dir;
    Launch l(dir.path(), "Trailer");
    EXPECT_FLOAT_EQ(l.engine->time().timeScale(), StartTrailer::kSlowScale);
    EXPECT_TRUE(l.shown("Cam1"));
    const Vec3 start = l.find("BrimlaParent")->transform().position();
    l.run(20);
    const Vec3 later = l.find("BrimlaParent")->transform().position();
    // She comes towards the camera (south) at her walking pace, slowed: 2.6 game seconds of 2 units
    // each in 20 s on the clock.
    EXPECT_NEAR(start.z - later.z, 5.2f, 0.2f);
    EXPECT_NEAR(later.x, start.x, 1e-3f);
    l.run(19.5);
    EXPECT_FLOAT_EQ(l.engine->time().timeScale(), 1.0f);
    EXPECT_TRUE(l.shown("Cam2"));
    EXPECT_FALSE(l.shown("Cam1"));
    l.run(3);
    EXPECT_TRUE(l.shown("TrailerTitle"));
    l.run(4);
    EXPECT_EQ(l.scene().activeSceneName(), "Menu");
}

}  // namespace
}  // namespace moat::test

// The run controller in the real game scene: intro switched off, day 1 from an empty store.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/player/fps_controller.h"
#include "game/run/intro_script.h"
#include "game/run/random_places.h"
#include "game/run/start_new_day.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

class HouseRun : public ::testing::Test {
protected:
    HouseRun() {
        test::prepareHouseEngine(engine, false);  // these tests choose the intro themselves
    }
    GameObject* find(const std::string& n) { return test::find(engine.scene(), n); }
    bool shown(const std::string& n) { return test::shown(engine.scene(), n); }
    float leafYaw(const char* leaf) {
        float y = find(leaf)->transform().localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    Engine engine;
};

// In the intro film the padlock is off while the gate stands open and goes back on once the leaves have
// met: it never hangs in the air between open leaves.
TEST_F(HouseRun, TheIntroTakesThePadlockOffWhileTheGateStandsOpen) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(0.2);
    IntroScript* film = engine.scene().findComponent<IntroScript>(true);
    ASSERT_NE(film, nullptr);
    GameObject* lock = find("GrindLock");
    film->openGrind();
    engine.runFor(1);
    EXPECT_FALSE(lock->activeSelf()) << "the gate opens: the lock is off";
    film->closeGrind();
    engine.runFor(film->gateCloseSeconds * 0.5f);
    EXPECT_FALSE(lock->activeSelf()) << "the leaves are still apart";
    engine.runFor(film->gateCloseSeconds * 0.5f + 0.1f);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_TRUE(lock->getComponent<Animation>()->isPlaying("GrindLocked"));
    EXPECT_NEAR(leafYaw("GrindLeafL"), 0, 1.0f) << "shut when the lock goes on";
}

TEST_F(HouseRun, IntroOffClosesTheGateRaisesTheBridgeAndWakesThePlayerOnDayOne) {
    stored::write(engine.prefs(), stored::introOnOff, stored::kIntroSkipped);
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    auto* run = find("GameController")->getComponent<StartNewDay>();
    ASSERT_NE(run, nullptr);
    engine.runFor(0.8);
    EXPECT_GT(find("blackScreenTexture")->getComponent<Graphic>()->fadeAlpha(), 0.99f);
    EXPECT_FALSE(shown("SkipIntroButton"));
    EXPECT_FALSE(shown("JoystickParent"));
    EXPECT_FALSE(shown("BrimlaParent"));

    engine.runFor(1.25);
    EXPECT_EQ(run->DayCounter, 1);
    EXPECT_TRUE(find("Grind")->getComponent<Animation>()->isPlaying("IntroGrindClose"));
    engine.runFor(1.1);
    EXPECT_TRUE(shown("objectsPlace1"));
    EXPECT_EQ(stored::read(engine.prefs(), stored::randomNR), 1);
    EXPECT_FALSE(shown("objectsPlace2"));

    engine.runFor(5);  // gate and bridge clips are over
    EXPECT_NEAR(leafYaw("GrindLeafL"), 0, 0.5f);
    EXPECT_NEAR(leafYaw("GrindLeafR"), 0, 0.5f);
    EXPECT_NEAR(find("Brygga")->transform().localEulerAngles().x, 85, 0.5f);
    EXPECT_FALSE(find("GrindLock")->getComponent<Animation>()->isPlaying("GrindLocked"));

    // The card, then the wake-up: the controls come back about 15 s after load.
    EXPECT_TRUE(shown("day1Text"));
    engine.runFor(3.5);  // 11.9 s: the view rises from the bed
    EXPECT_TRUE(find("Main Camera")->getComponent<Animation>()->isPlaying("PlayerRise"));
    engine.runFor(4.5);
    EXPECT_NEAR(find("Main Camera")->transform().localPosition().y, 0, 0.01f);
    EXPECT_FALSE(shown("day1Text"));
    EXPECT_TRUE(shown("JoystickParent"));
    EXPECT_TRUE(shown("ScreenSwipe"));
    auto* fps = find("Player")->getComponent<FPSControllerNEW>();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->forwardSpeed, 6);
    EXPECT_EQ(fps->backwardSpeed, 4);
    EXPECT_EQ(fps->sidestepSpeed, 6);
    EXPECT_TRUE(shown("BrimlaParent"));
    EXPECT_TRUE(shown("GranpaParent"));
    // Each stands on its drawn start point, and its agent took the move (it does not snap back).
    engine.runFor(0.5);
    const std::string woman = "brimlaStartPos" + std::to_string(static_cast<int>(run->RandomStartbrimla));
    const std::string man = "granpaStartPos" + std::to_string(static_cast<int>(run->RandomStartgranpa));
    // Both set off on their patrols at once: a couple of seconds' walk from their points at most.
    EXPECT_LT(distance(find("BrimlaParent")->transform().position(), find(woman)->transform().position()), 4.0f);
    EXPECT_LT(distance(find("GranpaParent")->transform().position(), find(man)->transform().position()), 4.0f);
    const Vec3 spawn = find("PlayerSpawnPosition_1")->transform().position();
    EXPECT_LT(length(find("Player")->transform().position() - spawn), 1.0f);

    // Each placer shows exactly one of its places.
    struct Placer {
        const char* stem;
        int count;
    } placers[] = {{"keyPlace", 3}, {"dunkPlace", 4}, {"kofotPlace", 3}};
    for (const Placer& p : placers) {
        int n = 0;
        for (int i = 1; i <= p.count; i++) n += shown(p.stem + std::to_string(i)) ? 1 : 0;
        EXPECT_EQ(n, 1) << p.stem;
    }
}

// The film, watched whole: its events move the gate, the bridge and the old man, the shot player lies
// in the yard, and the hand-over clears him away and starts day 1 at 73 s.
TEST_F(HouseRun, IntroFilmPlaysItsEventsAndHandsOverAtSeventyThreeSeconds) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    auto* run = find("GameController")->getComponent<StartNewDay>();
    Animation* gate = find("Grind")->getComponent<Animation>();
    engine.runFor(7);
    EXPECT_TRUE(shown("SkipIntroButton"));
    EXPECT_TRUE(shown("introCamera"));
    EXPECT_TRUE(find("introCamera")->getComponent<Camera>()->isActiveAndEnabled());
    // Film 5 s: walking up the road toward the bridge.
    const Vec3 eye = find("introCamera")->transform().position();
    EXPECT_NEAR(eye.x, 20, 0.01f);
    EXPECT_LT(eye.z, -52);
    EXPECT_GT(eye.z, -58);
    EXPECT_NEAR(find("Brygga")->transform().localEulerAngles().x, 360 - 0.983f, 0.01f);
    engine.runFor(11);  // film 16 s
    EXPECT_TRUE(gate->isPlaying("IntroGrindOpen"));
    engine.runFor(17);  // film 33 s
    EXPECT_TRUE(gate->isPlaying("IntroGrindClose"));
    engine.runFor(17.5f);  // film 50.5 s
    EXPECT_TRUE(shown("IntroGranpa"));
    EXPECT_LT(distance(find("IntroGranpa")->transform().position(), find("granpaPos")->transform().position()), 0.01f);
    EXPECT_NEAR(find("Brygga")->transform().localEulerAngles().x, 85, 0.5f);
    engine.runFor(6);  // film 56.5 s: shot
    EXPECT_FALSE(shown("introCamera"));
    EXPECT_TRUE(shown("introDeathCamera"));
    EXPECT_NE(find("PlayerRagdoll(Clone)"), nullptr);
    EXPECT_EQ(run->DayCounter, 0);

    engine.runFor(73.0 - engine.time().frameTime() - 0.1);
    EXPECT_EQ(run->DayCounter, 0);
    engine.runFor(0.2);
    EXPECT_EQ(run->DayCounter, 1);
    EXPECT_FALSE(shown("IntroScene"));
    EXPECT_FALSE(shown("SkipIntroButton"));
    engine.runFor(0.1);
    EXPECT_EQ(find("PlayerRagdoll(Clone)"), nullptr);
    const Vec3 spawn = find("PlayerSpawnPosition_1")->transform().position();
    EXPECT_LT(distance(find("Player")->transform().position(), spawn), 1.0f);
}

// The on-screen skip button ends the film: black, the hand-over 2 s after the click, and a second
// click (the button is hidden by then, so only from code) changes nothing.
TEST_F(HouseRun, SkipButtonEndsTheFilmWithOneHandOver) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    auto* run = find("GameController")->getComponent<StartNewDay>();
    engine.runFor(20);
    ASSERT_TRUE(shown("SkipIntroButton"));
    ASSERT_TRUE(find("SkipIntroButton")->getComponent<Button>()->click());
    const double clicked = engine.time().frameTime();
    EXPECT_FALSE(shown("SkipIntroButton"));
    engine.runFor(0.85);
    EXPECT_GT(find("blackScreenTexture")->getComponent<Graphic>()->fadeAlpha(), 0.99f);
    run->skipIntro();
    while (run->DayCounter < 1 && engine.time().frameTime() < clicked + 5) engine.frame(1.0 / 60.0);
    EXPECT_NEAR(engine.time().frameTime() - clicked, 2.0, 0.05);
    EXPECT_FALSE(shown("IntroScene"));
    engine.runFor(8);
    EXPECT_NEAR(find("Brygga")->transform().localEulerAngles().x, 85, 0.5f);
    EXPECT_NEAR(leafYaw("GrindLeafL"), 0, 0.5f);
    engine.runFor(60);
    EXPECT_EQ(run->newDaysStarted(), 1);
    EXPECT_EQ(run->DayCounter, 1);
}

}  // namespace
}  // namespace moat

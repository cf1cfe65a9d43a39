// The capture controllers in the real game scene: a taker's request ends day 1 and the player wakes
// on day 2 at the wake point, standing, with the view and the body as on day 1; a capture on day 5
// plays the game-over film in the garage and goes to the menu.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/items/inventory_system.h"
#include "game/player/fps_controller.h"
#include "game/run/end_day.h"
#include "game/run/player_caught.h"
#include "game/run/player_dead.h"
#include "game/run/start_new_day.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

// Runs the captures against the real content. A test that needs the controllers calls load()
// first, then moves the game on in frames with runUntil() or runFor(), and reads results from the
// controllers, the scene and the trace.
class HouseCapture : public ::testing::Test {
protected:
    HouseCapture() {
        test::prepareHouseEngine(engine);
        // traced() reads the events back from these lines, so the trace has to be kept in memory
        // from the start.
        engine.trace().captureInMemory(true);
    }
    GameObject* find(const std::string& n) { return test::find(engine.scene(), n); }
    bool shown(const std::string& n) { return test::shown(engine.scene(), n); }
    // Kept out of the constructor because the ASSERT macros need a function that returns void. It
    // looks up the controllers once; the pointers belong to this scene and must not be used after
    // the menu has replaced it.
    void load() {
        ASSERT_TRUE(engine.loadSceneNow("Scene"));
        run = find("GameController")->getComponent<StartNewDay>();
        end = find("GameController")->getComponent<EndDay>();
        dead = find("GameController")->getComponent<playerDead>();
        caught = find("Player")->getComponent<playerCaught>();
        ASSERT_TRUE(run && end && dead && caught);
    }
    // Advances in frames of 1/60 s until done() holds or limit seconds of game time have passed,
    // so a limit of 40 means about 2400 frames. The condition is tested before each frame, so one
    // that already holds costs none, and once more at the end, so one met on the last frame still
    // counts.
    template <class F>
    bool runUntil(F done, double limit) {
        const double stop = engine.time().frameTime() + limit;
        while (!done() && engine.time().frameTime() < stop) engine.frame(1.0 / 60.0);
        return done();
    }
    // The count goes up once for each day begun, day one included, so n is the number of the day
    // to wait for.
    bool untilControls(int n) {
        return runUntil([&] { return run->controlsReturned() >= n; }, 40);
    }
    bool traced(const std::string& event) {
        // Searches for the exact text of the event field. The closing quote is part of it, so
        // "capture" does not match a longer name that begins the same way.
        for (const std::string& line : engine.trace().lines())
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) return true;
        return false;
    }

    Engine engine;
    // Null until load() has run; the scene owns the objects.
    StartNewDay* run = nullptr;
    EndDay* end = nullptr;
    playerDead* dead = nullptr;
    playerCaught* caught = nullptr;
};

TEST_F(HouseCapture, TakenOnDayOneWakesOnDayTwoAtTheWakePoint) {
    load();
    ASSERT_TRUE(untilControls(1));
    GameObject* body = find("Player");
    // Taken before the capture, so the body can be compared on day 2 with what it was on day 1.
    const Vec3 scale = body->transform().localScale();
    body->transform().setPosition(find("brimlaStartPos1")->transform().position() + Vec3(0, 1.4f, 2));
    engine.runFor(0.5);

    // He holds the matches: they fall from his hand when he is taken.
    auto* inventory = find("GameController")->getComponent<InventorySystem>();
    ASSERT_NE(inventory, nullptr);
    inventory->handmatches = true;
    if (GameObject* hand = inventory->matchesHand.get()) hand->setActive(true);
    // The dropped item is recognised by the name of its prefab with "(Clone)" added. The house may
    // hold such copies already, so the test compares counts: exactly one more than before.
    const std::string dropped = inventory->newmatches.name + "(Clone)";
    const size_t dropsBefore = engine.scene().findAll(dropped).size();

    // Both cellar doors were picked open today: the new day locks them again.
    for (GameObject* cd : engine.scene().findAll("CellarDoor")) cd->setTag("innerdoorclosed");

    caught->startFOV = true;  // as she does when she takes him
    caught->brimlaTakePlayer = true;
    engine.runFor(0.5);
    InventorySystem::Item held;
    // Only the result matters here: false means the hand is empty. The item itself is not looked
    // at.
    EXPECT_FALSE(inventory->heldItem(held));
    EXPECT_EQ(engine.scene().findAll(dropped).size(), dropsBefore + 1);
    // The view has narrowed to 30 or less half a second after the capture; it must be back at 60
    // on day 2.
    EXPECT_LE(find("Main Camera")->getComponent<Camera>()->fieldOfView, 30.0f);
    EXPECT_FALSE(shown("JoystickParent"));
    EXPECT_FALSE(shown("ScreenSwipe"));
    // The controls are taken away in two ways, with the touch areas hidden and the speed at zero.
    // Both are checked again after the wake-up, where the speed is back at 6.
    EXPECT_EQ(body->getComponent<FPSControllerNEW>()->forwardSpeed, 0);

    ASSERT_TRUE(untilControls(2));
    EXPECT_EQ(run->DayCounter, 2);
    EXPECT_TRUE(traced("capture"));
    EXPECT_TRUE(traced("endDay"));
    EXPECT_TRUE(traced("resetDays"));
    EXPECT_EQ(end->endDaysStarted(), 1);
    // A distance rather than equality, because the body stands under its real mover here and need
    // not rest exactly on the point.
    EXPECT_LT(length(body->transform().position() - find("PlayerSpawnPosition_1")->transform().position()), 1.0f);
    EXPECT_EQ(body->transform().localScale(), scale);
    EXPECT_FLOAT_EQ(find("Main Camera")->getComponent<Camera>()->fieldOfView, 60);
    auto* mover = body->getComponent<CharacterController>();
    // The standing height, so he does not wake with a lowered capsule.
    EXPECT_FLOAT_EQ(mover->height(), 2.76f);
    EXPECT_TRUE(shown("Main Camera"));
    EXPECT_TRUE(shown("JoystickParent"));
    EXPECT_EQ(body->getComponent<FPSControllerNEW>()->forwardSpeed, 6);
    // The number is checked first because the loop below would pass without a word if no door were
    // found. The height printed with a failure tells the two doors apart.
    ASSERT_EQ(engine.scene().findAll("CellarDoor").size(), 2u);
    for (GameObject* cd : engine.scene().findAll("CellarDoor")) EXPECT_EQ(cd->tag(), "innerdoorlocked") << cd->transform().position().y;
}

TEST_F(HouseCapture, TakenOnDayFiveThePlayerSeesTheCarBlowUpAndReturnsToTheMenu) {
    load();
    ASSERT_TRUE(untilControls(1));
    // Jumps to the last day without playing the four before it.
    run->DayCounter = 5;
    caught->brimlaTakePlayer = true;
    ASSERT_TRUE(runUntil([&] { return dead->filmsStarted() == 1; }, 15));
    EXPECT_EQ(dead->lastFilm(), playerDead::Film::Car);
    EXPECT_EQ(stored::read(engine.prefs(), stored::GameOverSceneData), 1);
    // Eight seconds in, the dynamite is already out (7.7 s in the film) but has not gone off.
    engine.runFor(8);
    EXPECT_TRUE(shown("GameOverSceneCarScene"));
    EXPECT_TRUE(dead->playerEyeCam->activeInHierarchy());
    EXPECT_TRUE(shown("BrimlaParent"));
    EXPECT_LT(length(find("BrimlaParent")->transform().position() - dead->brimlaStandPoint->transform().position()),
              0.05f);
    EXPECT_TRUE(dead->dynamite->activeInHierarchy());
    // The day's black cover is lifted for the film.
    EXPECT_LT(find("blackScreenTexture")->getComponent<Graphic>()->fadeAlpha(), 0.05f);
    // Now 18 s into the film, just after the blast at 17.4 s. About 15.4 s remain until the menu
    // at 33.4 s, within the limit of 20 below.
    engine.runFor(10);
    EXPECT_TRUE(dead->Explosion->activeInHierarchy());
    EXPECT_NE(find("BrimlaRagdoll(Clone)"), nullptr);
    ASSERT_TRUE(runUntil([&] { return engine.scene().activeSceneName() == "Menu"; }, 20));
    EXPECT_TRUE(traced("toMainMenu"));
}

// The preview scenes: each plays its film in the house at once and ends in the menu, and none of
// them touches the stored settings.
TEST_F(HouseCapture, EachPreviewScenePlaysItsFilmAndEndsInTheMenu) {
    struct Case {
        const char* scene;
        playerDead::Film film;
        double seconds;
    };
    // The roof plays although the stored choice is 0, which would give the car: the film comes
    // from the scene, not from the settings.
    for (const Case c : {Case{"GameOverCar", playerDead::Film::Car, 33.4}, Case{"GameOverRoof", playerDead::Film::Roof, 27.38},
                         Case{"GameOverPractice", playerDead::Film::Practice, 13.7}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(engine.loadSceneNow(c.scene));
        // The film starts within this first frame, and t0 is taken after it, so the measured
        // length may be a frame short; the tolerance of 0.1 s covers that.
        engine.frame(1.0 / 60.0);
        // Looked up again for each scene, since every load brings a new controller whose film
        // count starts from zero.
        auto* d = find("GameController")->getComponent<playerDead>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->filmsStarted(), 1);
        EXPECT_EQ(d->lastFilm(), c.film);
        const double t0 = engine.time().frameTime();
        ASSERT_TRUE(runUntil([&] { return engine.scene().activeSceneName() == "Menu"; }, 40));
        EXPECT_NEAR(engine.time().frameTime() - t0, c.seconds, 0.1);
        // An ordinary car film would have left a 1 here.
        EXPECT_EQ(stored::read(engine.prefs(), stored::GameOverSceneData), 0);
        EXPECT_EQ(stored::read(engine.prefs(), stored::DifficultyData), 0);
    }
}

}  // namespace
}  // namespace moat

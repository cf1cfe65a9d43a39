// The old woman's senses in the game scene as built: what is wired where, her eyes on the real rig in
// the hall (her own head and body never hide the player from her), a creaking board and a shown noise
// object. Her own step is switched off, so only the senses decide.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/noise_sources.h"
#include "game/enemies/player_near.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

class HouseSenses : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_engine = std::make_unique<Engine>();
        test::prepareHouseEngine(*s_engine);
        stored::write(s_engine->prefs(), stored::DifficultyData, stored::Normal);
        s_engine->trace().captureInMemory(true);
        ASSERT_TRUE(s_engine->loadSceneNow("Scene"));
        s_engine->runFor(3.0);
    }
    static void TearDownTestSuite() { s_engine.reset(); }
    static Engine& engine() { return *s_engine; }
    static GameObject* find(std::string_view n) { return test::find(engine().scene(), n); }
    static EnemyAIBrimla* her() { return find(noise::kBrimlaParent)->getComponent<EnemyAIBrimla>(); }

    // Her, shown and standing still at `at` facing `yaw`, with her own decisions off.
    static void standHer(Vec3 at, float yaw) {
        GameObject* b = find(noise::kBrimlaParent);
        // (Her behaviour may not be on her yet in a build without its wiring: the senses only need its fields.)
        EnemyAIBrimla* ai = her() ? her() : b->addComponent<EnemyAIBrimla>();
        ai->setEnabled(false);
        b->setActive(true);
        for (const char* part : {"brimlaDisaper", "brimlaBone", "BrimlaEyes"}) find(part)->setActive(true);
        b->transform().setPositionAndRotation(at, euler(0, yaw, 0));
    }
    // The player standing on the floor at `feet` (the body's origin rests above its feet).
    static void putPlayer(Vec3 feet) {
        find("Player")->transform().setPosition(feet + Vec3(0, rig::restingOriginAboveFloor(), 0));
        engine().runFor(0.2);
    }

    static bool traced(const std::string& part) {
        for (const std::string& l : engine().trace().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    static std::unique_ptr<Engine> s_engine;
};
std::unique_ptr<Engine> HouseSenses::s_engine;

TEST_F(HouseSenses, EverySenseAndSourceSitsOnItsObject) {
    Scene& s = engine().scene();
    for (auto names : {noise::kBrimlaMarkers, noise::kGranpaMarkers}) {
        const Prefab* p = s.prefab(names.templateName);
        ASSERT_NE(p, nullptr) << names.templateName;
    }
    auto* eye = find("BrimlaEyes")->getComponent<EnemyEye>();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->target.get(), find("PlayerSightC"));
    EXPECT_EQ(eye->targetR.get(), find("PlayerSightR"));
    EXPECT_EQ(eye->targetL.get(), find("PlayerSightL"));
    EXPECT_EQ(eye->brimla.get(), find(noise::kBrimlaParent));
    EXPECT_EQ(eye->cellardoor.get(), find("door1"));
    EXPECT_EQ(eye->seeRange, EnemyEye::kSeeRangeNormal);
    // Under her bone holder: hiding it blinds her.
    EXPECT_NE(find("BrimlaEyes")->transform().parent(), nullptr);
    EXPECT_EQ(&find("BrimlaEyes")->transform().parent()->gameObject(), find("brimlaBone"));

    EXPECT_NE(find("PlayerNearBrimla")->getComponent<PlayerNearBrimla>(), nullptr);
    for (const char* k : {"K1", "K2", "K3", "K4"}) {
        GameObject* board = find(k);
        ASSERT_NE(board, nullptr) << k;
        auto* creak = board->getComponent<BrimlaHear>();
        ASSERT_NE(creak, nullptr) << k;
        EXPECT_TRUE(creak->PlayerLjud) << k;
        EXPECT_TRUE(board->getComponent<AudioSource>()) << k;
    }
    EXPECT_NE(find("BrimlaHearPianoSound")->getComponent<noiceObjectBrimlaGranpa>(), nullptr);
    EXPECT_NE(find("BrimlaHearSound")->getComponent<noiceObjectBrimlaGranpa>(), nullptr);
    EXPECT_NE(find("PlatesTrigger")->getComponent<MakeNoiceAndDestroys>(), nullptr);
    EXPECT_NE(find("BabyDoll")->getComponent<babyCallBrimla>(), nullptr);
}

// In the hall, north along the walkway: seen ahead; lost behind the living-room wall; not seen behind her.
TEST_F(HouseSenses, SheSeesDownTheHallNotThroughTheWallNotBehindHer) {
    standHer({20, 0, 6}, 0);
    struct Step {
        const char* what;
        Vec3 feet;
        bool seen;
    };
    for (const Step& st : {Step{"ahead", {20, 0, 14}, true}, Step{"close ahead", {20, 0, 9}, true},
                           Step{"behind the living-room wall", {10, 0, 14}, false},
                           Step{"behind her", {20, 0, 2}, false}}) {
        SCOPED_TRACE(st.what);
        putPlayer(st.feet);
        EXPECT_EQ(her()->seePlayer, st.seen);
    }
}

TEST_F(HouseSenses, CreakingBoardInTheHallLeavesAMarkerOnIt) {
    standHer({20, 0, 6}, 180);
    her()->brimlaHearObject = false;
    noise::destroyOldMarkers(engine());
    for (GameObject* m : engine().scene().findAllWithTag(noise::kMarkerTag)) engine().scene().destroy(m);
    putPlayer({20, 0, 40});  // off the board, out in the yard
    putPlayer({21.5f, 0, 26});
    EXPECT_TRUE(her()->brimlaHearObject);
    GameObject* m = find(noise::kBrimlaMarkers.current);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->transform().position().x, 21.5f, 0.01f);
    EXPECT_NEAR(m->transform().position().z, 26.0f, 0.01f);
    // The run's trace shows the creak, the alert and the marker.
    EXPECT_TRUE(traced("\"source\":\"BrimlaHear\""));
    EXPECT_TRUE(traced("\"event\":\"noise-marker\",\"procedure\":\"M4\""));
}

// The doll knocked off its shelf and the plates off the counter each call her where they land.
TEST_F(HouseSenses, KnockedOffThingsAlarmWhereTheyLand) {
    standHer({20, 0, 6}, 180);
    putPlayer({20, 0, 4});
    for (const char* name : {"BabyDoll", "Plates"}) {
        SCOPED_TRACE(name);
        her()->brimlaHearObject = false;
        for (GameObject* m : engine().scene().findAllWithTag(noise::kMarkerTag)) engine().scene().destroy(m);
        GameObject* thing = find(name);
        const Vec3 start = thing->transform().position();
        // A push off the edge, as the player's body gives it.
        thing->getComponent<Rigidbody>()->setVelocity(name == std::string("Plates") ? Vec3{2.5f, 0, 0} : Vec3{0, 0, 4.0f});
        engine().runFor(2.0);
        EXPECT_LT(thing->transform().position().y, start.y - 1.0f);
        EXPECT_TRUE(her()->brimlaHearObject);
        GameObject* m = find(noise::kBrimlaMarkers.current);
        ASSERT_NE(m, nullptr);
        EXPECT_LT(distance(m->transform().position(), thing->transform().position()), 1.0f);
    }
}

TEST_F(HouseSenses, ShownNoiseObjectDropsAndAlarms) {
    standHer({20, 0, 6}, 180);
    her()->brimlaHearObject = false;
    for (GameObject* m : engine().scene().findAllWithTag(noise::kMarkerTag)) engine().scene().destroy(m);
    putPlayer({20, 0, 4});
    find("BrimlaHearSound")->setActive(true);
    engine().runFor(1.0);
    EXPECT_TRUE(her()->brimlaHearObject);
    GameObject* m = find(noise::kBrimlaMarkers.current);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->transform().position().x, 16.5f, 0.2f);
    EXPECT_NEAR(m->transform().position().z, 28.0f, 0.2f);
}

}  // namespace
}  // namespace moat

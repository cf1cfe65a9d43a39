// The game scene: the player walks with the stick and turns with look drags from the upper hall down
// the main stair to the front door, and out onto the gravel of the yard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/prefs/prefs.h"
#include "game/player/camera_follow_example.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/sensitivity.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

class HouseWalk : public ::testing::Test {
protected:
    HouseWalk() {
        addStandardServices(engine);
        registerContent(engine);
    }

    GameObject* find(const char* name) { return test::find(engine.scene(), name); }
    Vec3 at() { return find("Player")->transform().position(); }
    float yaw() { return find("Player")->transform().eulerAngles().y; }

    // Steers toward (x, z): look drags turn the body toward it, the stick pushes forward once the
    // body faces it. False when the player makes no headway for two seconds (stuck).
    bool walkTo(float x, float z, float within = 0.4f) {
        Input& in = engine.service<Input>();
        double stuckSince = 0;
        Vec3 last = at();
        for (int frame = 0; frame < 60 * 40; frame++) {
            Vec3 p = at();
            float dx = x - p.x, dz = z - p.z;
            if (std::sqrt(dx * dx + dz * dz) < within) {
                in.scriptStick(0, 0);
                return true;
            }
            float want = std::atan2(dx, dz) * 57.29578f;  // 0 north, 90 east
            float err = std::remainder(want - yaw(), 360.0f);
            // One canvas unit of drag turns the body 0.15 degrees at the default sensitivity.
            in.scriptLook(std::clamp(err / 0.15f * 0.5f, -150.0f, 150.0f), 0);
            in.scriptStick(0, std::fabs(err) < 25 ? 1.0f : 0.0f);
            engine.frame(1.0 / 60);
            stuckSince += 1.0 / 60;
            if (glm::length(at() - last) > 0.3f) {
                last = at();
                stuckSince = 0;
            }
            if (stuckSince > 2.0) return false;
        }
        return false;
    }

    Engine engine;
};

TEST_F(HouseWalk, OneSensitivityHolderOutlivesReloadsAndTheLookFollowsIt) {
    engine.prefs().setInt(kSensSlideDataKey, 120);
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(0.1);
    GameObject* holder = find("sensitivityHolder");
    ASSERT_NE(holder, nullptr);
    auto* sense = holder->getComponent<saveSensitivityData>();
    sense->sliderValue = 210;
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(0.1);
    ASSERT_EQ(engine.scene().findAll("sensitivityHolder").size(), 1u);
    EXPECT_EQ(find("sensitivityHolder"), holder);
    // The new scene's look reads the survivor (the day start may have set it from the store meanwhile).
    EXPECT_FLOAT_EQ(find("Main Camera")->getComponent<CameraFollowExample>()->YawSpeed, sense->sliderValue);
}

TEST_F(HouseWalk, FromTheUpperHallDownTheStairToTheFrontDoorAndOut) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(0.5);
    // What the day start does once the player is up: the stick and the look pad are shown.
    find("JoystickParent")->setActive(true);
    find("ScreenSwipe")->setActive(true);
    find("Player")->transform().setPosition({20, 7.85f, 4});
    engine.runFor(0.3);
    NullAudioDevice& dev = *engine.service<Audio>().nullDevice();
    dev.clearPlays();

    const struct {
        float x, z;
        const char* where;
    } route[] = {
        {20, 22.5f, "north along the upper hall"},
        {23.3f, 22.5f, "onto the top landing"},
        {23.3f, 19.5f, "the head of the stair, facing south"},
        {23.3f, 8.5f, "down the stair"},
        {20, 7, "across the ground-floor hall"},
        {20, 1.6f, "to the front door"},
    };
    for (const auto& leg : route) {
        ASSERT_TRUE(walkTo(leg.x, leg.z)) << "stuck " << leg.where << " at " << at().x << ", " << at().y << ", "
                                          << at().z;
    }
    EXPECT_NEAR(at().y, 1.35f, 0.2f);  // standing on the ground floor
    auto* fps = find("Player")->getComponent<FPSControllerNEW>();
    EXPECT_FALSE(fps->playerCaught);  // the stair is walked, not fallen down

    // The door button opens the door (its own behaviour); here the leaf is swung aside by hand.
    GameObject* door = find("door1");
    door->transform().setRotation(euler(0, door->transform().eulerAngles().y - 100, 0));
    ASSERT_TRUE(walkTo(20, -6)) << "stuck at the front door at " << at().x << ", " << at().z;
    engine.runFor(0.5);

    // The hall, the stair and the ground floor are boards: wooden steps, then gravel outside.
    int boards = 0, gravel = 0;
    for (const PlayRecord& r : dev.plays()) {
        if (r.object != "Main Camera") continue;
        if (r.clip.rfind("footstep_boards_", 0) == 0) boards++;
        if (r.clip.rfind("footstep_gravel_", 0) == 0) gravel++;
    }
    EXPECT_GT(boards, 10);
    EXPECT_GT(gravel, 0);
    EXPECT_TRUE(find("Main Camera")->getComponent<Footsteps>()->walkGrus);
}

}  // namespace
}  // namespace moat

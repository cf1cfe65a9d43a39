// The beds in the house as built: the player wakes beside bed 1, its button is up, he hides under it,
// the old woman chasing him comes to the bed, looks under it and takes him; day 2 starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/run/bed_button.h"
#include "game/run/bed_eyes.h"
#include "game/run/coffin_button.h"
#include "game/items/inventory_system.h"
#include "game/run/player_caught.h"
#include "game/run/player_caught_under_bed.h"
#include "game/run/start_new_day.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

class HouseBeds : public ::testing::Test {
protected:
    HouseBeds() {
        test::prepareHouseEngine(engine);
        engine.trace().captureInMemory(true);
    }
    GameObject* find(const char* name) { return test::find(engine.scene(), name); }
    void press(const char* button) {
        find(button)->getComponent<Button>()->onClick.invoke();
        engine.runFor(0.1);
    }
    size_t at(const std::string& event, size_t from = 0) {
        const std::vector<std::string>& lines = engine.trace().lines();
        for (size_t i = from; i < lines.size(); i++)
            if (lines[i].find("\"event\":\"" + event + "\"") != std::string::npos) return i;
        return std::string::npos;
    }
    Engine engine;
};

TEST_F(HouseBeds, FoundUnderTheFirstBedTheDayEndsAndDayTwoStarts) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    auto* day = find("GameController")->getComponent<StartNewDay>();
    ASSERT_NE(day, nullptr);
    ASSERT_NE(find("GameController")->getComponent<playerCaughtUnderBed>(), nullptr);
    engine.runFor(16);
    ASSERT_EQ(day->controlsReturned(), 1);
    GameObject* player = find("Player");
    GameObject* button = find("bedButton1");
    // He wakes beside the bed, inside its volume.
    EXPECT_TRUE(button->activeInHierarchy());

    // He took the old man's gun with him, and the third enemy had begun to stare.
    auto* inventory = engine.scene().findComponent<InventorySystem>(true);
    ASSERT_NE(inventory, nullptr);
    inventory->handshotgun = true;
    auto* caught = player->getComponent<playerCaught>();
    ASSERT_NE(caught, nullptr);
    caught->VorthessaSeeTimer = 3;
    press("bedButton1");
    EXPECT_FALSE(player->activeSelf());
    GameObject* view = find("BedCam1");
    EXPECT_TRUE(view->activeInHierarchy());
    EXPECT_TRUE(view->getComponent<Camera>()->enabled());
    EXPECT_TRUE(button->activeInHierarchy());  // to get out again
    auto* ai = find("BrimlaParent")->getComponent<EnemyAIBrimla>();
    EXPECT_TRUE(ai->playerHidingUnderBed && ai->hidingUnderBed1);
    EXPECT_FALSE(ai->hidingUnderBed2 || ai->hidingUnderBed3);

    // She has been chasing him and arrives at the bed.
    GameObject* her = find("BrimlaParent");
    her->setActive(true);
    her->transform().setPosition(find("bedtargetTemp1")->transform().position() + Vec3(0.5f, 0, 0));
    ai->setEnabled(true);
    ai->brimlaIsFollow = true;
    ai->huntPlayer = true;
    ai->seePlayer = true;
    bool looked = false;
    for (int i = 0; i < 100 && !looked; i++) {
        engine.runFor(0.1);
        looked = ai->brimlaLookUnderBed;
    }
    ASSERT_TRUE(looked);
    auto* eyes = view->getComponent<bedEyes>();
    EXPECT_TRUE(eyes->lookAtBrimla);
    EXPECT_FALSE(find("allBedButtons")->activeSelf());
    ASSERT_TRUE(find("GameController")->getComponent<playerCaughtUnderBed>()->running());

    for (int i = 0; i < 120 && day->DayCounter < 2; i++) engine.runFor(0.1);
    EXPECT_EQ(day->DayCounter, 2);
    // The gun he held went back to the world and was cleared away with the day's remains.
    EXPECT_FALSE(inventory->handshotgun);
    EXPECT_TRUE(engine.scene().findAll("Shotgun(Clone)").empty()) << "the held gun outlived the day";
    EXPECT_EQ(caught->VorthessaSeeTimer, 0) << "the stare carried over into the new day";
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(view->activeInHierarchy());
    EXPECT_FALSE(find("bedButton1")->getComponent<bedButton>()->PlayerHiding);
    EXPECT_FALSE(ai->playerHidingUnderBed || ai->hidingUnderBed1 || ai->brimlaLookUnderBed);

    engine.runFor(15);
    EXPECT_EQ(day->controlsReturned(), 2);
    const size_t hid = at("hideUnderBed");
    // Her look and the end she starts come in the same step.
    const size_t look = at("brimlaLookUnderBed", hid);
    const size_t end = at("endDayUnderBed", hid);
    EXPECT_NE(hid, std::string::npos);
    EXPECT_NE(look, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    EXPECT_EQ(at("endDay"), std::string::npos);  // the under-bed end alone
}

// A hidden player can pause like anywhere else: the options button stays up, Esc (its key) opens
// the options and stops time, Resume brings the game back with the player still hidden.
TEST_F(HouseBeds, TheGamePausesFromUnderABed) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(16);
    press("bedButton1");
    ASSERT_FALSE(find("Player")->activeSelf());
    GameObject* options = find("optionButton");
    ASSERT_TRUE(options->activeInHierarchy()) << "no way to pause from under the bed";
    press("optionButton");
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(find("OptionMenu")->activeInHierarchy());
    press("closeOptionButton");
    EXPECT_GT(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(find("Player")->activeSelf()) << "still under the bed";
    EXPECT_TRUE(options->activeInHierarchy());
    press("bedButton1");
    EXPECT_TRUE(find("Player")->activeSelf());
    EXPECT_TRUE(options->activeInHierarchy());
}

// The hiding places nobody is told of: the attic bed and the two coffins. Each button comes up in its
// volume, and the view from inside replaces the player's own until he gets out at the stand-up point.
TEST_F(HouseBeds, TheAtticBedAndTheCoffinsHideThePlayerWithoutTellingHer) {
    struct Place {
        const char* button;
        const char* view;
        Vec3 floorSpot;
    };
    const Place places[] = {{"bedButton4", "BedCam3_2", {20.5f, 13.0f, 22}},
                            {"coffinButton", "CoffinCam", {11.8f, -6.5f, 13}},
                            {"coffinButtonBackyard", "coffinCam", {-13, 0, 50}}};
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(16);
    GameObject* player = find("Player");
    auto* ai = find("BrimlaParent")->getComponent<EnemyAIBrimla>();
    for (const Place& p : places) {
        SCOPED_TRACE(p.button);
        player->transform().setPosition(p.floorSpot + Vec3(0, rig::capsuleBottomBelowOrigin() + 0.05f, 0));
        engine.runFor(0.3);
        GameObject* button = find(p.button);
        ASSERT_TRUE(button->activeInHierarchy());
        press(p.button);
        EXPECT_FALSE(player->activeSelf());
        EXPECT_TRUE(find(p.view)->activeInHierarchy());
        EXPECT_TRUE(button->activeInHierarchy());
        EXPECT_FALSE(ai->playerHidingUnderBed || ai->hidingUnderBed1 || ai->hidingUnderBed2 || ai->hidingUnderBed3);
        engine.runFor(2);
        press(p.button);
        EXPECT_TRUE(player->activeSelf());
        EXPECT_FALSE(find(p.view)->activeInHierarchy());
        const Vec3 d = player->transform().position() - p.floorSpot;
        EXPECT_LT(std::abs(d.x) + std::abs(d.z), 0.05f) << "he stands up where he got in, not thrown aside";
    }
    // The cellar coffin's lid shut and opened again.
    EXPECT_NEAR(find("coffinLock")->transform().localEulerAngles().x, 0, 0.01f);
}

}  // namespace
}  // namespace moat

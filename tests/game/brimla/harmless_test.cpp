// The old woman when she is not in the game (Practice, or only the old man chosen): she still walks
// her rounds unseen, but the player standing in her way for a minute, making noise there, is never
// seen, heard or taken.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/ad_service.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/run/start_new_day.h"
#include "tests/support/house_fixture.h"

namespace moat {
namespace {

struct HarmlessCase {
    const char* name;
    int32_t difficulty;
    int32_t choice;
};

class BrimlaHarmless : public ::testing::TestWithParam<HarmlessCase> {
protected:
    BrimlaHarmless() {
        test::prepareHouseEngine(engine);
        engine.trace().captureInMemory(true);
    }
    int traced(const std::string& needle) {
        int n = 0;
        for (const std::string& l : engine.trace().lines()) n += l.find(needle) != std::string::npos;
        return n;
    }
    Engine engine;
};

TEST_P(BrimlaHarmless, ThePlayerInHerWayForAMinuteIsNeverSeenHeardOrTaken) {
    stored::write(engine.prefs(), stored::DifficultyData, GetParam().difficulty);
    stored::write(engine.prefs(), stored::brimlagrampsboth, GetParam().choice);
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    GameObject* her = engine.scene().find("BrimlaParent");
    ASSERT_NE(her, nullptr);
    auto* ai = her->getComponent<EnemyAIBrimla>();
    ASSERT_NE(ai, nullptr);
    GameObject* player = engine.scene().find("Player");
    ASSERT_NE(player, nullptr);
    auto* day = engine.scene().find("GameController")->getComponent<StartNewDay>();
    ASSERT_NE(day, nullptr);
    // Only the old woman is looked at here: the third enemy, whom these settings leave in the game,
    // keeps away.
    if (GameObject* third = engine.scene().find("Vorthessa"))
        if (auto* v = third->getComponent<EnemyAIVorthessa>()) v->vorthessaPassive = true;
    engine.runFor(16);  // the first day has begun and she is out
    // With only the old man chosen he hunts: put away, he cannot end the day this test watches.
    if (GetParam().choice == stored::OnlyOldMan) engine.scene().find("GranpaParent")->setActive(false);
    ASSERT_TRUE(her->activeInHierarchy()) << "her rounds go on, unseen";
    GameObject* bone = engine.scene().find("brimlaBone");
    ASSERT_NE(bone, nullptr);
    EXPECT_FALSE(bone->activeInHierarchy()) << "her eye and her volume are out of the game";

    const Vec3 start = her->transform().position();
    Ref<GameObject> cache;
    bool followed = false, caught = false, moved = false;
    for (int i = 0; i < 600; i++) {
        if (i % 20 == 0) {
            // A few steps ahead of her on her way, facing her, the footsteps of a player who walks in.
            const Vec3 at = her->transform().position() + her->transform().forward() * 2.5f + Vec3(0, 1.4f, 0);
            player->transform().setPositionAndRotation(at, lookRotation(-her->transform().forward()));
        }
        if (i % 50 == 10) {
            // A noise where he stands, as a thrown object leaves it: the marker and the alert.
            GameObject* marker = engine.scene().find(noise::kBrimlaMarkers.current);
            if (!marker) {
                marker = engine.scene().createObject(std::string(noise::kBrimlaMarkers.current));
                marker->setTag(std::string(noise::kMarkerTag));
            }
            marker->transform().setPosition(player->transform().position());
            noise::alertBrimla(engine, cache, noise::kFullSet, "test");
        }
        engine.runFor(0.1);
        followed |= ai->brimlaIsFollow;
        caught |= ai->playerGetCaught;
        moved |= glm::length(her->transform().position() - start) > 2;
    }
    EXPECT_TRUE(moved) << "she kept walking";
    EXPECT_FALSE(followed);
    EXPECT_FALSE(caught);
    EXPECT_EQ(day->DayCounter, 1);
    EXPECT_EQ(traced("\"event\":\"brimlaChase\""), 0);
    EXPECT_GE(traced("\"event\":\"brimlaHears\""), 1) << "the noise reaches her";
    EXPECT_EQ(traced("\"event\":\"brimlaCapture\""), 0);
    EXPECT_EQ(traced("\"event\":\"brimlaShot\""), 0);
    EXPECT_EQ(traced("\"event\":\"capture\""), 0);
    EXPECT_EQ(traced("\"event\":\"endDay\""), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, BrimlaHarmless,
                         ::testing::Values(HarmlessCase{"Practice", stored::Practice, stored::BothEnemies},
                                           HarmlessCase{"OnlyTheOldMan", stored::Normal, stored::OnlyOldMan}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moat

// The two small scripts of the films' scenes: the menu's clock and sound set going again, and the
// film objects kept across the load of the next scene (one copy only).
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/run/back_to_menu.h"
#include "game/run/game_over_scenes.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class SceneKeepers : public EngineTest {
protected:
    SceneKeepers() { addStandardServices(engine); }
};

TEST_F(SceneKeepers, BackToMenuStartsTheClockAndTheSound) {
    engine.time().setTimeScale(0);
    engine.service<Audio>().setListenerVolume(0.2f);
    make("menuStart")->addComponent<backToMenu>();
    step();
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(engine.service<Audio>().listenerVolume(), 1);
}

TEST_F(SceneKeepers, GameOverScenesKeepsItsObjectAcrossLoadsOnce) {
    int loads = 0;
    engine.app().registerScene("Film", [&](Engine& e) {
        loads++;
        Scene::BuildScope scope(e.scene());
        e.scene().createObject("GameOverHolder")->addComponent<gameOverScenes>();
    });
    engine.app().registerScene("Menu", [](Engine& e) { e.scene().createObject("MenuRoot"); });
    ASSERT_TRUE(engine.loadSceneNow("Film"));
    step();
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    step();
    EXPECT_NE(engine.scene().find("GameOverHolder"), nullptr);
    EXPECT_NE(engine.scene().find("MenuRoot"), nullptr);
    ASSERT_TRUE(engine.loadSceneNow("Film"));
    step();
    step();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(engine.scene().findAll("GameOverHolder").size(), 1u);
}

}  // namespace
}  // namespace moat::test

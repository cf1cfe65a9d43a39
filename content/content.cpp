/*
 * Hands the engine the game's scenes and the escape and mechanism previews in one pass, and names
 * the scene to start in.
 */
#include "content/content.h"

#include "content/scenes/demo.h"
#include "content/scenes/frontend.h"
#include "content/scenes/gameover/game_over_films.h"
#include "content/scenes/house/house.h"
#include "content/scenes/house/wire_escapes.h"
#include "content/scenes/house/wire_mechanisms.h"
#include "engine/core/engine.h"

namespace moat {

void registerContent(Engine& engine) {
    registerDemoScene(engine);
    registerSplashScene(engine);
    registerMenuScene(engine);
    registerTrailerScene(engine);
    house::registerHouseScene(engine);
    gameover::registerGameOverScenes(engine);
    house::registerEscapePreviews(engine);
    house::registerMechanismPreviews(engine);
}

// Only a name is returned, so registerContent has to run before the engine is asked for this
// scene.
std::string firstScene() { return "Splash"; }

}  // namespace moat

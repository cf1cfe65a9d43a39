/*
 * Asks the scene, once at start, to keep its object.
 */
#include "game/run/game_over_scenes.h"

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"

namespace moat {

void gameOverScenes::start() { scene().dontDestroyOnLoad(&gameObject()); }

}  // namespace moat

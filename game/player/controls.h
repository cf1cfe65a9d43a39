#pragma once
// The game's control roles and their default keys and gamepad buttons (a player's controls.ini changes
// them: docs/controls.md). The touch controls of the HUD are bound to these roles by name.
#include "engine/input/controls_config.h"

namespace moat {

// The roles, each with its default keys and buttons: the stick's directions on WASD and the arrows,
// the hand, the door, crouching, dropping, shooting, the lockpick, the options, the beds, hiding and
// climbing.
ControlsConfig houseControls();

}  // namespace moat

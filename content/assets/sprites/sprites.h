#pragma once
// Sprites of the touch controls, drawn in code: white on transparent with a soft dark halo, so they
// read over a dark house and over a bright sky alike. Square, deterministic, made once and shared.
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace moat {

// Names: "joystick_ring", "joystick_knob", "hand", "door", "crouch", "stand", "shoot", "drop",
// "lockpick", "options", "bed_hide", "bed_unhide". Null for an unknown name.
ImagePtr controlSprite(const std::string& name, int size = 128);
const std::vector<std::string>& controlSpriteNames();

}  // namespace moat

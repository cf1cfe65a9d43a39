#pragma once
// Small rooms built straight from engine components (the demo room, the menu's room).
#include "engine/core/engine.h"

namespace moat {

// A lit box under `room` at a local position and size, with a procedural texture repeating every 3 units.
GameObject* texturedBox(Scene& s, GameObject* room, const char* name, Vec3 pos, Vec3 size, const char* texture,
                        Vec4 tint);

}  // namespace moat

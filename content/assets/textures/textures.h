#pragma once
// Procedural textures for a dark old house, made on first use and cached: the same name always gives
// the same pixels (and the same shared image). Every texture tiles seamlessly.
#include <string_view>
#include <vector>

#include "engine/render/image.h"

namespace moat::textures {

// "wood", "planks", "wallpaper", "plaster", "stone", "brick", "grass", "gravel", "water", "metal",
// "fabric", "rust"; null for an unknown name.
ImagePtr get(std::string_view name);
const std::vector<std::string_view>& names();
// The size of every texture (square).
constexpr int kSize = 256;

}  // namespace moat::textures

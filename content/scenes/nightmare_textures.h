#pragma once
// The nightmare look of the house's and the menu room's textures: the same pattern, sunk into a dark
// raw red and run through with veins and wet stains. Made on first use and shared, like the textures
// they come from, and tiling the same way.
#include <string_view>

#include "engine/render/image.h"

namespace moat::nightmare {

// The nightmare version of the procedural texture `name` ("wallpaper", "fabric", ...); null when there
// is no such texture.
ImagePtr texture(std::string_view name);
// The nightmare version of any image (a character's cloth); the same image gives the same result.
ImagePtr of(const ImagePtr& image);

}  // namespace moat::nightmare

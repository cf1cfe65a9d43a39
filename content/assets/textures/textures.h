#pragma once
// Procedural textures for a dark old house, made on first use and kept: the same name always gives
// the same pixels (and the same shared image). Every texture tiles seamlessly. With a cache folder set
// (assetcache::setFolder), a launch after the first reads them from disk instead of painting them.
#include <string>
#include <string_view>
#include <vector>

#include "content/assets/asset_cache.h"
#include "engine/render/image.h"

namespace moat::textures {

// "wood", "planks", "wallpaper", "plaster", "stone", "brick", "grass", "gravel", "water", "metal",
// "fabric", "rust"; null for an unknown name.
ImagePtr get(std::string_view name);
const std::vector<std::string_view>& names();
// Every texture, in names() order: read from the cache file in `folder` when it holds this build's
// pixels intact, else painted (and the file written anew). Never fails; an empty folder paints only.
std::vector<ImagePtr> loadAll(const std::string& folder, assetcache::Outcome* outcome = nullptr);
// The size of every texture (square).
constexpr int kSize = 256;

}  // namespace moat::textures

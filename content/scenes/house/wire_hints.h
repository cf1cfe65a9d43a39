#pragma once

namespace moat {
class Engine;
namespace house {
// Puts the hint texts and the house's scripted volumes into the game scene: the hint service on
// "GameController" with the HUD's hints and item names and the moat warning, the fireplace timer, the
// garage's sinking text, the dark corners, the priest hole, the sauna with its steam, the cellar skull,
// the crib niche and the teddy's fade, the water filters and the moving water, the diary page and the
// motion detector's broken twin.
void wireHints(Engine& engine);
}  // namespace house
}  // namespace moat

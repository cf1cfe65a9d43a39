#pragma once

namespace moat {
class Engine;
namespace house {
// The gadgets the house uses: the pepper spray under the beds (three puffs for the run, the button shown
// while the player lies under one), the dynamite's countdown in the car film, and the laser tripwire
// inside the attic storeroom's door with the grenade it sets off. After the beds, the escapes and the
// capture (the films).
void wireGadgets(Engine& engine);
}  // namespace house
}  // namespace moat

#pragma once

namespace moat {
class Engine;
namespace house {
// Puts the music and ambience faders on the player rig's sound objects, the sound bank on
// "soundHolder", and the sound triggers and small sound props (clocks, the camera lamp, the splash in
// the flooded cellar, the balcony, the forest, the crickets) on the house's volumes and objects.
void wireSound(Engine& engine);
}  // namespace house
}  // namespace moat

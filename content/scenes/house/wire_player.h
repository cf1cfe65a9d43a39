#pragma once

namespace moat {
class Engine;
namespace house {
// Puts the first-person controller, the stick, the look, the footsteps with their head-bob clips,
// the fall wind and the sensitivity holder onto the player rig and the HUD of the game scene.
void wirePlayer(Engine& engine);
}  // namespace house
}  // namespace moat

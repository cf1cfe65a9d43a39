#pragma once

namespace moat {
class Engine;
namespace house {
// The small moving parts: the revolving bookcase of the priest hole, the tunnel's stone slab, the
// attic's window board and the torture room's chain, the pressure plates of the wine cellar's sliding
// door; and the workshop's bench of mechanisms (the cog, the sliding tiles, the screwed plate, the beam
// lock with its weight and ball, the moving and the turning platform) with the screwed plate in the
// woodshed. After the player and the HUD (the buttons).
void wireMechanisms(Engine& engine);
// A scene that opens on the revolving bookcase as it turns, seen from the library: "Bookcase".
void registerMechanismPreviews(Engine& engine);
}  // namespace house
}  // namespace moat

#pragma once

namespace moat {
class Engine;
namespace house {
// The capture, end-of-day and game-over controllers: EndDay, resetDay and playerDead on
// "GameController", playerCaught on the player's body, and the game-over films' sceneries. Runs after
// the wires of the behaviours these controllers drive (the items, doors, hints, crouch and enemies),
// whose carriers it looks up.
void wireCapture(Engine& engine);
}  // namespace house
}  // namespace moat

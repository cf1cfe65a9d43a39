#pragma once

namespace moat {
class Engine;
namespace house {
// Dresses every hand item of the house (where it lies and in the hand) as the thing it is, and puts
// the hand on the game: the pick-up controller on "handHolder", the hand's slots on "GameController"
// with a drop template per item, the hand button and the drop button of the HUD.
void wireItems(Engine& engine);
}  // namespace house
}  // namespace moat

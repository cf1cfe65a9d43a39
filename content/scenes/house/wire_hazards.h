#pragma once

namespace moat {
class Engine;
namespace house {
// The third enemy's mind on her figure; the door triggers, the shelf on the nursery door, the hiding
// places, the trap door, the secret door and the two-door wardrobe; the house's falling and noisy
// props (vases, books, cartons, the candlestick, the painting, the planks, the bell, the crates) as
// bodies with their landing triggers; and the player's push. After the senses (the marker templates)
// and the capture (the end of the day she hears from).
void wireHazards(Engine& engine);
}  // namespace house
}  // namespace moat

#pragma once

namespace moat {
class Engine;
namespace house {
// Puts crouching, the low places and the ladders into the game scene: the crouch button's behaviour
// and the body's crouch clips, the tilt-wall ray, the volumes under the stairs, in the crawl holes
// and the vent, and the three ladders with their volumes, climb button and climb sound.
void wireCrawl(Engine& engine);
}  // namespace house
}  // namespace moat

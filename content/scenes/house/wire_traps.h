#pragma once

namespace moat {
class Engine;
namespace house {
// The bear traps (the three laid in the yard and the cellar, and the templates of those the old
// woman drops), the freeze traps of the cellar and the garage, the motion detector on the cellar
// wall, and the player's side of them on the game controller: the blood and the ice over the view,
// the release ray and the hold button. After the senses (her marker template), her AI, the hints
// (the breakable detector) and the capture.
void wireTraps(Engine& engine);
}  // namespace house
}  // namespace moat

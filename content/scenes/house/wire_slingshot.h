#pragma once

namespace moat {
class Engine;
namespace house {
// The slingshot's controller, its fire button and icons, the stones in flight and to take, the spawn
// areas and the motion detector's stone. After the items (the hand and the pick-up), the hints (the
// detector's broken look) and the sound bank.
void wireSlingshot(Engine& engine);
}  // namespace house
}  // namespace moat

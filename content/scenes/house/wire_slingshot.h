#pragma once

namespace moat {
class Engine;
struct Prefab;
namespace house {
// Where a stone strikes ("stoneHit"): a little dust and a dry knock.
Prefab stoneHitTemplate();
// The stone in flight ("StoneShoot") as the slingshot fires it, leaving `hit` where it strikes.
Prefab firedStoneTemplate(Prefab hit);

// The slingshot's controller, its fire button and icons, the stones in flight and to take, the spawn
// areas and the motion detector's stone. After the items (the hand and the pick-up), the hints (the
// detector's broken look) and the sound bank.
void wireSlingshot(Engine& engine);
}  // namespace house
}  // namespace moat

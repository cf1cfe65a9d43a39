#pragma once

namespace moat {
class Engine;
namespace house {
// The creatures of the house and their volumes: the moat monster in the east moat (its controller,
// its clip events, the volumes that wake it and the monster that surfaces at the jetty), the spider
// of the vault under the front yard, the cellar rats, the food elevator of the kitchen and the attic
// followers.
void wireCreatures(Engine& engine);
// What the creatures hand to behaviours wired after them: the door button's press of the lift, and
// the bats' start of the follower's chase.
void wireCreaturesLate(Engine& engine);
}  // namespace house
}  // namespace moat

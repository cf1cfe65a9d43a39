#pragma once
namespace moat {
class Engine;
}
namespace moat::house {
// The old man (his AI, eyes, shot, sleep on the sofa, cane), the recovery of both old people and
// their ragdolls, the doorway that opens for the old woman, and the player's shotgun with its shells.
// After the items and the hints (it finds their behaviours), before the captures and the beds.
void wireGranpa(Engine& engine);
// The day's ends (EndDay, the bed capture): his gun and his eyes. After the captures and the beds.
void wireGranpaDayEnds(Engine& engine);
}  // namespace moat::house

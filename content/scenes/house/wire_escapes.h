#pragma once
// The ways out and what lies on them: the gate escape and its film, the car in the garage with its
// clips, sensors, buttons and film, the storey, water and reset volumes, the crow on its nest and the
// bats, the plank over the loft gap, the remote and its small door, and the crate.
namespace moat {
class Engine;
}

namespace moat::house {

// After the run controller, the door button, the hints and the beds, whose crow and shutter links
// it completes.
void wireEscapes(Engine& engine);

// Scenes that open on a way out for a look at it: "EscapeGate" (the gate film), "EscapeCar" (the
// repaired car driven through the arch) and "CrowNest" (the crow on its nest, seen from the attic).
void registerEscapePreviews(Engine& engine);

}  // namespace moat::house

#pragma once
// The traps as things: the bear trap (a spring plate and two toothed jaws that shut on the clip
// "Beartrap", a leg held in them once it has caught the player), its nightmare kind (dark and wet,
// stirring on "BeartrapLive"), and the freeze trap (a steel plate that shows red until it lies
// armed, then green, with its steam).
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class BearTrap;
class freezeTrap;

namespace traps {

// The name of both bear-trap templates: their copies are "BearTrap(Clone)", which the end of the day
// clears away.
inline constexpr const char* kTemplateName = "BearTrap";

// Dresses `root` as a bear trap: the model, the clip, its sound source, a trigger child that feels the
// player, items and floors, and the BearTrap itself (with her marker template when the scene has it).
// `root` keeps or gets a rigid body and a flat solid plate.
BearTrap* dressBearTrap(Scene& scene, GameObject* root, bool nightmare);

// A dropped trap: a copy falls from her hands, lands and settles.
Prefab bearTrapTemplate(bool nightmare);

// A freeze trap under `root` (the plate falls to the floor from where it is built).
freezeTrap* buildFreezeTrap(Scene& scene, GameObject* root);

}  // namespace traps
}  // namespace moat

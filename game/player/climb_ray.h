#pragma once
// The short look ahead that lets a standing player step over a tilted obstacle (a low wall tagged
// "tiltwall"): facing one, the body's mover takes any slope and a tall step; facing anything plain,
// or nothing, it is back to its usual limits. A crouching player cannot climb that way.
#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class CharacterController;
class GameObject;

class climbRay : public Behaviour {
public:
    LayerMask layerMask = kDefaultRaycastLayers;
    Ref<GameObject> SeeRay;  // the ray's origin; it looks along its forward axis
    Ref<GameObject> player;  // carries FPSControllerNEW
    Ref<CharacterController> character;
    Ref<GameObject> crouchButton;

    static constexpr float kRayLength = 0.6f;
    // The mover's limits, in its own (body-local) units.
    static constexpr float kClimbSlope = 90, kClimbStep = 2.54f;
    static constexpr float kSlope = 50, kStep = 0.09f;

    void start() override;
    void update() override;
};

}  // namespace moat

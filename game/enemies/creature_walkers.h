#pragma once
// Two plain creature walkers for small beasts a scene may add: one that turns to the player and
// pushes itself at him once he is near, and one that roams a list of points on the navigation mesh,
// leaning with the ground under it.
#include <vector>

#include "engine/core/random.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class NavMeshAgent;
class Rigidbody;

class CreatureMovement : public Behaviour {
public:
    Ref<GameObject> target;
    float moveSpeed = 3;
    float rotationSpeed = 3;
    float attackSpeed = 0;
    float maxDistance = 2;
    float aggroDistance = 10;
    Ref<GameObject> myTransform;
    Ref<Rigidbody> rb;
    Vec3 dir{0, 0, 0};

    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Near enough to go for him, not yet on him.
    bool inAggro() const;
};

class CreatureMovementNM : public Behaviour {
public:
    std::vector<Ref<GameObject>> targets;
    LayerMask groundLayer = kDefaultRaycastLayers;
    Ref<GameObject> target;
    Ref<NavMeshAgent> agent;
    Quat smoothTilt = kIdentity;

    static constexpr float kNear = 5;

    void start() override;
    void update() override;

private:
    void pick();
    Random m_rng;
};

}  // namespace moat

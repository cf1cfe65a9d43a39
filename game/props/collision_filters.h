#pragma once
// Collision filters: the moat's water is solid for rays only, a trap's frame lets the player through,
// and a few objects let the player, the enemies and the water pass through them.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

// At start: the default layer no longer touches the water layer anywhere, and the player's body no
// longer touches the water's colliders.
class WaterTrigger : public Behaviour {
public:
    static constexpr int kDefaultLayer = 0;
    static constexpr int kWaterLayer = 4;

    Ref<GameObject> water, player;
    void start() override;
};

// When the player walks in: the trap's collider no longer blocks the player's body.
class ignoreCollider : public Behaviour {
public:
    Ref<GameObject> trap;
    void onTriggerEnter(Collider& other) override;
};

// At start: finds "Player" and stops its body and this object's collider touching.
class ignoreCollision : public Behaviour {
public:
    Ref<GameObject> player;
    void start() override;
};

// Every step something stays inside that is the player, water or an old person (by tag), or an
// object named "Water": this object's collider stops touching it.
class ignoreCollisionObject : public Behaviour {
public:
    void onTriggerStay(Collider& other) override;
};

}  // namespace moat

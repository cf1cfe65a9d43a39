#pragma once
// The cellar skull: the first time the player walks under its shelf, the skull is let go and drops.
// It makes no noise for the enemies.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class skullTrigger : public Behaviour {
public:
    Ref<GameObject> skull;  // carries a kinematic rigid body until it falls
    bool skullFallen = false;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

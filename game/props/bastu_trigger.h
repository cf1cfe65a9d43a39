#pragma once
// The sauna: walking in makes the old woman count the player as hidden, walking out ends it.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class BastuTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;  // carries EnemyAIBrimla

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace moat

#pragma once
// A volume the player is hidden in while he stays inside (behind the curtains, among the hanging
// clothes): the enemies count him as hidden and not near them.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class hideTrigger : public Behaviour {
public:
    Ref<GameObject> brimla, granpa;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace moat

#pragma once
// A volume that shows a button while the player is inside it: the bed and coffin hide buttons, and
// other buttons that belong to one spot (the keypad, the car door).
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class bedTrigger : public Behaviour {
public:
    Ref<GameObject> button;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace moat

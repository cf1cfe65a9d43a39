#pragma once
// In the upper hall outside the start room: the first time the player steps out, the old woman is
// switched on and sets off at once from wherever she stands; then the volume hides itself.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class firstDayTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;
    Ref<GameObject> granpa;  // kept for the old man; nothing is done to him yet

    void onTriggerStay(Collider& other) override;
};

}  // namespace moat

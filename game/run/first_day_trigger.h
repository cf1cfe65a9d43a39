#pragma once
// In the upper hall outside the start room: the first time the player steps out, the old people are
// switched on and set off at once from wherever they stand; then the volume hides itself.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class firstDayTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;
    Ref<GameObject> granpa;

    void onTriggerStay(Collider& other) override;
};

}  // namespace moat

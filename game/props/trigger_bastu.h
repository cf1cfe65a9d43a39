#pragma once
// The sauna's steam: the volume just inside the doorway shows it, the one just outside hides it.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class TriggerBastuOn : public Behaviour {
public:
    Ref<GameObject> bastuSteam;
    void onTriggerEnter(Collider& other) override;
};

class TriggerBastuOff : public Behaviour {
public:
    Ref<GameObject> bastuSteam;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

#pragma once
// The priest hole behind the bookcase: while the player stays inside, the old woman counts him as
// hidden and cannot take him; leaving clears both.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class hideNotTouchTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;  // carries EnemyAIBrimla

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace moat

#pragma once
// The priest hole behind the bookcase: while the player stays inside, the old people count him as
// hidden and cannot take him (nor can the old man shoot him there); leaving clears both.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class hideNotTouchTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;  // carries EnemyAIBrimla
    Ref<GameObject> granpa;  // carries EnemyAIGrandpa

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace moat

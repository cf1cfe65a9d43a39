#pragma once
// A dark corner: while the player stays in it the old woman sees only near and narrowly; leaving
// gives her sight back.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class HideDarkness : public Behaviour {
public:
    Ref<GameObject> brimlaEye;  // carries EnemyEye
    Ref<GameObject> granpaEye;  // carries EnemyEyeGranpa

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace moat

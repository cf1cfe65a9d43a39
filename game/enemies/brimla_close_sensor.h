#pragma once
// A volume that wakes the old woman's senses the first time the player comes near: it switches on her
// body volume and her eyes, then takes itself away. A scene may start her blind and unbodied and let
// this volume bring her in.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class BrimlaCloseSensor : public Behaviour {
public:
    Ref<GameObject> brimla;
    Ref<GameObject> brimlaEye;

    void onTriggerEnter(Collider& other) override;
};

// A marker on a volume that belongs to her sight: it only knows her, and does nothing itself.
class brimlaSeePlayerTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;
};

}  // namespace moat

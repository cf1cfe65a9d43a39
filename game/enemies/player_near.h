#pragma once
// The old woman feels a player standing right next to her: while anything tagged "Player" stays in
// this volume she sees him, every physics step, walls or no walls. Her eyes clear it again at their
// next blocked line of sight once he has stepped out.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class PlayerNearBrimla : public Behaviour {
public:
    Ref<GameObject> Brimla;  // "BrimlaParent", looked up when the volume starts if the scene left it unset

    void start() override;
    void onTriggerStay(Collider& other) override;
};

// The old man's proximity volume: the same, for him.
class PlayerNearGranpa : public Behaviour {
public:
    Ref<GameObject> Granpa;  // "GranpaParent", looked up when the volume starts if the scene left it unset

    void start() override;
    void onTriggerStay(Collider& other) override;
};

}  // namespace moat

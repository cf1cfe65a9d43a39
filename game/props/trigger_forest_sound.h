#pragma once
// The forest along the west wall: walking in shows the forest sound for 30 s. Every entry starts its
// own 30-s timer and the first timer to run out puts the sound away.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class triggerForestSound : public Behaviour {
public:
    static constexpr double kSeconds = 30;

    Ref<GameObject> soundHolder;

    void onTriggerEnter(Collider& other) override;

private:
    Sequence soundTimer();
};

}  // namespace moat

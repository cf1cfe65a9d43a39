#pragma once
// The night volumes at the house's ways in and out: outside the night grows loud, inside it sinks.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class TriggerNightSoundHigh : public Behaviour {
public:
    Ref<GameObject> nightSoundHolder;  // carries FadeNightSound

    void onTriggerEnter(Collider& other) override;
};

class TriggerNightSoundLow : public Behaviour {
public:
    Ref<GameObject> nightSoundHolder;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

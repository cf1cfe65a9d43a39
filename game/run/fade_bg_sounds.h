#pragma once
// The ambience volumes at the house's ways in and out: when the player enters, Sound1's ambience
// fades out and Sound2's fades in (for example from the outside wind to the inside air).
// fadeBGsoundsBR does the same and also shows landSoundTrigger.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class fadeBGsounds : public Behaviour {
public:
    Ref<GameObject> Sound1, Sound2;  // objects with backgroundSound

    void onTriggerEnter(Collider& other) override;
};

class fadeBGsoundsBR : public Behaviour {
public:
    Ref<GameObject> Sound1, Sound2;
    Ref<GameObject> landSoundTrigger;

    void onTriggerEnter(Collider& other) override;
};

// Asks one ambience to fade out and another to fade in; missing objects or faders are skipped.
void crossFadeBackground(GameObject* fadeOut, GameObject* fadeIn);

}  // namespace moat

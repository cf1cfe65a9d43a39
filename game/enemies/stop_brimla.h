#pragma once
// A volume where the old woman knocks down the planks the player has put up: when she walks in, each
// plank whose place marker stands falls (its body lets go), no longer counts as put up, and the crash
// sounds; then the volume is gone.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class stopBrimla : public Behaviour {
public:
    Ref<GameObject> planka1, planka2, planka3;
    AudioClipPtr taBortPlanka;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

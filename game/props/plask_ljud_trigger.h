#pragma once
// The splash in the flooded cellar: activatePlaskTrigger, once the player has passed it, arms the
// splash volume (and puts away the volumes it replaces); plaskLjudTrigger then splashes once when the
// player walks in and puts itself away a second later.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class plaskLjudTrigger : public Behaviour {
public:
    bool ljudSpelats = false;
    AudioClipPtr plaskljud;

    void onTriggerEnter(Collider& other) override;

private:
    Sequence ljudlength();
};

class activatePlaskTrigger : public Behaviour {
public:
    Ref<GameObject> plaskTrigger, otherTrigger, otherTrigger2;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

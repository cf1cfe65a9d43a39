#pragma once
// The balcony: standing out on it keeps asking for the outside air (triggerBalkongIn, every physics
// step while the player is there); stepping back through the door asks for the inside air again
// (triggerBalkongOut, on entry; leaving it changes nothing). The faders' own limits end the ramps.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class triggerBalkongIn : public Behaviour {
public:
    Ref<GameObject> SoundOut, SoundIn;  // objects with backgroundSound

    void onTriggerStay(Collider& other) override;
};

class triggerBalkongOut : public Behaviour {
public:
    Ref<GameObject> SoundOut, SoundIn;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

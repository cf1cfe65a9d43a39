#pragma once
// A room with its own air (the shed, the garage): every physics step while the player is inside,
// FadeOutSound's ambience is asked to fade out and FadeInSound's to fade in.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class ChangeBackgroundSound : public Behaviour {
public:
    Ref<GameObject> FadeInSound, FadeOutSound;  // objects with backgroundSound

    void onTriggerStay(Collider& other) override;
};

}  // namespace moat

#pragma once
// Each time its object shows: the blood overlay fades out over 1.5 s and the player's view gives its
// hurt jolt.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class Graphic;

class FadeUIimage : public Behaviour {
public:
    static constexpr float kFadeSeconds = 1.5f;
    Ref<Graphic> bloodScreen;
    Ref<GameObject> player;  // carries the "playerHurt" clip
    void onEnable() override;
};

}  // namespace moat

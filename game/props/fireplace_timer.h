#pragma once
// On "FireplaceHolder" in the living room: a lit fire burns for 120 s and then goes out, and the crow
// comes back to its nest unless it has been shot. Lighting the fire (the hearth's place of use) hides
// the crow and sets fireIsStarted; the end of a day puts the fire out and clears the count.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class FireplaceTimer : public Behaviour {
public:
    static constexpr float kBurnSeconds = 120.0f;

    Ref<GameObject> Fire;  // the flames and their light
    Ref<GameObject> Crow;
    bool fireIsStarted = false;
    float fireTimer = 0;
    bool crowDead = false;  // the nest was shot: the crow never returns

    void update() override;
};

}  // namespace moat

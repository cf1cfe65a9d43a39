#pragma once
// The niche in the upper floor's thick west wall, in front of the crib: when the teddy falls into it,
// the third enemy is banished. The teddy is retagged so that the niche takes it only once; it fades
// out, the third enemy is held still, her smoke shows, and the player is safe from her stare.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class teddyInVagga : public Behaviour {
public:
    Ref<GameObject> vorthessa;       // the third enemy (her rigid body is made kinematic)
    Ref<GameObject> vorthessaSmoke;
    Ref<GameObject> player;          // carries playerCaught

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

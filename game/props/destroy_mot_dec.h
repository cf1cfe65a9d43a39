#pragma once
// A motion detector that can be broken: destroyDec() swaps the whole one for the broken one.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class DestroyMotDec : public Behaviour {
public:
    Ref<GameObject> Dec, BrokenDec;
    void destroyDec();
};

}  // namespace moat

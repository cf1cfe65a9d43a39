#pragma once
// On the figure of the old man asleep: each time it is shown, the snoring and the little "z"s come
// with it, and his gun leans against the sofa if he still has it.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class StartSnarkning : public Behaviour {
public:
    Ref<GameObject> gameController;  // granpaRestartReal
    Ref<GameObject> snarkLjud;
    Ref<GameObject> zzzzzzz;
    Ref<GameObject> shotgun;  // "ShotgunBed"

    void onEnable() override;
};

}  // namespace moat

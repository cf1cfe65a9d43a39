#pragma once
// The barred grille's sound: the first time its opening clip "GallerVindOpen" plays, the grille's
// sound object is shown (it sounds when shown). Once per scene.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class AudioWhenAnimPlay : public Behaviour {
public:
    static constexpr const char* kClip = "GallerVindOpen";

    bool animstartPlay = false;
    Ref<GameObject> gallerSound;

    void update() override;
};

}  // namespace moat

#pragma once
// Clip speeds set once when their object starts.
#include "engine/scene/behaviour.h"

namespace moat {

class Animation;
class GameObject;

// The default clip of animationTarget plays at `speed`.
class AnimationSpeed : public Behaviour {
public:
    Ref<Animation> animationTarget;
    float speed = 1;
    void start() override;
};

// The third enemy's "Attack" at a tenth of its speed.
class animationSpeed : public Behaviour {
public:
    static constexpr float kAttackSpeed = 0.1f;
    Ref<GameObject> vorthessa;
    void start() override;
};

// The end film's book camera at half speed, started at once.
class animationSpeed1 : public Behaviour {
public:
    static constexpr float kCameraSpeed = 0.5f;
    Ref<GameObject> CameraAnim;
    void start() override;
};

}  // namespace moat

#pragma once
// Keeps its object where another one is every frame, and facing the same way when asked.
#include "engine/scene/behaviour.h"

namespace moat {

class FollowTransform : public Behaviour {
public:
    Ref<GameObject> targetTransform;
    bool faceForward = false;
    Ref<GameObject> thisTransform;  // its own object, cached at start
    void start() override;
    void update() override;
};

}  // namespace moat

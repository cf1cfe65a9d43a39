#pragma once
#include "engine/scene/behaviour.h"

namespace moat {

// Slows the whole game to 0.4 of its pace when its object starts.
class SlowMotion : public Behaviour {
public:
    static constexpr float kTimeScale = 0.4f;
    void start() override;
};

}  // namespace moat

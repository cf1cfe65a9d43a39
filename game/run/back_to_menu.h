#pragma once
// Sets the clock and the sound going again when its scene starts: a scene reached from a paused or
// faded game must not inherit a stopped clock or a silent listener.
#include "engine/scene/behaviour.h"

namespace moat {

class backToMenu : public Behaviour {
public:
    void start() override;
};

}  // namespace moat

#pragma once
// Puts every renderer under its object in draw queue 2002, just after the opaque world.
#include "engine/scene/behaviour.h"

namespace moat {

class InvinsibleObj : public Behaviour {
public:
    static constexpr int kRenderQueue = 2002;
    void start() override;
};

}  // namespace moat

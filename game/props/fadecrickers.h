#pragma once
// The crickets of the backyard, on their looping source: silent for the first 7 s of the scene, then
// they rise at 0.2 a second to full volume.
#include "engine/scene/behaviour.h"

namespace moat {

class fadecrickers : public Behaviour {
public:
    static constexpr double kDelay = 7;
    static constexpr float kRate = 0.2f;

    bool startFade = false;

    void start() override;
    void update() override;

private:
    Sequence waitForStart();
};

}  // namespace moat

#pragma once
// Her footsteps, on her animation holder: the walk clip's "step" events play one random clip of the
// surface she walks on (gravel first, then water, else the floor) on the object's source. Silent in
// practice and while only the old man hunts.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class BrimlaFootstep : public Behaviour {
public:
    std::vector<AudioClipPtr> footstepBrimla;
    std::vector<AudioClipPtr> footstepGrusBrimla;
    std::vector<AudioClipPtr> footstepWaterBrimla;
    bool walkGrus = false;
    bool walkFloor = true;
    bool walkWater = false;

    void start() override;
    void step();
};

}  // namespace moat

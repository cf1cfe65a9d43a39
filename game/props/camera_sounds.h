#pragma once
// The security monitor's sounds, bound to its scene events: switching on and changing the view each
// play once at the monitor.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class CameraSounds : public Behaviour {
public:
    AudioClipPtr turnOnCameras, switchCam;

    void TurnOnCam();
    void SwitchCam();
};

}  // namespace moat

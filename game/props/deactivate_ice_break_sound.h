#pragma once
// The crack of the ice when the player breaks free of a freeze trap, on its holder under the camera.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class deactivateIceBreakSound : public Behaviour {
public:
    AudioClipPtr iceBreak;

    void playIceBreak();
};

}  // namespace moat

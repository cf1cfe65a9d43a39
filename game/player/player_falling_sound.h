#pragma once
// The wind of a long fall, on the fall-sound holder (shown while the player is in the air). It fades
// in to 0.6 once started and out whenever it is let go.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class playerFallingSound : public Behaviour {
public:
    AudioClipPtr fallWindSound;
    bool soundPlaying = false;
    bool fadingSound = false;

    void update() override;
    void onDisable() override;

    void playerFalling();
    void playerFallingNot();
};

}  // namespace moat

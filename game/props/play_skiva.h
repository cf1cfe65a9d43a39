#pragma once
// The record player's scare: its clip's event plays the scary record once on the player's own source.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class playSkiva : public Behaviour {
public:
    AudioClipPtr scarySound;

    void SkivLjud();
};

}  // namespace moat

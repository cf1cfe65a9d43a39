#pragma once
// The sounds of the beds: the sting of being found under one (soundEffectsBeds, on each bed's sound
// holder) and the line heard in bed (SoundEffectsPlayerInBed, on an object with an audio source).
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class soundEffectsBeds : public Behaviour {
public:
    AudioClipPtr PCaught;

    // Once, where the holder is (under the bed).
    void playerCaught();
};

class SoundEffectsPlayerInBed : public Behaviour {
public:
    AudioClipPtr startText;

    void startTextSound();
};

}  // namespace moat

#pragma once
// The small bank of sword and third-enemy sounds, played from animation events on its own source:
// each call swaps the source's clip and starts it, cutting off whatever it was playing.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class soundEffects2 : public Behaviour {
public:
    AudioClipPtr sword, pain, die;

    void start() override;
    void swordSwing();
    void vorthessaPain();
    void vorthessaDie();

private:
    void playClip(const AudioClipPtr& clip);
};

}  // namespace moat

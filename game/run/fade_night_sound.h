#pragma once
// The night ambience, on the night-sound holder. At scene start it swells from its scene volume to
// 0.4 at 0.05 a second (8 s from silence). The night triggers at the house's exits raise it to 0.4
// (fadeUp, outside) or lower it to 0.15 (fadeDown, inside), 0.4 a second; a fall wins over a rise.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class FadeNightSound : public Behaviour {
public:
    static constexpr float kHigh = 0.4f;
    static constexpr float kLow = 0.15f;
    static constexpr float kRate = 0.4f;
    static constexpr float kStartRate = 0.05f;

    AudioClipPtr nightSound;  // kept for the scene: the source on the object carries the clip
    float volume = 0;         // kept for the scene
    bool fading = false;      // kept for the scene
    bool soundLow = false;
    bool soundHigh = false;
    bool gameStart = false;

    void start() override;
    void update() override;

    void fadeUp() { soundHigh = true; }
    void fadeDown() { soundLow = true; }
    void stopAudio();
};

}  // namespace moat

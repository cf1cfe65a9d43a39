#pragma once
// The teddy's music, on the teddy-music holder: while the player carries the teddy (startFade) it
// swells to 0.7 at 0.2 a second; when the teddy is gone it dies away at 0.1 a second; at the end of a
// day (playerCaught) it sinks slowly, 0.05 a second, whatever else is asked.
#include "engine/scene/behaviour.h"

namespace moat {

class fadeUpDownTeddyMusic : public Behaviour {
public:
    static constexpr float kFull = 0.7f;
    static constexpr float kUpRate = 0.2f;
    static constexpr float kDownRate = 0.1f;
    static constexpr float kCaughtRate = 0.05f;

    bool playerCaught = false;  // request: fade out now
    bool startFade = false;     // request: fade in
    bool musicOn = false;       // full volume reached
    bool startMusic = false;    // playing
    bool stopMusic = false;     // kept for the scene
    float volume = 0;           // kept for the scene

    void update() override;
};

}  // namespace moat

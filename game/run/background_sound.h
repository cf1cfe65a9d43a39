#pragma once
// The fader of one ambient loop (inside air, outside wind, the room tone): the source on its own
// object swells to 0.35 on fadeUp and dies away to silence on fadeDown, 0.3 volume units a second.
// The two requests exclude each other: whichever runs clears the other, and a request newly made
// while the other one runs takes over (a player who steps in and straight out of a doorway must not
// be left hearing both airs).
#include "engine/scene/behaviour.h"

namespace moat {

class backgroundSound : public Behaviour {
public:
    static constexpr float kRate = 0.3f;      // volume per second, both ways
    static constexpr float kFullVolume = 0.35f;

    bool fadeUp = false;
    bool fadeDown = false;

    void update() override;

private:
    // The requests as they stood after the last frame, to tell a new request from a running one.
    bool m_wasUp = false, m_wasDown = false;
};

}  // namespace moat

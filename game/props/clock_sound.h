#pragma once
// Clocks: clockSound ticks and tocks on its own source from the pendulum clip's events;
// disableClockSound, each time it is shown, waits 2 s, tags the backyard clock "backyardclock" and
// hides itself again.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class clockSound : public Behaviour {
public:
    AudioClipPtr clockLjud1, clockLjud2;

    void tik();
    void tak();
};

class disableClockSound : public Behaviour {
public:
    Ref<GameObject> clock;

    void onEnable() override;

private:
    Sequence silence();
};

}  // namespace moat

#pragma once
// A motion detector: a lamp on the wall and the volume it watches. The player walking into the volume
// sets it off: a noise the old woman hears (a copy of NoiceObject at NoiceSP) and 7.5 s of alarm, the
// lamp flashing red and white, eight red flashes of 0.5 s with the alarm sounding at the first five.
// A player who stays inside does not set it off again; one who comes back after the alarm does.
//
// A slingshot stone breaks it for good (hitByStone): the lamp goes dark, the whole detector gives way
// to the broken one, and it never sounds again.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class MotionDetector : public Behaviour {
public:
    static constexpr int kFlashes = 8;
    static constexpr int kAlarms = 5;
    static constexpr double kPhase = 0.5;  // red, then white, each this long
    static constexpr Vec4 kRed{1.0f, 0.1f, 0.08f, 1};
    static constexpr Vec4 kWhite{1, 1, 1, 1};

    Prefab NoiceObject;        // the noise the alarm makes
    Ref<GameObject> NoiceSP;   // where it is made
    Ref<GameObject> Lamp;      // its material's "_Color" flashes
    bool detectingPlayer = false;
    AudioClipPtr alarmLjud;
    bool broken = false;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    // A stone struck it: the alarm stops, the lamp goes dark and the broken detector takes its place.
    // Once only; later hits do nothing.
    void hitByStone();

private:
    void setLamp(const Vec4& c);
    Sequence blink();
};

}  // namespace moat

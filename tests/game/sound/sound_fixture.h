#pragma once
// Small sound scenes: an engine with every service headless (audio on the null device), sources with
// silent clips of a known length, and a clock to measure how long a fade takes frame by frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "tests/support/fixture.h"

namespace moat::test {

inline AudioClipPtr quietClip(const std::string& name, double seconds = 0.5, int rate = 1000) {
    return makeClip(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), rate);
}

class SoundTest : public EngineTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    SoundTest() : audio(withServices(engine)), null(*audio.nullDevice()) {}
    static Audio& withServices(Engine& e) {
        addStandardServices(e);
        return e.service<Audio>();
    }

    // An object with a source (looping, at `volume`) and nothing else yet.
    GameObject* sounding(const std::string& name, float volume = 0, bool loop = true, AudioClipPtr clip = nullptr) {
        GameObject* o = make(name);
        auto* s = o->addComponent<AudioSource>();
        s->setClip(clip ? clip : quietClip(name + "_loop", 10));
        s->setLoop(loop);
        s->setVolume(volume);
        return o;
    }
    static AudioSource& src(GameObject* o) { return *o->getComponent<AudioSource>(); }

    // Steps frames until `done` holds; returns the seconds it took, or -1 after `limit` seconds.
    double secondsUntil(const std::function<bool()>& done, double limit = 30) {
        double t = 0;
        while (!done()) {
            if (t > limit) return -1;
            step(kFrame);
            t += kFrame;
        }
        return t;
    }

    Audio& audio;
    NullAudioDevice& null;
};

}  // namespace moat::test

#include "game/run/fade_night_sound.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void FadeNightSound::start() { gameStart = true; }

void FadeNightSound::update() {
    AudioSource* s = getComponent<AudioSource>();
    if (!s) return;
    const float dt = time().deltaTime();
    if (soundHigh && s->volume() < kHigh) {
        s->setVolume(s->volume() + kRate * dt);
        if (s->volume() >= kHigh) {
            s->setVolume(kHigh);
            soundHigh = false;
        }
    }
    if (soundLow && s->volume() <= kHigh) {
        s->setVolume(s->volume() - kRate * dt);
        if (s->volume() < kLow) {
            s->setVolume(kLow);
            soundLow = false;
        }
    }
    // A fall always wins: a rise asked for while the night sound is sinking is dropped, and a fall
    // asked for during a rise takes over at once.
    if (soundLow)
        soundHigh = false;
    else if (soundHigh)
        soundLow = false;
    if (gameStart) {
        s->setVolume(s->volume() + kStartRate * dt);
        if (s->volume() >= kHigh) {
            s->setVolume(kHigh);
            gameStart = false;
        }
    }
}

void FadeNightSound::stopAudio() {
    if (AudioSource* s = getComponent<AudioSource>()) s->stop();
}

}  // namespace moat

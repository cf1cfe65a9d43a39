#include "game/player/player_falling_sound.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void playerFallingSound::update() {
    AudioSource* s = gameObject().getComponent<AudioSource>();
    if (!s) return;
    float dt = time().deltaTime();
    if (!soundPlaying) {
        s->setVolume(s->volume() - 2.0f * dt);
    } else if (fadingSound) {
        s->setVolume(std::min(0.6f, s->volume() + 2.2f * dt));
        if (s->volume() >= 0.6f) fadingSound = false;
    }
}

// Hiding the holder at a landing stops the source mid-fade. The next long fall must start the wind
// again from silence, so the holder forgets this one.
void playerFallingSound::onDisable() {
    soundPlaying = false;
    fadingSound = false;
    if (AudioSource* s = gameObject().getComponent<AudioSource>()) s->setVolume(0);
}

void playerFallingSound::playerFalling() {
    if (soundPlaying) return;
    AudioSource* s = gameObject().getComponent<AudioSource>();
    if (!s) return;
    s->setClip(fallWindSound);
    s->play();
    soundPlaying = true;
    fadingSound = true;
}

void playerFallingSound::playerFallingNot() { soundPlaying = false; }

}  // namespace moat

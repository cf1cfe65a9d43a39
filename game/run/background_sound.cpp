#include "game/run/background_sound.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void backgroundSound::update() {
    AudioSource* s = getComponent<AudioSource>();
    if (!s) return;
    const float dt = time().deltaTime();
    // A fade down newly asked for while a fade up runs replaces it. The other way round the fade up
    // below wins anyway, as it does when both are asked for in the same frame.
    if (fadeDown && !m_wasDown && fadeUp && m_wasUp) fadeUp = false;
    if (fadeUp) {
        fadeDown = false;
        s->setVolume(s->volume() + kRate * dt);
        if (s->volume() >= kFullVolume) {
            s->setVolume(kFullVolume);
            fadeUp = false;
        }
    }
    if (fadeDown) {
        fadeUp = false;
        s->setVolume(s->volume() - kRate * dt);
        // The source clamps at 0, so "silent" is exactly 0; the comparison is kept loose anyway.
        if (s->volume() <= 0) fadeDown = false;
    }
    m_wasUp = fadeUp;
    m_wasDown = fadeDown;
}

}  // namespace moat

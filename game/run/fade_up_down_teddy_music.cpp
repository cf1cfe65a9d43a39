/*
 * Moves the source's volume one step a frame according to two requests: playerCaught is tested
 * first, then startFade, and with neither raised the music sinks.
 */
#include "game/run/fade_up_down_teddy_music.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void fadeUpDownTeddyMusic::update() {
    AudioSource* s = getComponent<AudioSource>();
    if (!s) return;
    const float dt = time().deltaTime();
    if (playerCaught) {
        s->setVolume(s->volume() - kCaughtRate * dt);
        if (s->volume() <= 0) {
            // Dropped as well, so the music does not swell again once playerCaught is cleared.
            startFade = false;
            s->setVolume(0);
            s->stop();
            playerCaught = false;
        }
    } else if (startFade) {
        if (!musicOn) {
            s->setVolume(s->volume() + kUpRate * dt);
            if (s->volume() >= kFull) {
                s->setVolume(kFull);
                musicOn = true;
            }
        }
        // Guards play(), so the clip is not restarted on every frame of the rise.
        if (!startMusic) {
            startMusic = true;
            s->play();
        }
    } else {
        musicOn = false;
        startMusic = false;
        s->setVolume(s->volume() - kDownRate * dt);
        // Also true on every idle frame, which holds the volume at 0.
        if (s->volume() <= 0) {
            startFade = false;
            s->setVolume(0);
            s->stop();
        }
    }
}

}  // namespace moat

/*
 * Resets time scale and listener volume to 1, skipping the volume without an audio service.
 */
#include "game/run/back_to_menu.h"

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/time/time.h"

namespace moat {

void backToMenu::start() {
    time().setTimeScale(1);
    if (Audio* a = engine().findService<Audio>()) a->setListenerVolume(1);
}

}  // namespace moat

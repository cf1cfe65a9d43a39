/*
 * Plays one clip on request; without an AudioSource the call does nothing.
 */
#include "game/props/play_skiva.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

void playSkiva::SkivLjud() {
    if (AudioSource* s = getComponent<AudioSource>()) s->playOneShot(scarySound);
}

}  // namespace moat

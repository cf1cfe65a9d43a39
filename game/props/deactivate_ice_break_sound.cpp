/*
 * Plays the crack as a one-shot, first setting the source to volume 1 so that an earlier, lower
 * setting does not carry over.
 */
#include "game/props/deactivate_ice_break_sound.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

void deactivateIceBreakSound::playIceBreak() {
    AudioSource* s = getComponent<AudioSource>();
    if (!s) return;
    s->setVolume(1);
    s->playOneShot(iceBreak, 1.0f);
}

}  // namespace moat

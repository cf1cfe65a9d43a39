/*
 * Plays two bed sounds: a one-shot left at the holder's position, and a clip loaded into the
 * object's own audio source.
 */
#include "game/run/sound_effects_beds.h"

#include "engine/audio/audio.h"
#include "engine/scene/transform.h"

namespace moat {

void soundEffectsBeds::playerCaught() {
    if (PCaught) audio().playClipAtPoint(PCaught, transform().position());
}

void SoundEffectsPlayerInBed::startTextSound() {
    AudioSource* source = getComponent<AudioSource>();
    if (!source) return;
    source->setClip(startText);
    source->play();
}

}  // namespace moat

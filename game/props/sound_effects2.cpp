/*
 * Three event calls share one helper and one AudioSource, so a new sound replaces the last.
 */
#include "game/props/sound_effects2.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

void soundEffects2::start() {
    if (AudioSource* s = getComponent<AudioSource>()) s->setClip(sword);
}

void soundEffects2::playClip(const AudioClipPtr& clip) {
    AudioSource* s = getComponent<AudioSource>();
    if (!s) return;
    // The clip must be in place first, since play() takes no clip itself.
    s->setClip(clip);
    s->play();
}

void soundEffects2::swordSwing() { playClip(sword); }
void soundEffects2::vorthessaPain() { playClip(pain); }
void soundEffects2::vorthessaDie() { playClip(die); }

}  // namespace moat

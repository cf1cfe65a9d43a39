/*
 * Polls the Animation on its own object each frame until the clip is seen playing, then latches
 * and activates the sound object.
 */
#include "game/props/audio_when_anim_play.h"

#include "engine/anim/animation.h"
#include "engine/scene/gameobject.h"

namespace moat {

void AudioWhenAnimPlay::update() {
    if (animstartPlay) return;
    Animation* a = getComponent<Animation>();
    if (!a || !a->isPlaying(kClip)) return;
    animstartPlay = true;
    if (GameObject* s = gallerSound.get()) s->setActive(true);
}

}  // namespace moat

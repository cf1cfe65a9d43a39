/*
 * Sets up AudioSource components, reusing the one an object already has, so a second call on the
 * same object replaces its clip and settings.
 */
#include "content/scenes/house/sound_objects.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat::house {

AudioSource* soundSource(GameObject* o, const AudioClipPtr& clip, bool loop, float volume) {
    // `o` must not be null here; soundObject checks before it calls.
    auto* s = o->getComponent<AudioSource>();
    if (!s) s = o->addComponent<AudioSource>();
    s->setClip(clip);
    s->setLoop(loop);
    s->setSpatialBlend(1);
    s->setVolume(volume);
    s->setMinDistance(1.5f);
    s->setMaxDistance(25);
    return s;
}

GameObject* soundObject(GameObject* o, const AudioClipPtr& clip, bool loop, float volume) {
    if (!o) return nullptr;
    soundSource(o, clip, loop, volume)->playOnAwake = true;
    o->setActive(false);
    return o;
}

}  // namespace moat::house

/*
 * Answers the entry of a tagged collider with a one-shot; without an AudioSource on the object,
 * nothing is heard.
 */
#include "game/props/only_sound.h"

#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"

namespace moat {

void onlySound::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("golv")) return;
    if (AudioSource* s = getComponent<AudioSource>()) s->playOneShot(ObjectLjud);
}

}  // namespace moat

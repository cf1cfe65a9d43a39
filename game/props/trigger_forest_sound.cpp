/*
 * Shows the sound object on entry and hides it from a timed sequence.
 */
#include "game/props/trigger_forest_sound.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"

namespace moat {

void triggerForestSound::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* s = soundHolder.get()) s->setActive(true);
    // Entries at 0 s and 20 s end the sound at 30 s, ten seconds after the second.
    startSequence(soundTimer(), "soundTimer");
}

Sequence triggerForestSound::soundTimer() {
    co_await wait(kSeconds);
    if (GameObject* s = soundHolder.get()) s->setActive(false);
}

}  // namespace moat

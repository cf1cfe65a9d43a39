/*
 * Entering one kind of trigger fades the night sound up, entering the other fades it down;
 * colliders not tagged Player are ignored, and a holder that is unset or has no FadeNightSound
 * makes the trigger do nothing.
 */
#include "game/run/trigger_night_sound.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/run/fade_night_sound.h"

namespace moat {

namespace {
FadeNightSound* nightFader(const Ref<GameObject>& holder) {
    GameObject* o = holder.get();
    return o ? o->getComponent<FadeNightSound>() : nullptr;
}
}  // namespace

void TriggerNightSoundHigh::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (FadeNightSound* f = nightFader(nightSoundHolder)) f->fadeUp();
}

void TriggerNightSoundLow::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (FadeNightSound* f = nightFader(nightSoundHolder)) f->fadeDown();
}

}  // namespace moat

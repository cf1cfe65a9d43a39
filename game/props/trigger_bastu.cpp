/*
 * Both volumes share one helper, which checks for the Player tag and shows or hides the steam
 * object according to the flag passed.
 */
#include "game/props/trigger_bastu.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"

namespace moat {

namespace {

void steam(Collider& other, const Ref<GameObject>& bastuSteam, bool on) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* s = bastuSteam.get()) s->setActive(on);
}

}  // namespace

// Only entry is handled, in both classes.
void TriggerBastuOn::onTriggerEnter(Collider& other) { steam(other, bastuSteam, true); }

void TriggerBastuOff::onTriggerEnter(Collider& other) { steam(other, bastuSteam, false); }

}  // namespace moat

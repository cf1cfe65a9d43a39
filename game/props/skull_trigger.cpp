/*
 * Releases the skull to physics on the player's first entry.
 */
#include "game/props/skull_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"

namespace moat {

void skullTrigger::onTriggerEnter(Collider& other) {
    if (skullFallen || !other.gameObject().compareTag("Player")) return;
    // Set before the lookups, so the first entry counts even if no body is found.
    skullFallen = true;
    if (GameObject* s = skull.get()) {
        if (auto* rb = s->getComponent<Rigidbody>()) rb->setIsKinematic(false);
    }
}

}  // namespace moat

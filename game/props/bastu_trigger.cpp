/*
 * Turns trigger enter and exit by colliders tagged Player into the playerHiding flag on the
 * enemy's AI component.
 */
#include "game/props/bastu_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_ai_brimla.h"

namespace moat {

namespace {

void hiding(const Ref<GameObject>& brimla, bool on) {
    GameObject* b = brimla.get();
    // The lookup gives null for an unset reference and for an object without the component, so one
    // test covers both.
    if (auto* ai = b ? b->getComponent<EnemyAIBrimla>() : nullptr) ai->playerHiding = on;
}

}  // namespace

void BastuTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) hiding(brimla, true);
}

void BastuTrigger::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) hiding(brimla, false);
}

}  // namespace moat

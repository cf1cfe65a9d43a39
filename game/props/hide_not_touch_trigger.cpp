/*
 * Both trigger callbacks filter on the Player tag and go through one helper, which writes the
 * enemy's two hiding flags.
 */
#include "game/props/hide_not_touch_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_ai_brimla.h"

namespace moat {

namespace {

void hiding(const Ref<GameObject>& brimla, bool on) {
    GameObject* b = brimla.get();
    EnemyAIBrimla* ai = b ? b->getComponent<EnemyAIBrimla>() : nullptr;
    if (!ai) return;
    // The flags are written as a pair so that they agree, and again on every stay call, so one
    // cleared elsewhere comes back.
    ai->playerHiding = on;
    ai->playerHidingNotTouch = on;
}

}  // namespace

void hideNotTouchTrigger::onTriggerStay(Collider& other) {
    if (other.gameObject().compareTag("Player")) hiding(brimla, true);
}

void hideNotTouchTrigger::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) hiding(brimla, false);
}

}  // namespace moat

/*
 * Writes the same two hiding flags on both old people, true while the player stays and false when
 * he leaves. The flags are set anew on each stay call.
 */
#include "game/props/hide_not_touch_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"

namespace moat {

namespace {

// Each person is looked up separately, so one who is missing does not keep the other from being
// updated.
void hiding(const Ref<GameObject>& brimla, const Ref<GameObject>& granpa, bool on) {
    GameObject* b = brimla.get();
    if (EnemyAIBrimla* ai = b ? b->getComponent<EnemyAIBrimla>() : nullptr) {
        ai->playerHiding = on;
        ai->playerHidingNotTouch = on;
    }
    GameObject* g = granpa.get();
    if (EnemyAIGrandpa* ai = g ? g->getComponent<EnemyAIGrandpa>() : nullptr) {
        ai->playerHiding = on;
        ai->playerHidingNotTouch = on;
    }
}

}  // namespace

void hideNotTouchTrigger::onTriggerStay(Collider& other) {
    if (other.gameObject().compareTag("Player")) hiding(brimla, granpa, true);
}

void hideNotTouchTrigger::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) hiding(brimla, granpa, false);
}

}  // namespace moat

/*
 * Keeps both enemy AIs told that the player is hidden while his collider stays in the volume, and
 * takes that back on exit.
 */
#include "game/run/hide_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/run/capture_util.h"

namespace moat {

void hideTrigger::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* ai = capture::componentOn<EnemyAIBrimla>(brimla)) {
        ai->playerHiding = true;
        // Cleared on each stay callback, so a value set in between does not last.
        ai->playerNearBrimla = false;
    }
    if (auto* ai = capture::componentOn<EnemyAIGrandpa>(granpa)) {
        ai->playerHiding = true;
        ai->playerNearBrimla = false;
    }
}

void hideTrigger::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The exit lowers playerHiding alone; playerNearBrimla is left as it is.
    if (auto* ai = capture::componentOn<EnemyAIBrimla>(brimla)) ai->playerHiding = false;
    if (auto* ai = capture::componentOn<EnemyAIGrandpa>(granpa)) ai->playerHiding = false;
}

}  // namespace moat

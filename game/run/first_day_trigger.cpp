/*
 * Switches both enemy AIs on when the player's collider is inside the volume, then deactivates its
 * own object.
 */
#include "game/run/first_day_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"

namespace moat {

void firstDayTrigger::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* g = brimla.get())
        if (auto* ai = g->getComponent<EnemyAIBrimla>()) {
            ai->setEnabled(true);
            // Past her wait: she chooses a new patrol point on her next step.
            ai->timer = 20;
        }
    // Looked up apart from the first enemy, so a missing one does not hold back the other.
    if (GameObject* g = granpa.get())
        if (auto* ai = g->getComponent<EnemyAIGrandpa>()) {
            ai->setEnabled(true);
            ai->timer = 20;
        }
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "firstDayTrigger"); });
    // Otherwise each further stay callback would set both timers to 20 again.
    gameObject().setActive(false);
}

}  // namespace moat

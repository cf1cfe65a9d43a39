/*
 * Sets seePlayer on the old woman's AI whenever a stay callback brings a collider tagged "Player";
 * it only ever writes true, so clearing the flag happens elsewhere.
 */
#include "game/enemies/player_near.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"

namespace moat {

void PlayerNearBrimla::start() {
    if (!Brimla) Brimla = scene().find(noise::kBrimlaParent);
}

void PlayerNearBrimla::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (EnemyAIBrimla* her = noise::findBrimla(engine(), Brimla)) her->seePlayer = true;
}

}  // namespace moat

/*
 * Two trigger volumes raise seePlayer on their enemy while a collider tagged Player stays inside;
 * nothing here lowers it.
 */
#include "game/enemies/player_near.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"

namespace moat {

void PlayerNearBrimla::start() {
    if (!Brimla) Brimla = scene().find(noise::kBrimlaParent);
}

void PlayerNearBrimla::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // findBrimla looks her up again whenever the cached reference is empty, so a volume started
    // before her works once the scene can find her.
    if (EnemyAIBrimla* her = noise::findBrimla(engine(), Brimla)) her->seePlayer = true;
}

void PlayerNearGranpa::start() {
    if (!Granpa) Granpa = scene().find(noise::kGranpaParent);
}

void PlayerNearGranpa::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (EnemyAIGrandpa* him = noise::findGranpa(engine(), Granpa)) him->seePlayer = true;
}

}  // namespace moat

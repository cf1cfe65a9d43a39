/*
 * A trigger entered by the Player tag enables the Collider on brimla and the EnemyEye on
 * brimlaEye, either of which may be missing, then deactivates its own object.
 */
#include "game/enemies/brimla_close_sensor.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_eye.h"

namespace moat {

void BrimlaCloseSensor::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* b = brimla.get()) {
        if (auto* c = b->getComponent<Collider>()) c->setEnabled(true);
    }
    if (GameObject* e = brimlaEye.get()) {
        if (auto* eye = e->getComponent<EnemyEye>()) eye->setEnabled(true);
    }
    gameObject().setActive(false);
}

}  // namespace moat

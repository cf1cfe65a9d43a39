/*
 * Each enable shows the snore and z objects, then sets the gun from granpaHoldWeapon; without a
 * controller or its granpaRestartReal, the gun is hidden.
 */
#include "game/props/start_snarkning.h"

#include "engine/scene/gameobject.h"
#include "game/run/restart_real.h"

namespace moat {

void StartSnarkning::onEnable() {
    if (GameObject* o = snarkLjud.get()) o->setActive(true);
    if (GameObject* o = zzzzzzz.get()) o->setActive(true);
    GameObject* gc = gameController.get();
    auto* back = gc ? gc->getComponent<granpaRestartReal>() : nullptr;
    if (GameObject* gun = shotgun.get()) gun->setActive(back && back->granpaHoldWeapon);
}

}  // namespace moat

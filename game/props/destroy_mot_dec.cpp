/*
 * Deactivates the whole object and activates the broken one; either reference may be unset.
 */
#include "game/props/destroy_mot_dec.h"

#include "engine/scene/gameobject.h"

namespace moat {

void DestroyMotDec::destroyDec() {
    if (GameObject* d = Dec.get()) d->setActive(false);
    if (GameObject* b = BrokenDec.get()) b->setActive(true);
}

}  // namespace moat

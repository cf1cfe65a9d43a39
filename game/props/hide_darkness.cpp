/*
 * Passes the player's stay in the volume on to both eyes, and his leaving likewise. The hiding
 * call is repeated for as long as he stays, while the release comes once, on exit.
 */
#include "game/props/hide_darkness.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/enemy_eye_granpa.h"

namespace moat {

namespace {

// Null for an empty reference or an object without the eye, so either person may be absent.
EnemyEye* eyeOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<EnemyEye>() : nullptr;
}

}  // namespace

void HideDarkness::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (EnemyEye* e = eyeOf(brimlaEye)) e->PlayerhideShadow();
    if (auto* e = granpaEye ? granpaEye->getComponent<EnemyEyeGranpa>() : nullptr) e->PlayerhideShadow();
}

void HideDarkness::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (EnemyEye* e = eyeOf(brimlaEye)) e->PlayerUnhideShadow();
    if (auto* e = granpaEye ? granpaEye->getComponent<EnemyEyeGranpa>() : nullptr) e->PlayerUnhideShadow();
}

}  // namespace moat

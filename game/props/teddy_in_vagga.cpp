/*
 * Turns one teddy's entry into the banishing by setting flags and states on other objects, which
 * act on them later. Each reference is checked separately, so an empty one skips only its own
 * effect.
 */
#include "game/props/teddy_in_vagga.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/props/teddy_fades.h"
#include "game/run/player_caught.h"

namespace moat {

void teddyInVagga::onTriggerEnter(Collider& other) {
    GameObject& teddy = other.gameObject();
    if (!teddy.compareTag("teddy")) return;
    // Retagged first, so a re-entry or another collider on this object fails the tag check above.
    teddy.setTag("Untagged");
    if (auto* fade = teddy.getComponentInParent<teddyFades>()) fade->startFade = true;
    if (GameObject* v = vorthessa.get()) {
        if (auto* her = v->getComponent<EnemyAIVorthessa>()) her->teddyFellIntoNiche();
        if (auto* rb = v->getComponent<Rigidbody>()) rb->setIsKinematic(true);
    }
    if (GameObject* s = vorthessaSmoke.get()) s->setActive(true);
    if (GameObject* p = player.get()) {
        if (auto* caught = p->getComponent<playerCaught>()) caught->teddyInVagga = true;
    }
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "hint").field("what", "teddyInVagga"); });
}

}  // namespace moat

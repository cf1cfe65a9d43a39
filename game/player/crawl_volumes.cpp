/*
 * Applies and lifts the effects of the low places as the player's colliders enter, stay in and
 * leave their volumes. Each volume passes itself along when it hides or shows the crouch button,
 * and undoes its effects only when m_player.exit() returns true. The hole and the duct share
 * hide(), which writes the flags on the enemy's own component.
 */
#include "game/player/crawl_volumes.h"

#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/player/player_crawl.h"

namespace moat {

namespace {

EnemyAIBrimla* ai(const Ref<GameObject>& brimla) {
    GameObject* o = brimla.get();
    return o ? o->getComponent<EnemyAIBrimla>() : nullptr;
}

// Hidden from her: she does not see him and treats him as hiding.
void hide(const Ref<GameObject>& brimla, bool hiding) {
    EnemyAIBrimla* b = ai(brimla);
    if (!b) return;
    // The hole calls this on every stay step, so only a change is traced.
    if (b->playerHiding != hiding)
        b->trace().emit(TraceCat::Game, [hiding] { return TraceData().field("event", "crawlHiding").field("hiding", hiding); });
    b->playerHiding = hiding;
    // Coming out does not restore seePlayer; only playerHiding is lifted.
    if (hiding) b->seePlayer = false;
}

}  // namespace

void hideCrouchButton::onTriggerStay(Collider& other) {
    m_player.enter(other);
    if (!PlayerPresence::isPlayer(other)) return;
    playerCrawl::showFor(crouchButton.get(), this, false);
}

void hideCrouchButton::onTriggerExit(Collider& other) {
    if (m_player.exit(other)) playerCrawl::showFor(crouchButton.get(), this, true);
}

void crawlHoleTrigger::onTriggerStay(Collider& other) {
    m_player.enter(other);
    if (!PlayerPresence::isPlayer(other)) return;
    // Repeated while he stays, so the flag returns if other code clears it; the duct sets it only
    // on entry.
    hide(brimla, true);
    playerCrawl::showFor(crouchButton.get(), this, false);
}

void crawlHoleTrigger::onTriggerExit(Collider& other) {
    if (!m_player.exit(other)) return;
    hide(brimla, false);
    playerCrawl::showFor(crouchButton.get(), this, true);
}

void crawlVentilTrumma::onTriggerEnter(Collider& other) {
    if (!m_player.enter(other)) return;
    hide(brimla, true);
    if (GameObject* e = brimlaEyes.get()) e->setActive(false);
    playerCrawl::showFor(crouchButton.get(), this, false);
}

void crawlVentilTrumma::onTriggerExit(Collider& other) {
    if (!m_player.exit(other)) return;
    hide(brimla, false);
    if (GameObject* e = brimlaEyes.get()) e->setActive(true);
    playerCrawl::showFor(crouchButton.get(), this, true);
}

}  // namespace moat

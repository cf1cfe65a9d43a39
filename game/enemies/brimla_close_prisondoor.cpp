/*
 * Reacts to two tags entering one volume. When "brimla" enters without seeing the player, a
 * one-time branch starts her search clock and quiets the radio and the camera lamp. When "Player"
 * enters, playerEscaped is set, which blocks that branch from then on. Both reactions need the
 * EnemyAIBrimla that ai() looks up, and do nothing without it.
 */
#include "game/enemies/brimla_close_prisondoor.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/props/cam_lamp_blink.h"

namespace moat {

EnemyAIBrimla* brimlaClosePrisondoor::ai() {
    if (!brimla) brimla = scene().find(names::kBrimlaParent);
    GameObject* g = brimla.get();
    return g ? g->getComponent<EnemyAIBrimla>() : nullptr;
}

void brimlaClosePrisondoor::onTriggerEnter(Collider& other) {
    GameObject& who = other.gameObject();
    EnemyAIBrimla* her = ai();
    if (!her) return;
    if (who.compareTag("brimla")) {
        if (playerEscaped || her->seePlayer || firstTime) return;
        firstTime = true;
        her->brimlaHearObject = false;
        her->startTimerSearch = true;
        // EnemyAIBrimla::search counts timerSearch up to its limit, so 4 here is time already
        // spent and the search ends that much sooner.
        her->timerSearch = kSearchLeft;
        if (GameObject* radio = noiceObjects.get()) radio->setActive(false);
        if (GameObject* cam = camSound.get())
            if (auto* lamp = cam->getComponent<camLampBlink>()) lamp->soundOff = true;
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "brimlaPrisonSearch"); });
    } else if (who.compareTag("Player")) {
        her->playerHiding = false;
        playerEscaped = true;
    }
}

void brimlaClosePrisondoor::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("brimla")) return;
    if (EnemyAIBrimla* her = ai(); her && her->seePlayer) doorClosed = false;
}

}  // namespace moat

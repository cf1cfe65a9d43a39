/*
 * Carries out two item uses by switching scene objects and flags. For the plank, the trigger
 * handlers keep an offer in step with what the player holds, and a press of the place button turns
 * a standing offer into the laid plank, after which the gap volume goes quiet. For the remote, a
 * trigger records whether the player is near the lock; a press reads that flag and either unlocks
 * the door once or shows a hint that a timer hides. Presses arrive through beds::onPress,
 * registered in start().
 */
#include "game/items/plank_remote.h"

#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/items/inventory_system.h"
#include "game/props/disable_text.h"
#include "game/run/bed_button.h"
#include "game/run/capture_util.h"

namespace moat {

using capture::componentOn;
using capture::show;
using capture::showAll;

namespace {
bool isPlayer(const Collider& c) { return c.gameObject().compareTag("Player"); }
}  // namespace

// ---- the plank -------------------------------------------------------------------------------------

void placePlanka::start() { beds::onPress(placeButton, this, [this] { placingPlanka(); }); }

bool placePlanka::holdingPlank() const {
    auto* inv = componentOn<InventorySystem>(gameController);
    return inv && inv->handplanka;
}

// Switches the highlight and the button together with readyToPlace, so placingPlanka() accepts a
// press only while the offer stands.
void placePlanka::offer(bool on) {
    showAll({&highlightPlanka, &PlaceButton}, on);
    readyToPlace = on;
}

void placePlanka::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || plankaIsInPlace) return;
    if (holdingPlank()) {
        offer(true);
        return;
    }
    offer(false);
    // The first time he comes to the gap empty-handed he is told something is needed to cross.
    if (!m_startTextShown && startText) {
        m_startTextShown = true;
        auto* texts = componentOn<disableText>(gameController);
        // The other hints go first, so startText stays visible even if it is among them.
        if (texts)
            for (Ref<GameObject>* h : texts->hintObjects()) show(*h, false);
        show(startText, true);
        if (texts) texts->newText();
    }
}

void placePlanka::onTriggerStay(Collider& other) {
    if (!isPlayer(other) || plankaIsInPlace) return;
    const bool holding = holdingPlank();
    // Picking up or dropping the plank inside the volume changes the offer without a new entry;
    // the comparison skips the steps where nothing changed.
    if (holding != readyToPlace) offer(holding);
}

void placePlanka::onTriggerExit(Collider& other) {
    if (!isPlayer(other) || plankaIsInPlace) return;
    offer(false);
}

void placePlanka::placingPlanka() {
    if (!readyToPlace || plankaIsInPlace) return;
    show(plankaInPlace, true);
    if (auto* inv = componentOn<InventorySystem>(gameController)) inv->handplanka = false;
    showAll({&plankaHand, &highlightPlanka, &PlaceButton, &DropButton}, false);
    readyToPlace = false;
    // From here on the trigger handlers return early, so neither the highlight nor the button is
    // offered again.
    plankaIsInPlace = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "plankLaid"); });
}

void plankaHitSpot::onTriggerEnter(Collider& other) {
    // The blocking edge is the solid collider of the spot, or of the plank end it sits in.
    auto solidOf = [](GameObject* o) -> Collider* {
        if (!o) return nullptr;
        for (Collider* c : o->getComponents<Collider>())
            if (!c->isTrigger()) return c;
        return nullptr;
    };
    Collider* edge = solidOf(&gameObject());
    if (!edge && transform().parent()) edge = solidOf(&transform().parent()->gameObject());
    // Without a solid collider there is nothing to open, and a collider cannot be paired with
    // itself.
    if (!edge || edge == &other) return;
    physics().ignoreCollision(*edge, other, isPlayer(other));
}

void TriggerSilouettePlanka::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) show(silouettePlanka, true);
}

void TriggerSilouettePlanka::onTriggerExit(Collider& other) {
    if (isPlayer(other)) show(silouettePlanka, false);
}

// ---- the remote ------------------------------------------------------------------------------------

void remoteLocktrigger::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) playerNearDoorLock = true;
}

void remoteLocktrigger::onTriggerExit(Collider& other) {
    if (isPlayer(other)) playerNearDoorLock = false;
}

void remoteTextScript::update() {
    if (!textTimerOnOff) return;
    textTimer += static_cast<float>(time().deltaTime());
    // Each press made too far away sets textTimer back to 0, so a second press 2 s after the first
    // keeps the hint up until about 5 s.
    if (textTimer > kSeconds) {
        show(needToGetCloserText, false);
        textTimerOnOff = false;
        textTimer = 0;
    }
}

void UseRemote::start() { beds::onPress(btn1, this, [this] { TaskOnClick(); }); }

void UseRemote::TaskOnClick() {
    if (doorUnlocked) return;
    auto* near = componentOn<remoteLocktrigger>(doorLock);
    // A missing lock object or trigger component counts as too far away.
    if (near && near->playerNearDoorLock) {
        // Not cleared again here, so later presses return at the top without even the hint.
        doorUnlocked = true;
        if (GameObject* d = door.get()) d->setTag("smalldoorClosed");
        show(doorLockOpen, true);
        showAll({&doorLockClosed, &doorLockCollider}, false);
        show(lockSound, true);
        if (GameObject* l = lamp.get())
            if (auto* r = l->getComponent<MeshRenderer>()) r->material().color = {0, 1, 0, 1};
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "remote").field("step", "unlocked"); });
        return;
    }
    show(needToGetCloserText, true);
    if (auto* t = componentOn<remoteTextScript>(remoteTextHolder)) {
        t->textTimer = 0;
        t->textTimerOnOff = true;
    }
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "remote").field("step", "tooFar"); });
}

}  // namespace moat

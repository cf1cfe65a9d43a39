/*
 * Drives a two-stop platform by animation clips and keeps track of it by flags. A press takes the
 * clip leading away from the current stop and marks the platform moving; the clip's end handler
 * sets the flag of the stop reached and lets the button work again. The volume under the platform
 * checks the moving mark and the playing clip to decide whether an entering player is crushed,
 * then halts the descent and restarts it from a sequence.
 */
#include "game/world/food_elevator.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/enemies/creature_util.h"
#include "game/player/fps_controller.h"
#include "game/run/player_caught.h"

namespace moat {

using creature::componentOn;
using creature::show;

namespace {

constexpr const char* kUp = "MathissUpp";
constexpr const char* kDown = "MathissNer";

bool playerIsCaught(const Ref<GameObject>& player) {
    auto* fps = componentOn<FPSControllerNEW>(player);
    auto* pc = componentOn<playerCaught>(player);
    return (fps && fps->playerCaught) || (pc && (pc->playerLostLife || pc->anyRequest()));
}

}  // namespace

void MathissControls::pressHissButton() {
    if (mathissMoving) return;
    // At the bottom the clip is the upward one, at the top the downward one; with neither flag set
    // there is no stop to leave and the press does nothing.
    const char* clip = mathissNere ? kUp : mathissUppe ? kDown : nullptr;
    if (!clip) return;
    if (auto* a = componentOn<Animation>(platform)) {
        a->setSpeed(clip, speed);
        a->play(clip);
    }
    mathissMoving = true;
    mathissUppe = mathissNere = false;
    show(hissSound, true);
    trace().emit(TraceCat::Game, [clip] { return TraceData().field("event", "foodElevator").field("clip", clip); });
}

void CheckMathiss::start() {
    // The platform's clips end here.
    if (GameObject* g = gameController.get())
        if (auto* c = g->getComponent<MathissControls>())
            if (auto* a = componentOn<Animation>(c->platform)) {
                // Without these handlers mathissMoving would stay set after a ride and later
                // presses would be refused.
                a->addEventHandler(this, "mathissUppe", [this] { mathissUppe(); });
                a->addEventHandler(this, "mathissNere", [this] { mathissNere(); });
            }
}

void CheckMathiss::arrived(bool top) {
    if (auto* c = componentOn<MathissControls>(gameController)) {
        (top ? c->mathissUppe : c->mathissNere) = true;
        c->mathissMoving = false;
    }
    show(hissSound, false);
}

void CheckMathiss::mathissUppe() { arrived(true); }
void CheckMathiss::mathissNere() { arrived(false); }

// The flag is set again on each stay call, but no longer once the player is caught; leaving clears
// it in either case.
void CheckMathiss::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player") || playerIsCaught(player)) return;
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->onElevator = true;
}

void CheckMathiss::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->onElevator = false;
}

void killByHiss::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || playerIsCaught(player)) return;
    // Only a platform on its way down crushes: one at rest, or rising away, harms nobody under it.
    auto* c = componentOn<MathissControls>(gameController);
    auto* a = componentOn<Animation>(platform);
    // A halted descent fails this test, so walking in again during the pause in afterHit() does
    // not crush a second time.
    if (!c || !c->mathissMoving || !a || !a->isPlaying(kDown)) return;
    if (auto* pc = componentOn<playerCaught>(player)) pc->playerIsShot = true;
    a->stop(kUp);
    a->stop(kDown);
    show(hissljud, false);
    if (crushSound) audio().playClipAtPoint(crushSound, other.transform().position());
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "foodElevatorCrush"); });
    startSequence(afterHit(), "killByHiss.afterHit");
}

Sequence killByHiss::afterHit() {
    co_await wait(10);
    if (auto* a = componentOn<Animation>(platform)) a->play(kDown);
    if (auto* c = componentOn<MathissControls>(gameController)) c->mathissMoving = true;
    show(hissljud, true);
}

}  // namespace moat

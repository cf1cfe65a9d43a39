/*
 * Shows and hides on-screen texts by time. newText() arms a timer that update() advances, and once
 * it runs out textTimer1() hides all the hints together. The item names have no timer and go only
 * through closeAllObjectsTexts(). The three remarks run as sequences with their own waits, so the
 * hint timer does not affect them.
 */
#include "game/props/disable_text.h"

#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "game/core/objects.h"

namespace moat {

// The pointers lead to this component's own fields and to elements of moreHints, so use the list
// at once: resizing that vector would leave them dangling.
std::vector<Ref<GameObject>*> disableText::hintObjects() {
    std::vector<Ref<GameObject>*> all = {
        &nothingToUnlockText, &NeedBridgeCrankText, &ItNotWorkText,      &NeedFuseText,        &NeedFirewoodText,
        &NeedMatchesText,     &NeedSafekeyText,     &CantCarryMoreText,  &shotgunLoadedText,   &needShotgunText,
        &needShedKeyText,     &needPadlockKeyText,  &someKindOfPedestal, &needsToBeHeavier,    &somethingMissingHere,
        &gencableInPlaceGlow, &cantStartGenYet,     &YouCanCutThingsText, &barrelFullWaterText, &VaseFullWaterText,
        &NoElectricityText,   &DisgustingWaterText, &OldCribText,        &NeedWeaponKeyText,   &firewoodInPlaceGlow,
    };
    for (Ref<GameObject>& r : moreHints) all.push_back(&r);
    return all;
}

std::vector<Ref<GameObject>*> disableText::nameObjects() {
    std::vector<Ref<GameObject>*> all = {
        &FuseText,    &ShotgunText,   &TeddyText,  &MatchesText, &firewoodText, &bridgecrankText,
        &plankaText,  &safekeyText,   &slingshotText, &stoneText, &ammoText,     &vasText,
        &shedkeyText, &padlockkeyText, &gencableText, &coconutText, &weaponkeyText,
    };
    for (Ref<GameObject>& r : moreNames) all.push_back(&r);
    return all;
}

void disableText::newText() {
    textPickUpOn = true;
    // Restarting from zero lets a new hint extend those already showing: a call at 2 s keeps them
    // all until about 5 s.
    texttimer1 = 0;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "hint").field("what", "newText"); });
}

void disableText::textTimer1() {
    texttimer1 = 0;
    for (Ref<GameObject>* r : hintObjects()) show(*r, false);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "hint").field("what", "hidden"); });
}

void disableText::closeAllObjectsTexts() {
    for (Ref<GameObject>* r : nameObjects()) show(*r, false);
}

void disableText::startCoconutText() { startSequence(CoconutInHand(), "CoconutInHand"); }

void disableText::startVorthessaGoneText() { startSequence(vorthessaGone(), "vorthessaGone"); }

void disableText::waterFromVallgrav() {
    if (toDangerousTextOK) return;
    // Set before the sequence starts, so further calls during its waits cannot start a second one.
    toDangerousTextOK = true;
    startSequence(tooDangerous(), "tooDangerous");
}

Sequence disableText::CoconutInHand() {
    co_await wait(1);
    show(somethingInsideCoconut, true);
    co_await wait(3);
    show(somethingInsideCoconut, false);
}

Sequence disableText::vorthessaGone() {
    co_await wait(3);
    show(VorthessaGoneText, true);
    co_await wait(3);
    show(VorthessaGoneText, false);
}

// The warning objects put themselves away (they carry a self-hiding behaviour in the scene).
Sequence disableText::tooDangerous() {
    // The sound comes at 0.2 s and the text at about 3.2 s.
    co_await wait(0.2);
    show(monsterSound, true);
    co_await wait(3);
    show(itsTooDangerous, true);
}

void disableText::update() {
    if (!textPickUpOn) return;
    texttimer1 += static_cast<float>(time().deltaTime());
    // The count must pass the limit: with steps of 0.5 s, the sixth reaches exactly 3.0 and the
    // seventh hides the hints.
    if (texttimer1 > kHintSeconds) {
        textPickUpOn = false;
        textTimer1();
    }
}

}  // namespace moat

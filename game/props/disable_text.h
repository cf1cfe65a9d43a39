#pragma once
// The hint-text service on "GameController". Whoever notices a situation (a missing fuse, full hands,
// no electricity...) shows one hint object of the hint list and calls newText(); every hint then
// vanishes together 3 s after the most recent call. It also puts away the item-name texts on request
// (captures) and plays three short remarks: the coconut, the third enemy gone, and the moat warning.
#include <vector>

#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class disableText : public Behaviour {
public:
    // How long a hint stays after the last newText(), in seconds of scaled game time.
    static constexpr float kHintSeconds = 3.0f;

    bool textPickUpOn = false;     // the hint timer is running
    float texttimer1 = 0;          // seconds since the last newText()
    bool toDangerousTextOK = false;  // the moat warning has been given (once per scene)

    Ref<GameObject> monsterSound, itsTooDangerous;  // the moat warning: a monster sound and its text
    Ref<GameObject> somethingInsideCoconut;
    Ref<GameObject> VorthessaGoneText;

    // The hints the timer hides.
    Ref<GameObject> nothingToUnlockText, NeedBridgeCrankText, ItNotWorkText, NeedFuseText, NeedFirewoodText,
        NeedMatchesText, NeedSafekeyText, CantCarryMoreText, shotgunLoadedText, needShotgunText, needShedKeyText,
        needPadlockKeyText, someKindOfPedestal, needsToBeHeavier, somethingMissingHere, gencableInPlaceGlow,
        cantStartGenYet, YouCanCutThingsText, barrelFullWaterText, VaseFullWaterText, NoElectricityText,
        DisgustingWaterText, OldCribText, NeedWeaponKeyText, firewoodInPlaceGlow;
    // Further hints of this house that the timer hides too (scene data; the list above comes first).
    std::vector<Ref<GameObject>> moreHints;

    // The names of what the player looks at or holds, shown by the pick-up code.
    Ref<GameObject> FuseText, ShotgunText, TeddyText, MatchesText, firewoodText, bridgecrankText, plankaText,
        safekeyText, slingshotText, stoneText, ammoText, vasText, shedkeyText, padlockkeyText, gencableText,
        coconutText, weaponkeyText;
    // Further item names of this house (scene data).
    std::vector<Ref<GameObject>> moreNames;

    // Starts or restarts the hint timer; the caller shows its hint first.
    void newText();
    // Resets the count and hides every hint.
    void textTimer1();
    // Hides every item-name text; the hint timer is left alone.
    void closeAllObjectsTexts();
    void startCoconutText();
    void startVorthessaGoneText();
    // The moat warning, the first time only.
    void waterFromVallgrav();

    Sequence CoconutInHand();
    Sequence vorthessaGone();
    Sequence tooDangerous();

    // Every hint field in order, then moreHints; every name field in order, then moreNames.
    std::vector<Ref<GameObject>*> hintObjects();
    std::vector<Ref<GameObject>*> nameObjects();

    void update() override;
};

}  // namespace moat

#pragma once
// The controller behind the hand button. Every frame it casts a short aiming ray from the camera;
// while the ray rests on an item it shows the hand button, the ring round the aiming point and the
// item's name; a press of the button takes the item into the hand (dropping the one held before).
//
// A press counts only for the frame it arrives in: it acts on what is aimed at then, or expires.
// So a tap whose aim slides off an item never takes the next thing looked at, later.
#include <array>
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "game/items/inventory_system.h"
#include "game/world/lockpick_door.h"

namespace moat {

class GameObject;

class PickUpSystem : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries InventorySystem and disableText
    Ref<GameObject> player;          // carries FPSControllerNEW
    Ref<GameObject> brimla;
    Ref<GameObject> granpa;
    Ref<GameObject> vorthessa;
    Ref<GameObject> SeeRay;          // origin and forward axis of the aiming ray
    bool playerTaken = false;        // a capture runs: the controller rests
    Ref<GameObject> pickUpButton;
    Ref<GameObject> dropObjectButton;
    Ref<GameObject> mittenRing;
    bool pickUp = false;             // a press of the hand button, for this frame only
    AudioClipPtr plockaUppObject;
    AudioClipPtr pickUpTeddy;
    AudioClipPtr ammoSound;

    // Hand models (children of the camera), one per hand item.
    Ref<GameObject> gatefuse, shotgun, teddy, matches, firewood, bridgecrank, planka, safekey, slingshot, vas, vas2,
        shedkey, padlockkey, gencable, coconut, weaponkey, wellcrank, carbattery, topplock, sparkplug, fuelcan,
        crowbar;
    Ref<GameObject> shotgunButton;
    Ref<GameObject> slingshotButton;
    // The lockpick is kept apart from the hand: finding it arms the lock picking and shows its icon.
    Ref<LockpickDoor> lockpickDoor;
    Ref<GameObject> lockpickImage;
    static constexpr const char* kLockpickName = "Lockpick";
    // The car key is kept apart from the hand too: taking it tells the car and shows its icon.
    static constexpr const char* kCarKeyName = "CarKey";
    Ref<GameObject> carKeyImage;
    std::function<void()> carKeyFound;  // checkTheCar.playerHaveCarKey = true

    // Name texts: the two vases share vasText.
    Ref<GameObject> gatefuseText, shotgunText, teddyText, matchesText, firewoodText, bridgecrankText, plankaText,
        safekeyText, slingshotText, vasText, shedkeyText, padlockkeyText, gencableText, coconutText, weaponkeyText,
        lockpickText, stoneText, ammoText, wellcrankText, carbatteryText, topplockText, sparkplugText, fuelcanText,
        crowbarText, CarKeyText;

    // Hint texts (one shows at a time, for 3 s).
    Ref<GameObject> NeedBridgeCrankText, ItNotWorkText, NeedFuseText, NeedFirewoodText, NeedMatchesText,
        NeedSafekeyText, CantCarryMoreText, shotgunLoadedText, needShotgunText, NeedShedKeyText, NeedPadlockKeyText,
        someKindOfPedestal, needsToBeHeavier, somethingMissingHere, YouCanCutThingsText, barrelFullWaterText,
        VaseFullWaterText, DisgustingWaterText, OldCribText, NeedWeaponKeyText;
    Ref<GameObject> NoElectricityText, cantStartGenYet;
    // Further hints of this house's own places of use, hidden with the others (scene data).
    std::vector<Ref<GameObject>> moreHints;

    bool textBort = false;         // the button, ring and name texts are hidden
    bool somethingTextOK = false;  // the coconut remark was given

    // How far the aim reaches, and every layer but the player's own.
    static constexpr float kReach = 4.5f;
    static constexpr int kAimMask = -257;
    static constexpr const char* kShellTag = "ammo";
    static constexpr const char* kStoneTag = "stone";

    void update() override;
    // Put away with the camera (a capture hides it): a press waiting for this frame goes too.
    void onDisable() override { pickUp = false; }

    // Hides every hint text.
    void closeTexts();
    // Hides the hand button, the ring and every name text, once.
    void closeObjTexts();

    // One item row: how the world object is recognised and what it becomes in the hand.
    struct ItemRow {
        const char* tag;   // the world tag, or null
        const char* name;  // or the object's name, or null
        InventorySystem::Item item;
        Ref<GameObject> PickUpSystem::*hand;
        Ref<GameObject> PickUpSystem::*text;  // null: no name is shown
        bool hideInstead;  // the world object is hidden, not destroyed
    };
    static const std::vector<ItemRow>& itemRows();
    // The first row that matches the object, or null.
    static const ItemRow* rowFor(const GameObject& hit);

    // What the ray rests on this frame (null when nothing); for tests and the trace.
    GameObject* aimed() const { return m_aimed.get(); }

private:
    static const std::array<Ref<GameObject> PickUpSystem::*, 25>& nameTexts();
    static const std::array<Ref<GameObject> PickUpSystem::*, 20>& hintTexts();
    InventorySystem* inventory() const;
    void close();
    void showNameText(const Ref<GameObject>& text);
    void take(GameObject& hit, const ItemRow& row);
    void takeLockpick(GameObject& hit);
    void takeShell(GameObject& hit);
    void takeStone(GameObject& hit);
    void showHint(const Ref<GameObject>& hint);
    void takeCarKey(GameObject& hit);
    bool isBackground(const GameObject& hit) const;
    void playOnce(const AudioClipPtr& clip);

    Ref<GameObject> m_aimed;
};

}  // namespace moat

#pragma once
// The player's hand: which one item it holds, and putting that item back into the world. An item
// leaves the hand as a fresh physics copy of its drop template at the drop point in front of the
// camera, pushed forward, so it lands where the player stood and can be taken again. The copy's own
// falling behaviour makes the landing noise, not this class.
#include <array>

#include "engine/physics/colliders.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;

class InventorySystem : public Behaviour {
public:
    Ref<GameObject> gameController;
    Ref<GameObject> brimla;
    Ref<GameObject> granpa;
    Ref<GameObject> dropObjectButton;
    Ref<GameObject> dropPoint;  // its rotation is the dropped copy's rotation and push direction
    Ref<GameObject> pickUpButton;
    Ref<GameObject> mittenRing;
    Ref<GameObject> dropObject;  // the copy made by the last drop
    Ref<Rigidbody> objectRB;     // its rigid body
    float dropForce = 0;

    // Per item: the hand model, the drop template and the hand flag. At most one flag is set.
    Ref<GameObject> gatefuseHand;
    Prefab newgatefuse;
    bool handgatefuse = false;
    Ref<GameObject> shotgunHand;
    Prefab newshotgun;
    bool handshotgun = false;
    Ref<GameObject> teddyHand;
    Prefab newteddy;
    bool handteddy = false;
    Ref<GameObject> matchesHand;
    Prefab newmatches;
    bool handmatches = false;
    Ref<GameObject> firewoodHand;
    Prefab newfirewood;
    bool handfirewood = false;
    Ref<GameObject> bridgecrankHand;
    Prefab newbridgecrank;
    bool handbridgecrank = false;
    Ref<GameObject> plankaHand;
    Prefab newplanka;
    bool handplanka = false;
    Ref<GameObject> safekeyHand;
    Prefab newsafekey;
    bool handsafekey = false;
    Ref<GameObject> slingshotHand;
    Prefab newslingshot;
    bool handslingshot = false;
    Ref<GameObject> vasHand;
    Prefab newvas;
    bool handvas = false;
    Ref<GameObject> vas2Hand;
    Prefab newvas2;
    bool handvas2 = false;
    Ref<GameObject> shedkeyHand;
    Prefab newshedkey;
    bool handshedkey = false;
    Ref<GameObject> padlockkeyHand;
    Prefab newpadlockkey;
    bool handpadlockkey = false;
    Ref<GameObject> gencableHand;
    Prefab newgencable;
    bool handgencable = false;
    Ref<GameObject> coconutHand;
    Prefab newcoconut;
    bool handcoconut = false;
    Ref<GameObject> weaponkeyHand;
    Prefab newweaponkey;
    bool handweaponkey = false;
    Ref<GameObject> wellcrankHand;
    Prefab newwellcrank;
    bool handwellcrank = false;
    // The car's parts, fitted at the car, and the crowbar that opens the crate.
    Ref<GameObject> carbatteryHand;
    Prefab newcarbattery;
    bool handcarbattery = false;
    Ref<GameObject> topplockHand;
    Prefab newtopplock;
    bool handtopplock = false;
    Ref<GameObject> sparkplugHand;
    Prefab newsparkplug;
    bool handsparkplug = false;
    Ref<GameObject> fuelcanHand;
    Prefab newfuelcan;
    bool handfuelcan = false;
    Ref<GameObject> crowbarHand;
    Prefab newcrowbar;
    bool handcrowbar = false;

    Ref<GameObject> shotgunButton;
    Ref<GameObject> slingshotButton;
    Ref<GameObject> plankaInPlace;  // the plank laid over its gap; hidden until laid
    Ref<GameObject> safeDoor;

    // The hand items in the order a drop tests them.
    enum class Item {
        gatefuse, shotgun, teddy, matches, firewood, bridgecrank, planka, safekey, slingshot,
        vas, vas2, shedkey, padlockkey, gencable, coconut, weaponkey, wellcrank, carbattery, topplock, sparkplug,
        fuelcan, crowbar
    };
    static constexpr int kItemCount = 22;
    struct Slot {
        Item item;
        const char* name;  // the item's own word: "gatefuse", "vas2" ...
        Ref<GameObject> InventorySystem::*hand;
        Prefab InventorySystem::*drop;
        bool InventorySystem::*flag;
    };
    static const std::array<Slot, kItemCount>& slots();

    void start() override;

    // Drops whatever is held (before every pick-up into the hand, and in the capture under a bed).
    void CheckInventory();
    // The drop button: hides itself, then drops whatever is held (also every capture).
    void DropObject();
    // The safe key was used: the safe door opens to the door button half a second later.
    void safeUnlocked();
    Sequence unlockSafe();

    bool& flag(Item item);
    bool holding(Item item) const;
    // The item in the hand, or false when the hand is empty.
    bool heldItem(Item& out) const;

private:
    void dropHeld();
    void dropOne(const Slot& slot);
};

}  // namespace moat

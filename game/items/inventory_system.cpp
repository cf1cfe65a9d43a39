/*
 * Takes the held item out of the player's hand and puts it back into the world, working from one
 * table. slots() ties each Item to the members that hold its hand model, drop template and flag,
 * so the lookups and the drop need no code per item beyond a few special cases. CheckInventory()
 * and DropObject() both lead to dropHeld(), which passes each set flag to dropOne(). Code that
 * takes an item must empty the hand before setting a new flag, or the rule of one held item
 * breaks.
 */
#include "game/items/inventory_system.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/world/machinery.h"

namespace moat {

// The table holds pointers to members, not to fields, so a single copy serves every instance;
// this->*slot.flag then picks the field of the object at hand.
const std::array<InventorySystem::Slot, InventorySystem::kItemCount>& InventorySystem::slots() {
    using I = InventorySystem;
    // Rows must stand in the order of the Item enum, because flag() and holding() use the enum
    // value as the index: Item::teddy is 2 and so needs the third row. A new item needs its enum
    // entry, its row at the same position and a larger kItemCount. With the count raised but no
    // row added, the last slot is filled with null member pointers.
    static const std::array<Slot, kItemCount> table{{
        {Item::gatefuse, "gatefuse", &I::gatefuseHand, &I::newgatefuse, &I::handgatefuse},
        {Item::shotgun, "shotgun", &I::shotgunHand, &I::newshotgun, &I::handshotgun},
        {Item::teddy, "teddy", &I::teddyHand, &I::newteddy, &I::handteddy},
        {Item::matches, "matches", &I::matchesHand, &I::newmatches, &I::handmatches},
        {Item::firewood, "firewood", &I::firewoodHand, &I::newfirewood, &I::handfirewood},
        {Item::bridgecrank, "bridgecrank", &I::bridgecrankHand, &I::newbridgecrank, &I::handbridgecrank},
        {Item::planka, "planka", &I::plankaHand, &I::newplanka, &I::handplanka},
        {Item::safekey, "safekey", &I::safekeyHand, &I::newsafekey, &I::handsafekey},
        {Item::slingshot, "slingshot", &I::slingshotHand, &I::newslingshot, &I::handslingshot},
        {Item::vas, "vas", &I::vasHand, &I::newvas, &I::handvas},
        {Item::vas2, "vas2", &I::vas2Hand, &I::newvas2, &I::handvas2},
        {Item::shedkey, "shedkey", &I::shedkeyHand, &I::newshedkey, &I::handshedkey},
        {Item::padlockkey, "padlockkey", &I::padlockkeyHand, &I::newpadlockkey, &I::handpadlockkey},
        {Item::gencable, "gencable", &I::gencableHand, &I::newgencable, &I::handgencable},
        {Item::coconut, "coconut", &I::coconutHand, &I::newcoconut, &I::handcoconut},
        {Item::weaponkey, "weaponkey", &I::weaponkeyHand, &I::newweaponkey, &I::handweaponkey},
        {Item::wellcrank, "wellcrank", &I::wellcrankHand, &I::newwellcrank, &I::handwellcrank},
        {Item::carbattery, "carbattery", &I::carbatteryHand, &I::newcarbattery, &I::handcarbattery},
        {Item::topplock, "topplock", &I::topplockHand, &I::newtopplock, &I::handtopplock},
        {Item::sparkplug, "sparkplug", &I::sparkplugHand, &I::newsparkplug, &I::handsparkplug},
        {Item::fuelcan, "fuelcan", &I::fuelcanHand, &I::newfuelcan, &I::handfuelcan},
        {Item::crowbar, "crowbar", &I::crowbarHand, &I::newcrowbar, &I::handcrowbar},
    }};
    return table;
}

// Gives write access to the flag alone: setting it neither shows the hand model nor clears another
// item's flag.
bool& InventorySystem::flag(Item item) { return this->*slots()[static_cast<size_t>(item)].flag; }

bool InventorySystem::holding(Item item) const { return this->*slots()[static_cast<size_t>(item)].flag; }

// Leaves out untouched when the hand is empty, so test the result before using it.
bool InventorySystem::heldItem(Item& out) const {
    for (const Slot& s : slots()) {
        if (this->*s.flag) {
            out = s.item;
            return true;
        }
    }
    return false;
}

void InventorySystem::start() { show(plankaInPlace, false); }

// Unlike DropObject(), this leaves the drop button as it is.
void InventorySystem::CheckInventory() { dropHeld(); }

void InventorySystem::DropObject() {
    show(dropObjectButton, false);
    dropHeld();
}

void InventorySystem::safeUnlocked() { startSequence(unlockSafe(), "unlockSafe"); }

Sequence InventorySystem::unlockSafe() {
    co_await wait(0.5);
    if (GameObject* door = safeDoor.get()) door->setName("SafedoorUnlocked");
    show(pickUpButton, false);
    show(mittenRing, false);
}

void InventorySystem::dropHeld() {
    // Only one flag is ever set, but every one is tested: whatever is held goes back to the world.
    for (const Slot& s : slots())
        if (this->*s.flag) dropOne(s);
}

// The hand is cleared before the template is looked at, so an item without one still leaves the
// hand; no copy appears and the trace carries an empty copy name.
void InventorySystem::dropOne(const Slot& slot) {
    show(this->*slot.hand, false);
    this->*slot.flag = false;

    const Prefab& drop = this->*slot.drop;
    GameObject* copy = nullptr;
    if (drop) {
        Vec3 at = transform().position();
        Quat facing = transform().rotation();
        // Without a drop point the copy appears at this object's own position and rotation.
        if (GameObject* p = dropPoint.get()) {
            at = p->transform().position();
            facing = p->transform().rotation();
        }
        copy = scene().instantiate(drop, at, facing);
    }
    // Both references are overwritten even when no copy was made; otherwise the push below would
    // hit the item from the previous drop.
    dropObject = copy;
    objectRB = copy ? copy->getComponentInChildren<Rigidbody>(true) : nullptr;
    // A push along the copy's own forward axis, over one step, so it leaves the hand rather than
    // falling at the player's feet.
    if (Rigidbody* rb = objectRB.get()) rb->addRelativeForce({0, 0, dropForce}, ForceMode::Force);

    // Clears what is recorded about the item outside its hand flag. A new item with such outside
    // state needs its own case here.
    switch (slot.item) {
        case Item::shotgun: show(shotgunButton, false); break;
        case Item::slingshot: show(slingshotButton, false); break;
        case Item::teddy:
            if (GameObject* b = brimla.get())
                if (auto* ai = b->getComponent<EnemyAIBrimla>()) ai->playerHaveTeddy = false;
            if (GameObject* g = granpa.get())
                if (auto* ai = g->getComponent<EnemyAIGrandpa>()) ai->playerHaveTeddy = false;
            break;
        // Both vases share this branch and slot.item picks the flag: dropping vas2 clears
        // vas2Water and leaves vas1Water alone.
        case Item::vas:
        case Item::vas2:
            // A dropped vase spills its water.
            if (GameObject* gc = gameController.get())
                if (auto* p = gc->getComponent<PedistalsController>())
                    (slot.item == Item::vas ? p->vas1Water : p->vas2Water) = false;
            break;
        default: break;
    }

    trace().emit(TraceCat::Game, [&] {
        TraceData d;
        d.field("event", "drop").field("item", slot.name).field("copy", copy ? copy->name() : std::string());
        // The position is read in the same call as the drop, so it is where the copy starts, not
        // where it lands.
        if (copy) {
            const Vec3 p = copy->transform().position();
            d.field("x", double(p.x)).field("y", double(p.y)).field("z", double(p.z));
        }
        return d;
    });
}

}  // namespace moat

#include "game/items/pick_up_system.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/items/places_of_use.h"
#include "game/player/fps_controller.h"
#include "game/props/disable_text.h"
#include "game/run/restart_real.h"
#include "game/weapons/shotgun.h"
#include "game/weapons/slingshot.h"
#include "game/world/lockpick_door.h"
#include "game/world/machinery.h"

namespace moat {

namespace {

// Things the aim passes over that close the texts for good until something else is aimed at: floors,
// rugs, gravel, open drawers and the big structures the player looks at all the time.
constexpr std::string_view kBackgroundTags[] = {"floor", "drawerout", "grus", "matta"};
constexpr std::string_view kBackgroundNames[] = {"Mathiss",           "MathissPlatform", "Tunna",
                                                 "PedistalObjectHolder", "PedistalLockSnurrskiva", "HouseWallsPL2",
                                                 "PL2_InnerwallPL2"};

}  // namespace

const std::vector<PickUpSystem::ItemRow>& PickUpSystem::itemRows() {
    using P = PickUpSystem;
    using I = InventorySystem::Item;
    static const std::vector<ItemRow> rows{
        {"gatefuse", nullptr, I::gatefuse, &P::gatefuse, &P::gatefuseText, false},
        {"shotgun", nullptr, I::shotgun, &P::shotgun, &P::shotgunText, false},
        // The old man's own gun: hidden, not destroyed, so that he can have it back.
        {"shotgungranpa", "ShotgunBed", I::shotgun, &P::shotgun, &P::shotgunText, true},
        {"teddy", nullptr, I::teddy, &P::teddy, &P::teddyText, false},
        {"matches", nullptr, I::matches, &P::matches, &P::matchesText, false},
        {"firewood", nullptr, I::firewood, &P::firewood, &P::firewoodText, false},
        {"bridgecrank", nullptr, I::bridgecrank, &P::bridgecrank, &P::bridgecrankText, false},
        {"planka", nullptr, I::planka, &P::planka, &P::plankaText, false},
        {"safekey", nullptr, I::safekey, &P::safekey, &P::safekeyText, false},
        {"slingshot", nullptr, I::slingshot, &P::slingshot, &P::slingshotText, false},
        {"vas", nullptr, I::vas, &P::vas, &P::vasText, false},
        {"vas2", nullptr, I::vas2, &P::vas2, &P::vasText, false},
        // A vase taken back from its pedestal: the standing copy is hidden (it may stand there again),
        // and the pedestal no longer carries it. It keeps its water.
        {nullptr, "Vas1_InPlace", I::vas, &P::vas, nullptr, true},
        {nullptr, "Vas2_InPlace", I::vas2, &P::vas2, nullptr, true},
        {"shedkey", nullptr, I::shedkey, &P::shedkey, &P::shedkeyText, false},
        {"padlockkey", nullptr, I::padlockkey, &P::padlockkey, &P::padlockkeyText, false},
        {"generatorcable", nullptr, I::gencable, &P::gencable, &P::gencableText, false},
        {"coconut", nullptr, I::coconut, &P::coconut, &P::coconutText, false},
        {"weaponkey", nullptr, I::weaponkey, &P::weaponkey, &P::weaponkeyText, false},
        {"wellcrank", nullptr, I::wellcrank, &P::wellcrank, &P::wellcrankText, false},
        {"carbattery", nullptr, I::carbattery, &P::carbattery, &P::carbatteryText, false},
        {"topplock", nullptr, I::topplock, &P::topplock, &P::topplockText, false},
        {"sparkplug", nullptr, I::sparkplug, &P::sparkplug, &P::sparkplugText, false},
        {"fuelcan", nullptr, I::fuelcan, &P::fuelcan, &P::fuelcanText, false},
        {"crowbar", nullptr, I::crowbar, &P::crowbar, &P::crowbarText, false},
    };
    return rows;
}

const PickUpSystem::ItemRow* PickUpSystem::rowFor(const GameObject& hit) {
    for (const ItemRow& r : itemRows()) {
        if ((r.tag && hit.compareTag(r.tag)) || (r.name && hit.name() == r.name)) return &r;
    }
    return nullptr;
}

InventorySystem* PickUpSystem::inventory() const {
    GameObject* gc = gameController.get();
    return gc ? gc->getComponent<InventorySystem>() : nullptr;
}

void PickUpSystem::update() {
    // A press belongs to the frame it arrived in: whatever happens below, it is gone afterwards, so
    // a tap that missed (or came just before a capture) never takes the next thing looked at.
    struct Expire {
        bool& press;
        ~Expire() { press = false; }
    } expire{pickUp};

    if (playerTaken) return;
    if (GameObject* p = player.get())
        if (auto* fps = p->getComponent<FPSControllerNEW>(); fps && fps->playerCaught) return;

    GameObject* ray = SeeRay.get();
    if (!ray) return;
    RaycastHit hit;
    const bool any = physics().raycast(ray->transform().position(), ray->transform().forward(), hit, kReach,
                                       static_cast<LayerMask>(kAimMask));
    if (!any || !hit.gameObject) {
        m_aimed = nullptr;
        close();
        return;
    }
    GameObject& target = *hit.gameObject;
    m_aimed = &target;

    const ItemRow* row = rowFor(target);
    // The lockpick's row comes after the first seven item rows (up to the bridge crank).
    if (target.name() == kLockpickName && (!row || row - itemRows().data() >= 7)) {
        show(pickUpButton, true);
        show(mittenRing, true);
        showNameText(lockpickText);
        textBort = false;
        if (pickUp) takeLockpick(target);
    } else if (target.compareTag(kStoneTag) && (!row || row - itemRows().data() >= 10)) {
        show(pickUpButton, true);
        show(mittenRing, true);
        showNameText(stoneText);
        textBort = false;
        if (pickUp) takeStone(target);
    } else if (target.compareTag(kShellTag) && (!row || row - itemRows().data() >= 10)) {
        show(pickUpButton, true);
        show(mittenRing, true);
        showNameText(ammoText);
        textBort = false;
        if (pickUp) takeShell(target);
    } else if (!row && target.name() == kCarKeyName) {
        show(pickUpButton, true);
        show(mittenRing, true);
        showNameText(CarKeyText);
        textBort = false;
        if (pickUp) takeCarKey(target);
    } else if (row) {
        show(pickUpButton, true);
        show(mittenRing, true);
        showNameText(row->text ? this->*row->text : Ref<GameObject>{});
        textBort = false;
        if (pickUp) take(target, *row);
    } else {
        show(pickUpButton, false);
        show(mittenRing, false);
        closeObjTexts();
    }

    // Then the places where a held item is used, each tested on its own.
    if (auto* places = getComponent<PlacesOfUse>()) places->test(target, *this);

    if (isBackground(target)) close();
    else textBort = false;
}

bool PickUpSystem::isBackground(const GameObject& hit) const {
    for (std::string_view t : kBackgroundTags)
        if (hit.compareTag(t)) return true;
    for (std::string_view n : kBackgroundNames)
        if (hit.name() == n) return true;
    return false;
}

void PickUpSystem::take(GameObject& hit, const ItemRow& row) {
    pickUp = false;
    InventorySystem* inv = inventory();
    if (inv) inv->CheckInventory();  // the item held so far goes back to the world first
    if (inv) inv->flag(row.item) = true;

    const std::string taken = hit.name();
    if (row.hideInstead) hit.setActive(false);
    else scene().destroy(&hit);
    m_aimed = nullptr;

    if (row.name && (row.item == InventorySystem::Item::vas || row.item == InventorySystem::Item::vas2)) {
        if (GameObject* gc = gameController.get())
            if (auto* p = gc->getComponent<PedistalsController>())
                (row.item == InventorySystem::Item::vas ? p->vas1InPlace : p->vas2InPlace) = false;
    }

    show(this->*row.hand, true);
    show(dropObjectButton, true);
    if (row.text) show(this->*row.text, false);
    show(mittenRing, false);
    playOnce(row.item == InventorySystem::Item::teddy ? pickUpTeddy : plockaUppObject);

    switch (row.item) {
        case InventorySystem::Item::shotgun:
            show(shotgunButton, true);
            // Taken from the old man himself (off the sofa, or out of his hands while he reels), the
            // gun is his no more until the day ends. Another shotgun leaves him armed.
            if (row.hideInstead)
                if (GameObject* gc = gameController.get())
                    if (auto* back = gc->getComponent<granpaRestartReal>()) back->granpaHoldWeapon = false;
            break;
        case InventorySystem::Item::slingshot:
            if (GameObject* gc = gameController.get())
                if (auto* sling = gc->getComponent<CheckSlingshot>()) sling->reloadPickup();
            show(slingshotButton, true);
            break;
        case InventorySystem::Item::teddy:
            // She knows the player has her teddy (and treats him accordingly) until it leaves the hand.
            if (GameObject* b = brimla.get())
                if (auto* ai = b->getComponent<EnemyAIBrimla>()) ai->playerHaveTeddy = true;
            if (GameObject* g = granpa.get())
                if (auto* ai = g->getComponent<EnemyAIGrandpa>()) ai->playerHaveTeddy = true;
            break;
        case InventorySystem::Item::coconut:
            // The remark about the coconut comes with the first one only.
            if (!somethingTextOK) {
                somethingTextOK = true;
                if (GameObject* gc = gameController.get())
                    if (auto* hints = gc->getComponent<disableText>()) hints->startCoconutText();
            }
            break;
        default: break;
    }

    trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "pickUp")
            .field("item", InventorySystem::slots()[static_cast<size_t>(row.item)].name)
            .field("object", taken);
    });
}

void PickUpSystem::takeLockpick(GameObject& hit) {
    // Taken beside whatever the hand holds: nothing is dropped.
    pickUp = false;
    if (LockpickDoor* picker = lockpickDoor.get()) picker->haveFoundLockpick = true;
    show(pickUpButton, false);
    show(lockpickText, false);
    show(lockpickImage, true);
    const std::string taken = hit.name();
    scene().destroy(&hit);
    m_aimed = nullptr;
    show(mittenRing, false);
    playOnce(plockaUppObject);
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "pickUp").field("item", "lockpick").field("object", taken); });
}

void PickUpSystem::takeShell(GameObject& hit) {
    // A shell goes straight into the gun, so it can only be taken with the gun in the hand, and only
    // while the gun has room for it.
    pickUp = false;
    InventorySystem* inv = inventory();
    GameObject* gc = gameController.get();
    auto* shells = gc ? gc->getComponent<checkShotgun>() : nullptr;
    const char* outcome = "needShotgun";
    if (inv && inv->handshotgun) {
        if (shells && shells->HowMuchAmmo < 2) {
            shells->HowMuchAmmo += 1;
            scene().destroy(&hit);
            m_aimed = nullptr;
            playOnce(ammoSound);
            outcome = "loaded";
        } else {
            showHint(shotgunLoadedText);
            outcome = "full";
        }
    } else {
        showHint(needShotgunText);
    }
    show(ammoText, false);
    show(mittenRing, false);
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "pickUpShell").field("outcome", outcome); });
}

void PickUpSystem::takeStone(GameObject& hit) {
    // A stone goes into the pocket, slingshot or not, while there is room for it there.
    pickUp = false;
    GameObject* gc = gameController.get();
    auto* sling = gc ? gc->getComponent<CheckSlingshot>() : nullptr;
    const char* outcome = "full";
    if (sling && sling->HowMuchStones < CheckSlingshot::kMaxStones) {
        sling->HowMuchStones += 1;
        scene().destroy(&hit);
        m_aimed = nullptr;
        playOnce(plockaUppObject);
        outcome = "taken";
    } else {
        showHint(CantCarryMoreText);
    }
    show(stoneText, false);
    show(mittenRing, false);
    trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "pickUpStone")
            .field("outcome", outcome)
            .field("stones", sling ? static_cast<double>(sling->HowMuchStones) : 0.0);
    });
}

void PickUpSystem::showHint(const Ref<GameObject>& hint) {
    closeTexts();
    show(hint, true);
    if (GameObject* gc = gameController.get())
        if (auto* hints = gc->getComponent<disableText>()) hints->newText();
}

void PickUpSystem::takeCarKey(GameObject& hit) {
    // In the pocket, not the hand: nothing is dropped.
    pickUp = false;
    if (carKeyFound) carKeyFound();
    show(pickUpButton, false);
    show(CarKeyText, false);
    show(carKeyImage, true);
    scene().destroy(&hit);
    m_aimed = nullptr;
    show(mittenRing, false);
    playOnce(plockaUppObject);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "pickUp").field("item", "carkey"); });
}

void PickUpSystem::showNameText(const Ref<GameObject>& text) {
    // One name at a time: moving the aim straight from one item to the next must not leave the
    // first one's name standing beside the second's.
    for (Ref<GameObject> PickUpSystem::*t : nameTexts())
        if (!(this->*t == text)) show(this->*t, false);
    show(text, true);
}

void PickUpSystem::close() {
    if (textBort) return;
    textBort = true;
    show(pickUpButton, false);
    show(mittenRing, false);
    for (Ref<GameObject> PickUpSystem::*t : nameTexts()) show(this->*t, false);
}

void PickUpSystem::closeObjTexts() { close(); }

void PickUpSystem::closeTexts() {
    for (Ref<GameObject> PickUpSystem::*t : hintTexts()) show(this->*t, false);
    for (const Ref<GameObject>& t : moreHints) show(t, false);
}

void PickUpSystem::playOnce(const AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* src = getComponent<AudioSource>()) src->playOneShot(clip);
}

const std::array<Ref<GameObject> PickUpSystem::*, 25>& PickUpSystem::nameTexts() {
    using P = PickUpSystem;
    static const std::array<Ref<GameObject> P::*, 25> t{
        &P::gatefuseText, &P::shotgunText,   &P::teddyText,      &P::matchesText,    &P::firewoodText,
        &P::bridgecrankText, &P::plankaText, &P::safekeyText,    &P::slingshotText,  &P::vasText,
        &P::shedkeyText,  &P::padlockkeyText, &P::gencableText,  &P::coconutText,    &P::weaponkeyText,
        &P::lockpickText, &P::stoneText,     &P::ammoText,      &P::wellcrankText,   &P::carbatteryText, &P::topplockText,
        &P::sparkplugText, &P::fuelcanText,  &P::crowbarText,    &P::CarKeyText,
    };
    return t;
}

const std::array<Ref<GameObject> PickUpSystem::*, 20>& PickUpSystem::hintTexts() {
    using P = PickUpSystem;
    static const std::array<Ref<GameObject> P::*, 20> t{
        &P::NeedBridgeCrankText, &P::ItNotWorkText,     &P::NeedFuseText,        &P::NeedFirewoodText,
        &P::NeedMatchesText,     &P::NeedSafekeyText,   &P::CantCarryMoreText,   &P::shotgunLoadedText,
        &P::needShotgunText,     &P::NeedShedKeyText,   &P::NeedPadlockKeyText,  &P::someKindOfPedestal,
        &P::needsToBeHeavier,    &P::somethingMissingHere, &P::YouCanCutThingsText, &P::barrelFullWaterText,
        &P::VaseFullWaterText,   &P::DisgustingWaterText, &P::OldCribText,       &P::NeedWeaponKeyText,
    };
    return t;
}

}  // namespace moat

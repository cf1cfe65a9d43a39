// The hand items and the hand: models on the items where the areas left them, on the hand slots of
// the player rig and in the drop templates; the pick-up controller, the hand's slots and the two
// buttons of the HUD.
#include "content/scenes/house/wire_items.h"

#include <algorithm>
#include <string>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/items.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/items/see_objects.h"
#include "game/world/lockpick_door.h"

namespace moat::house {

namespace {

// A dropped copy leaves the hand at 2 units a second (one step of push on a body of 1), so it lands
// a little ahead of the player and slides no further than an arm's length.
constexpr float kDropForce = 100;

// The held item is lit a little by its own colour: at night it would be a dark blot at the edge of
// the view.
constexpr float kHandGlow = 0.35f;

// The box a placeholder fills, from its shape.
bool shapeBox(const GameObject& o, Vec3& size, Vec3& center) {
    const Shape* s = o.getComponent<Shape>();
    if (!s) return false;
    center = s->center;
    switch (s->kind) {
        case Shape::Kind::Cylinder:
        case Shape::Kind::Capsule: size = {s->size.x, s->size.y, s->size.x}; break;
        case Shape::Kind::Sphere: size = Vec3(s->size.x); break;
        default: size = s->size; break;
    }
    return true;
}

// The item where it lies: its placeholder's collider stays (the aim and the physics go by it), its
// plain look gives way to the model.
void dress(Scene& scene, GameObject* o, const char* item) {
    Vec3 size, center;
    if (!shapeBox(*o, size, center)) return;
    for (MeshRenderer* r : o->getComponents<MeshRenderer>()) r->setEnabled(false);
    if (GameObject* m = items::buildModel(scene, item, o, size)) m->transform().setLocalPosition(center);
}

// The hand slot "<item>Hand" of the rig: its plain stand-in "<item>HandModel" gives way to the model,
// the item as it lies in the world, scaled down to the stand-in's largest extent.
void dressHand(Scene& scene, const items::ItemSpec& it) {
    Wiring w(scene);
    GameObject* hand = w.need(std::string(it.item) + "Hand", std::string(it.item) + "Hand");
    if (!hand) return;
    float extent = 0.2f;
    if (GameObject* plain = w.need(std::string(it.item) + "HandModel", std::string(it.item) + "HandModel")) {
        Vec3 size = plain->transform().localScale();
        if (auto* r = plain->getComponent<MeshRenderer>(); r && r->mesh() == meshes::cylinder()) size.y *= 2;
        extent = std::max({size.x, size.y, size.z});
        scene.destroy(plain);
    }
    const float largest = std::max({it.size.x, it.size.y, it.size.z});
    items::buildModel(scene, it.item, hand, it.size * (extent / largest), kHandGlow);
}

}  // namespace

void wireItems(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    Scene::BuildScope scope(scene);
    GameObject* controller = w.need("GameController", "controller");
    GameObject* handHolder = w.need("handHolder", "handHolder");
    GameObject* pickUpButton = w.need("pickUpButton", "pickUpButton");
    GameObject* dropButton = w.need("dropButton", "dropButton");
    if (!controller || !handHolder || !pickUpButton || !dropButton) return;

    for (const items::ItemSpec& it : items::catalogue()) {
        for (GameObject* o : scene.findAllWithTag(it.tag)) dress(scene, o, it.item);
        dressHand(scene, it);
    }
    // The old man's gun, where he leaves it by the bed.
    for (GameObject* o : scene.findAllWithTag("shotgungranpa")) dress(scene, o, "shotgun");
    if (GameObject* bed = w.need("ShotgunBed", "bed")) dress(scene, bed, "shotgun");

    auto* inv = controller->addComponent<InventorySystem>();
    inv->gameController = controller;
    inv->brimla = w.need("BrimlaParent", "brimla");
    inv->granpa = w.need("GranpaParent", "granpa");
    inv->dropObjectButton = dropButton;
    inv->dropPoint = w.need("dropPoint", "dropPoint");
    inv->pickUpButton = pickUpButton;
    inv->mittenRing = w.need("mittenRing", "mittenRing");
    inv->dropForce = kDropForce;
    inv->safeDoor = w.need("Safedoor", "safeDoor");
    inv->plankaInPlace = w.need("plankaInPlace", "plankaInPlace");
    // The weapons' fire buttons stay unset until the weapons themselves are in the game: a shown fire
    // button that fires nothing would only mislead.
    for (const InventorySystem::Slot& slot : InventorySystem::slots()) {
        const items::ItemSpec* it = items::spec(slot.name);
        if (!it) continue;
        inv->*slot.hand = w.need(std::string(it->item) + "Hand", std::string(it->item) + "Hand");
        Prefab drop = items::dropTemplate(*it);
        if (!scene.prefab(drop.name)) scene.addPrefab(drop);
        inv->*slot.drop = drop;
    }

    auto* pick = handHolder->addComponent<PickUpSystem>();
    pick->gameController = controller;
    pick->player = w.need("Player", "player");
    pick->brimla = inv->brimla;
    pick->granpa = inv->granpa;
    pick->vorthessa = w.need("VorthessaParent", "vorthessa");
    pick->SeeRay = w.need("SeeRay", "SeeRay");
    pick->pickUpButton = pickUpButton;
    pick->dropObjectButton = dropButton;
    pick->mittenRing = inv->mittenRing;
    pick->plockaUppObject = sounds::get("pickup");
    pick->pickUpTeddy = sounds::get("pickup");
    for (const PickUpSystem::ItemRow& row : PickUpSystem::itemRows()) {
        const char* word = InventorySystem::slots()[static_cast<size_t>(row.item)].name;
        pick->*row.hand = w.need(std::string(word) + "Hand", std::string(word) + "Hand");
    }
    pick->gatefuseText = w.need("gatefuseText", "gatefuseText");
    pick->shotgunText = w.need("shotgunText", "shotgunText");
    pick->teddyText = w.need("teddyText", "teddyText");
    pick->matchesText = w.need("matchesText", "matchesText");
    pick->firewoodText = w.need("firewoodText", "firewoodText");
    pick->bridgecrankText = w.need("bridgecrankText", "bridgecrankText");
    pick->plankaText = w.need("plankaText", "plankaText");
    pick->safekeyText = w.need("safekeyText", "safekeyText");
    pick->slingshotText = w.need("slingshotText", "slingshotText");
    pick->vasText = w.need("vasText", "vasText");
    pick->shedkeyText = w.need("shedkeyText", "shedkeyText");
    pick->padlockkeyText = w.need("padlockkeyText", "padlockkeyText");
    pick->gencableText = w.need("gencableText", "gencableText");
    pick->coconutText = w.need("coconutText", "coconutText");
    pick->weaponkeyText = w.need("weaponkeyText", "weaponkeyText");
    pick->wellcrankText = w.need("wellcrankText", "wellcrankText");
    pick->carbatteryText = w.need("carbatteryText", "carbatteryText");
    pick->topplockText = w.need("topplockText", "topplockText");
    pick->sparkplugText = w.need("sparkplugText", "sparkplugText");
    pick->fuelcanText = w.need("fuelcanText", "fuelcanText");
    pick->crowbarText = w.need("crowbarText", "crowbarText");
    pick->CarKeyText = w.need("CarKeyText", "CarKeyText");
    pick->lockpickText = w.need("lockpickText", "lockpickText");
    pick->lockpickDoor = scene.findComponent<LockpickDoor>(true);
    pick->lockpickImage = w.need("LockpickImage", "lockpickImage");
    pick->stoneText = w.need("stoneText", "stoneText");
    pick->ammoText = w.need("ammoText", "ammoText");
    pick->NeedBridgeCrankText = w.need("NeedBridgeCrankText", "NeedBridgeCrankText");
    pick->ItNotWorkText = w.need("ItNotWorkText", "ItNotWorkText");
    pick->NeedFuseText = w.need("NeedFuseText", "NeedFuseText");
    pick->NeedFirewoodText = w.need("NeedFirewoodText", "NeedFirewoodText");
    pick->NeedMatchesText = w.need("NeedMatchesText", "NeedMatchesText");
    pick->NeedSafekeyText = w.need("NeedSafekeyText", "NeedSafekeyText");
    pick->CantCarryMoreText = w.need("CantCarryMoreText", "CantCarryMoreText");
    pick->shotgunLoadedText = w.need("shotgunLoadedText", "shotgunLoadedText");
    pick->needShotgunText = w.need("needShotgunText", "needShotgunText");
    pick->NeedShedKeyText = w.need("NeedShedKeyText", "NeedShedKeyText");
    pick->NeedPadlockKeyText = w.need("NeedPadlockKeyText", "NeedPadlockKeyText");
    pick->someKindOfPedestal = w.need("someKindOfPedestal", "someKindOfPedestal");
    pick->needsToBeHeavier = w.need("needsToBeHeavier", "needsToBeHeavier");
    pick->somethingMissingHere = w.need("somethingMissingHere", "somethingMissingHere");
    pick->YouCanCutThingsText = w.need("YouCanCutThingsText", "YouCanCutThingsText");
    pick->barrelFullWaterText = w.need("barrelFullWaterText", "barrelFullWaterText");
    pick->VaseFullWaterText = w.need("VaseFullWaterText", "VaseFullWaterText");
    pick->DisgustingWaterText = w.need("DisgustingWaterText", "DisgustingWaterText");
    pick->OldCribText = w.need("OldCribText", "OldCribText");
    pick->NeedWeaponKeyText = w.need("NeedWeaponKeyText", "NeedWeaponKeyText");
    pick->NoElectricityText = w.need("NoElectricityText", "NoElectricityText");
    pick->cantStartGenYet = w.need("cantStartGenYet", "cantStartGenYet");

    auto* see = pickUpButton->addComponent<SeeObjects>();
    see->btn1 = pickUpButton->getComponent<Button>();
    see->handHolder = handHolder;
    if (auto* b = dropButton->getComponent<Button>())
        b->onClick.addListener(inv, [inv] { inv->DropObject(); });
}

}  // namespace moat::house

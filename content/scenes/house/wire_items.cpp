// The hand items and the hand: models on the items where the areas left them, on the hand slots of
// the player rig and in the drop templates; the pick-up controller, the hand's slots and the two
// buttons of the HUD.
#include "content/scenes/house/wire_items.h"

#include <algorithm>
#include <string>

#include "content/assets/meshes/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/items.h"
#include "content/scenes/house/vocab.h"
#include "engine/app/engine.h"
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
    GameObject* hand = scene.find(std::string(it.item) + "Hand");
    if (!hand) return;
    float extent = 0.2f;
    if (GameObject* plain = scene.find(std::string(it.item) + "HandModel")) {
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
    Scene::BuildScope scope(scene);
    GameObject* controller = scene.find("GameController");
    GameObject* handHolder = scene.find("handHolder");
    GameObject* pickUpButton = scene.find("pickUpButton");
    GameObject* dropButton = scene.find("dropButton");
    if (!controller || !handHolder || !pickUpButton || !dropButton) return;

    for (const items::ItemSpec& it : items::catalogue()) {
        for (GameObject* o : scene.findAllWithTag(it.tag)) dress(scene, o, it.item);
        dressHand(scene, it);
    }
    // The old man's gun, where he leaves it by the bed.
    for (GameObject* o : scene.findAllWithTag("shotgungranpa")) dress(scene, o, "shotgun");
    if (GameObject* bed = scene.find("ShotgunBed")) dress(scene, bed, "shotgun");

    auto* inv = controller->addComponent<InventorySystem>();
    inv->gameController = controller;
    inv->brimla = scene.find("BrimlaParent");
    inv->granpa = scene.find("GranpaParent");
    inv->dropObjectButton = dropButton;
    inv->dropPoint = scene.find("dropPoint");
    inv->pickUpButton = pickUpButton;
    inv->mittenRing = scene.find("mittenRing");
    inv->dropForce = kDropForce;
    inv->safeDoor = scene.find("Safedoor");
    inv->plankaInPlace = scene.find("plankaInPlace");
    // The weapons' fire buttons stay unset until the weapons themselves are in the game: a shown fire
    // button that fires nothing would only mislead.
    for (const InventorySystem::Slot& slot : InventorySystem::slots()) {
        const items::ItemSpec* it = items::spec(slot.name);
        if (!it) continue;
        inv->*slot.hand = scene.find(std::string(it->item) + "Hand");
        Prefab drop = items::dropTemplate(*it);
        if (!scene.prefab(drop.name)) scene.addPrefab(drop);
        inv->*slot.drop = drop;
    }

    auto* pick = handHolder->addComponent<PickUpSystem>();
    pick->gameController = controller;
    pick->player = scene.find("Player");
    pick->brimla = inv->brimla;
    pick->granpa = inv->granpa;
    pick->vorthessa = scene.find("VorthessaParent");
    pick->SeeRay = scene.find("SeeRay");
    pick->pickUpButton = pickUpButton;
    pick->dropObjectButton = dropButton;
    pick->mittenRing = inv->mittenRing;
    pick->plockaUppObject = sounds::get("pickup");
    pick->pickUpTeddy = sounds::get("pickup");
    for (const PickUpSystem::ItemRow& row : PickUpSystem::itemRows()) {
        const char* word = InventorySystem::slots()[static_cast<size_t>(row.item)].name;
        pick->*row.hand = scene.find(std::string(word) + "Hand");
    }
    pick->gatefuseText = scene.find("gatefuseText");
    pick->shotgunText = scene.find("shotgunText");
    pick->teddyText = scene.find("teddyText");
    pick->matchesText = scene.find("matchesText");
    pick->firewoodText = scene.find("firewoodText");
    pick->bridgecrankText = scene.find("bridgecrankText");
    pick->plankaText = scene.find("plankaText");
    pick->safekeyText = scene.find("safekeyText");
    pick->slingshotText = scene.find("slingshotText");
    pick->vasText = scene.find("vasText");
    pick->shedkeyText = scene.find("shedkeyText");
    pick->padlockkeyText = scene.find("padlockkeyText");
    pick->gencableText = scene.find("gencableText");
    pick->coconutText = scene.find("coconutText");
    pick->weaponkeyText = scene.find("weaponkeyText");
    pick->lockpickText = scene.find("lockpickText");
    pick->lockpickDoor = scene.findComponent<LockpickDoor>(true);
    pick->lockpickImage = scene.find("LockpickImage");
    pick->stoneText = scene.find("stoneText");
    pick->ammoText = scene.find("ammoText");
    pick->NeedBridgeCrankText = scene.find("NeedBridgeCrankText");
    pick->ItNotWorkText = scene.find("ItNotWorkText");
    pick->NeedFuseText = scene.find("NeedFuseText");
    pick->NeedFirewoodText = scene.find("NeedFirewoodText");
    pick->NeedMatchesText = scene.find("NeedMatchesText");
    pick->NeedSafekeyText = scene.find("NeedSafekeyText");
    pick->CantCarryMoreText = scene.find("CantCarryMoreText");
    pick->shotgunLoadedText = scene.find("shotgunLoadedText");
    pick->needShotgunText = scene.find("needShotgunText");
    pick->NeedShedKeyText = scene.find("NeedShedKeyText");
    pick->NeedPadlockKeyText = scene.find("NeedPadlockKeyText");
    pick->someKindOfPedestal = scene.find("someKindOfPedestal");
    pick->needsToBeHeavier = scene.find("needsToBeHeavier");
    pick->somethingMissingHere = scene.find("somethingMissingHere");
    pick->YouCanCutThingsText = scene.find("YouCanCutThingsText");
    pick->barrelFullWaterText = scene.find("barrelFullWaterText");
    pick->VaseFullWaterText = scene.find("VaseFullWaterText");
    pick->DisgustingWaterText = scene.find("DisgustingWaterText");
    pick->OldCribText = scene.find("OldCribText");
    pick->NeedWeaponKeyText = scene.find("NeedWeaponKeyText");
    pick->NoElectricityText = scene.find("NoElectricityText");
    pick->cantStartGenYet = scene.find("cantStartGenYet");

    auto* see = pickUpButton->addComponent<SeeObjects>();
    see->btn1 = pickUpButton->getComponent<Button>();
    see->handHolder = handHolder;
    if (auto* b = dropButton->getComponent<Button>())
        b->onClick.addListener(inv, [inv] { inv->DropObject(); });
}

}  // namespace moat::house

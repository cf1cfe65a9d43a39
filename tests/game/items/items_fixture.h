/*
 * Drives the pick-up and drop code frame by frame. The HandRoom constructor creates the objects
 * and wire() then hands them to InventorySystem and PickUpSystem. The words in kItems tie it
 * together: hand models, drop templates and dropped copies are named from them, so lookups by
 * string depend on the same spelling. A test stands an item, turns the eye with aim(), steps so
 * that the aim is seen, calls press() and steps again so that the press is acted on. Results are
 * read back from the inventory flags, the switched-on objects and the play counts of the null
 * audio device.
 */
#pragma once
// A small room for the hand: a floor, the eye with its aiming point and drop point, the game
// controller with the hand's slots, the hand button and its controller, the ring, the drop button,
// the name texts and a hand model and drop template for every item. Items are stood round the eye
// at the height of the aim; turning the eye to an item's bearing aims at it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_device.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/items/hand_object_falls.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/items/see_objects.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

// The sixteen hand items as the player meets them: the world tag, the hand flag, the name text.
struct ItemCase {
    const char* item;  // the item's word: names its hand model "<item>Hand" and template "new<item>"
    // Often the same word as item, but gencable carries "generatorcable", so world objects and
    // dropped copies are tagged from here, not from item.
    const char* tag;
    // Read as inv->*flag, which lets one test body check the flag of whichever row it is given.
    bool InventorySystem::*flag;
    // Key into HandRoom::texts. Both vases use vasText, so the text shown does not tell them
    // apart.
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ItemCase.
inline void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.item; }

// A new row also needs its text in the HandRoom constructor, an inventory slot whose name equals
// item, and its assignments in wire(). Without a matching slot the inventory gets neither hand
// model nor drop template for it.
inline const ItemCase kItems[] = {
    {"gatefuse", "gatefuse", &InventorySystem::handgatefuse, "gatefuseText"},
    {"shotgun", "shotgun", &InventorySystem::handshotgun, "shotgunText"},
    {"teddy", "teddy", &InventorySystem::handteddy, "teddyText"},
    {"matches", "matches", &InventorySystem::handmatches, "matchesText"},
    {"firewood", "firewood", &InventorySystem::handfirewood, "firewoodText"},
    {"bridgecrank", "bridgecrank", &InventorySystem::handbridgecrank, "bridgecrankText"},
    {"planka", "planka", &InventorySystem::handplanka, "plankaText"},
    {"safekey", "safekey", &InventorySystem::handsafekey, "safekeyText"},
    {"slingshot", "slingshot", &InventorySystem::handslingshot, "slingshotText"},
    {"vas", "vas", &InventorySystem::handvas, "vasText"},
    {"vas2", "vas2", &InventorySystem::handvas2, "vasText"},
    {"shedkey", "shedkey", &InventorySystem::handshedkey, "shedkeyText"},
    {"padlockkey", "padlockkey", &InventorySystem::handpadlockkey, "padlockkeyText"},
    {"gencable", "generatorcable", &InventorySystem::handgencable, "gencableText"},
    {"coconut", "coconut", &InventorySystem::handcoconut, "coconutText"},
    {"weaponkey", "weaponkey", &InventorySystem::handweaponkey, "weaponkeyText"},
};

// The old woman's marker: an empty point with the marker tag.
inline Prefab markerTemplate() {
    // A copy appears in the scene as "TempNavObjects(Clone)", which is the name the drop test
    // searches for.
    return Prefab{"TempNavObjects", [](Scene& scene) {
                      GameObject* o = scene.createObject("TempNavObjects");
                      o->setTag("noiseobject");
                      return o;
                  }};
}

inline AudioClipPtr testClip(const char* name) {
    // 2205 samples at 22050 a second make a tenth of a second at a constant level. The name
    // matters more than the sound, because played() counts by it.
    return std::make_shared<AudioClip>(name, std::vector<float>(2205, 0.1f), 22050);
}

// A dropped item: a dynamic box of 0.3 with the item's tag and, on a child, a trigger a little larger
// with a sound source and the landing behaviour ("land" on landing, "splash" in water).
inline Prefab fallingTemplate(const std::string& name, const std::string& tag) {
    // The lambda captures name and tag by value because it runs after this function has returned,
    // when references to the arguments could dangle.
    return Prefab{name, [name, tag](Scene& scene) {
                      Scene::BuildScope scope(scene);
                      GameObject* o = scene.createObject(name);
                      o->setTag(tag);
                      o->addComponent<Rigidbody>()->setMass(1);
                      o->addComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
                      GameObject* ear = scene.createObject("FallTrigger", &o->transform());
                      ear->setLayer(2);
                      auto* t = ear->addComponent<BoxCollider>();
                      // The trigger reaches 0.1 beyond the body on each side, (0.5 - 0.3) / 2, so
                      // it meets the floor before the body does.
                      t->setSize({0.5f, 0.5f, 0.5f});
                      t->setIsTrigger(true);
                      ear->addComponent<AudioSource>();
                      auto* falls = ear->addComponent<HandObjectFalls>();
                      falls->ParentObject = o;
                      falls->spawnObject = markerTemplate();
                      falls->ObjectLjud = testClip("land");
                      falls->waterSplash = testClip("splash");
                      return o;
                  }};
}

// The old woman as far as a noise reaches her: her behaviour on "BrimlaParent", resting.
inline EnemyAIBrimla* restingBrimla(Scene& scene) {
    GameObject* o = scene.createObject(names::kBrimlaParent);
    auto* ai = o->addComponent<EnemyAIBrimla>();
    // Disabled so that her own updates do not run, while the flags set on her, such as
    // brimlaHearObject and playerHaveTeddy, can still be read.
    ai->setEnabled(false);
    return ai;
}

// Objects come first and wiring last: wire() reads the hands and texts maps, so an entry added to
// them later does not reach the components unless it is assigned by hand.
class HandRoom : public EngineTest {
protected:
    static constexpr float kEye = 1.5f;
    // Must be strong enough for the drop test, which wants a forward speed above 2 one step after
    // a body of mass 1 is dropped.
    static constexpr float kDropForce = 250;

    HandRoom() {
        addStandardServices(engine);
        Scene::BuildScope scope(engine.scene());
        GameObject* floor = make("Floor");
        floor->setTag("floor");
        // The box is 0.2 high and centred at -0.1, so its top lies at y = 0 and the heights in the
        // tests are heights above the floor.
        floor->transform().setPosition({0, -0.1f, 0});
        floor->addComponent<BoxCollider>()->setSize({40, 0.2f, 40});

        cam = make(names::kMainCamera);
        cam->transform().setPosition({0, kEye, 0});
        seeRay = make(names::kSeeRay, cam);
        dropPoint = make("dropPoint", cam);
        // A child of the eye, so it turns with the aim. With the eye at 1.5 and unturned it lies
        // at (0, 0.9, 1.2), nearer than an item at 2.5.
        dropPoint->transform().setLocalPosition({0, -0.6f, 1.2f});

        brimla = restingBrimla(engine.scene());
        controller = make(names::kGameController);
        inv = controller->addComponent<InventorySystem>();
        handHolder = make("handHolder", cam);
        handHolder->addComponent<AudioSource>();
        pick = handHolder->addComponent<PickUpSystem>();

        pickUpButton = make("pickUpButton");
        pickUpButton->addComponent<Button>();
        auto* see = pickUpButton->addComponent<SeeObjects>();
        see->handHolder = handHolder;
        dropButton = make("dropButton");
        ring = make("mittenRing");
        shotgunButton = make("gunButton");
        slingshotButton = make("shootButton");
        safeDoor = make("Safedoor");
        plankaInPlace = make("PlankaInPlace");
        // These start hidden so that finding one switched on proves that the code under test
        // showed it.
        for (GameObject* o : {pickUpButton, dropButton, ring, shotgunButton, slingshotButton}) o->setActive(false);

        // One text per name, not per item: the fifteen item names serve sixteen items, and the
        // last three belong to things outside kItems.
        for (const char* t : {"gatefuseText", "shotgunText", "teddyText", "matchesText", "firewoodText",
                              "bridgecrankText", "plankaText", "safekeyText", "slingshotText", "vasText",
                              "shedkeyText", "padlockkeyText", "gencableText", "coconutText", "weaponkeyText",
                              "lockpickText", "stoneText", "ammoText"}) {
            texts[t] = make(t);
            texts[t]->setActive(false);
        }
        GameObject* hand = make("handObjects", cam);
        for (const ItemCase& c : kItems) {
            GameObject* m = make(std::string(c.item) + "Hand", hand);
            m->setActive(false);
            hands[c.item] = m;
        }

        wire();
    }

    // Stands in for the references a scene file would fill. The maps are read with operator[],
    // which yields null for a misspelt key instead of failing, so the keys must match the
    // constructor's.
    void wire() {
        inv->gameController = controller;
        inv->brimla = &brimla->gameObject();
        inv->dropObjectButton = dropButton;
        inv->dropPoint = dropPoint;
        inv->pickUpButton = pickUpButton;
        inv->mittenRing = ring;
        inv->dropForce = kDropForce;
        inv->shotgunButton = shotgunButton;
        inv->slingshotButton = slingshotButton;
        inv->plankaInPlace = plankaInPlace;
        inv->safeDoor = safeDoor;
        // Pairs table rows with inventory slots by name, so the order of the two lists does not
        // matter. A slot without a row, such as the well crank's, is left as it was.
        for (const ItemCase& c : kItems) {
            for (const InventorySystem::Slot& s : InventorySystem::slots()) {
                // Goes through std::string because comparing two char pointers would compare
                // addresses, not words.
                if (std::string(s.name) != c.item) continue;
                inv->*s.hand = hands[c.item];
                inv->*s.drop = dropTemplate(c.item, c.tag);
            }
        }

        pick->gameController = controller;
        pick->brimla = &brimla->gameObject();
        pick->SeeRay = seeRay;
        pick->pickUpButton = pickUpButton;
        pick->dropObjectButton = dropButton;
        pick->mittenRing = ring;
        pick->shotgunButton = shotgunButton;
        pick->slingshotButton = slingshotButton;
        // Two different names let a test tell which sound was chosen: the teddy is expected to
        // play "pickUpTeddy", the other items "plockaUpp".
        pick->plockaUppObject = clip("plockaUpp");
        pick->pickUpTeddy = clip("pickUpTeddy");
        pick->gatefuse = hands["gatefuse"];
        pick->shotgun = hands["shotgun"];
        pick->teddy = hands["teddy"];
        pick->matches = hands["matches"];
        pick->firewood = hands["firewood"];
        pick->bridgecrank = hands["bridgecrank"];
        pick->planka = hands["planka"];
        pick->safekey = hands["safekey"];
        pick->slingshot = hands["slingshot"];
        pick->vas = hands["vas"];
        pick->vas2 = hands["vas2"];
        pick->shedkey = hands["shedkey"];
        pick->padlockkey = hands["padlockkey"];
        pick->gencable = hands["gencable"];
        pick->coconut = hands["coconut"];
        pick->weaponkey = hands["weaponkey"];
        pick->gatefuseText = texts["gatefuseText"];
        pick->shotgunText = texts["shotgunText"];
        pick->teddyText = texts["teddyText"];
        pick->matchesText = texts["matchesText"];
        pick->firewoodText = texts["firewoodText"];
        pick->bridgecrankText = texts["bridgecrankText"];
        pick->plankaText = texts["plankaText"];
        pick->safekeyText = texts["safekeyText"];
        pick->slingshotText = texts["slingshotText"];
        pick->vasText = texts["vasText"];
        pick->shedkeyText = texts["shedkeyText"];
        pick->padlockkeyText = texts["padlockkeyText"];
        pick->gencableText = texts["gencableText"];
        pick->coconutText = texts["coconutText"];
        pick->weaponkeyText = texts["weaponkeyText"];
        pick->lockpickText = texts["lockpickText"];
        pick->stoneText = texts["stoneText"];
        pick->ammoText = texts["ammoText"];
    }

    static AudioClipPtr clip(const char* name) { return testClip(name); }

    // A drop template as the house makes them (the item's tag on a small dynamic box) with a
    // falling ear that alarms the old woman.
    static Prefab dropTemplate(const std::string& item, const std::string& tag) {
        // For "teddy" the template is "newteddy" and its copy "newteddy(Clone)", which is what
        // copies() looks up.
        return fallingTemplate("new" + item, tag);
    }

    // An item lying in the world at a bearing (degrees from north) 2.5 ahead of the eye.
    GameObject* standItem(const std::string& name, const std::string& tag, float bearing) {
        // The box's corners lie within about 7 degrees of its centre seen from the eye (0.28
        // sideways at 2.5), so items 20 degrees apart do not overlap in the aim.
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->setTag(tag);
        o->transform().setPosition(at(bearing, 2.5f));
        o->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        return o;
    }
    // Measures from the fixed point (0, kEye, 0), not from cam, so it fits the aim only while the
    // eye stays where the constructor put it. Bearing 0 at 2.5 gives (0, 1.5, 2.5).
    Vec3 at(float bearing, float distance) const {
        Vec3 d = euler(0, bearing, 0) * vec3::forward;
        return Vec3(0, kEye, 0) + d * distance;
    }

    // Replaces the whole rotation, so turns do not add up. The components notice the new aim at
    // the next step.
    void aim(float bearing, float pitch = 0) { cam->transform().setRotation(euler(pitch, bearing, 0)); }
    // A tap of the hand button, heard at the next frame as a click is.
    void press() { pickUpButton->getComponent<Button>()->onClick.invoke(); }

    // The qualifier is needed: inside the class the member name hides the free function.
    bool switchedOn(GameObject* o) const { return test::switchedOn(o); }
    // Expects a name built in the constructor; an unknown one would add a null entry to texts,
    // which namesShown() would then dereference.
    bool switchedOn(const std::string& text) { return test::switchedOn(texts[text]); }
    int namesShown() {
        int n = 0;
        for (auto& [name, o] : texts) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // Walks the inventory's slots instead of kItems, so a flag set by mistake on a slot outside
    // the table is counted too.
    int flagsSet() const {
        int n = 0;
        for (const InventorySystem::Slot& s : InventorySystem::slots()) n += (inv->*s.flag) ? 1 : 0;
        return n;
    }
    // The count runs on through a test, so three sounding presses give 3; compare against the
    // total, not the last press.
    int played(const char* clipName) {
        return engine.service<Audio>().nullDevice()->playCount(clipName);
    }
    std::vector<GameObject*> copies(const std::string& item) { return engine.scene().findAll("new" + item + "(Clone)"); }

    // Plain pointers to objects the scene owns. They suit objects that live for the whole test;
    // for one that may be destroyed, the tests keep a Ref and check it.
    GameObject* cam = nullptr;
    GameObject* seeRay = nullptr;
    GameObject* dropPoint = nullptr;
    GameObject* controller = nullptr;
    GameObject* handHolder = nullptr;
    GameObject* pickUpButton = nullptr;
    GameObject* dropButton = nullptr;
    GameObject* ring = nullptr;
    GameObject* shotgunButton = nullptr;
    GameObject* slingshotButton = nullptr;
    GameObject* safeDoor = nullptr;
    GameObject* plankaInPlace = nullptr;
    EnemyAIBrimla* brimla = nullptr;
    InventorySystem* inv = nullptr;
    PickUpSystem* pick = nullptr;
    std::map<std::string, GameObject*> texts;
    std::map<std::string, GameObject*> hands;
};

}  // namespace moat::test

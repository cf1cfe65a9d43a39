// The hand items as content: every item has a model, a drop template that carries its tag and its
// landing behaviour, and in the game scene every item is dressed, every hand slot holds its model and
// the hand's controllers find every object they refer to.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/prefabs/items.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "game/items/hand_object_falls.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/items/see_objects.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class ItemContent : public EngineTest {
protected:
    ItemContent() { addStandardServices(engine); }
};

// The models are laid along the box they fill: a key in a box long in x lies along x, the same key in
// a box long in z along z, a vase stays upright; each fills its box.
TEST_F(ItemContent, ModelsFillTheirBoxAlongItsLongestSide) {
    struct Case {
        const char* item;
        Vec3 box;
        Vec3 longWorld;  // the model's own long axis, as it comes to lie
    } cases[] = {
        {"safekey", {0.35f, 0.06f, 0.15f}, {1, 0, 0}},
        {"safekey", {0.15f, 0.06f, 0.35f}, {0, 0, 1}},
        {"shotgun", {0.15f, 2.6f, 0.3f}, {0, 1, 0}},
        {"vas", {0.5f, 0.9f, 0.5f}, {0, 1, 0}},
        {"coconut", {0.45f, 0.45f, 0.45f}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        GameObject* parent = make("Holder");
        GameObject* m = items::buildModel(engine.scene(), c.item, parent, c.box);
        ASSERT_NE(m, nullptr) << c.item;
        // The model's long axis is its unit box's z for the key and the gun, y for the round things.
        const bool upright = std::string(c.item) == "vas" || std::string(c.item) == "coconut";
        const Vec3 own = m->transform().rotation() * (upright ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
        EXPECT_NEAR(std::abs(dot(own, c.longWorld)), 1.0f, 1e-3f) << c.item;
        // Its scale, turned back into the box's axes, is the box.
        const Vec3 s = m->transform().localScale();
        const Vec3 inBox = glm::abs(m->transform().rotation() * s);
        EXPECT_NEAR(inBox.x, c.box.x, 1e-3f) << c.item;
        EXPECT_NEAR(inBox.y, c.box.y, 1e-3f) << c.item;
        EXPECT_NEAR(inBox.z, c.box.z, 1e-3f) << c.item;
        EXPECT_FALSE(m->getComponentsInChildren<MeshRenderer>().empty());
        engine.scene().destroy(parent);
        step();
    }
    EXPECT_EQ(items::buildModel(engine.scene(), "nothing", nullptr, Vec3(1)), nullptr);
}

// Every drop template makes a body with the item's tag, its model and a landing ear that rays never
// see; the gun's copy has the name the captures clear away.
TEST_F(ItemContent, EveryDropTemplateCarriesItsTagAndItsLandingEar) {
    ASSERT_EQ(items::catalogue().size(), static_cast<size_t>(InventorySystem::kItemCount));
    for (const InventorySystem::Slot& slot : InventorySystem::slots()) {
        const items::ItemSpec* it = items::spec(slot.name);
        ASSERT_NE(it, nullptr) << slot.name;
        EXPECT_EQ(items::specByTag(it->tag), it);
        GameObject* copy = engine.scene().instantiate(items::dropTemplate(*it), {0, 5, 0});
        EXPECT_EQ(copy->name(), std::string(it->templateName) + "(Clone)");
        EXPECT_TRUE(copy->compareTag(it->tag)) << slot.name;
        auto* rb = copy->getComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_NE(copy->getComponent<Collider>(), nullptr);
        EXPECT_NE(engine.scene().find(std::string(it->item) + "Model"), nullptr);
        GameObject* ear = nullptr;
        for (Transform* t : copy->transform().children())
            if (t->gameObject().name() == "FallTrigger") ear = &t->gameObject();
        ASSERT_NE(ear, nullptr) << slot.name;
        EXPECT_EQ(ear->layer(), kIgnoreRaycastLayer);
        ASSERT_NE(ear->getComponent<Collider>(), nullptr);
        EXPECT_TRUE(ear->getComponent<Collider>()->isTrigger());
        auto* falls = ear->getComponent<HandObjectFalls>();
        ASSERT_NE(falls, nullptr);
        EXPECT_EQ(falls->ParentObject.get(), copy);
        EXPECT_TRUE(falls->ObjectLjud) << slot.name;
        engine.scene().destroy(copy);
        step();
    }
    EXPECT_STREQ(items::spec("shotgun")->templateName, "Shotgun");
}

// The game scene: every item where it lies is dressed, every hand slot holds its model, and every
// object the hand refers to is found by its name.
TEST_F(ItemContent, TheGameSceneWiresTheHand) {
    addAdService<HouseAdService>(engine);
    registerContent(engine);
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    Scene& scene = engine.scene();
    step();  // the rig's plain stand-ins go at the end of the first frame

    int dressed = 0;
    for (const items::ItemSpec& it : items::catalogue()) {
        EXPECT_FALSE(scene.findAllWithTag(it.tag).empty()) << it.tag << ": the house has one somewhere";
        for (GameObject* o : scene.findAllWithTag(it.tag)) {
            bool model = false;
            for (Transform* t : o->transform().children())
                model = model || t->gameObject().name() == std::string(it.item) + "Model";
            EXPECT_TRUE(model) << o->name();
            for (MeshRenderer* r : o->getComponents<MeshRenderer>()) EXPECT_FALSE(r->enabled()) << o->name();
            dressed++;
        }
        GameObject* hand = scene.find(std::string(it.item) + "Hand");
        ASSERT_NE(hand, nullptr) << it.item;
        ASSERT_EQ(hand->transform().children().size(), 1u) << it.item << ": the model alone";
        EXPECT_EQ(hand->transform().children()[0]->gameObject().name(), std::string(it.item) + "Model");
        EXPECT_FALSE(hand->activeSelf());
    }
    EXPECT_GT(dressed, 30);

    GameObject* holder = scene.find("handHolder");
    ASSERT_NE(holder, nullptr);
    auto* pick = holder->getComponent<PickUpSystem>();
    ASSERT_NE(pick, nullptr);
    auto* inv = scene.find("GameController")->getComponent<InventorySystem>();
    ASSERT_NE(inv, nullptr);
    EXPECT_TRUE(pick->SeeRay && pick->player && pick->pickUpButton && pick->dropObjectButton && pick->mittenRing);
    // Finding the lockpick arms the lock picking: without it no locked door of the house ever opens.
    EXPECT_TRUE(pick->lockpickDoor && pick->lockpickImage);
    EXPECT_EQ(scene.findAll(PickUpSystem::kLockpickName).size(), 1u);
    EXPECT_TRUE(inv->dropPoint && inv->dropObjectButton && inv->brimla);
    for (const PickUpSystem::ItemRow& row : PickUpSystem::itemRows()) {
        const char* word = row.tag ? row.tag : row.name;
        EXPECT_TRUE(pick->*row.hand) << word;
        if (row.text) {
            EXPECT_TRUE(pick->*row.text) << word;
        }
    }
    for (const InventorySystem::Slot& s : InventorySystem::slots()) {
        EXPECT_TRUE(inv->*s.hand) << s.name;
        EXPECT_TRUE(static_cast<bool>(inv->*s.drop)) << s.name;
    }
    for (auto text : {&PickUpSystem::lockpickText, &PickUpSystem::stoneText, &PickUpSystem::ammoText,
                      &PickUpSystem::NeedBridgeCrankText, &PickUpSystem::CantCarryMoreText,
                      &PickUpSystem::NeedWeaponKeyText, &PickUpSystem::NoElectricityText, &PickUpSystem::cantStartGenYet})
        EXPECT_TRUE(pick->*text);
    auto* see = scene.find("pickUpButton")->getComponent<SeeObjects>();
    ASSERT_NE(see, nullptr);
    EXPECT_EQ(see->handHolder.get(), holder);
}

}  // namespace
}  // namespace moat::test

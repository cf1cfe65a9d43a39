// Scene objects: references, look-ups, templates, destruction and survivors.
#include <gtest/gtest.h>

#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class SceneObjects : public EngineTest {};

TEST_F(SceneObjects, DestroyedReferencesReadNullAndAreNotFound) {
    GameObject* o = make("Vase");
    auto* r = o->addComponent<Recorder>();
    Ref<GameObject> ref = o;
    // One reference to the object and one to its component, because destroying the object has to
    // clear both.
    Ref<Recorder> rref = r;
    step();
    // This only queues the object. Name look-ups drop it at once, but references stay valid until
    // the step below finishes the frame.
    engine.scene().destroy(o);
    EXPECT_EQ(engine.scene().find("Vase"), nullptr) << "queued for destruction is already not found";
    EXPECT_TRUE(ref) << "the object itself lives until the end of the frame";
    step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    // A new object reusing the slot is not reachable through the old reference.
    GameObject* again = make("Vase");
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.scene().find("Vase"), again);
}

TEST_F(SceneObjects, LookupsFindHiddenObjectsInCreationOrderAndFollowRenames) {
    GameObject* a = make("Key");
    GameObject* b = make("Key");
    a->setActive(false);
    b->setTag("item");
    EXPECT_EQ(engine.scene().find("Key"), a);
    EXPECT_EQ(engine.scene().findWithTag("item"), b);
    // New objects carry the tag "Untagged". b has been given another one, so a is the first match
    // even though it is hidden.
    EXPECT_EQ(engine.scene().findWithTag("Untagged"), a);
    EXPECT_EQ(engine.scene().findWithTag("Item"), nullptr) << "tags are case-sensitive";
    a->setName("SafedoorUnlocked");
    EXPECT_EQ(engine.scene().find("Key"), b);
    EXPECT_EQ(engine.scene().find("SafedoorUnlocked"), a);
    b->setName("Key2");
    a->setName("Key");
    b->setName("Key");
    EXPECT_EQ(engine.scene().findAll("Key"), (std::vector<GameObject*>{a, b})) << "creation order, not rename order";
    EXPECT_EQ(engine.scene().find("Nothing"), nullptr);
}

TEST_F(SceneObjects, InstantiateNamesCopiesAndPlacesThem) {
    // A prefab is a name and a function that builds the objects in a scene and returns their root.
    // The child is attached while building, so it moves with the root when the copy is placed.
    Prefab marker{"TempNavObjects", [](Scene& s) {
                      GameObject* root = s.createObject("TempNavObjects");
                      s.createObject("Glow", &root->transform())->transform().setLocalPosition({0, 1, 0});
                      return root;
                  }};
    GameObject* c = engine.scene().instantiate(marker, {3, 0, 4}, euler(0, 90, 0));
    ASSERT_NE(c, nullptr);
    // Only the root gets the "(Clone)" suffix; the child is still found as "Glow" below.
    EXPECT_EQ(c->name(), "TempNavObjects(Clone)");
    EXPECT_EQ(engine.scene().find("TempNavObjects(Clone)"), c);
    Transform* glow = c->transform().find("Glow");
    ASSERT_NE(glow, nullptr);
    // The child's offset (0, 1, 0) lies along the axis of the 90 degree yaw, so the turn leaves it
    // alone and the world position is (3, 1, 4).
    EXPECT_NEAR(glow->position().y, 1.0f, 1e-5);
    EXPECT_NEAR(glow->position().x, 3.0f, 1e-5);
}

TEST_F(SceneObjects, DelayedDestroyWaitsInGameTime) {
    GameObject* o = make("Ragdoll");
    Ref<GameObject> ref = o;
    // With a delay of 0.5 the object is still there after 0.4 and gone after 0.6 in total.
    engine.scene().destroy(o, 0.5);
    run(0.4);
    EXPECT_TRUE(ref);
    run(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneObjects, DestroyingAChildDetachesItFromASurvivingParent) {
    GameObject* p = make("P");
    GameObject* c = make("C", p);
    engine.scene().destroy(c);
    step();
    // The parent must drop its entry when the child goes, or it would go on listing a destroyed
    // object.
    EXPECT_EQ(p->transform().childCount(), 0u);
}

TEST_F(SceneObjects, SurvivorsAreKeptAcrossLoadsWithoutDuplicates) {
    // Counts how often the scene is built, which tells a queued load from a finished one. The
    // builder captures it by reference, so it must outlive the loads.
    int built = 0;
    engine.app().registerScene("Room", [&](Engine& e) {
        built++;
        e.scene().createObject("Door");
        GameObject* holder = e.scene().createObject("SensitivityHolder");
        e.scene().dontDestroyOnLoad(holder);
    });
    ASSERT_TRUE(engine.loadSceneNow("Room"));
    // Unlike loadSceneNow, this only queues the load. Its result tells whether the name is
    // registered, which is why the unknown scene below gives false.
    ASSERT_TRUE(engine.app().loadScene("Room"));
    EXPECT_FALSE(engine.app().loadScene("NoSuchScene"));
    step();  // the load happens at the end of the frame
    EXPECT_EQ(built, 2);
    // The Door of the first load went with its scene, so only the newly built one is left.
    EXPECT_EQ(engine.scene().findAll("Door").size(), 1u);
    step();  // the duplicate survivor is gone by the end of the frame
    // Each build makes a holder and marks it to survive, so the second load briefly leaves two.
    // Clearing the extra one takes one more frame.
    EXPECT_EQ(engine.scene().findAll("SensitivityHolder").size(), 1u);
    EXPECT_EQ(engine.scene().find("SensitivityHolder")->sceneId(), 0);
}

TEST_F(SceneObjects, TransformHierarchyKeepsWorldPlacementOnReparent) {
    GameObject* p = make("P");
    p->transform().setPosition({10, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    p->transform().setLocalScale({2, 2, 2});
    GameObject* c = make("C");
    c->transform().setPosition({10, 0, 5});
    c->transform().setParent(&p->transform());
    EXPECT_NEAR(c->transform().position().z, 5.0f, 1e-4);
    // After the 90 degree yaw the parent's right points along world -z. The world offset of +5 in
    // z is therefore -5 along its right, and the scale of 2 halves that to -2.5.
    EXPECT_NEAR(c->transform().localPosition().x, -2.5f, 1e-4) << "turned 90 degrees right and scaled by 2";
    // Directions ignore scale; vectors do not.
    EXPECT_NEAR(glm::length(p->transform().transformDirection({0, 0, 1})), 1.0f, 1e-5);
    EXPECT_NEAR(glm::length(p->transform().transformVector({0, 0, 1})), 2.0f, 1e-5);
    // c itself is not touched between the two readings, so a changed stamp can only come from its
    // parent's move.
    uint64_t stamp = c->transform().changeStamp();
    p->transform().translate({0, 1, 0});
    EXPECT_NE(c->transform().changeStamp(), stamp) << "moving a parent stamps its children";
}

// Whether one transform lies below another follows every change of parent, however often it is asked.
TEST_F(SceneObjects, ChildOfFollowsReparenting) {
    GameObject* a = make("A");
    GameObject* b = make("B", a);
    GameObject* leaf = make("Leaf", b);
    GameObject* other = make("Other");
    // B sits between the two, so the answer has to look through all ancestors and not just the
    // direct parent.
    EXPECT_TRUE(leaf->transform().isChildOf(a->transform()));
    EXPECT_FALSE(leaf->transform().isChildOf(other->transform()));
    // Only B is moved; Leaf keeps its parent but changes ancestors. Asking before and after each
    // move would expose an answer remembered from the old hierarchy.
    b->transform().setParent(&other->transform());
    EXPECT_FALSE(leaf->transform().isChildOf(a->transform()));
    EXPECT_TRUE(leaf->transform().isChildOf(other->transform()));
    EXPECT_EQ(leaf->transform().root(), &other->transform());
    b->transform().setParent(nullptr);
    EXPECT_FALSE(leaf->transform().isChildOf(other->transform()));
    // An object without a parent is its own root, so B is now the top for Leaf.
    EXPECT_EQ(leaf->transform().root(), &b->transform());
    engine.scene().destroy(other);
    // Carries out the queued destruction without running a frame. B was detached beforehand, so it
    // and Leaf outlive their former parent.
    engine.scene().flushDestroyed();
    EXPECT_TRUE(leaf->transform().isChildOf(b->transform()));
}

}  // namespace
}  // namespace moat::test

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace moat::test {
namespace {

// A corridor along +z from the origin: a trigger at z 3, an ignore-ray box at z 4, wall A at z 5 (front face
// 4.5), a layer-3 box at z 6.5, wall B at z 8 (front face 7.5). Everything straddles y = 1.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        floor();
        box("Volume", {0, 1, 3}, {2, 2, 0.5f}, true);
        box("NoRays", {0, 1, 4}, {2, 2, 0.5f}, false, kIgnoreRaycastLayer);
        box("WallA", {0, 1, 5}, {4, 4, 1});
        box("Lock", {0, 1, 6.5f}, {1, 1, 0.5f}, false, 3);
        box("WallB", {0, 1, 8}, {4, 4, 1});
        settle();
    }
};

struct RayCase {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    LayerMask mask;
    const char* expected;  // nullptr: no hit
    float distance;
};

TEST_F(QueryTest, RaySemanticsTable) {
    const RayCase cases[] = {
        {"default mask skips trigger and layer 2", {0, 1, 0}, {0, 0, 1}, kInfinity, kDefaultRaycastLayers, "WallA", 4.5f},
        {"all layers still skips the trigger", {0, 1, 0}, {0, 0, 1}, kInfinity, kAllLayers, "NoRays", 3.75f},
        {"mask of layer 3 only", {0, 1, 0}, {0, 0, 1}, kInfinity, 1u << 3, "Lock", 6.25f},
        {"mask 9 is layers 0 and 3", {0, 1, 5.8f}, {0, 0, 1}, kInfinity, 9u, "Lock", 0.45f},
        {"starts inside wall A: wall B next", {0, 1, 5}, {0, 0, 1}, kInfinity, 1u, "WallB", 2.5f},
        {"too short", {0, 1, 0}, {0, 0, 1}, 4.0f, kDefaultRaycastLayers, nullptr, 0},
        {"unnormalised direction", {0, 1, 0}, {0, 0, 7}, kInfinity, kDefaultRaycastLayers, "WallA", 4.5f},
        {"down onto the floor", {0, 2, -3}, {0, -1, 0}, 10.0f, kDefaultRaycastLayers, "Floor", 2.0f},
        {"mask without the hit layer", {0, 1, 0}, {0, 0, 1}, kInfinity, 1u << 5, nullptr, 0},
        {"from inside the trigger: it is never reported", {0, 1, 3}, {0, 0, -1}, 2.0f, kAllLayers, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = physics.raycast(c.origin, c.dir, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value()) << (hit ? hit->gameObject->name() : "");
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.dir) * hit->distance)), 0, 1e-3f);
        EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
    }
}

TEST_F(QueryTest, NormalFacesTheRayAndHitCarriesTheBody) {
    auto hit = physics.raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(hit->bodyObject, hit->gameObject);

    // A child collider on a kinematic body reports the body and its object.
    GameObject* car = make("Car");
    car->transform().setPosition({3, 1, 0});
    car->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* door = make("CarDoor", car);
    door->transform().setLocalPosition({0, 0, 2});
    door->addComponent<BoxCollider>();
    settle();
    auto h2 = physics.raycast({3, 1, 0.5f}, {0, 0, 1});
    ASSERT_TRUE(h2);
    EXPECT_EQ(h2->gameObject, door);
    ASSERT_NE(h2->rigidbody, nullptr);
    EXPECT_EQ(h2->bodyObject, car);
    EXPECT_NEAR(h2->distance, 1.0f, 0.02f);
}

TEST_F(QueryTest, LinecastRaycastAllAndShapes) {
    auto blocked = physics.linecast({0, 1, 0}, {0, 1, 10});
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->gameObject->name(), "WallA");
    // Ends inside the ignore-ray box, passing the trigger: nothing.
    EXPECT_FALSE(physics.linecast({0, 1, 0}, {0, 1, 4}));
    // ~8192 style mask: a wall on layer 13 does not block sight.
    box("Glass", {0, 1, 1}, {2, 2, 0.1f}, false, 13);
    settle();
    auto sight = physics.linecast({0, 1, 0}, {0, 1, 10}, ~(1u << 13));
    ASSERT_TRUE(sight);
    EXPECT_EQ(sight->gameObject->name(), "NoRays");  // a solid on layer 2 is in that mask
    EXPECT_EQ(physics.linecast({0, 1, 0}, {0, 1, 10})->gameObject->name(), "Glass");

    auto all = physics.raycastAll({0, 1, 0}, {0, 0, 1}, kInfinity, kAllLayers);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Glass", "NoRays", "WallA", "Lock", "WallB"}));

    auto sc = physics.sphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, kInfinity, ~(1u << 13));
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->gameObject->name(), "NoRays");
    EXPECT_NEAR(sc->distance, 3.25f, 0.05f);
    // Overlapping wall A at the start: it is skipped and the cast goes on to what lies beyond.
    auto fromInside = physics.sphereCast({0, 1, 5}, 0.3f, {0, 0, 1}, kInfinity, 1u);
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->gameObject->name(), "WallB");

    auto near = physics.overlapSphere({0, 1, 4.2f}, 0.5f);
    std::vector<std::string> overlapped;
    for (Collider* c : near) overlapped.push_back(c->gameObject().name());
    std::sort(overlapped.begin(), overlapped.end());
    EXPECT_EQ(overlapped, (std::vector<std::string>{"NoRays", "WallA"}));  // the volume is a trigger
}

TEST_F(QueryTest, HiddenDisabledAndMovedColliders) {
    GameObject* wall = engine.scene().find("WallA");
    wall->setActive(false);
    EXPECT_EQ(physics.raycast({0, 1, 0}, {0, 0, 1})->gameObject->name(), "Lock");
    wall->setActive(true);
    wall->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(physics.raycast({0, 1, 0}, {0, 0, 1})->gameObject->name(), "Lock");
    wall->getComponent<BoxCollider>()->setEnabled(true);
    // Moved by a script between steps: queries see the new place at once.
    wall->transform().setPosition({0, 1, 2});
    auto hit = physics.raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, wall);
    EXPECT_NEAR(hit->distance, 1.5f, 0.02f);
    // Scale follows as well.
    wall->transform().setLocalScale({1, 1, 2});
    EXPECT_NEAR(physics.raycast({0, 1, 0}, {0, 0, 1})->distance, 1.0f, 0.02f);
}

TEST_F(QueryTest, LayerNames) {
    EXPECT_EQ(physics.nameToLayer("IgnoreRaycast"), 2);
    EXPECT_EQ(physics.nameToLayer("Water"), 4);
    EXPECT_EQ(physics.nameToLayer("Player"), -1);
    physics.setLayerName(8, "Player");
    EXPECT_EQ(physics.layerName(8), "Player");
    EXPECT_EQ(physics.getMask({"Default", "Player"}), (1u << 0) | (1u << 8));
    EXPECT_EQ(physics.layerName(40), "");
}

// A body looking up past what it carries: its own colliders (on itself and below it) are passed over,
// even where one of them pokes into the ceiling, and another object's are not.
TEST_F(PhysicsTest, RaycastPastSkipsTheBodysOwnColliders) {
    box("Ceiling", {0, 3, 0}, {4, 0.4f, 4});  // underside at 2.8
    GameObject* body = make("Body");
    body->transform().setPosition({0, 0, 0});
    GameObject* eye = make("Eye", body);
    eye->transform().setLocalPosition({0, 2.6f, 0});
    eye->addComponent<SphereCollider>()->setRadius(0.45f);  // reaches into the ceiling
    GameObject* other = make("Other");
    other->transform().setPosition({1.5f, 1.5f, 0});
    other->addComponent<SphereCollider>()->setRadius(0.3f);
    settle();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycastPast(body->transform(), {0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ceiling");
    EXPECT_NEAR(hit.distance, 2.8f, 1e-3f);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Eye");
    ASSERT_TRUE(physics.raycastPast(body->transform(), {1.5f, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Other");
}

// The nearest hit is found by walking both broadphase trees nearest box first and stopping early, or
// by running down the list of resting objects kept round the last mover; the list of every hit walks
// the trees whole. In a crowded scene (boxes turned every way, spheres, capsules, resting and moving,
// the resting tree rebuilt, a mover walking among them) the nearest hit must be the list's first, ray
// after ray, from far away and from near the mover.
TEST_F(PhysicsTest, NearestHitIsTheFirstOfAllHitsInACrowdedScene) {
    uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<GameObject*> moving;
    for (int i = 0; i < 240; i++) {
        GameObject* o = make("Thing" + std::to_string(i));
        o->transform().setPosition({rnd(-10, 10), rnd(0, 6), rnd(-10, 10)});
        o->transform().setRotation(euler(rnd(0, 360), rnd(0, 360), rnd(0, 360)));
        switch (i % 3) {
            case 0: o->addComponent<BoxCollider>()->setSize({rnd(0.2f, 3), rnd(0.2f, 3), rnd(0.2f, 3)}); break;
            case 1: o->addComponent<SphereCollider>()->setRadius(rnd(0.1f, 1)); break;
            default: {
                auto* c = o->addComponent<CapsuleCollider>();
                c->setRadius(rnd(0.1f, 0.6f));
                c->setHeight(rnd(1.3f, 3));
            }
        }
        if (i % 10 == 0) {
            o->addComponent<Rigidbody>()->setIsKinematic(true);
            moving.push_back(o);
        }
    }
    GameObject* walker = mover({0, 3, 0}, 1.8f, 0.3f);
    auto* cc = walker->getComponent<CharacterController>();
    settle();
    steps(5);  // the still ones come to rest and their tree is rebuilt
    for (int frame = 0; frame < 6; frame++) {
        for (GameObject* o : moving) o->transform().setPosition(o->transform().position() + Vec3(rnd(-1, 1), 0, rnd(-1, 1)));
        if (frame == 3) make("Newcomer")->addComponent<BoxCollider>()->setSize({30, 0.3f, 30});  // the tree changes
        settle();
        for (int s = 0; s < 4; s++) cc->move(Vec3(rnd(-0.3f, 0.3f), -0.1f, rnd(-0.3f, 0.3f)));
        const Vec3 at = walker->transform().position();
        for (int r = 0; r < 300; r++) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " ray " << r);
            const Vec3 origin = r % 2 ? at + Vec3(rnd(-1.5f, 1.5f), rnd(-2, 3), rnd(-1.5f, 1.5f))
                                      : Vec3(rnd(-12, 12), rnd(-1, 7), rnd(-12, 12));
            const Vec3 dir = glm::normalize(Vec3(rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)) + Vec3(0, 1e-3f, 0));
            const float reach = r % 4 == 0 ? kInfinity : rnd(0.5f, 15);
            auto nearest = physics.raycast(origin, dir, reach, kAllLayers);
            auto all = physics.raycastAll(origin, dir, reach, kAllLayers);
            ASSERT_EQ(nearest.has_value(), !all.empty());
            if (!nearest) continue;
            EXPECT_NEAR(nearest->distance, all.front().distance, 1e-4f);
            const bool tie = all.size() > 1 && all[1].distance - all.front().distance < 1e-3f;
            if (!tie) {
                EXPECT_EQ(nearest->collider, all.front().collider);
            }
            EXPECT_LT(glm::length(nearest->normal - all.front().normal), 1e-3f);
        }
        steps(1);
    }
}

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

// Rays meet round shapes from any side, not only along their axis: sight lines and shots aim
// sideways at upright capsules.
TEST_F(PhysicsTest, RaysHitRoundShapesFromEverySide) {
    struct Case {
        const char* what;
        int shape;  // 0 capsule, 1 sphere
        Vec3 origin, dir;
        float distance;
    } cases[] = {
        {"capsule from the side", 0, {-5, 2, 0}, {1, 0, 0}, 4.5f},
        {"capsule from the front", 0, {0, 2, -5}, {0, 0, 1}, 4.5f},
        {"capsule from above", 0, {0, 10, 0}, {0, -1, 0}, 6.0f},
        {"capsule at a slant", 0, {-5, 2, -5}, glm::normalize(Vec3{1, 0, 1}), 7.071f - 0.5f},
        {"sphere from the side", 1, {-5, 2, 0}, {1, 0, 0}, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = engine.scene().createObject("Round");
        o->transform().setPosition({0, 2, 0});
        if (c.shape == 0) {
            auto* cap = o->addComponent<CapsuleCollider>();
            cap->setRadius(0.5f);
            cap->setHeight(4.0f);
        } else {
            o->addComponent<SphereCollider>()->setRadius(0.5f);
        }
        settle();
        auto hit = physics.raycast(c.origin, c.dir, 20.0f);
        EXPECT_TRUE(hit.has_value());
        if (hit) {
            EXPECT_EQ(hit->gameObject, o);
            EXPECT_NEAR(hit->distance, c.distance, 0.05f);
        }
        engine.scene().destroy(o);
        engine.scene().flushDestroyed();  // gone before the next case puts its shape in the same place
    }
}

}  // namespace
}  // namespace moat::test

// What a mover carries (sight points, held things, a kinematic volume) follows it move by move, also
// once things are added to it, taken off it or reparented; and none of it ever blocks the mover.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace moat::test {
namespace {

class Carried : public PhysicsTest {
protected:
    void SetUp() override {
        floor();
        player = mover({0, 1.1f, 0});
        cc = player->getComponent<CharacterController>();
        settle();
        steps(1);
    }
    // A solid ball `up` above the body, on its own layer so that only a masked ray finds it.
    GameObject* ball(const std::string& name, GameObject* parent, float up) {
        GameObject* o = make(name, parent);
        o->setLayer(9);
        o->transform().setLocalPosition({0, up, 0});
        o->addComponent<SphereCollider>()->setRadius(0.2f);
        settle();
        return o;
    }
    // Where a downward ray on layer 9 finds something above (x, z), or nothing.
    const GameObject* found(float x, float z) {
        auto hit = physics.raycast({x, 10, z}, {0, -1, 0}, 20, 1u << 9);
        return hit ? hit->gameObject : nullptr;
    }
    void walk(float dz, int n) {
        for (int i = 0; i < n; i++) cc->move({0, -0.01f, dz});
    }
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(Carried, WhatTheMoverCarriesFollowsItAsItChanges) {
    GameObject* a = ball("a", player, 2);
    walk(0.1f, 10);  // to z 1
    EXPECT_EQ(found(0, 1), a);
    EXPECT_EQ(found(0, 0), nullptr);

    // Lying ahead, then picked up on the way: followed from the next move on.
    GameObject* b = ball("b", nullptr, 0);
    b->transform().setPosition({0, 4.1f, 1});
    steps(1);
    b->transform().setParent(&a->transform());
    walk(0.1f, 10);  // to z 2
    EXPECT_EQ(found(0, 2), b);

    // Put down: it stays where it was left.
    b->transform().setParent(nullptr);
    walk(0.1f, 10);  // to z 3
    EXPECT_EQ(found(0, 3), a);
    EXPECT_EQ(found(0, 2), b);

    // Taken off altogether, and a new one on: only the new one comes along.
    engine.scene().destroy(a);
    step();
    GameObject* c = ball("c", player, 2);
    walk(0.1f, 10);  // to z 4
    EXPECT_EQ(found(0, 4), c);
}

TEST_F(Carried, AVolumeOnItsOwnKinematicBodyNeverBlocksTheMover) {
    GameObject* v = make("volume", player);
    v->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* shell = v->addComponent<CapsuleCollider>();
    shell->setIsTrigger(true);
    shell->setRadius(1.0f);
    shell->setHeight(4.0f);
    settle();
    const Vec3 from = player->transform().position();
    walk(0.1f, 20);
    EXPECT_NEAR(player->transform().position().z - from.z, 2.0f, 1e-3f);
    EXPECT_NEAR(player->transform().position().y, from.y, 0.05f);
}

}  // namespace
}  // namespace moat::test

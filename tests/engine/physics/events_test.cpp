/*
 * Checks which trigger and contact events reach which objects as bodies move, hide, teleport, fall
 * or are destroyed. Each test starts with a floor and a trigger volume whose log records what it
 * hears. Tests add their bodies, call settle, and then advance physics in counted steps, since
 * events are delivered by stepping and not by the change that causes them. The exact counts rely
 * on this order: an overlap gives enter on its first step, stay on later ones and exit on the step
 * after it ends.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace moat::test {
namespace {

class EventsTest : public PhysicsTest {
protected:
    void SetUp() override {
        floor();
        volume = box("Volume", {0, 2, 5}, {4, 4, 2}, true);  // z 4..6, y 0..4
        volumeLog = volume->addComponent<PhysicsLog>();
        settle();
    }
    // A kinematic body with a box, moved by its transform like an animated car.
    GameObject* kinematicBox(const std::string& name, const Vec3& pos) {
        // Kinematic, so gravity and contacts leave it where the test puts it, yet it still counts
        // as a body and can set off the volume.
        GameObject* o = box(name, pos, {1, 1, 1});
        o->addComponent<Rigidbody>()->setIsKinematic(true);
        return o;
    }
    GameObject* volume = nullptr;
    PhysicsLog* volumeLog = nullptr;
};

TEST_F(EventsTest, MoverWalkingThroughAVolume) {
    GameObject* p = mover({0, 1.1f, 0});
    auto* log = p->addComponent<PhysicsLog>();
    settle();
    auto* cc = p->getComponent<CharacterController>();
    int stepsInside = 0;
    for (int i = 0; i < 250; i++) {
        // 250 steps of 0.05 carry the player from z 0 to 12.5, well past the volume's far side at
        // z 6. The small downward part keeps it on the floor.
        cc->move({0, -0.01f, 0.05f});  // 10 units in 0.05 steps
        physics.step(0.02f);
        // 1.5 is the volume's half depth of 1 plus the capsule radius of 0.5. The extra 0.01
        // leaves out steps where the two barely touch.
        if (std::abs(p->transform().position().z - 5) < 1.5f - 0.01f) stepsInside++;
    }
    EXPECT_EQ(volumeLog->count("enter", "Player"), 1);
    EXPECT_EQ(volumeLog->count("exit", "Player"), 1);
    EXPECT_EQ(log->count("enter", "Volume"), 1);  // both sides hear it
    EXPECT_EQ(log->count("exit", "Volume"), 1);
    // Overlapping while the capsule (radius 0.5) reaches into z 4..6: stay on every step but the first.
    EXPECT_NEAR(volumeLog->count("stay", "Player"), stepsInside - 1, 2);
    // Guards the comparison above, which could also pass if hardly any steps had counted as
    // inside.
    EXPECT_GT(volumeLog->count("stay", "Player"), 30);
}

TEST_F(EventsTest, KinematicBodyMovedByItsTransformAndChildCollidersReportToTheBody) {
    GameObject* car = make("Car");
    car->transform().setPosition({0, 1, 0});
    car->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* carLog = car->addComponent<PhysicsLog>();
    // The bumper has a collider but no Rigidbody of its own, so it moves as part of the car's
    // body.
    GameObject* bumper = box("Bumper", {0, 1, 0.5f}, {1, 1, 0.2f});
    bumper->transform().setParent(&car->transform());
    auto* bumperLog = bumper->addComponent<PhysicsLog>();
    settle();
    steps(3);
    EXPECT_EQ(volumeLog->count("enter", "Bumper"), 0);
    car->transform().setPosition({0, 1, 4});  // bumper at 4.5: inside
    steps(3);
    EXPECT_EQ(volumeLog->count("enter", "Bumper"), 1);
    EXPECT_EQ(bumperLog->count("enter", "Volume"), 1);
    EXPECT_EQ(carLog->count("enter", "Volume"), 1);  // the body's object hears its child's contacts
    // Of the three steps since the move, the first gave the enter and the other two a stay each.
    EXPECT_EQ(volumeLog->count("stay", "Bumper"), 2);
    car->transform().setPosition({0, 1, 10});
    steps(1);
    EXPECT_EQ(volumeLog->count("exit", "Bumper"), 1);
    EXPECT_EQ(carLog->count("exit", "Volume"), 1);
}

TEST_F(EventsTest, StaticCollidersNeverTriggerButDisabledBehavioursStillHear) {
    // Sits in the same place as the cart below, so the only difference that matters is the missing
    // Rigidbody.
    box("Crate", {0, 1, 5}, {1, 1, 1});  // static, inside the volume
    GameObject* k = kinematicBox("Cart", {0, 1, 5});
    auto* log = k->addComponent<PhysicsLog>();
    log->setEnabled(false);
    settle();
    steps(2);
    EXPECT_EQ(volumeLog->count("enter", "Crate"), 0);
    EXPECT_EQ(volumeLog->count("enter", "Cart"), 1);  // already overlapping at the start counts
    EXPECT_EQ(log->count("enter", "Volume"), 1);
}

TEST_F(EventsTest, HidingInsideKeepsTheContactSilently) {
    GameObject* k = kinematicBox("Cart", {0, 1, 5});
    settle();
    steps(2);
    ASSERT_EQ(volumeLog->count("enter", "Cart"), 1);
    k->setActive(false);
    steps(5);
    EXPECT_EQ(volumeLog->count("exit", "Cart"), 0);
    // Remembered while hidden, so the check below shows that the contact resumes with a stay on
    // the first step and not with a new enter.
    const int stays = volumeLog->count("stay", "Cart");
    // Shown again still inside: goes on, no second enter, no exit.
    k->setActive(true);
    steps(2);
    EXPECT_EQ(volumeLog->count("enter", "Cart"), 1);
    EXPECT_EQ(volumeLog->count("exit", "Cart"), 0);
    EXPECT_EQ(volumeLog->count("stay", "Cart"), stays + 2);
    // Hidden, moved away and shown: one exit at the next step.
    k->setActive(false);
    // Moving it while hidden sends nothing. The lost overlap is noticed only once the object is
    // active again and a step runs.
    k->transform().setPosition({0, 1, 20});
    steps(3);
    EXPECT_EQ(volumeLog->count("exit", "Cart"), 0);
    k->setActive(true);
    steps(3);
    EXPECT_EQ(volumeLog->count("exit", "Cart"), 1);
    EXPECT_EQ(volumeLog->count("enter", "Cart"), 1);
}

TEST_F(EventsTest, TeleportOutSendsOneExitAtTheNextStep) {
    GameObject* p = mover({0, 1.1f, 5});
    settle();
    steps(2);
    ASSERT_EQ(volumeLog->count("enter", "Player"), 1);
    p->transform().setPosition({0, 1.1f, -10});
    // The write alone sends nothing; the exit waits for the step.
    EXPECT_EQ(volumeLog->count("exit", "Player"), 0);
    steps(1);
    EXPECT_EQ(volumeLog->count("exit", "Player"), 1);
    // Further steps make sure the exit is not repeated.
    steps(3);
    EXPECT_EQ(volumeLog->count("exit", "Player"), 1);
}

TEST_F(EventsTest, DestroyedOnesEndSilentlyAndHearNothing) {
    GameObject* k = kinematicBox("Cart", {0, 1, 5});
    auto* log = k->addComponent<PhysicsLog>();
    settle();
    steps(1);
    engine.scene().destroy(k);  // queued: still in the world until the frame ends
    steps(1);
    // The first step gave the enter, so a living cart would have logged a stay in the second.
    EXPECT_EQ(log->count("stay", "Volume"), 0);  // destroyed behaviours hear nothing
    // Now the cart really leaves the world. The volume must not take its disappearance for an
    // exit.
    engine.scene().flushDestroyed();
    steps(2);
    EXPECT_EQ(volumeLog->count("exit", "Cart"), 0);
}

TEST_F(EventsTest, IgnoresStopSolidContactButNotTriggers) {
    GameObject* a = box("Ball", {0, 1, 5}, {0.5f, 0.5f, 0.5f});
    auto* rb = a->addComponent<Rigidbody>();
    settle();
    physics.ignoreCollision(*a->getComponent<Collider>(), *engine.scene().find("Floor")->getComponent<Collider>());
    EXPECT_TRUE(physics.getIgnoreCollision(*a->getComponent<Collider>(),
                                           *engine.scene().find("Floor")->getComponent<Collider>()));
    // The volume is ignored as well, to show that ignoring a pair turns off solid contact but not
    // trigger events.
    physics.ignoreCollision(*a->getComponent<Collider>(), *volume->getComponent<Collider>());
    steps(60);
    EXPECT_LT(a->transform().position().y, -2.0f);        // fell through the floor
    EXPECT_EQ(volumeLog->count("enter", "Ball"), 1);       // yet the volume heard it
    // The exit follows because the ball drops out through the volume's underside at y 0.
    EXPECT_EQ(volumeLog->count("exit", "Ball"), 1);

    // Restored, and then the same through the layer matrix.
    physics.ignoreCollision(*a->getComponent<Collider>(), *engine.scene().find("Floor")->getComponent<Collider>(),
                            false);
    a->transform().setPosition({0, 1, 0});
    // The ball still carries the speed of its fall, and moving the transform does not promise to
    // clear it. Without this it could strike the floor fast enough to upset the resting check.
    rb->setVelocity({0, 0, 0});
    steps(60);
    // Half the ball's 0.5 height, so it is resting on the floor.
    EXPECT_NEAR(a->transform().position().y, 0.25f, 0.05f);
    a->setLayer(4);
    physics.ignoreLayerCollision(0, 4);
    // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(4, 0));
    // A body at rest may have fallen asleep, and a sleeping one would stay put although its
    // support no longer counts.
    rb->wakeUp();
    steps(30);
    EXPECT_LT(a->transform().position().y, -0.5f);
    physics.ignoreLayerCollision(0, 4, false);
    a->transform().setPosition({0, 1, 0});
    rb->setVelocity({0, 0, 0});
    steps(60);
    EXPECT_NEAR(a->transform().position().y, 0.25f, 0.05f);
}

TEST_F(EventsTest, ContactEventsOnLanding) {
    // Placed at z 0, outside the volume, with its underside 1.5 m above the floor. Under gravity
    // near 9.8 it lands at about 5.4 m/s, clear of the 3 asked for below.
    GameObject* a = box("Crate", {0, 2, 0}, {1, 1, 1});
    a->addComponent<Rigidbody>();
    auto* log = a->addComponent<PhysicsLog>();
    auto* floorLog = engine.scene().find("Floor")->addComponent<PhysicsLog>();
    settle();
    steps(100);
    // A single hit although the crate goes on resting there: the event marks the start of the
    // contact, not each step of it.
    EXPECT_EQ(log->count("hit", "Floor"), 1);
    EXPECT_EQ(floorLog->count("hit", "Crate"), 1);
    ASSERT_FALSE(log->collisions.empty());
    const Collision& c = log->collisions.front();
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.getContact(0).normal.y, 1, 0.05f);  // from the floor toward the crate
    EXPECT_NEAR(c.getContact(0).point.y, 0, 0.05f);
    EXPECT_GT(c.relativeVelocity.y, 3.0f);           // the floor rushing up at it
    // Each side gets the contact from its own point of view, so the floor's normal points the
    // opposite way from the crate's.
    EXPECT_EQ(floorLog->collisions.front().getContact(0).normal.y < 0, true);
    EXPECT_EQ(log->count("leave", "Floor"), 0);
}

}  // namespace
}  // namespace moat::test

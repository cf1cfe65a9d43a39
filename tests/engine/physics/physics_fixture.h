#pragma once
// Small physics scenes for the tests: a floor, boxes, volumes and a recorder of physics events.
#include <map>
#include <string>

#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "tests/support/fixture.h"

namespace moat::test {

// Counts physics hooks by "<hook>:<other object's name>".
class PhysicsLog : public Behaviour {
public:
    std::map<std::string, int> counts;
    std::vector<ControllerColliderHit> hits;
    std::vector<Collision> collisions;
    int count(const std::string& hook, const std::string& other) const {
        auto it = counts.find(hook + ":" + other);
        return it == counts.end() ? 0 : it->second;
    }
    void onTriggerEnter(Collider& c) override { counts["enter:" + c.gameObject().name()]++; }
    void onTriggerStay(Collider& c) override { counts["stay:" + c.gameObject().name()]++; }
    void onTriggerExit(Collider& c) override { counts["exit:" + c.gameObject().name()]++; }
    void onCollisionEnter(const Collision& c) override {
        counts["hit:" + c.gameObject->name()]++;
        collisions.push_back(c);
    }
    void onCollisionStay(const Collision& c) override { counts["touch:" + c.gameObject->name()]++; }
    void onCollisionExit(const Collision& c) override { counts["leave:" + c.gameObject->name()]++; }
    void onControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() : physics(engine.addService<Physics>()) {}

    GameObject* box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false, int layer = 0) {
        GameObject* o = make(name);
        o->transform().setPosition(pos);
        o->setLayer(layer);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return o;
    }
    // The usual floor: its top face at y = 0.
    GameObject* floor(float half = 50) { return box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
    GameObject* mover(const Vec3& pos, float height = 2, float radius = 0.5f) {
        GameObject* o = make("Player");
        o->transform().setPosition(pos);
        auto* cc = o->addComponent<CharacterController>();
        cc->setHeight(height);
        cc->setRadius(radius);
        cc->setSkinWidth(0.05f);
        cc->setStepOffset(0.4f);
        return o;
    }
    // Wakes what was just built, as the end of a build would.
    void settle() { engine.scene().flushAwakes(); }
    // Runs `n` fixed steps directly (no frames, no fixedUpdate).
    void steps(int n) {
        for (int i = 0; i < n; i++) physics.step(0.02f);
    }

    Physics& physics;
};

}  // namespace moat::test

#include "engine/physics/physics.h"

#include "engine/physics/bullet_world.h"

namespace moat {

Physics& Component::physics() const { return engine().service<Physics>(); }

// ---- The service --------------------------------------------------------------------------------------

Physics::Physics() : m_world(std::make_unique<BulletWorld>(*this)) {
    m_layerNames[0] = "Default";
    m_layerNames[1] = "TransparentFX";
    m_layerNames[2] = "IgnoreRaycast";
    m_layerNames[4] = "Water";
    m_layerNames[5] = "UI";
    // Gives Bullet the starting gravity, which it would otherwise not learn of until the first
    // setGravity.
    m_world->world.setGravity(bt(m_gravity));
}

Physics::~Physics() {
    // Components normally leave first (the scene goes before the services); whatever is still in the world
    // is taken out so Bullet does not see freed objects.
    btCollisionObjectArray& objs = m_world->world.getCollisionObjectArray();
    // Counting down suits the removal: Bullet moves the last object into the gap and shortens the
    // array, so a forward loop would skip objects.
    for (int i = objs.size() - 1; i >= 0; i--) m_world->world.removeCollisionObject(objs[i]);
}

void Physics::setGravity(const Vec3& g) {
    m_gravity = g;
    m_world->world.setGravity(bt(g));
    // rebuildBody takes bodies out of the world's own gravity, so a new value must be handed to
    // each of them through its properties.
    for (Rigidbody* rb : m_bodies) rb->applyProps();
}

// ---- The step -----------------------------------------------------------------------------------------

void Physics::onFixedStep() { step(static_cast<float>(Time::kFixedStep)); }

// Advances the world by dt. The order matters: events are collected after the transforms are
// written back, and delivered when the step's own work is done, because behaviours may change the
// scene.
void Physics::step(float dt) {
    prepare();
    for (Rigidbody* rb : m_bodies) {
        // The solver changes velocities on impact, so the speed before the step is kept for the
        // relative velocity that collision events report.
        if (rb->m_inWorld) rb->m_preStepVelocity = toVec(rb->m_rb->getLinearVelocity());
    }
    m_inStep = true;
    // With zero substeps Bullet makes one step of exactly dt, and does not divide the time or keep
    // a remainder.
    m_world->world.stepSimulation(dt, 0);
    m_inStep = false;
    m_steps++;
    rebalanceStaticTree();
    writeBackBodies();
    // Writing the bodies back raised the counter. Taking it as seen lets the first query after the
    // step skip the walk over all colliders.
    m_lastCounter = Transform::changeCounter();
    collectEvents();
    deliverEvents();
}

void Physics::onSceneUnloading() {
    // The scene's objects go now; their contacts end with them, without events.
    m_records.clear();
    // Events that were collected but not delivered would name objects of the scene that is going.
    m_events.clear();
}

}  // namespace moat

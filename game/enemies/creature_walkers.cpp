/*
 * Moves two kinds of creature. The first steers by its transform in update and adds a rigidbody
 * force in fixedUpdate, both gated by inAggro; the force uses the dir that update stored. The
 * second leaves walking to its NavMeshAgent and only picks destinations and tilts the body to the
 * ground.
 */
#include "game/enemies/creature_walkers.h"

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/enemies/creature_util.h"

namespace moat {

void CreatureMovement::start() {
    if (!target) target = scene().findWithTag("Player");
    if (!myTransform) myTransform = &gameObject();
    if (!rb) rb = getComponent<Rigidbody>();
    // Both ranges are set here, so values placed in the fields before start do not last.
    maxDistance = 2;
    aggroDistance = 10;
}

bool CreatureMovement::inAggro() const {
    const GameObject* t = target.get();
    if (!t) return false;
    const float d = distance(transform().position(), t->transform().position());
    // The band is open at both ends: with 2 and 10, a target at exactly 2 or exactly 10 does not
    // draw it.
    return d < aggroDistance && d > maxDistance;
}

void CreatureMovement::update() {
    GameObject* t = target.get();
    if (!t) return;
    const float dt = time().deltaTime();
    dir = normalizeSafe(t->transform().position() - transform().position());
    // A zero dir, when it stands exactly on the target, has no direction to look along, so the
    // turn is skipped.
    if (magnitude(dir) > 0) transform().setRotation(slerp(transform().rotation(), lookRotation(dir), dt * rotationSpeed));
    if (inAggro()) transform().setPosition(transform().position() + transform().forward() * (moveSpeed * dt));
}

void CreatureMovement::fixedUpdate() {
    // It pushes itself at him only while it goes for him: far off, or on him, it stays where it is.
    if (Rigidbody* b = rb.get(); b && inAggro()) b->addForce(dir * rotationSpeed);
}

void CreatureMovementNM::start() {
    m_rng = creature::ownStream(*this);
    if (!agent) agent = getComponent<NavMeshAgent>();
}

void CreatureMovementNM::pick() {
    // An empty list leaves it where it is.
    std::vector<GameObject*> live;
    // Targets that no longer exist are left out first, so the draw falls on a live object.
    for (const Ref<GameObject>& r : targets)
        if (GameObject* o = r.get()) live.push_back(o);
    if (live.empty()) return;
    target = live[static_cast<size_t>(m_rng.range(0, static_cast<int>(live.size()) - 1))];
    if (NavMeshAgent* a = agent.get()) a->setDestination(target.get()->transform().position());
}

void CreatureMovementNM::update() {
    GameObject* t = target.get();
    // Within 5 of the point a new one is drawn. The draw may return the same point, and then the
    // next update simply draws again.
    if (!t || distance(transform().position(), t->transform().position()) < kNear) pick();
    const float dt = time().deltaTime();
    RaycastHit hit;
    const Vec3 down = -transform().up();
    if (physics().raycastPast(transform(), transform().position() + transform().up() * 0.1f, down, hit, 5.0f,
                              groundLayer)) {
        // The turn that carries its up axis onto the ground's normal.
        const Vec3 up = transform().up();
        const Vec3 axis = glm::cross(up, hit.normal);
        const float s = magnitude(axis);
        const float angle = std::atan2(s, glm::dot(up, hit.normal)) * kRad2Deg;
        // The cross product's length is the sine of the angle. Near zero there is no usable axis
        // to divide by, so the lean is the identity.
        const Quat lean = s > 1e-5f ? angleAxis(angle, axis / s) : kIdentity;
        smoothTilt = slerp(smoothTilt, lean, dt * 2);
        transform().setRotation(smoothTilt * transform().rotation());
    }
}

}  // namespace moat

#include "engine/physics/joint.h"

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"

namespace moat {

namespace {

// The shortest rotation taking unit vector a onto unit vector b.
Quat fromTo(const Vec3& a, const Vec3& b) {
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return Quat(1, 0, 0, 0);
    if (d < -0.99999f) {
        Vec3 side = glm::cross(a, Vec3(0, 1, 0));
        if (glm::dot(side, side) < 1e-6f) side = glm::cross(a, Vec3(0, 0, 1));
        return glm::angleAxis(kPi, glm::normalize(side));
    }
    const Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::fixedUpdate() {
    if (!m_inWorld) connect();
}

void CharacterJoint::connect() {
    if (m_inWorld) return;
    Rigidbody* own = getComponent<Rigidbody>();
    Rigidbody* other = connectedBody.get();
    if (!own || !other || own == other) return;
    // Bodies built this frame enter the world when the physics next brings itself up to date.
    physics().prepare();
    if (!own->inWorld() || !other->inWorld() || !own->m_rb || !other->m_rb) return;

    // The pivot frame in the world: at the anchor, its x along the twist axis (Bullet twists about x).
    const Transform& t = transform();
    const Vec3 pivot = t.transformPoint(anchor);
    const Vec3 twist = normalizeSafe(t.transformDirection(axis));
    const Quat turn = fromTo(Vec3(1, 0, 0), twist);
    const btTransform world = bt(pivot, turn);
    const btTransform frameA = own->m_rb->getWorldTransform().inverse() * world;
    const btTransform frameB = other->m_rb->getWorldTransform().inverse() * world;
    if (!m_constraint) {
        m_constraint = std::make_unique<btConeTwistConstraint>(*own->m_rb, *other->m_rb, frameA, frameB);
    } else {
        m_constraint->setFrames(frameA, frameB);
    }
    const float swing = swingLimit * kDeg2Rad;
    m_constraint->setLimit(swing, swing, twistLimit * kDeg2Rad, 0.9f, 0.3f, 1.0f);
    m_constraint->setUserConstraintType(kCharacterJointType);
    m_constraint->setUserConstraintPtr(&m_inWorld);
    physics().world().world.addConstraint(m_constraint.get(), true);
    m_inWorld = true;
}

void CharacterJoint::disconnect() {
    if (!m_inWorld || !m_constraint) return;
    physics().world().world.removeConstraint(m_constraint.get());
    m_inWorld = false;
}

void CharacterJoint::onDisable() { disconnect(); }

void CharacterJoint::onDestroy() { disconnect(); }

}  // namespace moat

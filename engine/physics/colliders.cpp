/*
 * Connects collider and rigidbody components to the Physics service and to Bullet. A collider
 * setter stores its value and reports the change, and buildShape() turns the stored values and a
 * scale into a Bullet shape. A rigidbody keeps its settings in its own fields, writes some of them
 * to the Bullet body in applyProps(), and passes velocities, forces and torques straight to that
 * body. Both look up Physics in awake(), so that has to run first: without it the notifications
 * are skipped. Pushes also need a body that is present and not kinematic.
 */
#include "engine/physics/colliders.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/bullet_world.h"

namespace moat {

// ---- Collider -----------------------------------------------------------------------------------------

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone already (onDisable/onDestroy); a collider freed without them must not stay in the world.
    if (m_physics && m_registered) m_physics->colliderDestroyed(*this);
}

// The id is handed out once: a second awake() finds m_id set and keeps it.
void Collider::awake() {
    m_physics = engine().findService<Physics>();
    if (m_physics && !m_id) m_id = m_physics->nextColliderId();
}

// Calls Physics directly because changed() does nothing while m_registered is unset, which would
// block a first registration.
void Collider::onEnable() {
    if (m_physics) m_physics->colliderChanged(*this);
}

void Collider::onDisable() {
    if (m_physics) m_physics->colliderRemoved(*this);
}

void Collider::onDestroy() {
    if (m_physics) m_physics->colliderDestroyed(*this);
}

// Setters used before registration only store their value; onEnable() reports the collider later
// with whatever is stored by then.
void Collider::changed() {
    if (m_physics && m_registered) m_physics->colliderChanged(*this);
}

void Collider::setIsTrigger(bool t) {
    if (t == m_isTrigger) return;
    m_isTrigger = t;
    changed();
}

// Movers skip the notification, so for them a new centre only shows up when frame() is next read.
void Collider::setCenter(const Vec3& c) {
    m_center = c;
    if (!isMover()) changed();
}

// Gives the pose without a scale; scale reaches the shape separately, as the argument of
// buildShape().
void Collider::frame(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.transformPoint(m_center);
    rotation = t.rotation();
}

void BoxCollider::setSize(const Vec3& s) {
    m_size = s;
    changed();
}

// Bullet wants half extents: size 2 at scale 3 gives 3. A negative size counts as positive, and
// the floor of 1e-4 keeps a flat box from having zero thickness. With a smallest half extent of
// 0.05 the margin is 0.025; from 0.08 upwards it stays at 0.04.
std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale, bool) const {
    Vec3 h = glm::max(glm::abs(m_size) * scale * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt(h));
    // The margin sits inside the box; keep it small against thin boxes.
    box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.5f));
    return box;
}

void SphereCollider::setRadius(float r) {
    m_radius = r;
    changed();
}

// A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
// becomes 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale, bool) const {
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(std::max(std::abs(m_radius) * s, 1e-4f));
}

void CapsuleCollider::setRadius(float r) {
    m_radius = r;
    changed();
}
void CapsuleCollider::setHeight(float h) {
    m_height = h;
    changed();
}
// The clamp matters because buildShape() uses the axis as an index into scale.
void CapsuleCollider::setDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    changed();
}

// m_height runs from tip to tip, while Bullet takes only the length of the cylinder between the
// caps. Height 2 with radius 0.5 leaves a cylinder of 1; height 0.5 with the same radius leaves 0,
// which is a sphere. The radius follows the larger of the two scales across the axis.
std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale, bool) const {
    const int a = m_direction;
    const float along = scale[a];
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float r = std::max(std::abs(m_radius) * across, 1e-4f);
    const float cyl = std::max(std::abs(m_height) * along - 2 * r, 0.0f);
    if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    // Bullet's plain capsule already stands along Y, so axis 1 needs no variant of its own.
    return std::make_unique<btCapsuleShape>(r, cyl);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    changed();
}

void MeshCollider::setConvex(bool c) {
    if (c == m_convex) return;
    m_convex = c;
    changed();
}

// The caller can force a hull through needConvex even when m_convex is off, since Bullet's BVH
// triangle mesh is meant for bodies that don't move. Scale is baked into the points in both cases.
std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale, bool needConvex) const {
    const bool hasTriangles = m_mesh && m_mesh->indices.size() >= 3 && !m_mesh->vertices.empty();
    if (!hasTriangles) {
        // Nothing to collide with yet: a speck that nothing will notice.
        return std::make_unique<btSphereShape>(1e-4f);
    }
    if (m_convex || needConvex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which would otherwise run for each point;
        // recalcLocalAabb() then does it once.
        for (const Vec3& v : m_mesh->vertices) hull->addPoint(bt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    // The BVH shape only points at this triangle data, so the collider owns it and must outlive
    // the shape. Each triangle build replaces it, so a shape from an earlier build must be out of
    // use by then.
    m_triangles = std::make_unique<btTriangleMesh>(true, false);
    const auto& idx = m_mesh->indices;
    const auto& vs = m_mesh->vertices;
    // Leftover indices at the end are ignored: 7 indices give two triangles. A triple that points
    // past the vertices is skipped whole.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= vs.size() || idx[i + 1] >= vs.size() || idx[i + 2] >= vs.size()) continue;
        m_triangles->addTriangle(bt(vs[idx[i]] * scale), bt(vs[idx[i + 1]] * scale), bt(vs[idx[i + 2]] * scale));
    }
    // Reached when every triple was skipped; a BVH needs at least one triangle.
    if (m_triangles->getNumTriangles() == 0) return std::make_unique<btSphereShape>(1e-4f);
    return std::make_unique<btBvhTriangleMeshShape>(m_triangles.get(), true);
}

// ---- Rigidbody ----------------------------------------------------------------------------------------

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (m_physics && m_registered) m_physics->rigidbodyRemoved(*this);
}

void Rigidbody::awake() { m_physics = engine().findService<Physics>(); }
void Rigidbody::onEnable() {
    if (m_physics) m_physics->rigidbodyChanged(*this);
}
void Rigidbody::onDisable() {
    if (m_physics) m_physics->rigidbodyRemoved(*this);
}
void Rigidbody::onDestroy() {
    if (m_physics) m_physics->rigidbodyRemoved(*this);
}

// Mass stays above zero because Bullet treats a mass of 0 as a static body.
void Rigidbody::setMass(float m) {
    m_mass = std::max(m, 1e-4f);
    if (m_physics && m_registered) m_physics->rigidbodyChanged(*this);
}

void Rigidbody::setUseGravity(bool g) {
    m_useGravity = g;
    if (m_physics) m_physics->rigidbodyPropsChanged(*this);
}

void Rigidbody::setIsKinematic(bool k) {
    if (k == m_kinematic) return;
    m_kinematic = k;
    if (m_rb && !k) {
        // A body let go starts at rest.
        m_rb->setLinearVelocity(btVector3(0, 0, 0));
        m_rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (m_physics && m_registered) {
        // Its trigger and mesh shapes depend on it too.
        for (Collider* c : m_parts) m_physics->colliderChanged(*c);
        m_physics->rigidbodyChanged(*this);
    }
}

void Rigidbody::setDrag(float d) {
    m_drag = std::max(d, 0.0f);
    if (m_physics) m_physics->rigidbodyPropsChanged(*this);
}

void Rigidbody::setAngularDrag(float d) {
    m_angularDrag = std::max(d, 0.0f);
    if (m_physics) m_physics->rigidbodyPropsChanged(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    m_constraints = c;
    if (m_physics) m_physics->rigidbodyPropsChanged(*this);
}

// Clears the rotation bits before setting them again, so position constraints survive either way.
void Rigidbody::setFreezeRotation(bool f) {
    uint32_t c = uint32_t(m_constraints) & ~uint32_t(RigidbodyConstraints::FreezeRotation);
    if (f) c |= uint32_t(RigidbodyConstraints::FreezeRotation);
    setConstraints(RigidbodyConstraints(c));
}

// Copies the stored settings to the Bullet body and does nothing until one exists. Drag 0 gives
// damping 0 and drag 1 gives about 0.63; the setters keep drag from going negative, which would
// make damping negative too.
void Rigidbody::applyProps() {
    if (!m_rb) return;
    btRigidBody& b = *m_rb;
    b.setGravity(m_useGravity && !m_kinematic ? bt(m_physics->gravity()) : btVector3(0, 0, 0));
    // Our drag is "per second": Bullet's damping is the fraction lost per second.
    b.setDamping(1.0f - std::exp(-m_drag), 1.0f - std::exp(-m_angularDrag));
    // Bullet multiplies pushes by these factors per world axis, so 0 freezes an axis and 1 leaves
    // it free.
    auto keep = [&](RigidbodyConstraints f) { return hasFlag(m_constraints, f) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                                keep(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                 keep(RigidbodyConstraints::FreezeRotationY),
                                 keep(RigidbodyConstraints::FreezeRotationZ)));
}

Vec3 Rigidbody::velocity() const { return m_rb && !m_kinematic ? toVec(m_rb->getLinearVelocity()) : Vec3(0); }

// A NaN or an infinity handed to Bullet poisons the body and every body it touches: such a push is
// refused (the body keeps what it had) and traced, so the code that made it can be found.
bool Rigidbody::refused(const char* what, bool finite) const {
    // Callers pass in the result of their own isFinite() test and must return when this gives
    // true.
    if (finite) return false;
    engine().trace().emit(TraceCat::Physics, [&] {
        return TraceData().field("event", "nonfinite").field("object", gameObject().name()).field("field", what);
    });
    return true;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (refused("velocity", isFinite(v))) return;
    // prepare() comes before the m_rb test, so a body that appears during that call is not missed.
    if (m_physics) m_physics->prepare();
    if (!m_rb || m_kinematic) return;
    m_rb->setLinearVelocity(bt(v));
    // Setting a velocity does not wake a sleeping body in Bullet, so it would stay still without
    // this.
    m_rb->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return m_rb && !m_kinematic ? toVec(m_rb->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (refused("angularVelocity", isFinite(w))) return;
    if (m_physics) m_physics->prepare();
    if (!m_rb || m_kinematic) return;
    m_rb->setAngularVelocity(bt(w));
    m_rb->activate(true);
}

// Callers have already checked m_rb. Bullet wants the offset from the body's origin, not a world
// point: a push at (3, 0, 0) on a body at (1, 0, 0) has the arm (2, 0, 0).
void Rigidbody::forceAt(const Vec3& force, const Vec3* at) {
    if (at) {
        m_rb->applyForce(bt(force), bt(*at) - m_rb->getWorldTransform().getOrigin());
    } else {
        m_rb->applyCentralForce(bt(force));
    }
}

void Rigidbody::impulseAt(const Vec3& impulse, const Vec3* at) {
    if (at) {
        m_rb->applyImpulse(bt(impulse), bt(*at) - m_rb->getWorldTransform().getOrigin());
    } else {
        m_rb->applyCentralImpulse(bt(impulse));
    }
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (refused("force", isFinite(force) && isFinite(position))) return;
    if (m_physics) m_physics->prepare();
    if (!m_rb || !m_inWorld || m_kinematic) return;
    const Vec3* at = &position;
    const float mass = std::max(m_mass, 1e-4f);
    // Bullet divides by mass, so the two modes that ignore mass multiply by it first: acceleration
    // 3 on mass 4 is sent as force 12. Forces act over the step, impulses change the velocity at
    // once.
    switch (mode) {
        case ForceMode::Force: forceAt(force, at); break;
        case ForceMode::Acceleration: forceAt(force * mass, at); break;
        case ForceMode::Impulse: impulseAt(force, at); break;
        case ForceMode::VelocityChange: impulseAt(force * mass, at); break;
    }
    m_rb->activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (refused("force", isFinite(force))) return;
    if (m_physics) m_physics->prepare();
    if (!m_rb || !m_inWorld || m_kinematic) return;
    const float mass = std::max(m_mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: forceAt(force, nullptr); break;
        case ForceMode::Acceleration: forceAt(force * mass, nullptr); break;
        case ForceMode::Impulse: impulseAt(force, nullptr); break;
        case ForceMode::VelocityChange: impulseAt(force * mass, nullptr); break;
    }
    m_rb->activate(true);
}

// Turns a force given in the object's own axes into world axes; addForce() does all the checks.
void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (refused("torque", isFinite(torque))) return;
    if (m_physics) m_physics->prepare();
    if (!m_rb || !m_inWorld || m_kinematic) return;
    switch (mode) {
        case ForceMode::Force: m_rb->applyTorque(bt(torque)); break;
        case ForceMode::Impulse: m_rb->applyTorqueImpulse(bt(torque)); break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the world inertia tensor, which cancels Bullet's
            // own division, so the torque acts as an angular acceleration.
            m_rb->applyTorque(m_rb->getInvInertiaTensorWorld().inverse() * bt(torque));
            break;
        case ForceMode::VelocityChange:
            // setAngularVelocity() does not apply the angular factor itself, so it is multiplied
            // in here to keep frozen axes from gaining spin.
            m_rb->setAngularVelocity(m_rb->getAngularVelocity() + bt(torque) * m_rb->getAngularFactor());
            break;
    }
    m_rb->activate(true);
}

// Pushes away from `center`, weaker with distance, reaching zero at `radius`; the upwards modifier lowers
// the apparent centre so things are thrown up as well as out.
void Rigidbody::addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Direction uses the lowered centre, falloff the real one. With force 100, centre at the
    // origin, radius 10, modifier 3 and a body at (4, 0, 0), the direction is (0.8, 0.6, 0), the
    // falloff 0.6 and the push (48, 36, 0).
    const Vec3 pos = transform().position();
    Vec3 from = center - Vec3(0, upwardsModifier, 0);
    Vec3 d = pos - from;
    float dist = glm::length(d);
    if (radius > 0 && glm::length(pos - center) > radius) return;
    // A radius of zero or less means no limit and full strength at any distance.
    float falloff = radius > 0 ? 1.0f - std::min(glm::length(pos - center) / radius, 1.0f) : 1.0f;
    // A body right on the lowered centre has no direction to normalise, so it goes straight up.
    Vec3 dir = dist > 1e-6f ? d / dist : Vec3(0, 1, 0);
    addForce(dir * force * falloff, mode);
}

// Sets the transform outright, without touching m_rb or its velocity.
void Rigidbody::movePosition(const Vec3& p) { transform().setPosition(p); }

bool Rigidbody::isSleeping() const { return m_rb && m_inWorld && !m_kinematic && !m_rb->isActive(); }

void Rigidbody::sleep() {
    if (m_rb && !m_kinematic) {
        // Velocities are cleared first, or the body would carry on with its old motion once woken.
        m_rb->setLinearVelocity(btVector3(0, 0, 0));
        m_rb->setAngularVelocity(btVector3(0, 0, 0));
        m_rb->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (m_rb && !m_kinematic) m_rb->activate(true);
}

}  // namespace moat

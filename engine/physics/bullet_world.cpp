// Bullet plumbing: the world, resolving Bullet objects to colliders, and the pair filters.
#include "engine/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/physics.h"

namespace moat {

namespace {
// Ties Bullet's objects to the engine's colliders and bodies, and decides which of them may touch.
// An object's user index tells what its user pointer holds, and both lookups, resolve and
// ownerBody, rest on that tag. Pairs pass through gates: Filter when the broadphase proposes one,
// then Dispatcher::needsCollision before contacts are computed, and compoundChildPair for the
// single children of compounds, which read their collider from the shape's own user pointer. The
// constructor must hook up the gates before objects are added. The geometry helpers serve point
// tests on placed colliders.
bool compoundChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    if (BulletWorld::isTrigger(*c0) || BulletWorld::isTrigger(*c1)) return true;
    return c0->engine().service<Physics>().solidPairAllowed(*c0, *c1);
}
}  // namespace

// ---- Bullet plumbing ----------------------------------------------------------------------------------

BulletWorld::BulletWorld(Physics& p) {
    dispatcher.physics = &p;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders sleep for good; their boxes are refreshed only when they move.
    world.setForceUpdateAllAabbs(false);
    // This hook is one global function pointer for the whole process, so the callback gets no
    // world and reaches Physics through the collider's engine.
    gCompoundChildShapePairCallback = &compoundChildPair;
}

// Members die in reverse order of declaration, so world goes before the solver, broadphase,
// dispatcher and config it points to.
BulletWorld::~BulletWorld() = default;

Collider* BulletWorld::resolve(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerBody) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        // With a single part the index is ignored, so a hit that reports -1 still resolves.
        if (rb->m_parts.size() == 1) return rb->m_parts[0];
        // Relies on m_parts having the order of the compound's children. With three parts, 0 to 2
        // resolve, while -1 or 3 falls through to null.
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < rb->m_parts.size()) return rb->m_parts[childIndex];
    }
    return nullptr;
}

// Unlike resolve, this needs a non-null object. A collider that belongs to no body gives null.
Rigidbody* BulletWorld::ownerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerBody) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer())->m_body;
    return nullptr;
}

// On false, `shape` may already be set while `wt` is untouched, so callers must check the result
// first.
bool BulletWorld::colliderShape(const Collider& c, const btCollisionShape*& shape, btTransform& wt) {
    if (!c.m_placed || !c.m_shape) return false;
    shape = c.m_shape.get();
    if (c.m_object) {
        wt = c.m_object->getWorldTransform();
        return true;
    }
    if (c.m_body && c.m_body->m_rb && c.m_body->m_compound && c.m_childIndex >= 0) {
        wt = c.m_body->m_rb->getWorldTransform() * c.m_body->m_compound->getChildTransform(c.m_childIndex);
        return true;
    }
    return false;
}

bool BulletWorld::colliderContains(const Collider& c, const btVector3& p) {
    const btCollisionShape* shape = nullptr;
    btTransform wt;
    if (!colliderShape(c, shape, wt)) return false;
    const btVector3 lp = wt.invXform(p);
    // Keeps points on the surface out: a box half extent of 1 accepts coordinates only below
    // 0.99999.
    constexpr btScalar eps = 1e-5f;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return std::abs(lp.x()) < h.x() - eps && std::abs(lp.y()) < h.y() - eps && std::abs(lp.z()) < h.z() - eps;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return lp.length() < static_cast<const btSphereShape*>(shape)->getRadius() - eps;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* cap = static_cast<const btCapsuleShape*>(shape);
            int up = cap->getUpAxis();
            // The nearest point of the capsule's core segment, on its axis.
            btVector3 q(0, 0, 0);
            // With half height 0.5 and radius 0.3, a point on the axis at 0.7 clamps to 0.5 and is
            // inside at distance 0.2; one at 0.9 is outside at 0.4.
            q[up] = std::max(-cap->getHalfHeight(), std::min(cap->getHalfHeight(), lp[up]));
            return (lp - q).length() < cap->getRadius() - eps;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            btGjkEpaSolver2::sResults res;
            auto* convex = static_cast<const btConvexShape*>(shape);
            // Takes the world point `p`, not `lp`, because `wt` is passed along with it.
            btScalar d = btGjkEpaSolver2::SignedDistance(p, 0, convex, wt, res);
            return d - convex->getMargin() < -eps;
        }
        default:
            return false;
    }
}

bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return true;
    if (!o0->getUserIndex() || !o1->getUserIndex()) return true;  // a query object
    if (Broadphase::pairless(p0) || Broadphase::pairless(p1)) return false;
    if (!isMovingObject(o0) && !isMovingObject(o1)) return false;
    Rigidbody* b0 = ownerBody(o0);
    // The null check matters: a mover and a wall both without a body would otherwise compare equal
    // and lose their pair.
    return !(b0 && b0 == ownerBody(o1));
}

// Triggers are settled before the dynamic test, since a kinematic mover overlapping a static
// trigger has no dynamic side and would be dropped there.
bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (!btCollisionDispatcher::needsCollision(o0, o1)) return false;
    if (!o0->getUserIndex() || !o1->getUserIndex()) return true;
    Collider* c0 = o0->getUserIndex() == kOwnerCollider ? static_cast<Collider*>(o0->getUserPointer()) : nullptr;
    Collider* c1 = o1->getUserIndex() == kOwnerCollider ? static_cast<Collider*>(o1->getUserPointer()) : nullptr;
    // Trigger overlaps are tested afresh after the step (Physics::collectEvents): Bullet's persistent
    // contact points linger after a shape has left, which would delay exits.
    if ((c0 && isTrigger(*c0)) || (c1 && isTrigger(*c1))) return testingTriggers;
    // Solid against solid: only a dynamic side makes a contact worth computing.
    if (!isDynamicObject(o0) && !isDynamicObject(o1)) return false;
    if (c0 && c1) return physics->solidPairAllowed(*c0, *c1);
    return true;  // a compound: its children are filtered one by one
}

}  // namespace moat

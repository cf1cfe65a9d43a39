#pragma once
// Physics internals shared by the physics .cpp files: the Bullet world and conversions.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/math/math.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"

namespace moat {

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform bt(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

// What a Bullet object stands for: its user index says which pointer its user pointer holds.
enum OwnerKind : int { kOwnerCollider = 1, kOwnerBody = 2 };

// Moving sides: rigid bodies, colliders riding on one, and movers. Two static sides never meet.
inline bool isMovingObject(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerBody || (o->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
}
inline bool isDynamicObject(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerBody && !o->isStaticOrKinematicObject();
}

struct BulletWorld {
    // Pairs that can never matter are not made: two static sides, or two parts of one body.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    // Re-evaluated every step for every pair: the layer matrix and ignored pairs can change at any time.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        Physics* physics = nullptr;
        bool testingTriggers = false;  // trigger pairs are only tested outside the step
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };

    explicit BulletWorld(Physics& p);
    // Resolves a Bullet object and the child index a query or contact reported to our collider.
    static Collider* resolve(const btCollisionObject* o, int childIndex);
    static Rigidbody* ownerBody(const btCollisionObject* o);
    // The shape of a collider and its world transform (for compound parts, through the body).
    static bool colliderShape(const Collider& c, const btCollisionShape*& shape, btTransform& wt);
    // Whether the point lies strictly inside the collider (meshes that are not convex never contain).
    static bool colliderContains(const Collider& c, const btVector3& p);
    static bool isTrigger(const Collider& c) { return c.m_isTrigger; }
    static bool placed(const Collider& c) { return c.m_placed; }
    ~BulletWorld();

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

}  // namespace moat

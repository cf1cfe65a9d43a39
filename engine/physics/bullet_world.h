#pragma once
// Physics internals shared by the physics .cpp files: the Bullet world and conversions.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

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

// Bullet's broadphase, counting the changes to its tree of resting objects: lists copied out of that
// tree compare the count to know they still hold.
struct Broadphase : btDbvtBroadphase {
    uint64_t restingEpoch = 1;
    // How far ahead of a moving object its box is filed: this many steps of its last motion, at most
    // this far.
    static constexpr btScalar kStepsAhead = 8, kMostAhead = 2;
    // A proxy that pairs with nothing (the stand-in shape of a body without solid colliders).
    static bool pairless(const btBroadphaseProxy* proxy) { return proxy->m_collisionFilterMask == 0; }

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) restingEpoch++;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // Objects that kept still for the last few steps are filed into the resting tree in here.
        if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) restingEpoch++;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }
};

// The resting objects whose boxes meet a region around a mover, copied out of the resting tree. A
// mover walking through the house asks about the same few dozen objects step after step, and a flat
// list of them is far quicker to run down than the tree of the whole house. It is taken again when
// the mover leaves the region or the resting tree changes.
struct RestingNearby {
    struct Entry {
        btVector3 min, max;
        const btCollisionObject* object;
    };
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    uint64_t epoch = 0;  // the broadphase's resting epoch when taken
    std::vector<Entry> entries;

    bool current(const Broadphase& bp) const { return epoch == bp.restingEpoch; }
    bool covers(const Broadphase& bp, const btVector3& mn, const btVector3& mx) const {
        return current(bp) && mn.x() >= min.x() && mn.y() >= min.y() && mn.z() >= min.z() && mx.x() <= max.x() &&
               mx.y() <= max.y() && mx.z() <= max.z();
    }
    // Makes the list cover the box [mn, mx], taking it again (with room to move in) if it does not.
    void cover(const Broadphase& bp, const btVector3& mn, const btVector3& mx);
};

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
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    RestingNearby nearby;  // around the mover that moved last
};

}  // namespace moat

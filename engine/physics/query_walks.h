#pragma once
// The walks the physics queries share: the pre-filter of candidates, the hit collectors, the ray's walk
// through the broadphase with boxes and spheres tested by hand, and the nearest-box-first tree walk.
// Internal to the physics .cpp files.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics.h"

namespace moat::walk {

// Rays and sweeps of unlimited length stop here: far beyond any level.
inline constexpr float kFarAway = 100000.0f;

inline bool layerInMask(const Collider& c, LayerMask mask) { return (mask >> c.gameObject().layer()) & 1u; }

// Body-level pre-filter shared by the query callbacks: single colliders are judged at once, compounds
// child by child afterwards.
inline bool queryCandidate(const btBroadphaseProxy* proxy, LayerMask mask) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || !o->getUserIndex()) return false;
    if (o->getUserIndex() == kOwnerCollider) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        return !BulletWorld::isTrigger(*c) && layerInMask(*c, mask);
    }
    return !Broadphase::pairless(proxy);  // a body with no solid collider has nothing to hit
}

struct RawHit {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
    btVector3 point;
};

struct AllRays : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    std::vector<RawHit> hits;
    explicit AllRays(LayerMask m) : mask(m) {
        // The exact GJK cast for rays against convex shapes (capsules, hulls).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryCandidate(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), n, btVector3(0, 0, 0)});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Walks the broadphase along the ray and tests each candidate: boxes and spheres (nearly all of a level)
// exactly by hand, everything else through Bullet. A ray starting inside a box or sphere finds nothing.
struct RayBroad : btBroadphaseRayCallback {
    btVector3 from, to, dir;
    btScalar length;
    AllRays fallback;
    std::vector<RawHit>& hits;
    RayBroad(const btVector3& f, const btVector3& t, LayerMask mask) : from(f), to(t), fallback(mask), hits(fallback.hits) {
        dir = (t - f);
        length = dir.length();
        dir /= length;
        for (int i = 0; i < 3; i++) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (!queryCandidate(proxy, fallback.mask)) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& wt = o->getWorldTransform();
        if (o->getUserIndex() == kOwnerCollider && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 p = wt.invXform(from);
            const btVector3 ld = wt.getBasis().transpose() * dir;
            btScalar tmin = 0, tmax = length;
            int axis = -1;
            bool inside = true;
            for (int i = 0; i < 3; i++) {
                if (p[i] <= -h[i] || p[i] >= h[i]) inside = false;
                if (std::abs(ld[i]) < btScalar(1e-12)) {
                    if (p[i] < -h[i] || p[i] > h[i]) return true;
                    continue;
                }
                btScalar t1 = (-h[i] - p[i]) / ld[i], t2 = (h[i] - p[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return true;
            }
            if (inside || axis < 0) return true;
            btVector3 n(0, 0, 0);
            n[axis] = ld[axis] > 0 ? -1 : 1;
            hits.push_back({o, -1, static_cast<float>(tmin / length), wt.getBasis() * n, btVector3(0, 0, 0)});
            return true;
        }
        if (o->getUserIndex() == kOwnerCollider && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            const btVector3 m = from - wt.getOrigin();
            const btScalar b = m.dot(dir), c = m.dot(m) - r * r;
            if (c <= 0) return true;  // starts inside
            const btScalar disc = b * b - c;
            if (b > 0 || disc < 0) return true;
            const btScalar t = -b - std::sqrt(disc);
            if (t < 0 || t > length) return true;
            hits.push_back({o, -1, static_cast<float>(t / length), (m + dir * t).normalized(), btVector3(0, 0, 0)});
            return true;
        }
        if (o->getUserIndex() == kOwnerCollider && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            capsule(o, *static_cast<const btCapsuleShape*>(shape), wt);
            return true;
        }
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(a, b, o, shape, wt, fallback);
        return true;
    }

    // A capsule: the nearest of its side and its two caps, in its own frame. (The movers are
    // capsules, and every ray from a player's feet starts inside his.)
    void capsule(const btCollisionObject* o, const btCapsuleShape& shape, const btTransform& wt) {
        const int up = shape.getUpAxis();
        const btScalar r = shape.getRadius(), hh = shape.getHalfHeight();
        const btVector3 p = wt.invXform(from);
        const btVector3 ld = wt.getBasis().transpose() * dir;
        const btScalar along = std::clamp(p[up], -hh, hh);
        btVector3 onAxis(0, 0, 0);
        onAxis[up] = along;
        if ((p - onAxis).length2() <= r * r) return;  // starts inside
        btScalar best = length + 1;
        // The side: the ray's distance from the axis, with the axis's own component taken out.
        btVector3 pf = p, df = ld;
        pf[up] = 0;
        df[up] = 0;
        const btScalar a = df.length2();
        if (a > btScalar(1e-12)) {
            const btScalar b = pf.dot(df), c = pf.length2() - r * r;
            const btScalar disc = b * b - a * c;
            if (disc >= 0) {
                const btScalar t = (-b - std::sqrt(disc)) / a;
                const btScalar h = p[up] + ld[up] * t;
                if (t >= 0 && h >= -hh && h <= hh) best = t;
            }
        }
        for (const btScalar end : {-hh, hh}) {
            btVector3 centre(0, 0, 0);
            centre[up] = end;
            const btVector3 m = p - centre;
            const btScalar b = m.dot(ld), c = m.length2() - r * r;
            const btScalar disc = b * b - c;
            if (c <= 0 || b > 0 || disc < 0) continue;
            const btScalar t = -b - std::sqrt(disc);
            if (t >= 0 && t < best) best = t;
        }
        if (best > length) return;
        const btVector3 q = p + ld * best;
        btVector3 axisPoint(0, 0, 0);
        axisPoint[up] = std::clamp(q[up], -hh, hh);
        hits.push_back({o, -1, static_cast<float>(best / length), wt.getBasis() * (q - axisPoint).normalized(),
                        btVector3(0, 0, 0)});
    }
};

struct AllSweeps : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    std::vector<RawHit> hits;
    explicit AllSweeps(LayerMask m) : mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryCandidate(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_hitCollisionObject, child, static_cast<float>(r.m_hitFraction), n, r.m_hitPointLocal});
        return m_closestHitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* self;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    Overlaps(LayerMask m, const btCollisionObject* s) : mask(m), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryCandidate(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        if (w0->getCollisionObject() == self) {
            hits.emplace_back(w1->getCollisionObject(), i1);
        } else {
            hits.emplace_back(w0->getCollisionObject(), i0);
        }
        return 0;
    }
};

// Visits the leaves of a broadphase tree whose boxes the ray from `from` (direction `dir`, unit) meets
// before `reach`, nearest box first. `leaf` may shorten `reach` as it finds hits, and boxes beyond it
// are then never opened: a ray that stops at the ceiling does not walk the roof, the sky and the
// storeys above.
template <class Leaf>
void nearestFirst(const btDbvtNode* root, const btVector3& from, const btVector3& dir, float& reach,
                  std::vector<std::pair<const btDbvtNode*, float>>& stack, Leaf&& leaf) {
    if (!root) return;
    float o[3], inv[3];
    int near[3];
    for (int i = 0; i < 3; i++) {
        o[i] = from[i];
        inv[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        near[i] = inv[i] < 0;  // which face of a box the ray meets first on this axis
    }
    // Where the ray enters a box, or a negative number when it misses it within `reach`.
    auto entry = [&](const btDbvtVolume& v) -> float {
        const btVector3* face[2] = {&v.Mins(), &v.Maxs()};
        const float tmin = std::max(std::max((face[near[0]]->x() - o[0]) * inv[0], (face[near[1]]->y() - o[1]) * inv[1]),
                                    std::max((face[near[2]]->z() - o[2]) * inv[2], 0.0f));
        const float tmax = std::min(std::min((face[1 - near[0]]->x() - o[0]) * inv[0], (face[1 - near[1]]->y() - o[1]) * inv[1]),
                                    std::min((face[1 - near[2]]->z() - o[2]) * inv[2], reach));
        return tmin <= tmax ? tmin : -1.0f;
    };
    stack.clear();
    if (entry(root->volume) < 0) return;
    stack.emplace_back(root, 0.0f);
    while (!stack.empty()) {
        const auto [node, at] = stack.back();
        stack.pop_back();
        if (at > reach) continue;  // a nearer hit was found since this box was queued
        if (node->isleaf()) {
            leaf(static_cast<const btBroadphaseProxy*>(node->data));
            continue;
        }
        float t0 = entry(node->childs[0]->volume), t1 = entry(node->childs[1]->volume);
        const btDbvtNode* nearer = node->childs[0];
        const btDbvtNode* farther = node->childs[1];
        // The nearer child goes on top, so it is opened first.
        if (t1 >= 0 && (t0 < 0 || t1 < t0)) {
            std::swap(nearer, farther);
            std::swap(t0, t1);
        }
        if (t1 >= 0) stack.emplace_back(farther, t1);
        if (t0 >= 0) stack.emplace_back(nearer, t0);
    }
}

inline RaycastHit makeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.gameObject = &c->gameObject();
    h.rigidbody = c->attachedRigidbody();
    h.bodyObject = h.rigidbody ? &h.rigidbody->gameObject() : h.gameObject;
    h.point = point;
    h.normal = normalizeSafe(normal);
    h.distance = distance;
    return h;
}

}  // namespace moat::walk

// The public queries: rays, line casts, sphere casts and overlaps.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/physics/query_walks.h"

namespace moat {

using namespace walk;

// m_rayOut is a buffer shared by the single-hit ray queries, so the front entry is copied out
// before another query can overwrite it.
std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask mask) {
    rayHits(m_rayOut, origin, direction, maxDistance, mask, false);
    if (m_rayOut.empty()) return std::nullopt;
    return m_rayOut.front();
}

// `hit` is written only when something was struck; on a miss the caller's old value stays.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    rayHits(m_rayOut, origin, direction, maxDistance, mask, false);
    if (m_rayOut.empty()) return false;
    hit = m_rayOut.front();
    return true;
}

bool Physics::raycastPast(const Transform& self, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                          float maxDistance, LayerMask mask) {
    rayHits(m_rayOut, origin, direction, maxDistance, mask, false, &self);
    if (m_rayOut.empty()) return false;
    hit = m_rayOut.front();
    return true;
}

// Fills a vector of its own instead of m_rayOut, so later queries leave the returned list alone.
std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask) {
    std::vector<RaycastHit> out;
    rayHits(out, origin, direction, maxDistance, mask, true);
    return out;
}

std::optional<RaycastHit> Physics::linecast(const Vec3& from, const Vec3& to, LayerMask mask) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Points this close give no usable direction. Otherwise the length becomes the ray's limit:
    // from (0,0,0) to (3,0,4) it is 5.
    if (len < 1e-8f) return std::nullopt;
    return raycast(from, d, len, mask);
}

std::optional<RaycastHit> Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    // The comparisons are negated so that NaN is refused too; `len <= 1e-8f` would let it through.
    if (!(len > 1e-8f) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    prepare();
    const Vec3 d = direction / len;
    // An infinite reach times a zero component of the direction would be NaN, so the sweep gets a
    // finite end point.
    const float reach = std::isfinite(maxDistance) ? maxDistance : kFarAway;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + d * reach));
    AllSweeps cb(mask);
    m_world->world.convexSweepTest(&sphere, from, to, cb);
    // Bullet reports hits in the order it walks its tree, so they are sorted by distance and the
    // first one to pass the tests below is the nearest.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& h : cb.hits) {
        Collider* c = BulletWorld::resolve(h.object, h.child);
        // One body can hold parts on different layers, so the mask is tested on the collider that
        // was actually struck.
        if (!c || c->m_isTrigger || !c->m_placed || !layerInMask(*c, mask)) continue;
        // Touching or inside at the start: not reported, like a ray starting inside.
        if (h.fraction * reach < 1e-5f || BulletWorld::colliderContains(*c, from.getOrigin())) continue;
        // The fraction is a share of the whole sweep: 0.25 of a reach of 20 is a distance of 5.
        return makeHit(c, toVec(h.point), toVec(h.normal), h.fraction * reach);
    }
    return std::nullopt;
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    prepare();
    btSphereShape sphere(radius);
    // The probe is only handed to contactTest and never added to the world, so it can live on the
    // stack with its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    Overlaps cb(mask, &probe);
    m_world->world.contactTest(&probe, cb);
    for (auto& [o, child] : cb.hits) {
        Collider* c = BulletWorld::resolve(o, child);
        if (!c || c->m_isTrigger || !c->m_placed || !layerInMask(*c, mask)) continue;
        // A collider may be reported for several contact points; it is listed once, in the order
        // first met.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

}  // namespace moat

// Query walks: the ray through both broadphase trees, nearest box first.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/physics/query_walks.h"

namespace moat {

using namespace walk;

void Physics::rayHits(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance,
                      LayerMask mask, bool all, const Transform* past) {
    out.clear();
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return;
    prepare();
    const Vec3 d = direction / len;
    const float reach = std::isfinite(maxDistance) ? maxDistance : kFarAway;
    const btVector3 from = bt(origin), to = bt(origin + d * reach);
    RayBroad cb(from, to, mask);
    // What a hit must be to be reported: a solid, placed collider of the mask the ray did not start in.
    auto reportable = [&](const RawHit& h) -> Collider* {
        Collider* c = BulletWorld::resolve(h.object, h.child);
        if (!c || c->m_isTrigger || !c->m_placed || !layerInMask(*c, mask)) return nullptr;
        if (past && c->transform().isChildOf(*past)) return nullptr;
        if (BulletWorld::colliderContains(*c, from)) return nullptr;
        return c;
    };
    if (!all) {
        // The nearest hit alone: both trees are walked nearest box first, and the search stops at the
        // nearest reportable hit found so far.
        float best = reach;
        Collider* bestCollider = nullptr;
        RawHit bestHit{};
        auto leaf = [&](const btBroadphaseProxy* proxy) {
            cb.hits.clear();
            cb.process(proxy);
            for (const RawHit& h : cb.hits) {
                const float at = h.fraction * reach;
                if (at > best || (at == best && bestCollider)) continue;
                if (Collider* c = reportable(h)) {
                    best = at;
                    bestCollider = c;
                    bestHit = h;
                }
            }
        };
        const btVector3 dir = bt(d);
        const Broadphase& bp = m_world->broadphase;
        nearestFirst(bp.m_sets[0].m_root, from, dir, best, m_rayStack, leaf);
        // A ray from within the region round the last mover (the player's own rays) first runs down
        // that region's short list of resting objects. A hit before the ray leaves the region is the
        // nearest: whatever the ray meets sooner lies in the region, so it is on the list.
        const RestingNearby& near = m_world->nearby;
        bool settled = false;
        if (near.covers(bp, from, from)) {
            float inside = reach;  // where the ray leaves the region
            for (int i = 0; i < 3; i++) {
                if (d[i] > 0) inside = std::min(inside, (near.max[i] - from[i]) / d[i]);
                if (d[i] < 0) inside = std::min(inside, (near.min[i] - from[i]) / d[i]);
            }
            btVector3 inv;
            for (int i = 0; i < 3; i++) inv[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            // The box round what is left of the ray, shrunk as hits come in; most entries fail it.
            float limit = -1;
            btVector3 segMin(0, 0, 0), segMax(0, 0, 0);
            for (const RestingNearby::Entry& e : near.entries) {
                if (std::min(best, inside) != limit) {
                    limit = std::min(best, inside);
                    const btVector3 to = from + bt(d) * limit;
                    segMin = from;
                    segMin.setMin(to);
                    segMax = from;
                    segMax.setMax(to);
                }
                if (!TestAabbAgainstAabb2(segMin, segMax, e.min, e.max)) continue;
                float tmin = 0, tmax = limit;
                for (int i = 0; i < 3; i++) {
                    float t1 = (e.min[i] - from[i]) * inv[i], t2 = (e.max[i] - from[i]) * inv[i];
                    if (t1 > t2) std::swap(t1, t2);
                    tmin = std::max(tmin, t1);
                    tmax = std::min(tmax, t2);
                }
                if (tmin <= tmax) leaf(e.object->getBroadphaseHandle());
            }
            settled = bestCollider && best <= inside;
        }
        if (!settled) nearestFirst(bp.m_sets[1].m_root, from, dir, best, m_rayStack, leaf);
        if (bestCollider)
            out.push_back(makeHit(bestCollider, origin + d * best, toVec(bestHit.normal), best));
        return;
    }
    m_world->broadphase.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    std::vector<const Collider*> seen;
    for (const RawHit& h : cb.hits) {
        Collider* c = BulletWorld::resolve(h.object, h.child);
        if (!c || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        if (!reportable(h)) {
            // A collider the ray started in is never reported, not even where the ray leaves it.
            if (!c->m_isTrigger && c->m_placed && layerInMask(*c, mask)) seen.push_back(c);
            continue;
        }
        seen.push_back(c);
        out.push_back(makeHit(c, origin + d * (h.fraction * reach), toVec(h.normal), h.fraction * reach));
    }
}

}  // namespace moat

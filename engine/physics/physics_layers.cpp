// Layer rules: layer names, the layer matrix and the ignored pairs of colliders.
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/physics/bullet_world.h"

namespace moat {

// An index outside 0 to kLayerCount - 1 gets a reference to one static empty string, so the
// returned reference never dangles.
const std::string& Physics::layerName(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < kLayerCount ? m_layerNames[static_cast<size_t>(layer)] : empty;
}

// An empty name is refused up front, or it would match the first layer whose name is empty. When
// two layers share a name, the lower index wins.
int Physics::nameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; i++) {
        if (m_layerNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

void Physics::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) m_layerNames[static_cast<size_t>(layer)] = std::move(name);
}

// A name that matches no layer adds no bit. Names found at layers 3 and 5 give 8 + 32 = 40, and a
// list of unknown names gives 0.
LayerMask Physics::getMask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (auto n : names) {
        int l = nameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

// The matrix is kept symmetric: ignoring layers 2 and 5 sets bit 5 in row 2 and bit 2 in row 5.
// getIgnoreLayerCollision and solidPairAllowed rely on this when they read a single row.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto set = [&](int r, int c) {
        if (ignore) {
            m_layerIgnore[static_cast<size_t>(r)] |= 1u << c;
        } else {
            m_layerIgnore[static_cast<size_t>(r)] &= ~(1u << c);
        }
    };
    set(a, b);
    set(b, a);
    cleanPairs(nullptr, nullptr);
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (m_layerIgnore[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Pairs are keyed by collider id, and 0 means no id yet, so both ids must exist before the key
    // is made. colliderChanged keeps an id given here, which lets a pair be ignored before its
    // colliders are registered.
    if (!a.m_id) a.m_id = nextColliderId();
    if (!b.m_id) b.m_id = nextColliderId();
    Key k = keyOf(a.m_id, b.m_id);
    if (ignore) {
        m_ignoredPairs.insert(k);
    } else {
        m_ignoredPairs.erase(k);
    }
    cleanPairs(&a, &b);
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) const {
    return m_ignoredPairs.count(keyOf(a.m_id, b.m_id)) != 0;
}

bool Physics::solidPairAllowed(const Collider& a, const Collider& b) const {
    int la = a.gameObject().layer(), lb = b.gameObject().layer();
    if ((m_layerIgnore[static_cast<size_t>(la)] >> lb) & 1u) return false;
    return m_ignoredPairs.empty() || !m_ignoredPairs.count(keyOf(a.m_id, b.m_id));
}

// Rules changed: drop the cached contact state of the affected pairs so no stale contact is solved.
void Physics::cleanPairs(Collider* a, Collider* b) {
    btOverlappingPairCache* cache = m_world->broadphase.getOverlappingPairCache();
    auto clean = [&](Collider* c) {
        if (!c || !c->m_placed) return;
        // Without an object of its own, a collider is reached through its body's Bullet object, so
        // the cleaning then covers the pairs of the whole body.
        btCollisionObject* o = c->m_object ? c->m_object.get()
                                           : (c->m_body && c->m_body->m_rb ? c->m_body->m_rb.get() : nullptr);
        if (o && o->getBroadphaseHandle()) cache->cleanProxyFromPairs(o->getBroadphaseHandle(), &m_world->dispatcher);
    };
    if (!a && !b) {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); i++) cache->cleanOverlappingPair(pairs[i], &m_world->dispatcher);
        return;
    }
    clean(a);
    clean(b);
}

}  // namespace moat

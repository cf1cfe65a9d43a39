// The resting tree: how the broadphase files moved boxes, the list of resting objects round a mover, and the rebalanced tree of what keeps still.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"

namespace moat {

// Bullet's own filing of a moved box, with two changes. A box is filed ahead of its object by a few
// steps of its own motion, on the axes it moves along (Bullet files it ahead by its size on every
// axis: a walking body's box reached four metres down through the floor below). And a proxy that can
// have no pairs is filed without the search for them: a body carried by the player (his trigger's
// holder) is moved every step, and the search through the whole house cost more than its move.
void Broadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher*) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    // A resting object that is moved leaves the resting tree.
    if (proxy->stage == STAGECOUNT) restingEpoch++;
    const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool refiled = true;
    if (proxy->stage == STAGECOUNT) {
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
    } else if (Intersect(proxy->leaf->volume, aabb)) {
        btVector3 ahead = (aabbMin - proxy->m_aabbMin) * kStepsAhead;
        ahead.setMax(btVector3(-kMostAhead, -kMostAhead, -kMostAhead));
        ahead.setMin(btVector3(kMostAhead, kMostAhead, kMostAhead));
        btDbvtVolume moved = aabb;
        refiled = m_sets[0].update(proxy->leaf, moved, ahead, gDbvtMargin);
    } else {
        btDbvtVolume moved = aabb;
        m_sets[0].update(proxy->leaf, moved);
    }
    // Its stage list, as Bullet keeps them: a proxy that keeps still for a few steps comes to rest.
    btDbvtProxy*& from = m_stageRoots[proxy->stage];
    if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
    else from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    if (!refiled || pairless(proxy)) return;
    // The pairs of its new place, as Bullet finds them.
    struct Pairs : btDbvt::ICollide {
        Broadphase& bp;
        btDbvtProxy* proxy;
        Pairs(Broadphase& b, btDbvtProxy* p) : bp(b), proxy(p) {}
        void Process(const btDbvtNode* a, const btDbvtNode* b) override {
            if (a == b) return;
            bp.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
            ++bp.m_newpairs;
        }
        void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
    } pairs(*this, proxy);
    m_needcleanup = true;
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
}

void RestingNearby::cover(const Broadphase& bp, const btVector3& mn, const btVector3& mx) {
    if (covers(bp, mn, mx)) return;
    // Room to walk a dozen steps either way, and to see the floor below and a storey's ceiling above.
    const btVector3 room(1.5f, 2.5f, 1.5f);
    min = mn - room;
    max = mx + room;
    epoch = bp.restingEpoch;
    entries.clear();
    struct Collect : btDbvt::ICollide {
        std::vector<Entry>& out;
        explicit Collect(std::vector<Entry>& o) : out(o) {}
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            out.push_back({proxy->m_aabbMin, proxy->m_aabbMax, static_cast<const btCollisionObject*>(proxy->m_clientObject)});
        }
    } collect(entries);
    bp.m_sets[1].collideTV(bp.m_sets[1].m_root, btDbvtVolume::FromMM(min, max), collect);
}

namespace {
// Grows `acc` (holding `n` boxes so far) by `box`.
void grow(btDbvtVolume& acc, int n, const btDbvtVolume& box) {
    if (!n) {
        acc = box;
        return;
    }
    btDbvtVolume merged;
    Merge(acc, box, merged);
    acc = merged;
}

float halfArea(const btDbvtVolume& v) {
    const btVector3 l = v.Lengths();
    return l.x() * l.y() + l.y() * l.z() + l.z() * l.x();
}

// Builds a tree over `leaves[begin, end)` top down, splitting each set where the surface area
// heuristic says a ray or a box is least likely to have to open both halves.
btDbvtNode* buildByArea(std::vector<btDbvtNode*>& leaves, size_t begin, size_t end, btDbvtNode* parent) {
    if (end - begin == 1) {
        leaves[begin]->parent = parent;
        return leaves[begin];
    }
    constexpr int kBins = 16;
    btVector3 cmin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), cmax = -cmin;
    for (size_t i = begin; i < end; i++) {
        const btVector3 c = leaves[i]->volume.Center();
        cmin.setMin(c);
        cmax.setMax(c);
    }
    int bestAxis = -1, bestSplit = 0;
    float bestCost = BT_LARGE_FLOAT;
    for (int axis = 0; axis < 3; axis++) {
        const float extent = cmax[axis] - cmin[axis];
        if (extent < 1e-6f) continue;
        btDbvtVolume box[kBins];
        int count[kBins] = {};
        for (size_t i = begin; i < end; i++) {
            const float c = leaves[i]->volume.Center()[axis];
            const int b = std::min(kBins - 1, static_cast<int>((c - cmin[axis]) / extent * kBins));
            grow(box[b], count[b]++, leaves[i]->volume);
        }
        // Areas of everything left of each split, then the right side swept back.
        float leftArea[kBins];
        int leftCount[kBins];
        btDbvtVolume acc;
        int n = 0;
        for (int b = 0; b < kBins; b++) {
            if (count[b]) {
                grow(acc, n, box[b]);
                n += count[b];
            }
            leftArea[b] = n ? halfArea(acc) : 0;
            leftCount[b] = n;
        }
        n = 0;
        for (int b = kBins - 1; b > 0; b--) {
            if (count[b]) {
                grow(acc, n, box[b]);
                n += count[b];
            }
            if (!n || !leftCount[b - 1]) continue;
            const float cost = leftArea[b - 1] * leftCount[b - 1] + halfArea(acc) * n;
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestSplit = b;
            }
        }
    }
    size_t mid;
    if (bestAxis < 0) {
        mid = begin + (end - begin) / 2;  // every centre in one point: any halving will do
    } else {
        const float extent = cmax[bestAxis] - cmin[bestAxis];
        auto it = std::partition(leaves.begin() + static_cast<std::ptrdiff_t>(begin),
                                 leaves.begin() + static_cast<std::ptrdiff_t>(end), [&](const btDbvtNode* l) {
                                     const float c = l->volume.Center()[bestAxis];
                                     return std::min(kBins - 1, static_cast<int>((c - cmin[bestAxis]) / extent * kBins)) <
                                            bestSplit;
                                 });
        mid = static_cast<size_t>(it - leaves.begin());
        if (mid == begin || mid == end) mid = begin + (end - begin) / 2;
    }
    // Allocated the way Bullet allocates its own nodes: it frees them when the tree changes.
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = buildByArea(leaves, begin, mid, node);
    node->childs[1] = buildByArea(leaves, mid, end, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}
}  // namespace

void Physics::rebalanceStaticTree() {
    // Bullet files an object that stops moving into its tree of resting objects one insertion at a
    // time. When a scene has just come to rest (a whole house at once) that tree is lopsided, and
    // every ray and sweep pays for it: it is rebuilt by surface area once, and again whenever many
    // objects have come to rest since. Bullet's own slow reshuffling of the tree is switched off, as
    // it would undo the rebuild a little every step.
    btDbvtBroadphase& bp = m_world->broadphase;
    bp.m_fixedleft = 0;
    btDbvt& resting = bp.m_sets[1];
    if (std::abs(resting.m_leaves - m_balancedLeaves) < 64) return;
    m_balancedLeaves = resting.m_leaves;
    if (!resting.m_root || resting.m_root->isleaf()) return;
    std::vector<btDbvtNode*> leaves, stack{resting.m_root};
    leaves.reserve(static_cast<size_t>(resting.m_leaves));
    while (!stack.empty()) {
        btDbvtNode* n = stack.back();
        stack.pop_back();
        if (n->isleaf()) {
            leaves.push_back(n);
            continue;
        }
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
        n->~btDbvtNode();
        btAlignedFree(n);
    }
    resting.m_root = buildByArea(leaves, 0, leaves.size(), nullptr);
    resting.m_opath = 0;
}

}  // namespace moat

/*
 * Keeps a Bullet collision world in step with the scene's transforms, advances it in fixed steps,
 * turns its contacts into enter, stay and exit events, and answers ray, sweep and overlap queries.
 * Scene changes mark colliders and bodies dirty; before a step or a query, prepare() places what
 * is dirty and then follows transforms that moved. A solid collider under a registered body
 * becomes a child of that body's compound shape, while triggers, movers and lone colliders get a
 * collision object of their own. A step saves velocities, simulates, writes dynamic bodies back to
 * their transforms, collects events, and delivers them last. Change stamps and a global counter
 * tell it which transforms still need following.
 */
#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/scene/behaviour.h"

namespace moat {

Physics& Component::physics() const { return engine().service<Physics>(); }

namespace {
// Solid contacts closer than this count as touching (Bullet keeps points a little apart).
constexpr float kContactSlop = 0.01f;
// Rays and sweeps of unlimited length stop here: far beyond any level.
constexpr float kFarAway = 100000.0f;

// The smaller id goes first, so both orders of a pair give one key: keyOf(7, 3) and keyOf(3, 7)
// are both {3, 7}. The contact records and the ignored pairs depend on this.
Physics::Key keyOf(uint64_t a, uint64_t b) { return a < b ? Physics::Key{a, b} : Physics::Key{b, a}; }

// Bullet calls this through a global hook for pairs of child shapes, where the object-level filter
// knows just the bodies. The hook carries no context, so the service is reached through one of the
// colliders.
bool compoundChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    // A shape without a user pointer was not built for a collider, such as the temporary sphere of
    // a query, so no layer or pair rule applies to it.
    if (!c0 || !c1) return true;
    // Triggers pass here because layer and pair rules concern solids; whether a trigger overlaps
    // is decided later in collectEvents.
    if (BulletWorld::isTrigger(*c0) || BulletWorld::isTrigger(*c1)) return true;
    return c0->engine().service<Physics>().solidPairAllowed(*c0, *c1);
}

bool behaviourGone(const Behaviour* b) { return b->destroyed() || b->gameObject().destroyed(); }
}  // namespace

// ---- Bullet plumbing ----------------------------------------------------------------------------------

BulletWorld::BulletWorld(Physics& p) {
    // The dispatcher asks the service for its layer and pair rules in needsCollision, so it needs
    // this pointer before the first step.
    dispatcher.physics = &p;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders sleep for good; their boxes are refreshed only when they move.
    world.setForceUpdateAllAabbs(false);
    // The hook is one global variable of Bullet, shared by every world in the process. The
    // callback therefore keeps no state of its own.
    gCompoundChildShapePairCallback = &compoundChildPair;
}

BulletWorld::~BulletWorld() = default;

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
    // This box is exact; room for motion is added below, and just for proxies that are already in
    // the moving tree.
    const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool refiled = true;
    if (proxy->stage == STAGECOUNT) {
        // Resting proxies live in tree 1 and moving ones in tree 0. The old leaf is freed by the
        // removal, so the proxy must take the new leaf at once.
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
    } else if (Intersect(proxy->leaf->volume, aabb)) {
        // The difference of old and new minimum corner is the motion of one step. Each axis is
        // then held within plus or minus kMostAhead, so a fast body does not get a box that pairs
        // with half the level.
        btVector3 ahead = (aabbMin - proxy->m_aabbMin) * kStepsAhead;
        ahead.setMax(btVector3(-kMostAhead, -kMostAhead, -kMostAhead));
        ahead.setMin(btVector3(kMostAhead, kMostAhead, kMostAhead));
        btDbvtVolume moved = aabb;
        // Bullet's update returns false when the box still fits in the enlarged one filed earlier.
        // The tree is then untouched, and the search for pairs can be skipped.
        refiled = m_sets[0].update(proxy->leaf, moved, ahead, gDbvtMargin);
    } else {
        // A box that no longer meets its filed one has jumped, so its motion says nothing about
        // where it goes next and no room is added ahead.
        btDbvtVolume moved = aabb;
        m_sets[0].update(proxy->leaf, moved);
    }
    // Its stage list, as Bullet keeps them: a proxy that keeps still for a few steps comes to rest.
    btDbvtProxy*& from = m_stageRoots[proxy->stage];
    // Taken out of its old stage list, a doubly linked one: without a predecessor the proxy was
    // the head, so the root itself must move on.
    if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
    else from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Written after the unlinking, which needs the old stage to find the right root. The proxy
    // then goes in at the head of the current stage's list.
    proxy->stage = m_stageCurrent;
    btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    // An unrefiled proxy still lies in the enlarged box whose pairs were found when it was filed,
    // so a new search would find nothing more.
    if (!refiled || pairless(proxy)) return;
    // The pairs of its new place, as Bullet finds them.
    struct Pairs : btDbvt::ICollide {
        Broadphase& bp;
        btDbvtProxy* proxy;
        Pairs(Broadphase& b, btDbvtProxy* p) : bp(b), proxy(p) {}
        void Process(const btDbvtNode* a, const btDbvtNode* b) override {
            // The proxy's own leaf is in tree 0 and meets itself in the walk, so it is left out.
            if (a == b) return;
            bp.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
            ++bp.m_newpairs;
        }
        void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
    } pairs(*this, proxy);
    // Asks Bullet's next broadphase pass to drop pairs whose boxes have parted; the searches below
    // add pairs and remove none.
    m_needcleanup = true;
    // Both trees are searched, since a moving object can meet resting ones as well as other moving
    // ones.
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
}

// Fills a short list of the resting objects round a box, so that rays starting there need not walk
// the whole resting tree. The margin lets the list serve many calls before the box leaves the
// region.
void RestingNearby::cover(const Broadphase& bp, const btVector3& mn, const btVector3& mx) {
    if (covers(bp, mn, mx)) return;
    // Room to walk a dozen steps either way, and to see the floor below and a storey's ceiling above.
    const btVector3 room(1.5f, 2.5f, 1.5f);
    // For example, a box from (0, 0, 0) to (1, 2, 1) gives a region from (-1.5, -2.5, -1.5) to
    // (2.5, 4.5, 2.5).
    min = mn - room;
    max = mx + room;
    // The count of departures from the resting tree is kept with the list. setAabb raises it when
    // a resting object is moved, which tells an old list from a current one.
    epoch = bp.restingEpoch;
    entries.clear();
    struct Collect : btDbvt::ICollide {
        std::vector<Entry>& out;
        explicit Collect(std::vector<Entry>& o) : out(o) {}
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            // The box is copied, so a ray can reject an entry without touching the object. The
            // object is a plain pointer that the list does not own.
            out.push_back({proxy->m_aabbMin, proxy->m_aabbMax, static_cast<const btCollisionObject*>(proxy->m_clientObject)});
        }
    } collect(entries);
    bp.m_sets[1].collideTV(bp.m_sets[1].m_root, btDbvtVolume::FromMM(min, max), collect);
}

// Turns a Bullet object and a child index back into the collider it stands for. The user index
// says what kind of owner the user pointer holds, so the two must be set together, as
// placeCollider and rebuildBody do.
Collider* BulletWorld::resolve(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerBody) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        // A body with a single part needs no index, so a caller that has none (-1) still gets its
        // collider.
        if (rb->m_parts.size() == 1) return rb->m_parts[0];
        // Child i of the compound is m_parts[i], an order rebuildBody sets up. An index outside
        // the list gives null, and callers skip such a hit.
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < rb->m_parts.size()) return rb->m_parts[childIndex];
    }
    return nullptr;
}

// For a body this is the body itself; for a separate collider object it is the body that collider
// rides on, or null when it stands alone.
Rigidbody* BulletWorld::ownerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerBody) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer())->m_body;
    return nullptr;
}

// Finds a collider's shape and world placement in either of its two forms: an object of its own,
// or a child of a body's compound. It fails for one that is not placed or whose compound has not
// been built yet.
bool BulletWorld::colliderShape(const Collider& c, const btCollisionShape*& shape, btTransform& wt) {
    if (!c.m_placed || !c.m_shape) return false;
    shape = c.m_shape.get();
    if (c.m_object) {
        wt = c.m_object->getWorldTransform();
        return true;
    }
    // The child index stays -1 from placing until rebuildBody has run, so this test keeps a fresh
    // part from reading a compound it is not in.
    if (c.m_body && c.m_body->m_rb && c.m_body->m_compound && c.m_childIndex >= 0) {
        // Body frame times child frame gives the world frame. With an unrotated body at (10, 0, 0)
        // and a child at (0, 2, 0), the collider is at (10, 2, 0).
        wt = c.m_body->m_rb->getWorldTransform() * c.m_body->m_compound->getChildTransform(c.m_childIndex);
        return true;
    }
    return false;
}

// Tells whether a point lies strictly inside a collider, working in the shape's own frame where
// the boxes and capsules are axis-aligned. Queries use it to leave out what they started in.
bool BulletWorld::colliderContains(const Collider& c, const btVector3& p) {
    const btCollisionShape* shape = nullptr;
    btTransform wt;
    if (!colliderShape(c, shape, wt)) return false;
    const btVector3 lp = wt.invXform(p);
    // Points within this distance of the surface count as outside. A ray starting exactly on a
    // wall, at 0.5 from the centre of a box of half extent 0.5, can therefore still hit that wall.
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
            // The height is held to the segment's ends. With half height 0.6 and radius 0.4, a
            // point 0.9 up the axis is measured from 0.6: its distance is 0.3, so it is inside.
            q[up] = std::max(-cap->getHalfHeight(), std::min(cap->getHalfHeight(), lp[up]));
            return (lp - q).length() < cap->getRadius() - eps;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            btGjkEpaSolver2::sResults res;
            auto* convex = static_cast<const btConvexShape*>(shape);
            btScalar d = btGjkEpaSolver2::SignedDistance(p, 0, convex, wt, res);
            return d - convex->getMargin() < -eps;
        }
        default:
            // Other kinds of shape are answered as not containing the point, so a query starting
            // within one can still report it.
            return false;
    }
}

// Decides which objects may become a broadphase pair at all. It stands in for Bullet's own group
// and mask test, so the rules here must cover everything that test would have refused.
bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return true;
    if (!o0->getUserIndex() || !o1->getUserIndex()) return true;  // a query object
    if (Broadphase::pairless(p0) || Broadphase::pairless(p1)) return false;
    // Two objects that do not move cannot start or end a contact. Refusing them here keeps the
    // static level from filling the pair cache.
    if (!isMovingObject(o0) && !isMovingObject(o1)) return false;
    Rigidbody* b0 = ownerBody(o0);
    // A body does not pair with its own triggers. The null test matters: two colliders without a
    // body both give null, and must not be taken for parts of one body.
    return !(b0 && b0 == ownerBody(o1));
}

// The second filter, asked for pairs the broadphase let through before their contacts are
// computed. Layer and pair rules are read at this point, so changing them needs no refiling of
// objects.
bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (!btCollisionDispatcher::needsCollision(o0, o1)) return false;
    if (!o0->getUserIndex() || !o1->getUserIndex()) return true;
    // Left null when the object is a body: its user pointer is then a Rigidbody, and casting it to
    // a Collider would be wrong.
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

// ---- The service --------------------------------------------------------------------------------------

Physics::Physics() : m_world(std::make_unique<BulletWorld>(*this)) {
    m_layerNames[0] = "Default";
    m_layerNames[1] = "TransparentFX";
    m_layerNames[2] = "IgnoreRaycast";
    m_layerNames[4] = "Water";
    m_layerNames[5] = "UI";
    // Gives Bullet the starting gravity, which it would otherwise not learn of until the first
    // setGravity.
    m_world->world.setGravity(bt(m_gravity));
}

Physics::~Physics() {
    // Components normally leave first (the scene goes before the services); whatever is still in the world
    // is taken out so Bullet does not see freed objects.
    btCollisionObjectArray& objs = m_world->world.getCollisionObjectArray();
    // Counting down suits the removal: Bullet moves the last object into the gap and shortens the
    // array, so a forward loop would skip objects.
    for (int i = objs.size() - 1; i >= 0; i--) m_world->world.removeCollisionObject(objs[i]);
}

const std::string& Physics::layerName(int layer) const {
    // A static string, because the function returns a reference that must outlive the call even
    // for a layer out of range.
    static const std::string empty;
    return layer >= 0 && layer < kLayerCount ? m_layerNames[static_cast<size_t>(layer)] : empty;
}

int Physics::nameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; i++) {
        if (m_layerNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

void Physics::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) m_layerNames[static_cast<size_t>(layer)] = std::move(name);
}

// Builds a mask with one bit for each known name; unknown names add nothing. "Default" (0) and
// "Water" (4) give 1 + 16 = 17.
LayerMask Physics::getMask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (auto n : names) {
        int l = nameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    // Sets or clears one bit of one row. Both rows are written below, which keeps the table
    // symmetric and lets solidPairAllowed look at one row: ignoring 2 against 5 sets bit 5 in row
    // 2 and bit 2 in row 5.
    auto set = [&](int r, int c) {
        if (ignore) {
            m_layerIgnore[static_cast<size_t>(r)] |= 1u << c;
        } else {
            m_layerIgnore[static_cast<size_t>(r)] &= ~(1u << c);
        }
    };
    set(a, b);
    set(b, a);
    // Any pair in the world may have a collider on either layer, so the cached contacts of all
    // pairs are dropped rather than searched for the affected ones.
    cleanPairs(nullptr, nullptr);
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (m_layerIgnore[static_cast<size_t>(a)] >> b) & 1u;
}

// Pairs are kept by id and not by pointer, so the rule lasts while a collider is disabled and
// placed again. It ends when one of the two is destroyed.
void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // The rule may be set before the collider was ever registered, so the id is given here if
    // needed. colliderChanged keeps an id that is already there.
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

// The one rule for whether two solids may touch, shared by the dispatcher, the compound child
// filter and the event collection. The layers index the table unchecked, so an object's layer must
// be within kLayerCount.
bool Physics::solidPairAllowed(const Collider& a, const Collider& b) const {
    int la = a.gameObject().layer(), lb = b.gameObject().layer();
    if ((m_layerIgnore[static_cast<size_t>(la)] >> lb) & 1u) return false;
    // The test for an empty set saves building and looking up a key in the usual inner loop when
    // no pair is ignored.
    return m_ignoredPairs.empty() || !m_ignoredPairs.count(keyOf(a.m_id, b.m_id));
}

// Rules changed: drop the cached contact state of the affected pairs so no stale contact is solved.
void Physics::cleanPairs(Collider* a, Collider* b) {
    btOverlappingPairCache* cache = m_world->broadphase.getOverlappingPairCache();
    auto clean = [&](Collider* c) {
        if (!c || !c->m_placed) return;
        // A part of a compound has no object of its own, so its body's object is cleaned. That
        // drops the cached contacts of the whole body, which are computed anew in the next step.
        btCollisionObject* o = c->m_object ? c->m_object.get()
                                           : (c->m_body && c->m_body->m_rb ? c->m_body->m_rb.get() : nullptr);
        if (o && o->getBroadphaseHandle()) cache->cleanProxyFromPairs(o->getBroadphaseHandle(), &m_world->dispatcher);
    };
    if (!a && !b) {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        // The pair itself stays in the cache and just its collision algorithm, with the contacts
        // it holds, is thrown away; the boxes still overlap and need no new search.
        for (int i = 0; i < pairs.size(); i++) cache->cleanOverlappingPair(pairs[i], &m_world->dispatcher);
        return;
    }
    clean(a);
    clean(b);
}

void Physics::setGravity(const Vec3& g) {
    m_gravity = g;
    m_world->world.setGravity(bt(g));
    // rebuildBody takes bodies out of the world's own gravity, so a new value must be handed to
    // each of them through its properties.
    for (Rigidbody* rb : m_bodies) rb->applyProps();
}

// ---- Registration -------------------------------------------------------------------------------------

void Physics::colliderChanged(Collider& c) {
    // Lists derived from the set of colliders, such as a mover's subtree in syncTransforms,
    // compare this count to learn that they are out of date.
    m_colliderEpoch++;
    if (!c.m_registered) {
        c.m_registered = true;
        if (!c.m_id) c.m_id = nextColliderId();
        m_live.push_back(&c);
        if (c.isMover()) m_movers.push_back(&c);
    }
    // The flag keeps the collider from being queued twice.
    if (!c.m_dirty) {
        c.m_dirty = true;
        m_dirtyColliders.push_back(&c);
    }
}

// Takes a collider out of the world but keeps its id, contact records and ignored pairs, so it can
// return later as the same collider.
void Physics::colliderRemoved(Collider& c) {
    m_colliderEpoch++;
    if (!c.m_registered) return;
    // Must come while the collider still knows its body, because that body has to lose the part
    // and be queued for a new compound.
    unplaceCollider(c);
    c.m_registered = false;
    c.m_dirty = false;
    m_live.erase(std::remove(m_live.begin(), m_live.end(), &c), m_live.end());
    m_movers.erase(std::remove(m_movers.begin(), m_movers.end(), &c), m_movers.end());
    m_dirtyColliders.erase(std::remove(m_dirtyColliders.begin(), m_dirtyColliders.end(), &c), m_dirtyColliders.end());
}

// The final removal. The records and ignored pairs go by id as well, so a contact that was open
// ends without an exit event.
void Physics::colliderDestroyed(Collider& c) {
    colliderRemoved(c);
    for (auto it = m_records.begin(); it != m_records.end();) {
        it = (it->first.first == c.m_id || it->first.second == c.m_id) ? m_records.erase(it) : std::next(it);
    }
    for (auto it = m_ignoredPairs.begin(); it != m_ignoredPairs.end();) {
        it = (it->first == c.m_id || it->second == c.m_id) ? m_ignoredPairs.erase(it) : std::next(it);
    }
    // Freed after colliderRemoved has taken the collider's own object out of the world, since
    // Bullet holds plain pointers to both.
    c.m_shape.reset();
    c.m_object.reset();
}

// Registers a body on its first call and queues it for rebuilding, once however often it changes
// before the next flush.
void Physics::rigidbodyChanged(Rigidbody& rb) {
    if (!rb.m_registered) {
        rb.m_registered = true;
        m_bodies.push_back(&rb);
        // Colliders below it now ride on it.
        for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
            // These colliders were placed when the body was not there, alone or on a body further
            // up. Placing them again makes them look upward and find this one; unregistered ones
            // do so when they are registered.
            if (c->m_registered) colliderChanged(*c);
        }
    }
    if (!rb.m_dirty) {
        rb.m_dirty = true;
        m_dirtyBodies.push_back(&rb);
    }
}

// Takes a body out of the world and sends its colliders looking for a new place. The Rigidbody
// keeps its Bullet object, so rebuildBody can use it again if the body returns.
void Physics::rigidbodyRemoved(Rigidbody& rb) {
    if (!rb.m_registered) return;
    if (rb.m_inWorld) m_world->world.removeRigidBody(rb.m_rb.get());
    rb.m_inWorld = false;
    rb.m_registered = false;
    rb.m_dirty = false;
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), &rb), m_bodies.end());
    m_dirtyBodies.erase(std::remove(m_dirtyBodies.begin(), m_dirtyBodies.end(), &rb), m_dirtyBodies.end());
    // Its colliders find their new place (alone, or on a body further up).
    std::vector<Collider*> riders = rb.m_parts;
    riders.insert(riders.end(), rb.m_triggers.begin(), rb.m_triggers.end());
    for (Collider* c : riders) {
        // The links are cut by hand, so the later placing does not go looking in this body's
        // lists. Until then m_placed is false, and queries and events pass the collider over.
        c->m_body = nullptr;
        c->m_childIndex = -1;
        c->m_placed = false;
        if (c->m_registered) colliderChanged(*c);
    }
    rb.m_parts.clear();
    rb.m_triggers.clear();
}

void Physics::rigidbodyPropsChanged(Rigidbody& rb) {
    // A body that is not in the world needs nothing now: rebuildBody applies its properties when
    // it puts it in.
    if (rb.m_inWorld) rb.applyProps();
}

// Undoes placeCollider in whichever form it left the collider, and does nothing harmful when the
// collider was not placed. The shape is kept, since a body's old compound may still point at it
// until the rebuild.
void Physics::unplaceCollider(Collider& c) {
    m_colliderEpoch++;
    if (c.m_object && c.m_object->getBroadphaseHandle()) m_world->world.removeCollisionObject(c.m_object.get());
    if (Rigidbody* rb = c.m_body) {
        auto drop = [&](std::vector<Collider*>& v) {
            auto it = std::find(v.begin(), v.end(), &c);
            if (it == v.end()) return false;
            v.erase(it);
            return true;
        };
        // Losing a solid part makes the compound out of date, but losing a trigger does not. The
        // test for m_registered matters, because rigidbodyChanged would register a removed body
        // again.
        if (drop(rb->m_parts) && rb->m_registered) rigidbodyChanged(*rb);
        drop(rb->m_triggers);
    }
    c.m_body = nullptr;
    c.m_childIndex = -1;
    c.m_placed = false;
}

// Decides what a collider is in Bullet's world and builds it. A solid under a registered body
// becomes one of its parts; a trigger gets its own object even there, and so does a mover or a
// collider without a body.
void Physics::placeCollider(Collider& c) {
    unplaceCollider(c);
    Rigidbody* rb = nullptr;
    // A mover does not join a body above it. For the rest the search starts at the collider's own
    // object and goes up, so the nearest registered body wins.
    if (!c.isMover()) {
        for (Transform* t = &c.transform(); t && !rb; t = t->parent()) {
            for (Rigidbody* r : t->gameObject().getComponents<Rigidbody>()) {
                if (r->m_registered) {
                    rb = r;
                    break;
                }
            }
        }
    }
    Vec3 s = glm::abs(c.transform().lossyScale());
    // A scale of zero would give a flat, degenerate shape, so each axis is at least 0.0001.
    // syncTransforms applies the same limit before comparing; if the two differed, such a collider
    // would be rebuilt at every look.
    s = glm::max(s, Vec3(1e-4f));
    // Dynamic bodies and triggers ask for a convex shape. Static and kinematic solids may use
    // whatever buildShape offers.
    const bool needConvex = c.m_isTrigger || (rb && !rb->m_kinematic);
    c.m_shape = c.buildShape(s, needConvex);
    // Hits and child filters get back to the collider through the shape, so every newly built
    // shape needs this pointer.
    c.m_shape->setUserPointer(&c);
    c.m_builtScale = s;
    if (c.isMover()) {
        auto dm = static_cast<CharacterController&>(c).dims();
        // For a mover this field holds its radius and half height instead of a scale.
        // syncTransforms compares it with the current sizes to notice an animated change.
        c.m_builtScale = Vec3(dm.radius, dm.halfHeight, 0);
    }
    // Marks the transform as already followed, so the next sync leaves this collider alone until
    // it moves again.
    c.m_stamp = c.transform().changeStamp();
    c.m_placed = true;
    if (rb && !c.m_isTrigger) {
        c.m_body = rb;
        rb->m_parts.push_back(&c);
        // No object is made for a part: it enters the world when flushDirty rebuilds the body,
        // which happens after the colliders are placed.
        rigidbodyChanged(*rb);
        return;
    }
    c.m_object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.m_object;
    o.setCollisionShape(c.m_shape.get());
    o.setUserIndex(kOwnerCollider);
    o.setUserPointer(&c);
    Vec3 p;
    Quat q;
    c.frame(p, q);
    o.setWorldTransform(bt(p, q));
    // A trigger is there to be overlapped and must not push anything.
    int flags = c.m_isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (rb || c.isMover()) {
        // These move by having their transform set, not by forces. They are kept awake, as Bullet
        // would otherwise put them to sleep between moves.
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // A collider with no body starts asleep, so Bullet spends no work on it until something
        // moves it.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    // Solid parts have returned by now, so a body here means the collider is a trigger riding on
    // it. writeBackBodies moves such triggers by hand.
    if (rb) {
        c.m_body = rb;
        rb->m_triggers.push_back(&c);
    }
    // Groups are left open because BulletWorld::Filter decides the pairs.
    m_world->world.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// Builds the body's compound from its parts and puts it into the world afresh. Its parts must
// already be placed, since their shapes are used here.
void Physics::rebuildBody(Rigidbody& rb) {
    rb.m_dirty = false;
    // Taken out before its shape and mass change, so that pairs and contacts of the old shape go
    // with it. It is added again below with a filter that suits its present parts.
    if (rb.m_inWorld) m_world->world.removeRigidBody(rb.m_rb.get());
    rb.m_inWorld = false;
    if (!rb.m_registered) return;
    const btTransform frame = bt(rb.transform().position(), rb.transform().rotation());
    const btTransform inv = frame.inverse();
    btCollisionShape* shape = nullptr;
    if (rb.m_parts.empty()) {
        if (!rb.m_empty) rb.m_empty = std::make_unique<btSphereShape>(0.05f);
        shape = rb.m_empty.get();
    } else {
        rb.m_compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.m_parts.size()));
        for (size_t i = 0; i < rb.m_parts.size(); i++) {
            Collider* c = rb.m_parts[i];
            Vec3 p;
            Quat q;
            c->frame(p, q);
            // A child's place is relative to the body: the inverse body frame times the collider's
            // world frame. A body at x = 10 with a collider at x = 12, both unrotated, gives a
            // child at x = 2.
            rb.m_compound->addChildShape(inv * bt(p, q), c->m_shape.get());
            // This index must match the position in m_parts, because resolve() uses it to turn a
            // hit on the compound into a collider.
            c->m_childIndex = static_cast<int>(i);
            c->m_stamp = c->transform().changeStamp();
        }
        shape = rb.m_compound.get();
    }
    // Bullet takes a mass of zero to mean that forces cannot move the body. That is right for a
    // kinematic one, but a dynamic body must stay above zero whatever mass it was given.
    const float mass = rb.m_kinematic ? 0.0f : std::max(rb.m_mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (!rb.m_rb) {
        // There is no motion state: transforms are written to the body and read back directly by
        // syncTransforms and writeBackBodies.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        rb.m_rb = std::make_unique<btRigidBody>(info);
    } else {
        // The old compound was freed when the new one was made, so the body must get the new shape
        // before anything reads it.
        rb.m_rb->setCollisionShape(shape);
        rb.m_rb->setMassProps(mass, inertia);
        rb.m_rb->updateInertiaTensor();
    }
    btRigidBody& b = *rb.m_rb;
    b.setUserIndex(kOwnerBody);
    b.setUserPointer(&rb);
    b.setWorldTransform(frame);
    // Set to the same frame as the body itself, so the placement does not look like motion in the
    // next step.
    b.setInterpolationWorldTransform(frame);
    // Stops Bullet from giving the body the world's gravity, so that the body's own properties can
    // decide it.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.m_kinematic) {
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A rebuilt dynamic body starts awake with its sleep timer at zero, since its new shape
        // may no longer rest where it was.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    // A body without a solid collider of its own stands on a stand-in shape that must touch nothing:
    // a filter mask of 0 keeps it out of every pair.
    const int filter = rb.m_parts.empty() ? 0 : btBroadphaseProxy::AllFilter;
    m_world->world.addRigidBody(&b, filter, filter);
    rb.m_inWorld = true;
    rb.m_stamp = rb.transform().changeStamp();
    rb.applyProps();
}

void Physics::flushDirty() {
    // Colliders first: they decide which bodies need a new compound.
    while (!m_dirtyColliders.empty() || !m_dirtyBodies.empty()) {
        std::vector<Collider*> cs;
        // The list is swapped out before the walk, because placing can add to it, and growing a
        // vector while walking it would break the loop.
        cs.swap(m_dirtyColliders);
        for (Collider* c : cs) {
            // A cleared flag means the collider was handled or removed since it was queued.
            if (!c->m_dirty) continue;
            c->m_dirty = false;
            if (c->m_registered) placeCollider(*c);
        }
        // A body should be rebuilt after all its parts are known, so newly queued colliders go
        // first.
        if (!m_dirtyColliders.empty()) continue;
        std::vector<Rigidbody*> bs;
        bs.swap(m_dirtyBodies);
        for (Rigidbody* rb : bs) {
            if (rb->m_dirty) rebuildBody(*rb);
        }
    }
}

// Brings the world up to date; step() and the queries call it first. Placing comes before
// following, because syncTransforms moves just what is already placed.
void Physics::prepare() {
    flushDirty();
    syncTransforms(false);
}

// Follows transforms that scripts, animations or parents moved since the last look, comparing each
// transform's change stamp: nothing is touched when nothing moved.
void Physics::syncTransforms(bool all) {
    btCollisionWorld& w = m_world->world;
    bool rebuilt = false;
    // Moves one separate collider object to where its transform is now. It must not be given a
    // part of a compound, which has no object of its own.
    auto follow = [&](Collider* c) {
        const uint64_t stamp = c->transform().changeStamp();
        if (stamp == c->m_stamp) return;
        c->m_stamp = stamp;
        if (!c->isMover()) {
            Vec3 s = glm::max(glm::abs(c->transform().lossyScale()), Vec3(1e-4f));
            // A shape has its scale built in, so a new scale needs a new shape. The tolerance of
            // one millionth keeps rounding in a parent's rotation from causing rebuilds.
            if (glm::any(glm::greaterThan(glm::abs(s - c->m_builtScale), Vec3(1e-6f)))) {
                colliderChanged(*c);
                rebuilt = true;
                return;
            }
        }
        Vec3 p;
        Quat q;
        c->frame(p, q);
        c->m_object->setWorldTransform(bt(p, q));
        // The world does not refresh the boxes of resting objects by itself, so one that moved
        // needs this or the broadphase would keep it at its old place.
        w.updateSingleAabb(c->m_object.get());
    };
    // Movers: their sizes are plain fields (animation curves write them), so look at them every time.
    for (Collider* c : m_movers) {
        if (!c->m_placed || !c->m_object) continue;
        auto d = static_cast<CharacterController*>(c)->dims();
        if (d.radius != c->m_builtScale.x || d.halfHeight != c->m_builtScale.y) {
            c->m_shape = c->buildShape(Vec3(1), true);
            c->m_shape->setUserPointer(c);
            c->m_builtScale = Vec3(d.radius, d.halfHeight, 0);
            c->m_object->setCollisionShape(c->m_shape.get());
            // The cached contacts belong to the old shape and would be solved once more if they
            // stayed.
            if (c->m_object->getBroadphaseHandle())
                w.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(c->m_object->getBroadphaseHandle(),
                                                                                  &m_world->dispatcher);
            // The transform itself may not have changed, so its stamp is cleared to make follow()
            // refresh the placement and the box for the new shape.
            c->m_stamp = 0;
        }
        follow(c);
    }
    const uint64_t counter = Transform::changeCounter();
    // The counter rises with transform changes anywhere, so an equal value means that nothing
    // moved since the last look. The movers' sizes are checked before this exit because they are
    // not part of any transform.
    if (!all && counter == m_lastCounter) {
        if (rebuilt) flushDirty();
        return;
    }
    // The shortcut holds while the counter is still where moverWrote left it. A later change by
    // anything else makes the two differ, and all colliders are looked at.
    if (!all && m_soleMover && counter == m_soleMoverCounter) {
        // Only a mover moved, with whatever it carries: follow the colliders of its subtree alone.
        if (m_moverSubtreeOf != m_soleMover || m_moverSubtreeEpoch != m_colliderEpoch ||
            m_moverSubtreeHierarchy != Transform::hierarchyCounter()) {
            // The list of colliders below the mover is kept between calls and gathered again when
            // the mover, the set of colliders or the hierarchy has changed.
            m_moverSubtree.clear();
            std::vector<Transform*> stack{&m_soleMover->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                for (auto& comp : t->gameObject().components()) {
                    auto* c = dynamic_cast<Collider*>(comp.get());
                    // Other movers carried along are left out, as the loop over m_movers has
                    // already followed them.
                    if (c && !c->isMover()) m_moverSubtree.push_back(c);
                }
                for (Transform* ch : t->children()) stack.push_back(ch);
            }
            m_moverSubtreeOf = m_soleMover;
            m_moverSubtreeEpoch = m_colliderEpoch;
            m_moverSubtreeHierarchy = Transform::hierarchyCounter();
        }
        // A rescale found on the way marks a collider dirty (and so changes the epoch) but adds and
        // removes nothing: the list holds for the rest of this walk.
        for (Collider* c : m_moverSubtree) {
            if (c->m_placed && c->m_object) follow(c);
        }
    } else {
        for (Collider* c : m_live) {
            // Parts of compounds have no object and are handled with their bodies below.
            if (c->m_placed && c->m_object && !c->isMover()) follow(c);
        }
    }
    // The note is used up: the next shortcut needs a new moverWrote.
    m_soleMover = nullptr;
    for (Rigidbody* rb : m_bodies) {
        if (!rb->m_inWorld) continue;
        bool moved = rb->transform().changeStamp() != rb->m_stamp;
        // A part can move on its body while the body stays where it is, so the stamps of the parts
        // count as well.
        for (Collider* c : rb->m_parts) moved = moved || c->transform().changeStamp() != c->m_stamp;
        if (!moved) continue;
        bool rescaled = false;
        for (Collider* c : rb->m_parts) {
            Vec3 s = glm::max(glm::abs(c->transform().lossyScale()), Vec3(1e-4f));
            if (glm::any(glm::greaterThan(glm::abs(s - c->m_builtScale), Vec3(1e-6f)))) {
                // Queues the part for a new shape, and placing it queues the body. The compound is
                // then rebuilt as a whole at the end, so nothing further is done for this body
                // here.
                colliderChanged(*c);
                rescaled = true;
            }
        }
        if (rescaled) {
            rebuilt = true;
            continue;
        }
        btRigidBody& b = *rb->m_rb;
        const btTransform frame = bt(rb->transform().position(), rb->transform().rotation());
        b.setWorldTransform(frame);
        // A kinematic body keeps its old interpolation frame, because Bullet works out its
        // velocity from the difference between the two; that is how a moving platform pushes what
        // it meets.
        if (!rb->m_kinematic) {
            // A script put a dynamic body somewhere: it is a teleport, not a motion.
            b.setInterpolationWorldTransform(frame);
            b.activate(true);
        }
        if (rb->m_compound) {
            const btTransform inv = frame.inverse();
            bool childMoved = false;
            for (size_t i = 0; i < rb->m_parts.size(); i++) {
                Vec3 p;
                Quat q;
                rb->m_parts[i]->frame(p, q);
                btTransform local = inv * bt(p, q);
                const btTransform& old = rb->m_compound->getChildTransform(static_cast<int>(i));
                // Compared as squares: 1e-12 stands for a distance of one millionth. Children that
                // kept their place on the body, the usual case when the whole body moves, are left
                // alone.
                if ((local.getOrigin() - old.getOrigin()).length2() > 1e-12f ||
                    (local.getRotation() - old.getRotation()).length2() > 1e-12f) {
                    // The false puts off the compound's own bounds, which are worked out once
                    // after the loop instead of once for each child.
                    rb->m_compound->updateChildTransform(static_cast<int>(i), local, false);
                    childMoved = true;
                }
                rb->m_parts[i]->m_stamp = rb->m_parts[i]->transform().changeStamp();
            }
            if (childMoved) rb->m_compound->recalculateLocalAabb();
        }
        rb->m_stamp = rb->transform().changeStamp();
        w.updateSingleAabb(&b);
    }
    if (rebuilt) {
        flushDirty();
    }
    // Read again at the end, so that changes made on the way count as seen.
    m_lastCounter = Transform::changeCounter();
}

// Called after a mover has moved its transform, with the counter's value from before. If the last
// sync ended at 40 and the mover raised the counter from 40 to 43, a sync at 43 need follow just
// its subtree; at 44 something else moved too.
void Physics::moverWrote(Collider* mover, uint64_t before) {
    if (before == m_lastCounter && (!m_soleMover || m_soleMover == mover)) {
        m_soleMover = mover;
        m_soleMoverCounter = Transform::changeCounter();
    } else {
        m_soleMover = nullptr;  // other things moved too: the next sync looks at everything
    }
}

// Copies the simulated placement of awake dynamic bodies to their transforms. Kinematic bodies are
// led by their transforms instead, and sleeping ones have not moved.
void Physics::writeBackBodies() {
    for (Rigidbody* rb : m_bodies) {
        if (!rb->m_inWorld || rb->m_kinematic || !rb->m_rb->isActive()) continue;
        const btTransform& t = rb->m_rb->getWorldTransform();
        rb->transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
        // The stamp is taken after the write. Without it the next sync would take the simulation's
        // own result for a script's teleport and wake the body again.
        rb->m_stamp = rb->transform().changeStamp();
        for (Collider* c : rb->m_parts) c->m_stamp = c->transform().changeStamp();
        for (Collider* c : rb->m_triggers) {
            if (!c->m_object) continue;
            Vec3 p;
            Quat q;
            c->frame(p, q);
            // Bullet does not know that a trigger belongs to the body, so its object is brought
            // along here, before collectEvents tests it for overlaps.
            c->m_object->setWorldTransform(bt(p, q));
            m_world->world.updateSingleAabb(c->m_object.get());
            c->m_stamp = c->transform().changeStamp();
        }
    }
}

// ---- The step -----------------------------------------------------------------------------------------

void Physics::onFixedStep() { step(static_cast<float>(Time::kFixedStep)); }

// Advances the world by dt. The order matters: events are collected after the transforms are
// written back, and delivered when the step's own work is done, because behaviours may change the
// scene.
void Physics::step(float dt) {
    prepare();
    for (Rigidbody* rb : m_bodies) {
        // The solver changes velocities on impact, so the speed before the step is kept for the
        // relative velocity that collision events report.
        if (rb->m_inWorld) rb->m_preStepVelocity = toVec(rb->m_rb->getLinearVelocity());
    }
    m_inStep = true;
    // With zero substeps Bullet makes one step of exactly dt, and does not divide the time or keep
    // a remainder.
    m_world->world.stepSimulation(dt, 0);
    m_inStep = false;
    m_steps++;
    rebalanceStaticTree();
    writeBackBodies();
    // Writing the bodies back raised the counter. Taking it as seen lets the first query after the
    // step skip the walk over all colliders.
    m_lastCounter = Transform::changeCounter();
    collectEvents();
    deliverEvents();
}

namespace {
// Grows `acc` (holding `n` boxes so far) by `box`.
void grow(btDbvtVolume& acc, int n, const btDbvtVolume& box) {
    // The first box is copied, since an empty volume has no bounds that could be merged.
    if (!n) {
        acc = box;
        return;
    }
    btDbvtVolume merged;
    Merge(acc, box, merged);
    acc = merged;
}

// Half the surface of a box, which is enough for comparing costs: sides 2, 3 and 4 give 6 + 12 + 8
// = 26.
float halfArea(const btDbvtVolume& v) {
    const btVector3 l = v.Lengths();
    return l.x() * l.y() + l.y() * l.z() + l.z() * l.x();
}

// Builds a tree over `leaves[begin, end)` top down, splitting each set where the surface area
// heuristic says a ray or a box is least likely to have to open both halves.
btDbvtNode* buildByArea(std::vector<btDbvtNode*>& leaves, size_t begin, size_t end, btDbvtNode* parent) {
    // A single leaf is used as it is, and the recursion ends. The range must hold at least one
    // leaf.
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
        // All centres agree on this axis, so it cannot divide the set, and the bin formula would
        // divide by nearly zero.
        if (extent < 1e-6f) continue;
        btDbvtVolume box[kBins];
        int count[kBins] = {};
        for (size_t i = begin; i < end; i++) {
            const float c = leaves[i]->volume.Center()[axis];
            // Sorts a centre into one of 16 bins: 3 along an extent of 8 gives 3 / 8 * 16 = bin 6.
            // The farthest centre gives 16 and is held to 15.
            const int b = std::min(kBins - 1, static_cast<int>((c - cmin[axis]) / extent * kBins));
            // The count is passed as it was before the increment, so the first box of a bin starts
            // it and later ones grow it.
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
            // A split with one side empty would not divide anything.
            if (!n || !leftCount[b - 1]) continue;
            // Each side costs its area times its leaves. Half areas of 10 with 3 leaves and 20
            // with 5 cost 30 + 100 = 130; the split with the lowest sum wins.
            const float cost = leftArea[b - 1] * leftCount[b - 1] + halfArea(acc) * n;
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                // Split b sends the bins below b to the left and the rest to the right.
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
                                     // The same formula as in the counting above, so that the
                                     // leaves fall on the sides whose cost was measured.
                                     return std::min(kBins - 1, static_cast<int>((c - cmin[bestAxis]) / extent * kBins)) <
                                            bestSplit;
                                 });
        mid = static_cast<size_t>(it - leaves.begin());
        // Should one side come out empty, the range is halved instead; otherwise the recursion
        // would not end.
        if (mid == begin || mid == end) mid = begin + (end - begin) / 2;
    }
    // Allocated the way Bullet allocates its own nodes: it frees them when the tree changes.
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = buildByArea(leaves, begin, mid, node);
    node->childs[1] = buildByArea(leaves, mid, end, node);
    // Done after both halves are built, because the node's box is the union of theirs.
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
    // Waits until the number of leaves has changed by 64: a tree balanced at 500 is rebuilt at 564
    // or at 436.
    if (std::abs(resting.m_leaves - m_balancedLeaves) < 64) return;
    m_balancedLeaves = resting.m_leaves;
    // An empty tree or a single leaf has nothing to arrange.
    if (!resting.m_root || resting.m_root->isleaf()) return;
    std::vector<btDbvtNode*> leaves, stack{resting.m_root};
    leaves.reserve(static_cast<size_t>(resting.m_leaves));
    while (!stack.empty()) {
        btDbvtNode* n = stack.back();
        stack.pop_back();
        if (n->isleaf()) {
            // Leaves are kept as they are because the proxies point at them. Just the inner nodes
            // are freed and made anew.
            leaves.push_back(n);
            continue;
        }
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
        // The children were pushed beforehand, since the node cannot be read once it is gone.
        n->~btDbvtNode();
        btAlignedFree(n);
    }
    resting.m_root = buildByArea(leaves, 0, leaves.size(), nullptr);
    // This is the path Bullet's gradual reshuffling had reached in the old tree, so it starts over
    // with the new one.
    resting.m_opath = 0;
}

void Physics::onSceneUnloading() {
    // The scene's objects go now; their contacts end with them, without events.
    m_records.clear();
    // Events that were collected but not delivered would name objects of the scene that is going.
    m_events.clear();
}

// Finds which colliders touch now, first the solids from Bullet's manifolds and then the triggers
// by a test of their own, and compares that with the records of the step before. A pair that is
// new gives an enter, one found again a stay, and one no longer found an exit.
void Physics::collectEvents() {
    struct Found {
        Collider* a;
        Collider* b;
        bool trigger;
        std::vector<ContactPoint> points;  // a's view
    };
    // Ordered by key, so enter and stay events come in order of collider ids, whatever order
    // Bullet keeps its pairs in.
    std::map<Key, Found> found;
    btDispatcher& disp = m_world->dispatcher;
    const int n = disp.getNumManifolds();
    for (int i = 0; i < n; i++) {
        btPersistentManifold* m = disp.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (!count) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Contacts between two sides that forces cannot move are not reported as collisions.
        const bool dynamicSide = isDynamicObject(o0) || isDynamicObject(o1);
        for (int j = 0; j < count; j++) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Resolved for each point, as its index names the child of the compound that was
            // touched.
            Collider* c0 = BulletWorld::resolve(o0, pt.m_index0);
            Collider* c1 = BulletWorld::resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->m_placed || !c1->m_placed) continue;
            const bool trigger = c0->m_isTrigger || c1->m_isTrigger;
            const float d = pt.getDistance();
            // Solids need a point within the slop of 0.01; triggers are left to the test below.
            // The layer and pair rules are asked again so that a contact kept from before a change
            // of rules is not reported.
            if (trigger || d > kContactSlop || !dynamicSide || !solidPairAllowed(*c0, *c1)) continue;
            Key k = keyOf(c0->m_id, c1->m_id);
            auto it = found.find(k);
            // One pair may have several manifolds and points, which are all gathered under the one
            // key.
            if (it == found.end()) {
                // Side a is the one with the smaller id, as in the key, so that a pair keeps its
                // sides from step to step however Bullet orders it.
                Collider* a = c0->m_id < c1->m_id ? c0 : c1;
                Collider* b = a == c0 ? c1 : c0;
                it = found.emplace(k, Found{a, b, trigger, {}}).first;
            }
            if (!trigger) {
                ContactPoint cp;
                cp.point = toVec(pt.getPositionWorldOnB());
                const Vec3 nB = toVec(pt.m_normalWorldOnB);  // from body1 toward body0
                // The normal is stored so that it points toward a. If a is Bullet's second body,
                // it has to be turned round.
                cp.normal = it->second.a == c0 ? nB : -nB;
                cp.separation = d;
                cp.thisCollider = it->second.a;
                cp.otherCollider = it->second.b;
                it->second.points.push_back(cp);
            }
        }
    }

    // Triggers: a fresh overlap test of every broadphase pair that has a trigger on one side.
    struct TriggerTest : btCollisionWorld::ContactResultCallback {
        std::vector<std::pair<Collider*, Collider*>> overlaps;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // A trigger needs a real overlap: surfaces that just touch, at distance zero, do not
            // count.
            if (cp.getDistance() < 0) {
                overlaps.emplace_back(BulletWorld::resolve(w0->getCollisionObject(), i0),
                                      BulletWorld::resolve(w1->getCollisionObject(), i1));
            }
            return 0;
        }
    };
    btBroadphasePairArray& pairs = m_world->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    // The pairs are copied out first, so the tests do not run while Bullet's own array is being
    // walked.
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> triggerPairs;
    for (int i = 0; i < pairs.size(); i++) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!o0->getUserIndex() || !o1->getUserIndex()) continue;
        auto trig = [](const btCollisionObject* o) {
            return o->getUserIndex() == kOwnerCollider && static_cast<const Collider*>(o->getUserPointer())->m_isTrigger;
        };
        if (trig(o0) || trig(o1)) triggerPairs.emplace_back(o0, o1);
    }
    m_world->dispatcher.testingTriggers = true;
    for (auto& [o0, o1] : triggerPairs) {
        TriggerTest cb;
        m_world->world.contactPairTest(o0, o1, cb);
        for (auto& [c0, c1] : cb.overlaps) {
            if (!c0 || !c1 || c0 == c1 || !c0->m_placed || !c1->m_placed) continue;
            // Layer and pair rules are not asked here; they hold for solids, so ignored layers
            // still meet each other's triggers.
            if (!c0->m_isTrigger && !c1->m_isTrigger) continue;
            Key k = keyOf(c0->m_id, c1->m_id);
            // Several contact points of one overlap would otherwise start several events.
            if (found.count(k)) continue;
            Collider* a = c0->m_id < c1->m_id ? c0 : c1;
            found.emplace(k, Found{a, a == c0 ? c1 : c0, true, {}});
        }
    }
    m_world->dispatcher.testingTriggers = false;

    auto velocityOf = [](Collider* c) {
        Rigidbody* rb = c->m_body;
        // Zero for anything that is not driven by forces, so such a side adds nothing to the
        // relative velocity.
        return rb && rb->m_inWorld && !rb->m_kinematic ? rb->m_preStepVelocity : Vec3(0);
    };
    // Exits first (a collider leaving one volume and entering the next hears it in that order).
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (found.count(it->first)) {
            ++it;
            continue;
        }
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        if (!a || !b || a->destroyed() || b->destroyed() || a->gameObject().destroyed() ||
            b->gameObject().destroyed()) {
            it = m_records.erase(it);  // destroyed: the contact ends silently
            continue;
        }
        // The contact is remembered: if both are placed again and still touch, it goes on as a
        // stay and not as a second enter.
        if (!a->m_placed || !b->m_placed) {
            ++it;  // hidden or disabled: kept silently until it comes back
            continue;
        }
        Event e{it->second.trigger ? Event::TriggerExit : Event::CollisionExit, a, b, {}, velocityOf(a), velocityOf(b)};
        m_events.push_back(std::move(e));
        it = m_records.erase(it);
    }
    for (auto& [k, f] : found) {
        auto it = m_records.find(k);
        Event::Kind kind;
        // If a collider became a trigger, or stopped being one, the pair begins again with an
        // enter of the new kind.
        if (it == m_records.end() || it->second.trigger != f.trigger) {
            m_records[k] = Record{f.a, f.b, f.trigger};
            kind = f.trigger ? Event::TriggerEnter : Event::CollisionEnter;
        } else {
            kind = f.trigger ? Event::TriggerStay : Event::CollisionStay;
        }
        m_events.push_back(Event{kind, f.a, f.b, std::move(f.points), velocityOf(f.a), velocityOf(f.b)});
    }
}

// Hands out the collected events, side a first and then side b. The list is swapped out first, so
// that a step or a scene change begun by a behaviour cannot alter the list being walked.
void Physics::deliverEvents() {
    std::vector<Event> events;
    events.swap(m_events);
    for (const Event& e : events) {
        if (!e.a.get() || !e.b.get()) continue;
        deliver(e, true);
        // The first side's behaviours may have destroyed either collider, so both are looked up
        // again.
        if (!e.a.get() || !e.b.get()) continue;
        deliver(e, false);
    }
}

// Hands one event to the behaviours of one side: on the collider's object and, when the collider rides on
// a body further up, on the body's object too. Disabled behaviours hear it; destroyed ones do not.
void Physics::deliver(const Event& e, bool forA) {
    Collider* self = forA ? e.a.get() : e.b.get();
    Collider* other = forA ? e.b.get() : e.a.get();
    // Held as references that can turn null and gathered before any call, because a behaviour may
    // add or remove components while it is being told.
    std::vector<Ref<Behaviour>> targets;
    auto gather = [&](GameObject& go) {
        if (go.destroyed()) return;
        for (auto& comp : go.components()) {
            if (auto* b = comp->asBehaviour(); b && !b->destroyed()) targets.emplace_back(b);
        }
    };
    gather(self->gameObject());
    // The test for a different object keeps the behaviours from hearing the event twice when body
    // and collider sit on one object.
    if (Rigidbody* rb = self->m_body; rb && &rb->gameObject() != &self->gameObject()) gather(rb->gameObject());
    if (targets.empty()) return;

    Collision col;
    // Relies on the order of the enum: the trigger kinds come before the collision kinds.
    const bool isCollision = e.kind >= Event::CollisionEnter;
    if (isCollision) {
        col.collider = other;
        col.gameObject = &other->gameObject();
        col.rigidbody = other->m_body;
        // The other side's velocity seen from this one. If a moves at 3 toward a resting b, a is
        // told -3 and b is told +3.
        col.relativeVelocity = forA ? e.velB - e.velA : e.velA - e.velB;
        col.contacts = e.contacts;
        for (ContactPoint& cp : col.contacts) {
            // Stored normals point toward a, so b gets them reversed. The contacts are a copy for
            // this side, and the event keeps its own.
            if (!forA) cp.normal = -cp.normal;
            cp.thisCollider = self;
            cp.otherCollider = other;
        }
    }
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || behaviourGone(b)) continue;
        // An earlier behaviour in this loop may have destroyed one of the colliders, and the rest
        // then hear nothing more.
        if (!e.a.get() || !e.b.get()) return;
        switch (e.kind) {
            case Event::TriggerEnter: b->onTriggerEnter(*other); break;
            case Event::TriggerStay: b->onTriggerStay(*other); break;
            case Event::TriggerExit: b->onTriggerExit(*other); break;
            case Event::CollisionEnter: b->onCollisionEnter(col); break;
            case Event::CollisionStay: b->onCollisionStay(col); break;
            case Event::CollisionExit: b->onCollisionExit(col); break;
        }
    }
}

// ---- Queries ------------------------------------------------------------------------------------------

namespace {
// Layer n is bit n of the mask: a mask of 17 takes layers 0 and 4.
bool layerInMask(const Collider& c, LayerMask mask) { return (mask >> c.gameObject().layer()) & 1u; }

// Body-level pre-filter shared by the query callbacks: single colliders are judged at once, compounds
// child by child afterwards.
bool queryCandidate(const btBroadphaseProxy* proxy, LayerMask mask) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || !o->getUserIndex()) return false;
    if (o->getUserIndex() == kOwnerCollider) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        // Triggers are left out of queries here, before any exact test is made.
        return !BulletWorld::isTrigger(*c) && layerInMask(*c, mask);
    }
    return !Broadphase::pairless(proxy);  // a body with no solid collider has nothing to hit
}

// A hit as Bullet or the tests by hand give it, not yet turned into a collider. The fraction is of
// the full length of the ray or sweep, child is -1 for a single shape, and the point is filled in
// by sweeps alone.
struct RawHit {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
    btVector3 point;
};

// Collects every hit of a ray instead of the nearest. The nearest one may turn out not to be
// reportable, and the next one is then needed.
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
        // For a compound Bullet puts the child's number into the triangle index, which resolve()
        // needs to tell the parts apart.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), n, btVector3(0, 0, 0)});
        m_collisionObject = r.m_collisionObject;
        // Returning the limit unchanged keeps Bullet from cutting the ray short at this hit.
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
    // The tests by hand and Bullet's fallback write to one list: hits is a reference into fallback
    // and so must be declared after it.
    RayBroad(const btVector3& f, const btVector3& t, LayerMask mask) : from(f), to(t), fallback(mask), hits(fallback.hits) {
        dir = (t - f);
        length = dir.length();
        // The ray must have some length, or this divides by zero; rayHits turns such rays away
        // first.
        dir /= length;
        for (int i = 0; i < 3; i++) {
            // A very large number stands for the inverse of zero, so the box tests work on axes
            // the ray does not move along.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // True tells the broadphase to go on to the next candidate, so nothing found here ends the
        // walk.
        if (!queryCandidate(proxy, fallback.mask)) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& wt = o->getWorldTransform();
        if (o->getUserIndex() == kOwnerCollider && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 p = wt.invXform(from);
            // The transpose of a rotation is its inverse. The direction keeps its unit length, so
            // distances in the box's frame are world distances.
            const btVector3 ld = wt.getBasis().transpose() * dir;
            // The ray is cut to the stretch between each pair of faces in turn. From x = -5 along
            // +x, a box of half extent 1 is entered at 4 and left at 6.
            btScalar tmin = 0, tmax = length;
            int axis = -1;
            bool inside = true;
            for (int i = 0; i < 3; i++) {
                if (p[i] <= -h[i] || p[i] >= h[i]) inside = false;
                // A ray parallel to these faces misses if it runs outside them, and is otherwise
                // not limited by them.
                if (std::abs(ld[i]) < btScalar(1e-12)) {
                    if (p[i] < -h[i] || p[i] > h[i]) return true;
                    continue;
                }
                btScalar t1 = (-h[i] - p[i]) / ld[i], t2 = (h[i] - p[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                // The face entered last is the one that is hit, so its axis gives the normal.
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return true;
            }
            // With no axis set, no face was entered ahead of the start, so there is no hit to
            // report.
            if (inside || axis < 0) return true;
            btVector3 n(0, 0, 0);
            // The normal faces against the ray on the axis it came in by.
            n[axis] = ld[axis] > 0 ? -1 : 1;
            hits.push_back({o, -1, static_cast<float>(tmin / length), wt.getBasis() * n, btVector3(0, 0, 0)});
            return true;
        }
        if (o->getUserIndex() == kOwnerCollider && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            const btVector3 m = from - wt.getOrigin();
            // Distance along the ray to the sphere, with b as half the linear term since dir has
            // unit length. A sphere of radius 1 centred 5 ahead gives b = -5, c = 24, disc = 1 and
            // a hit at 5 - 1 = 4.
            const btScalar b = m.dot(dir), c = m.dot(m) - r * r;
            if (c <= 0) return true;  // starts inside
            const btScalar disc = b * b - c;
            // A positive b means the ray leads away from the centre; a negative disc means it
            // passes the sphere by.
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
        // Compounds and the remaining shapes go to Bullet, which adds its hits to the same list.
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
        // Just beyond the ray's end, which stands for no hit so far.
        btScalar best = length + 1;
        // The side: the ray's distance from the axis, with the axis's own component taken out.
        btVector3 pf = p, df = ld;
        pf[up] = 0;
        df[up] = 0;
        const btScalar a = df.length2();
        // A ray along the axis cannot enter through the side, and dividing by a would fail; the
        // caps alone decide then.
        if (a > btScalar(1e-12)) {
            const btScalar b = pf.dot(df), c = pf.length2() - r * r;
            const btScalar disc = b * b - a * c;
            if (disc >= 0) {
                const btScalar t = (-b - std::sqrt(disc)) / a;
                const btScalar h = p[up] + ld[up] * t;
                // The side is an endless cylinder up to this point. A hit above or below the
                // straight part is dropped, and the caps are left to answer.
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
        // The normal points away from the nearest point of the core segment, which is right for
        // the side and the caps alike.
        axisPoint[up] = std::clamp(q[up], -hh, hh);
        hits.push_back({o, -1, static_cast<float>(best / length), wt.getBasis() * (q - axisPoint).normalized(),
                        btVector3(0, 0, 0)});
    }
};

// The counterpart of AllRays for sweeps. It keeps the hit point, since the place where a swept
// shape touches cannot be worked out from the distance alone.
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

// Collects what a probe object touches. Unlike the trigger test, it counts a distance of exactly
// zero.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* self;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    Overlaps(LayerMask m, const btCollisionObject* s) : mask(m), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryCandidate(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the one that is not the probe
        // is the find.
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
        // The latest entry over the three axes, and at least zero, so a box that holds the start
        // is entered at zero. A box from 2 to 4 along the ray gives 2, and is missed when reach is
        // 1.5.
        const float tmin = std::max(std::max((face[near[0]]->x() - o[0]) * inv[0], (face[near[1]]->y() - o[1]) * inv[1]),
                                    std::max((face[near[2]]->z() - o[2]) * inv[2], 0.0f));
        const float tmax = std::min(std::min((face[1 - near[0]]->x() - o[0]) * inv[0], (face[1 - near[1]]->y() - o[1]) * inv[1]),
                                    std::min((face[1 - near[2]]->z() - o[2]) * inv[2], reach));
        return tmin <= tmax ? tmin : -1.0f;
    };
    // The caller lends the stack, so its memory is used again from ray to ray.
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
        // Put on the stack under the nearer child. By the time it comes up reach may have shrunk,
        // which is why its entry distance is kept with it.
        if (t1 >= 0) stack.emplace_back(farther, t1);
        if (t0 >= 0) stack.emplace_back(nearer, t0);
    }
}

RaycastHit makeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.gameObject = &c->gameObject();
    h.rigidbody = c->attachedRigidbody();
    // Without a body the collider's own object stands in, so callers need not tell the two cases
    // apart.
    h.bodyObject = h.rigidbody ? &h.rigidbody->gameObject() : h.gameObject;
    h.point = point;
    h.normal = normalizeSafe(normal);
    h.distance = distance;
    return h;
}
}  // namespace

// The ray query behind all raycast variants. It looks for the nearest reportable hit, or with
// `all` for each collider's nearest hit in order of distance. A `past` transform leaves out the
// colliders below it.
void Physics::rayHits(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance,
                      LayerMask mask, bool all, const Transform* past) {
    out.clear();
    const float len = glm::length(direction);
    // Written as negations so that NaN is turned away too, along with a zero direction and a
    // distance that is not positive.
    if (!(len > 1e-8f) || !(maxDistance > 0)) return;
    prepare();
    const Vec3 d = direction / len;
    // An endless ray gets a finite end, because hits are kept as fractions of the length.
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
                // At equal distance the first find stays. A hit exactly at the end of the ray
                // still counts while there is no other.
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
        // The moving tree goes first; `best` is passed as the reach, so whatever it finds shortens
        // the searches after it.
        nearestFirst(bp.m_sets[0].m_root, from, dir, best, m_rayStack, leaf);
        // A ray from within the region round the last mover (the player's own rays) first runs down
        // that region's short list of resting objects. A hit before the ray leaves the region is the
        // nearest: whatever the ray meets sooner lies in the region, so it is on the list.
        const RestingNearby& near = m_world->nearby;
        bool settled = false;
        if (near.covers(bp, from, from)) {
            float inside = reach;  // where the ray leaves the region
            for (int i = 0; i < 3; i++) {
                // The distance to the nearest face ahead. With the region ending at x = 5, a start
                // at 2 and a direction of 0.5 on x, the ray leaves after 6.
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
                // The ray meets the entry's box, so the exact test follows; it may shorten `best`
                // for the entries still to come.
                if (tmin <= tmax) leaf(e.object->getBroadphaseHandle());
            }
            // A hit beyond the region is not final, because something outside the list could be
            // nearer.
            settled = bestCollider && best <= inside;
        }
        // The hits found so far are kept, so this full search ends early if one of them is close.
        if (!settled) nearestFirst(bp.m_sets[1].m_root, from, dir, best, m_rayStack, leaf);
        if (bestCollider)
            out.push_back(makeHit(bestCollider, origin + d * best, toVec(bestHit.normal), best));
        return;
    }
    m_world->broadphase.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    // A collider can give several raw hits. Sorted by distance, the first of them is its nearest,
    // and the later ones are skipped.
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

// The member vector is used again from ray to ray, and the hit is copied out of it, so a later ray
// does not change what was returned.
std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask mask) {
    rayHits(m_rayOut, origin, direction, maxDistance, mask, false);
    if (m_rayOut.empty()) return std::nullopt;
    return m_rayOut.front();
}

// The caller's `hit` is left as it was when the ray meets nothing.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    rayHits(m_rayOut, origin, direction, maxDistance, mask, false);
    if (m_rayOut.empty()) return false;
    hit = m_rayOut.front();
    return true;
}

// Like raycast, but blind to colliders below `self`, so that an object can look out through its
// own shapes.
bool Physics::raycastPast(const Transform& self, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                          float maxDistance, LayerMask mask) {
    rayHits(m_rayOut, origin, direction, maxDistance, mask, false, &self);
    if (m_rayOut.empty()) return false;
    hit = m_rayOut.front();
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask) {
    // A list of its own, because it is handed to the caller.
    std::vector<RaycastHit> out;
    rayHits(out, origin, direction, maxDistance, mask, true);
    return out;
}

std::optional<RaycastHit> Physics::linecast(const Vec3& from, const Vec3& to, LayerMask mask) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Two points this close give no direction to look in.
    if (len < 1e-8f) return std::nullopt;
    // The unnormalised difference will do, as rayHits scales it to unit length; the distance is
    // what stops the ray at `to`.
    return raycast(from, d, len, mask);
}

// Sweeps a sphere and returns the first collider it meets. All hits are gathered and sorted, so
// that one lying round the start can be skipped in favour of the next.
std::optional<RaycastHit> Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    prepare();
    const Vec3 d = direction / len;
    const float reach = std::isfinite(maxDistance) ? maxDistance : kFarAway;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + d * reach));
    AllSweeps cb(mask);
    m_world->world.convexSweepTest(&sphere, from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& h : cb.hits) {
        Collider* c = BulletWorld::resolve(h.object, h.child);
        if (!c || c->m_isTrigger || !c->m_placed || !layerInMask(*c, mask)) continue;
        // Touching or inside at the start: not reported, like a ray starting inside.
        if (h.fraction * reach < 1e-5f || BulletWorld::colliderContains(*c, from.getOrigin())) continue;
        // The distance is how far the centre travelled, while the point is where the surfaces
        // touch, so the two differ by about the radius in a straight hit.
        return makeHit(c, toVec(h.point), toVec(h.normal), h.fraction * reach);
    }
    return std::nullopt;
}

// Lists the solid colliders that a sphere touches, each of them once and in no particular order. A
// radius that is not positive gives an empty list.
std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    prepare();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    Overlaps cb(mask, &probe);
    // The probe is tested without being added to the world, so it leaves no pairs behind and can
    // live on the stack.
    m_world->world.contactTest(&probe, cb);
    for (auto& [o, child] : cb.hits) {
        Collider* c = BulletWorld::resolve(o, child);
        // A compound passes the first filter as a whole, so the mask has to be checked here for
        // the part that was touched.
        if (!c || c->m_isTrigger || !c->m_placed || !layerInMask(*c, mask)) continue;
        // Several contact points can name the same collider, so the list is searched before
        // adding.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

}  // namespace moat

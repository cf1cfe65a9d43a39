// Contact and trigger events: collected after each step and delivered to the behaviours.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/physics/trigger_overlap.h"
#include "engine/scene/behaviour.h"

namespace moat {

namespace {
// Solid contacts closer than this count as touching (Bullet keeps points a little apart).
constexpr float kContactSlop = 0.01f;

// The object is tested as well as the behaviour, so either one being destroyed is enough to stop a
// call.
bool behaviourGone(const Behaviour* b) { return b->destroyed() || b->gameObject().destroyed(); }
}  // namespace

// Builds the set of collider pairs touching now, solid ones from Bullet's manifolds and trigger
// ones from separate overlap tests, then compares it with m_records from earlier steps. A pair
// only in the records gives an exit, one only in the new set an enter, one in both a stay. Events
// are only queued here; deliverEvents sends them.
void Physics::collectEvents() {
    struct Found {
        Collider* a;
        Collider* b;
        bool trigger;
        std::vector<ContactPoint> points;  // a's view
    };
    // Keyed by collider ids rather than Bullet objects, so one manifold between two bodies can
    // yield several pairs, and points from different manifolds can gather under one pair.
    std::map<Key, Found> found;
    btDispatcher& disp = m_world->dispatcher;
    const int n = disp.getNumManifolds();
    for (int i = 0; i < n; i++) {
        btPersistentManifold* m = disp.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (!count) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool dynamicSide = isDynamicObject(o0) || isDynamicObject(o1);
        for (int j = 0; j < count; j++) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = BulletWorld::resolve(o0, pt.m_index0);
            Collider* c1 = BulletWorld::resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->m_placed || !c1->m_placed) continue;
            const bool trigger = c0->m_isTrigger || c1->m_isTrigger;
            const float d = pt.getDistance();
            // Trigger pairs are left to the overlap test below. A solid point with a gap of 0.008
            // still counts as touching, one with 0.02 does not, and a pair with no dynamic side
            // gives no collision events.
            if (trigger || d > kContactSlop || !dynamicSide || !solidPairAllowed(*c0, *c1)) continue;
            Key k = keyOf(c0->m_id, c1->m_id);
            auto it = found.find(k);
            if (it == found.end()) {
                // Side a is the collider with the lower id, whichever order Bullet reports the two
                // in, so a pair keeps its sides from step to step.
                Collider* a = c0->m_id < c1->m_id ? c0 : c1;
                Collider* b = a == c0 ? c1 : c0;
                it = found.emplace(k, Found{a, b, trigger, {}}).first;
            }
            if (!trigger) {
                ContactPoint cp;
                cp.point = toVec(pt.getPositionWorldOnB());
                const Vec3 nB = toVec(pt.m_normalWorldOnB);  // from body1 toward body0
                // Bullet's normal points toward c0, while the stored one must point toward a. With
                // ids c0 = 7 and c1 = 3, a is c1, so the normal is flipped.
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
            // Only real penetration counts for a trigger: a distance of exactly 0 is no overlap,
            // unlike solids, which are allowed a small gap.
            if (cp.getDistance() < 0) {
                overlaps.emplace_back(BulletWorld::resolve(w0->getCollisionObject(), i0),
                                      BulletWorld::resolve(w1->getCollisionObject(), i1));
            }
            return 0;
        }
    };
    btBroadphasePairArray& pairs = m_world->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> triggerPairs;
    for (int i = 0; i < pairs.size(); i++) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!o0->getUserIndex() || !o1->getUserIndex()) continue;
        // The owner index is checked before the cast, because the user pointer is a Collider only
        // for that kind of owner. Solid colliders inside a body's compound are no triggers, so a
        // body's own object can answer false.
        auto trig = [](const btCollisionObject* o) {
            return o->getUserIndex() == kOwnerCollider && static_cast<const Collider*>(o->getUserPointer())->m_isTrigger;
        };
        if (trig(o0) || trig(o1)) triggerPairs.emplace_back(o0, o1);
    }
    m_world->dispatcher.testingTriggers = true;
    TriggerTest cb;
    for (auto& [o0, o1] : triggerPairs) {
        cb.overlaps.clear();
        // Boxes, spheres and upright capsules are measured here; anything else goes to Bullet.
        const btCollisionObject* a = o0;
        const btCollisionObject* b = o1;
        // The callback's i belongs to a and j to b, and they must stay in that order for resolve
        // to find the right colliders.
        const ShapeQuery q = objectOverlap(*a, *b, [&](int i, int j) {
            cb.overlaps.emplace_back(BulletWorld::resolve(a, i), BulletWorld::resolve(b, j));
        });
        if (q == ShapeQuery::NotHandled) m_world->world.contactPairTest(o0, o1, cb);
        for (auto& [c0, c1] : cb.overlaps) {
            if (!c0 || !c1 || c0 == c1 || !c0->m_placed || !c1->m_placed) continue;
            if (!c0->m_isTrigger && !c1->m_isTrigger) continue;
            Key k = keyOf(c0->m_id, c1->m_id);
            // Several overlaps can resolve to the same two colliders; the first is enough, since a
            // trigger event carries no contact points.
            if (found.count(k)) continue;
            Collider* a = c0->m_id < c1->m_id ? c0 : c1;
            found.emplace(k, Found{a, a == c0 ? c1 : c0, true, {}});
        }
    }
    m_world->dispatcher.testingTriggers = false;

    // Uses the velocity saved before the step, because the solver has already changed the current
    // one by the time events are collected. Colliders without a body in the world, and those on
    // kinematic bodies, count as still.
    auto velocityOf = [](Collider* c) {
        Rigidbody* rb = c->m_body;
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
        // Because the record stays, a pair that is still touching when it comes back reports a
        // stay rather than a second enter, and one that comes back apart reports its exit then.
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
        // A pair that changed between solid and trigger since its last record starts again with an
        // enter of the new kind. The exit loop passed over it because its key was found.
        if (it == m_records.end() || it->second.trigger != f.trigger) {
            m_records[k] = Record{f.a, f.b, f.trigger};
            kind = f.trigger ? Event::TriggerEnter : Event::CollisionEnter;
        } else {
            kind = f.trigger ? Event::TriggerStay : Event::CollisionStay;
        }
        m_events.push_back(Event{kind, f.a, f.b, std::move(f.points), velocityOf(f.a), velocityOf(f.b)});
    }
}

// The queue is swapped into a local first, so handlers that cause m_events to be cleared or added
// to do not disturb this loop. Both references are read again between the two sides, as the first
// side's handlers may have destroyed a collider.
void Physics::deliverEvents() {
    std::vector<Event> events;
    events.swap(m_events);
    for (const Event& e : events) {
        if (!e.a.get() || !e.b.get()) continue;
        deliver(e, true);
        if (!e.a.get() || !e.b.get()) continue;
        deliver(e, false);
    }
}

// Hands one event to the behaviours of one side: on the collider's object and, when the collider rides on
// a body further up, on the body's object too. Disabled behaviours hear it; destroyed ones do not.
void Physics::deliver(const Event& e, bool forA) {
    Collider* self = forA ? e.a.get() : e.b.get();
    Collider* other = forA ? e.b.get() : e.a.get();
    // Targets are gathered before any handler runs and held as references, so a handler may add or
    // remove components without upsetting the walk over them.
    std::vector<Ref<Behaviour>> targets;
    auto gather = [&](GameObject& go) {
        if (go.destroyed()) return;
        for (auto& comp : go.components()) {
            if (auto* b = comp->asBehaviour(); b && !b->destroyed()) targets.emplace_back(b);
        }
    };
    gather(self->gameObject());
    // The body's object is added only when it differs from the collider's own, otherwise its
    // behaviours would hear the event twice.
    if (Rigidbody* rb = self->m_body; rb && &rb->gameObject() != &self->gameObject()) gather(rb->gameObject());
    if (targets.empty()) return;

    Collision col;
    // Relies on the order of Event::Kind: the three trigger kinds come before CollisionEnter.
    const bool isCollision = e.kind >= Event::CollisionEnter;
    if (isCollision) {
        col.collider = other;
        col.gameObject = &other->gameObject();
        col.rigidbody = other->m_body;
        // The other side's velocity minus this side's. With a at (3, 0, 0) and b at (1, 0, 0), a
        // hears (-2, 0, 0) and b hears (2, 0, 0).
        col.relativeVelocity = forA ? e.velB - e.velA : e.velA - e.velB;
        col.contacts = e.contacts;
        for (ContactPoint& cp : col.contacts) {
            // Stored normals point toward a, so b's copy is reversed to point toward b; point and
            // separation are the same from both sides.
            if (!forA) cp.normal = -cp.normal;
            cp.thisCollider = self;
            cp.otherCollider = other;
        }
    }
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || behaviourGone(b)) continue;
        // An earlier handler may have destroyed one of the colliders, which ends the event for the
        // remaining targets, since other and col refer to them.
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

}  // namespace moat

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/capsule_box.h"
#include "engine/physics/colliders.h"

namespace moat {

namespace {
// Sweeps stop this far short of a contact, so the next sweep does not start inside it.
constexpr float kBackoff = 0.001f;
constexpr float kTiny = 1e-6f;
}  // namespace

CharacterController::~CharacterController() = default;

// Sizes are local: the capsule stays upright, its radius follows the larger horizontal scale and its
// height the vertical one (the player's body has a z scale of 0, which must not flatten it).
CharacterController::Dims CharacterController::dims() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    float rs = std::max(s.x, s.z);
    float hs = s.y;
    if (rs < 1e-4f) rs = hs;
    if (hs < 1e-4f) hs = rs;
    rs = std::max(rs, 1e-4f);
    hs = std::max(hs, 1e-4f);
    Dims d;
    d.radius = std::max(std::abs(m_radius) * rs, 1e-3f);
    d.halfHeight = std::max(std::abs(m_height) * hs * 0.5f, d.radius);
    d.skin = std::max(std::abs(m_skinWidth) * rs, 0.001f);
    d.step = std::clamp(m_stepOffset * hs, 0.0f, 2 * d.halfHeight);
    if (m_slopeLimit != m_cosLimitOf) {
        m_cosLimitOf = m_slopeLimit;
        m_cosLimit = std::cos(std::clamp(m_slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
    }
    d.cosLimit = m_cosLimit;
    d.offset = transform().rotation() * (center() * Vec3(rs, hs, rs));
    return d;
}

void CharacterController::frame(Vec3& position, Quat& rotation) const {
    position = transform().position() + dims().offset;
    rotation = kIdentity;
}

std::unique_ptr<btCollisionShape> CharacterController::buildShape(const Vec3&, bool) const {
    Dims d = dims();
    return std::make_unique<btCapsuleShape>(d.radius, 2 * (d.halfHeight - d.radius));
}

// The moving parts of one move: sweeps of the skin-inflated capsule, penetration recovery and the
// surface probe, all against what blocks this mover.
struct CharacterController::Mover {
    CharacterController& cc;
    Physics& physics;
    btCollisionWorld& world;
    Dims d;
    btCapsuleShape shape;  // the capsule grown by the skin: touching it means resting skinWidth away
    btCollisionObject probe;

    struct Hit {
        bool hit = false;
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
        Vec3 point{0}, normal{0};
    };

    Mover(CharacterController& c, Dims dims)
        : cc(c),
          physics(*c.m_physics),
          world(c.m_physics->world().world),
          d(dims),
          shape(dims.radius + dims.skin, 2 * (dims.halfHeight - dims.radius)) {
        probe.setCollisionShape(&shape);
    }

    bool blocks(const Collider* c) const {
        if (!c || c == &cc || BulletWorld::isTrigger(*c) || !BulletWorld::placed(*c)) return false;
        // Our own subtree (the body's trigger child, sight points, held things) never blocks us.
        if (c->transform().isChildOf(cc.transform())) return false;
        return physics.solidPairAllowed(cc, *c);
    }
    bool candidate(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o || !o->getUserIndex() || o == cc.m_object.get() || o == &probe) return false;
        if (o->getUserIndex() == kOwnerCollider) return blocks(static_cast<const Collider*>(o->getUserPointer()));
        // A body in our own subtree (the kinematic trigger the player carries) never blocks us; left to
        // the narrow phase it would be tested deep inside the capsule, the dearest test there is.
        if (const Rigidbody* rb = BulletWorld::ownerBody(o); rb && rb->transform().isChildOf(cc.transform()))
            return false;
        return true;
    }

    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const Mover& m;
        btVector3 dir;
        Hit best;
        Sweep(const Mover& mover, const btVector3& d) : m(mover), dir(d) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return m.candidate(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = BulletWorld::resolve(r.m_hitCollisionObject, child);
            if (!m.blocks(c)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Surfaces we move along or away from do not stop us.
            if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            best.hit = true;
            best.collider = c;
            best.object = r.m_hitCollisionObject;
            best.point = toVec(r.m_hitPointLocal);
            best.normal = toVec(n.normalized());
            return r.m_hitFraction;
        }
    };

    // What could block us anywhere within `reach` of the capsule at `centre`, gathered once per move in
    // the broadphase's own order: every sweep of the move then runs down this short list instead of
    // walking the whole house's tree again.
    std::vector<const btCollisionObject*> nearby;
    btVector3 nearMin{0, 0, 0}, nearMax{0, 0, 0};
    bool haveNearby = false;

    struct Gather : btBroadphaseAabbCallback {
        Mover& m;
        explicit Gather(Mover& mover) : m(mover) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (m.candidate(proxy)) m.nearby.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };
    void gatherNearby(const Vec3& centre, float reach) {
        nearby.clear();
        btVector3 mn, mx;
        shape.getAabb(btTransform(btQuaternion::getIdentity(), bt(centre)), mn, mx);
        const btVector3 r(reach, reach, reach);
        nearMin = mn - r;
        nearMax = mx + r;
        // The broadphase's own order: its tree of moving objects, then the resting ones. These come
        // from the list the world keeps round the mover that moved last, taken again only when this
        // move reaches outside it or the resting tree has changed.
        Gather g(*this);
        struct Moving : btDbvt::ICollide {
            Gather& g;
            explicit Moving(Gather& gather) : g(gather) {}
            void Process(const btDbvtNode* leaf) override { g.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
        } moving(g);
        BulletWorld& bw = physics.world();
        const btDbvt& dynamic = bw.broadphase.m_sets[0];
        dynamic.collideTV(dynamic.m_root, btDbvtVolume::FromMM(nearMin, nearMax), moving);
        bw.nearby.cover(bw.broadphase, nearMin, nearMax);
        for (const RestingNearby::Entry& e : bw.nearby.entries) {
            if (TestAabbAgainstAabb2(e.min, e.max, nearMin, nearMax)) g.process(e.object->getBroadphaseHandle());
        }
        haveNearby = true;
    }

    bool withinNearby(const btVector3& mn, const btVector3& mx) const {
        return mn.x() >= nearMin.x() && mn.y() >= nearMin.y() && mn.z() >= nearMin.z() && mx.x() <= nearMax.x() &&
               mx.y() <= nearMax.y() && mx.z() <= nearMax.z();
    }

    // How far the capsule centred at `from` can go along `dir` (unit) up to `len`.
    float sweep(const Vec3& from, const Vec3& dir, float len, Hit& hit) const {
        hit = Hit{};
        if (len < kTiny) return 0;
        Sweep cb(*this, bt(dir));
        btTransform a(btQuaternion::getIdentity(), bt(from));
        btTransform b(btQuaternion::getIdentity(), bt(from + dir * len));
        btVector3 mn, mx, mn2, mx2;
        shape.getAabb(a, mn, mx);
        shape.getAabb(b, mn2, mx2);
        mn.setMin(mn2);
        mx.setMax(mx2);
        if (haveNearby && withinNearby(mn, mx)) {
            // The same tests the world's sweep makes, on the gathered list; it too stops at a hit at 0.
            // Boxes standing upright (nearly all of a house) are met in closed form; their hits go
            // through the same callback, so every filter of a Bullet hit applies to them alike.
            const btVector3 motion = bt(dir * len);
            for (const btCollisionObject* o : nearby) {
                if (cb.m_closestHitFraction == btScalar(0)) break;
                const btBroadphaseProxy* p = o->getBroadphaseHandle();
                if (!p || !TestAabbAgainstAabb2(mn, mx, p->m_aabbMin, p->m_aabbMax)) continue;
                const btCollisionShape* s = o->getCollisionShape();
                if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                    CapsuleBoxHit h;
                    const ShapeQuery q =
                        sweepUprightCapsuleBox(a.getOrigin(), shape.getRadius(), shape.getHalfHeight(), motion,
                                               *static_cast<const btBoxShape*>(s), o->getWorldTransform(), h);
                    if (q == ShapeQuery::Miss) continue;
                    if (q == ShapeQuery::Hit) {
                        if (h.fraction < cb.m_closestHitFraction) {
                            btCollisionWorld::LocalConvexResult r(o, nullptr, h.normal, h.point, h.fraction);
                            cb.addSingleResult(r, true);
                        }
                        continue;
                    }
                }
                btCollisionWorld::objectQuerySingle(&shape, a, b, const_cast<btCollisionObject*>(o), s,
                                                    o->getWorldTransform(), cb, 0);
            }
        } else {
            world.convexSweepTest(&shape, a, b, cb);
        }
        if (!cb.best.hit) return len;
        hit = cb.best;
        return std::max(0.0f, static_cast<float>(cb.m_closestHitFraction) * len - kBackoff);
    }

    struct Contacts : btCollisionWorld::ContactResultCallback {
        const Mover& m;
        float depth = 0;
        btVector3 push{0, 0, 0};
        explicit Contacts(const Mover& mover) : m(mover) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return m.candidate(proxy); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            const bool probeIsA = w0->getCollisionObject() == &m.probe;
            const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
            consider(other, probeIsA ? i1 : i0, cp.getDistance(), probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
            return 0;
        }
        // Keeps the deepest overlap with what blocks us; `out` is the capsule's way out.
        void consider(const btCollisionObject* other, int child, float dist, const btVector3& out) {
            if (!m.blocks(BulletWorld::resolve(other, child))) return;
            if (dist < -1e-3f && -dist > depth) {
                depth = -dist;
                push = out;
            }
        }
    };

    // The world's contact test for the probe, object by object in the broadphase's order; upright
    // boxes are measured in closed form, everything else by Bullet for that pair alone.
    struct Overlaps : btBroadphaseAabbCallback {
        Mover& m;
        Contacts& cb;
        Overlaps(Mover& mover, Contacts& c) : m(mover), cb(c) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                test(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        void test(btCollisionObject* o) {
            const btCollisionShape* s = o->getCollisionShape();
            if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                CapsuleBoxPenetration pen;
                const ShapeQuery q = uprightCapsuleBoxPenetration(
                    m.probe.getWorldTransform().getOrigin(), m.shape.getRadius(), m.shape.getHalfHeight(),
                    *static_cast<const btBoxShape*>(s), o->getWorldTransform(), pen);
                if (q == ShapeQuery::Miss) return;
                if (q == ShapeQuery::Hit) {
                    cb.consider(o, -1, -pen.depth, pen.push);
                    return;
                }
            }
            m.world.contactPairTest(&m.probe, o, cb);
        }
    };

    // Pushes the capsule out of whatever moved into it (a rising platform, a teleport into a wall).
    Vec3 recover(Vec3 p) {
        for (int i = 0; i < 4; i++) {
            const btTransform at(btQuaternion::getIdentity(), bt(p));
            probe.setWorldTransform(at);
            Contacts cb(*this);
            btVector3 mn, mx;
            shape.getAabb(at, mn, mx);
            Overlaps overlaps(*this, cb);
            if (haveNearby && withinNearby(mn, mx)) {
                // The gathered list holds, in the broadphase's order, every candidate the world's
                // contact test would visit here.
                for (const btCollisionObject* o : nearby) {
                    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
                    if (proxy && TestAabbAgainstAabb2(mn, mx, proxy->m_aabbMin, proxy->m_aabbMax))
                        overlaps.test(const_cast<btCollisionObject*>(o));
                }
            } else {
                world.getBroadphase()->aabbTest(mn, mx, overlaps);
            }
            if (cb.depth <= 0) break;
            p += toVec(cb.push) * (cb.depth + kBackoff);
        }
        return p;
    }

    // The face under a contact, probed by a short vertical ray just beside the contact point (shifted
    // by `nudge`): on a ledge's edge the contact normal leans, but the face there is flat.
    Vec3 surfaceNormal(const Hit& h, const Vec3& nudge) const {
        if (!h.object) return h.normal;
        Vec3 from = h.point + Vec3(0, 0.05f, 0) + nudge * 0.002f;
        Vec3 to = from - Vec3(0, 0.1f, 0);
        if (const btCollisionShape* s = h.object->getCollisionShape(); s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Exact on the box's flat face, where Bullet's general ray settles a centimetre short and
            // leans its normal near an edge.
            RayBoxHit r;
            if (!rayBox(bt(from), bt(to), *static_cast<const btBoxShape*>(s), h.object->getWorldTransform(), r))
                return h.normal;
            const Vec3 n = toVec(r.normal);
            return n.y > 0 ? n : h.normal;
        }
        btCollisionWorld::ClosestRayResultCallback cb(bt(from), bt(to));
        btTransform a(btQuaternion::getIdentity(), bt(from)), b(btQuaternion::getIdentity(), bt(to));
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(h.object), h.object->getCollisionShape(),
                                        h.object->getWorldTransform(), cb);
        if (!cb.hasHit()) return h.normal;
        Vec3 n = glm::normalize(toVec(cb.m_hitNormalWorld));
        return n.y > 0 ? n : h.normal;
    }
    static Vec3 flatUnit(const Vec3& v) {
        Vec3 f(v.x, 0, v.z);
        float l = glm::length(f);
        return l > 1e-5f ? f / l : Vec3(0);
    }
};

CollisionFlags CharacterController::move(const Vec3& motion) {
    if (!m_physics || !m_object || !m_placed) return CollisionFlags::None;
    if (!isFinite(motion)) {
        // A NaN move would carry the body out of every floor: it stays where it is.
        engine().trace().emit(TraceCat::Physics, [&] {
            return TraceData().field("event", "nonfinite").field("object", gameObject().name()).field("field", "move");
        });
        return CollisionFlags::None;
    }
    m_physics->prepare();  // follows a teleport and any change of size
    if (!m_object) return CollisionFlags::None;
    const Dims d = dims();
    Mover m(*this, d);
    const Vec3 base = transform().position();
    // No sweep of this move leaves the step up and back, the snap down and the motion itself; the list
    // serves the recovery too, and is gathered again only if that moved us.
    const Vec3 centre = base + d.offset;
    const float reach = 3 * d.step + std::abs(motion.x) + std::abs(motion.y) + std::abs(motion.z) + 0.01f;
    m.gatherNearby(centre, reach);
    const Vec3 start = m.recover(centre);
    if (start != centre) m.gatherNearby(start, reach);
    const float startBottom = start.y - d.halfHeight - d.skin;

    const Vec3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;
    const bool moveSideways = glm::length(horizontal) > kTiny;
    const bool wasGrounded = isGrounded();

    struct Attempt {
        Vec3 pos;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<ControllerColliderHit> hits;
        bool steepLanding = false;
        float stepUsed = 0;
    };
    auto record = [&](Attempt& a, const Mover::Hit& h, const Vec3& dir, float length) {
        for (auto& e : a.hits) {
            if (e.collider == h.collider) return;
        }
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        hit.gameObject = &h.collider->gameObject();
        hit.rigidbody = h.collider->attachedRigidbody();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = length;
        a.hits.push_back(hit);
    };
    // Collide and slide. Sideways, a slope steeper than the limit acts as a wall (it is not climbed).
    auto slide = [&](Attempt& a, Vec3 remaining, bool sideways) {
        const Vec3 dir0 = glm::normalize(remaining);
        float travelled = 0;
        Vec3 firstN(0);
        for (int i = 0; i < 4; i++) {
            const float len = glm::length(remaining);
            if (len < kTiny) break;
            const Vec3 dir = remaining / len;
            Mover::Hit h;
            const float t = m.sweep(a.pos, dir, len, h);
            a.pos += dir * t;
            travelled += t;
            if (!h.hit) break;
            record(a, h, dir0, travelled);
            Vec3 n = h.normal;
            if (sideways) {
                // Only a true face of a gentle slope is walked up; an edge met by the rounded bottom
                // (its contact normal leans back, the face there does not) is a wall like any other.
                const Vec3 face = m.surfaceNormal(h, -Mover::flatUnit(n));
                const bool slope = n.y >= d.cosLimit && glm::dot(face, n) > 0.99f;
                if (!slope) {
                    a.flags |= CollisionFlags::Sides;
                    Vec3 flat(n.x, 0, n.z);
                    if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
                }
            } else {
                a.flags |= n.y > 0 ? CollisionFlags::Below : CollisionFlags::Above;
            }
            remaining = dir * (len - t);
            remaining -= n * glm::dot(remaining, n);
            if (i > 0 && glm::dot(remaining, firstN) < 0) {
                Vec3 crease = glm::cross(firstN, n);
                const float cl = glm::length(crease);
                remaining = cl > 1e-4f ? crease / cl * glm::dot(remaining, crease / cl) : Vec3(0);
            }
            firstN = n;
        }
    };
    auto run = [&](float stepUp) {
        Attempt a;
        a.pos = start;
        // Up: the step height (to climb a ledge) plus any upward motion.
        const float up = stepUp + std::max(vertical, 0.0f);
        float risen = 0;
        if (up > kTiny) {
            Mover::Hit h;
            risen = m.sweep(a.pos, vec3::up, up, h);
            a.pos.y += risen;
            if (h.hit) {
                if (vertical > 0) a.flags |= CollisionFlags::Above;
                record(a, h, vec3::up, risen);
            }
        }
        a.stepUsed = std::min(risen, stepUp);
        // Sideways.
        if (moveSideways) slide(a, horizontal, true);
        // Down: undo the step, apply the downward motion, and keep to the ground on the way down a stair.
        const float down = a.stepUsed + std::max(-vertical, 0.0f);
        const float snap = wasGrounded && vertical <= 0 ? d.step : 0.0f;
        if (down + snap > kTiny) {
            Mover::Hit h;
            const float t = m.sweep(a.pos, vec3::down, down + snap, h);
            if (h.hit) {
                a.pos.y -= t;
                a.flags |= CollisionFlags::Below;
                record(a, h, vec3::down, t);
                // Standing is fine on a walkable face, and on the edge of a walkable face no higher than
                // the step offset above where the feet started (the lip of a stair or a ledge).
                const Vec3 face = m.surfaceNormal(h, Mover::flatUnit(h.point - a.pos));
                const bool edge = glm::dot(face, h.normal) < 0.99f && face.y >= d.cosLimit;
                const bool walkable = h.normal.y >= d.cosLimit && !edge;
                const bool lowEdge = edge && h.point.y - startBottom <= d.step + 1e-3f;
                a.steepLanding = !walkable && !lowEdge;
                if (a.steepLanding && a.stepUsed <= kTiny && down - t > kTiny) {
                    // Too steep to stand on: the rest of the fall slides down it.
                    Vec3 rest(0, -(down - t), 0);
                    rest -= h.normal * glm::dot(rest, h.normal);
                    if (glm::length(rest) > kTiny) slide(a, rest, false);
                }
            } else {
                a.pos.y -= down;
            }
        }
        return a;
    };

    const float stepUp = wasGrounded && moveSideways ? d.step : 0.0f;
    Attempt result = run(stepUp);
    if (result.steepLanding && result.stepUsed > kTiny) {
        // The step would have put us on a slope we may not climb: move as if there were no step.
        result = run(0.0f);
    } else if (result.stepUsed > kTiny && any(result.flags & CollisionFlags::Sides)) {
        // Raised by the step, the capsule's top can catch the lintel of an opening it fits through
        // on the level (a crawl hole a hand higher than the crouched body): keep whichever of the
        // two got further along the ground.
        Attempt level = run(0.0f);
        auto along = [&](const Attempt& a) { return glm::length(Vec3(a.pos.x - start.x, 0, a.pos.z - start.z)); };
        if (along(level) > along(result) + 1e-4f) result = std::move(level);
    }

    m_flags = result.flags;
    const Vec3 newBase = result.pos - d.offset;
    const uint64_t before = Transform::changeCounter();
    transform().setPosition(newBase);
    m_stamp = transform().changeStamp();
    m_physics->moverWrote(this, before);
    m_object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(result.pos)));
    m_physics->world().world.updateSingleAabb(m_object.get());
    const float dt = time().deltaTime();
    m_velocity = dt > 0 ? (newBase - base) / dt : Vec3(0);

    if (!result.hits.empty()) {
        std::vector<Ref<Behaviour>> targets;
        for (auto& comp : gameObject().components()) {
            if (auto* b = comp->asBehaviour(); b && !b->destroyed()) targets.emplace_back(b);
        }
        for (const ControllerColliderHit& hit : result.hits) {
            for (auto& ref : targets) {
                Behaviour* b = ref.get();
                if (b && !b->destroyed() && !gameObject().destroyed()) b->onControllerColliderHit(hit);
            }
        }
    }
    return result.flags;
}

bool CharacterController::simpleMove(const Vec3& speed) {
    const float dt = time().deltaTime();
    const float g = m_physics ? m_physics->gravity().y : -9.81f;
    if (isGrounded()) m_fallSpeed = 0;
    m_fallSpeed += g * dt;
    move(Vec3(speed.x * dt, m_fallSpeed * dt, speed.z * dt));
    return isGrounded();
}

bool CharacterController::setFloatProperty(std::string_view name, float v) {
    if (name == "CharacterController.height") m_height = v;
    else if (name == "CharacterController.radius") m_radius = v;
    else if (name == "CharacterController.center.x") setCenter(Vec3(v, center().y, center().z));
    else if (name == "CharacterController.center.y") setCenter(Vec3(center().x, v, center().z));
    else if (name == "CharacterController.center.z") setCenter(Vec3(center().x, center().y, v));
    else if (name == "CharacterController.stepOffset") m_stepOffset = v;
    else if (name == "CharacterController.slopeLimit") m_slopeLimit = v;
    else if (name == "CharacterController.skinWidth") m_skinWidth = v;
    else return false;
    return true;
}

bool CharacterController::getFloatProperty(std::string_view name, float& v) const {
    if (name == "CharacterController.height") v = m_height;
    else if (name == "CharacterController.radius") v = m_radius;
    else if (name == "CharacterController.center.x") v = center().x;
    else if (name == "CharacterController.center.y") v = center().y;
    else if (name == "CharacterController.center.z") v = center().z;
    else if (name == "CharacterController.stepOffset") v = m_stepOffset;
    else if (name == "CharacterController.slopeLimit") v = m_slopeLimit;
    else if (name == "CharacterController.skinWidth") v = m_skinWidth;
    else return false;
    return true;
}

}  // namespace moat

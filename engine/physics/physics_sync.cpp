// Registration and transform sync: colliders and bodies placed in the world, transforms followed, bodies written back.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/physics/joint.h"

namespace moat {

// ---- Registration -------------------------------------------------------------------------------------

void Physics::colliderChanged(Collider& c) {
    // The epoch tells syncTransforms that its cached list of the colliders under a mover may be
    // out of date.
    m_colliderEpoch++;
    if (!c.m_registered) {
        c.m_registered = true;
        if (!c.m_id) c.m_id = nextColliderId();
        m_live.push_back(&c);
        if (c.isMover()) m_movers.push_back(&c);
    }
    // The flag keeps a collider to one entry in the queue however often it changes. The shape and
    // the Bullet object are made later, in flushDirty.
    if (!c.m_dirty) {
        c.m_dirty = true;
        m_dirtyColliders.push_back(&c);
    }
}

void Physics::colliderRemoved(Collider& c) {
    m_colliderEpoch++;
    if (!c.m_registered) return;
    // This comes first because it uses the link to the body to drop the collider from the body's
    // lists and to queue the body for a new compound.
    unplaceCollider(c);
    c.m_registered = false;
    c.m_dirty = false;
    m_live.erase(std::remove(m_live.begin(), m_live.end(), &c), m_live.end());
    m_movers.erase(std::remove(m_movers.begin(), m_movers.end(), &c), m_movers.end());
    // The lists hold plain pointers, so the collider must leave the queue as well: it may be freed
    // before the next flush.
    m_dirtyColliders.erase(std::remove(m_dirtyColliders.begin(), m_dirtyColliders.end(), &c), m_dirtyColliders.end());
}

void Physics::colliderDestroyed(Collider& c) {
    colliderRemoved(c);
    // Contact records and ignored pairs go by id and outlive a plain colliderRemoved, so a
    // collider that is registered again keeps its ignored pairs. Only destruction clears them.
    for (auto it = m_records.begin(); it != m_records.end();) {
        it = (it->first.first == c.m_id || it->first.second == c.m_id) ? m_records.erase(it) : std::next(it);
    }
    for (auto it = m_ignoredPairs.begin(); it != m_ignoredPairs.end();) {
        it = (it->first == c.m_id || it->second == c.m_id) ? m_ignoredPairs.erase(it) : std::next(it);
    }
    c.m_shape.reset();
    c.m_object.reset();
}

void Physics::rigidbodyChanged(Rigidbody& rb) {
    if (!rb.m_registered) {
        rb.m_registered = true;
        m_bodies.push_back(&rb);
        // Colliders below it now ride on it.
        for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
            // Queued again so that placeCollider searches the parents anew and finds this body.
            // Colliders not yet registered will do that search when they register.
            if (c->m_registered) colliderChanged(*c);
        }
    }
    if (!rb.m_dirty) {
        rb.m_dirty = true;
        m_dirtyBodies.push_back(&rb);
    }
}

void Physics::rigidbodyRemoved(Rigidbody& rb) {
    if (!rb.m_registered) return;
    // Joints on a body that leaves go with it (Bullet keeps them otherwise, pointing at a body that
    // may be about to be freed); each joint is told, and joins again once both bodies are back.
    if (btRigidBody* b = rb.m_rb.get()) {
        // removeConstraint takes the constraint off the reference lists of both its bodies, so
        // index 0 is a different one on each pass and the loop ends.
        while (b->getNumConstraintRefs() > 0) {
            btTypedConstraint* c = b->getConstraintRef(0);
            if (c->getUserConstraintType() == kCharacterJointType) *static_cast<bool*>(c->getUserConstraintPtr()) = false;
            m_world->world.removeConstraint(c);
        }
    }
    // The Bullet body leaves the world but is not freed here; rebuildBody uses it again if the
    // component is registered once more.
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
        // The link is cut before the collider is queued, because placeCollider begins with
        // unplaceCollider, which would otherwise reach back into a body that may be gone by then.
        c->m_body = nullptr;
        c->m_childIndex = -1;
        c->m_placed = false;
        if (c->m_registered) colliderChanged(*c);
    }
    rb.m_parts.clear();
    rb.m_triggers.clear();
}

void Physics::rigidbodyPropsChanged(Rigidbody& rb) {
    // A body outside the world needs nothing now: rebuildBody ends with applyProps and picks up
    // the current values.
    if (rb.m_inWorld) rb.applyProps();
}

void Physics::unplaceCollider(Collider& c) {
    m_colliderEpoch++;
    // A broadphase handle means that the object is in the world; without one there is nothing to
    // remove.
    if (c.m_object && c.m_object->getBroadphaseHandle()) m_world->world.removeCollisionObject(c.m_object.get());
    if (Rigidbody* rb = c.m_body) {
        auto drop = [&](std::vector<Collider*>& v) {
            auto it = std::find(v.begin(), v.end(), &c);
            if (it == v.end()) return false;
            v.erase(it);
            return true;
        };
        // Losing a solid part changes the compound, so the body is queued for a rebuild. Triggers
        // are not in the compound and are simply dropped from their list.
        if (drop(rb->m_parts) && rb->m_registered) rigidbodyChanged(*rb);
        drop(rb->m_triggers);
    }
    c.m_body = nullptr;
    c.m_childIndex = -1;
    c.m_placed = false;
}

void Physics::placeCollider(Collider& c) {
    // Undoing the old placement first lets this run on a collider that is already placed without
    // listing it twice.
    unplaceCollider(c);
    Rigidbody* rb = nullptr;
    if (!c.isMover()) {
        // The nearest registered body wins, starting at the collider's own object and going up
        // through the parents. Movers skip the search and never ride on a body.
        for (Transform* t = &c.transform(); t && !rb; t = t->parent()) {
            for (Rigidbody* r : t->gameObject().getComponents<Rigidbody>()) {
                if (r->m_registered) {
                    rb = r;
                    break;
                }
            }
        }
    }
    // Mirrored scales lose their sign and flat ones get a small thickness: (-2, 0, 1) becomes (2,
    // 0.0001, 1). syncTransforms works out the scale the same way, or it would see a rescale each
    // time it compared.
    Vec3 s = glm::abs(c.transform().lossyScale());
    s = glm::max(s, Vec3(1e-4f));
    const bool needConvex = c.m_isTrigger || (rb && !rb->m_kinematic);
    c.m_shape = c.buildShape(s, needConvex);
    c.m_shape->setUserPointer(&c);
    c.m_builtScale = s;
    if (c.isMover()) {
        auto dm = static_cast<CharacterController&>(c).dims();
        // For a mover this field holds radius and half height instead of a scale; syncTransforms
        // compares them with the current dims to notice a resize.
        c.m_builtScale = Vec3(dm.radius, dm.halfHeight, 0);
    }
    c.m_stamp = c.transform().changeStamp();
    c.m_placed = true;
    if (rb && !c.m_isTrigger) {
        c.m_body = rb;
        // A solid part gets no object of its own here. The queued body's rebuildBody puts its
        // shape into the compound and sets m_childIndex.
        rb->m_parts.push_back(&c);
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
    int flags = c.m_isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // Here `rb` means a trigger riding on a body. Like a mover it is moved from outside the
    // solver, so it is kinematic and never sleeps; the rest is static and starts asleep.
    if (rb || c.isMover()) {
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o.forceActivationState(ISLAND_SLEEPING);
    }
    if (rb) {
        c.m_body = rb;
        rb->m_triggers.push_back(&c);
    }
    m_world->world.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void Physics::rebuildBody(Rigidbody& rb) {
    rb.m_dirty = false;
    // The body must be out of the world before its shape changes: the compound that it still
    // points to is freed when the new one is assigned below.
    if (rb.m_inWorld) m_world->world.removeRigidBody(rb.m_rb.get());
    rb.m_inWorld = false;
    if (!rb.m_registered) return;
    const btTransform frame = bt(rb.transform().position(), rb.transform().rotation());
    // Children are stored relative to the body. With an unrotated body at (3,0,0), a part at
    // (5,0,0) gets the local origin (2,0,0).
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
            rb.m_compound->addChildShape(inv * bt(p, q), c->m_shape.get());
            // The child index equals the index in m_parts. syncTransforms depends on that when it
            // updates children by their position in the list.
            c->m_childIndex = static_cast<int>(i);
            c->m_stamp = c->transform().changeStamp();
        }
        shape = rb.m_compound.get();
    }
    // Bullet treats zero mass as immovable, so only kinematic bodies get it; a dynamic body set to
    // 0 is raised to 0.0001 and still moves.
    const float mass = rb.m_kinematic ? 0.0f : std::max(rb.m_mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // A rebuild keeps the same btRigidBody, so its address stays valid for whatever refers to it.
    if (!rb.m_rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        rb.m_rb = std::make_unique<btRigidBody>(info);
    } else {
        rb.m_rb->setCollisionShape(shape);
        rb.m_rb->setMassProps(mass, inertia);
        rb.m_rb->updateInertiaTensor();
    }
    btRigidBody& b = *rb.m_rb;
    b.setUserIndex(kOwnerBody);
    b.setUserPointer(&rb);
    b.setWorldTransform(frame);
    // Both transforms are set alike, so Bullet sees no motion from the old place to the new one.
    b.setInterpolationWorldTransform(frame);
    // Without this flag, addRigidBody would replace the body's own gravity with the world's.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.m_kinematic) {
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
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
        // Placing a collider can queue bodies, and rebuilding may queue more work, so each pass
        // takes the queue into a local list and the members are free to grow.
        cs.swap(m_dirtyColliders);
        for (Collider* c : cs) {
            if (!c->m_dirty) continue;
            c->m_dirty = false;
            if (c->m_registered) placeCollider(*c);
        }
        // Colliders queued in the meantime go first, so that a body is rebuilt from its final set
        // of parts.
        if (!m_dirtyColliders.empty()) continue;
        std::vector<Rigidbody*> bs;
        bs.swap(m_dirtyBodies);
        for (Rigidbody* rb : bs) {
            if (rb->m_dirty) rebuildBody(*rb);
        }
    }
}

void Physics::prepare() {
    // Flushing comes before syncing, so that new colliders already have their shapes and objects
    // when transforms are followed. The sphere queries call this first to see the current scene.
    flushDirty();
    syncTransforms(false);
}

// Follows transforms that scripts, animations or parents moved since the last look, comparing each
// transform's change stamp: nothing is touched when nothing moved.
void Physics::syncTransforms(bool all) {
    btCollisionWorld& w = m_world->world;
    bool rebuilt = false;
    auto follow = [&](Collider* c) {
        const uint64_t stamp = c->transform().changeStamp();
        if (stamp == c->m_stamp) return;
        c->m_stamp = stamp;
        if (!c->isMover()) {
            Vec3 s = glm::max(glm::abs(c->transform().lossyScale()), Vec3(1e-4f));
            // The scale is baked into the shape, so a change beyond rounding needs a new one:
            // built at 1 and now 1.5, the collider is queued for placing again instead of being
            // moved.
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
        // Refiles the box at once, so that a query made before the next step finds the object in
        // its new place.
        w.updateSingleAabb(c->m_object.get());
    };
    // Movers: their sizes are plain fields (animation curves write them), so look at them every time.
    for (Collider* c : m_movers) {
        if (!c->m_placed || !c->m_object) continue;
        auto d = static_cast<CharacterController*>(c)->dims();
        if (d.radius != c->m_builtScale.x || d.halfHeight != c->m_builtScale.y) {
            // A resize swaps the shape in place, without the dirty queue. Assigning it frees the
            // old shape, so the object must get the new pointer before anything uses it, and pairs
            // with contact state from the old shape are cleaned.
            c->m_shape = c->buildShape(Vec3(1), true);
            c->m_shape->setUserPointer(c);
            c->m_builtScale = Vec3(d.radius, d.halfHeight, 0);
            c->m_object->setCollisionShape(c->m_shape.get());
            if (c->m_object->getBroadphaseHandle())
                w.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(c->m_object->getBroadphaseHandle(),
                                                                                  &m_world->dispatcher);
            // Makes `follow` see a changed stamp, so the box is filed again for the new size even
            // when the mover stood still.
            c->m_stamp = 0;
        }
        follow(c);
    }
    const uint64_t counter = Transform::changeCounter();
    // An unchanged counter means that no transform was written since the last sync. The movers had
    // to be looked at before this exit, because a resize does not show in the counter.
    if (!all && counter == m_lastCounter) {
        if (rebuilt) flushDirty();
        return;
    }
    // The counters match only if nothing was written after the mover's own move, so the rest of
    // the scene can be skipped.
    if (!all && m_soleMover && counter == m_soleMoverCounter) {
        // Only a mover moved, with whatever it carries: follow the colliders of its subtree alone.
        if (m_moverSubtreeOf != m_soleMover || m_moverSubtreeEpoch != m_colliderEpoch ||
            m_moverSubtreeHierarchy != Transform::hierarchyCounter()) {
            m_moverSubtree.clear();
            std::vector<Transform*> stack{&m_soleMover->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                for (auto& comp : t->gameObject().components()) {
                    auto* c = dynamic_cast<Collider*>(comp.get());
                    // Movers are left out because the loop above has already followed them.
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
            if (c->m_placed && c->m_object && !c->isMover()) follow(c);
        }
    }
    // The claim is used up by this sync; moverWrote has to make it again after the next move.
    m_soleMover = nullptr;
    for (Rigidbody* rb : m_bodies) {
        if (!rb->m_inWorld) continue;
        bool moved = rb->transform().changeStamp() != rb->m_stamp;
        // A part can move within a body that stands still, for instance when a child transform is
        // animated, so the parts' stamps count too.
        for (Collider* c : rb->m_parts) moved = moved || c->transform().changeStamp() != c->m_stamp;
        if (!moved) continue;
        bool rescaled = false;
        for (Collider* c : rb->m_parts) {
            Vec3 s = glm::max(glm::abs(c->transform().lossyScale()), Vec3(1e-4f));
            if (glm::any(glm::greaterThan(glm::abs(s - c->m_builtScale), Vec3(1e-6f)))) {
                colliderChanged(*c);
                rescaled = true;
            }
        }
        // The rest is left to the flush below: placing the rescaled parts queues the body, and
        // rebuildBody takes the frame and the stamps afresh.
        if (rescaled) {
            rebuilt = true;
            continue;
        }
        btRigidBody& b = *rb->m_rb;
        const btTransform frame = bt(rb->transform().position(), rb->transform().rotation());
        b.setWorldTransform(frame);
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
                // Lengths are squared, so 1e-12 stands for a difference of about 1e-6. Going
                // through the inverse frame leaves rounding errors that should not count as
                // motion.
                if ((local.getOrigin() - old.getOrigin()).length2() > 1e-12f ||
                    (local.getRotation() - old.getRotation()).length2() > 1e-12f) {
                    // `false` puts off the compound's bounds, which are worked out once after the
                    // loop instead of once for each child.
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
    // Stored last, so that only transform writes made after this sync count as new.
    m_lastCounter = Transform::changeCounter();
}

void Physics::moverWrote(Collider* mover, uint64_t before) {
    // `before` is the counter ahead of the mover's write. If the last sync stored 40 and the move
    // raises it from 40 to 41, the mover is noted with 41. Should anything else then raise it to
    // 42, the test in syncTransforms fails and all live colliders are followed.
    if (before == m_lastCounter && (!m_soleMover || m_soleMover == mover)) {
        m_soleMover = mover;
        m_soleMoverCounter = Transform::changeCounter();
    } else {
        m_soleMover = nullptr;  // other things moved too: the next sync looks at everything
    }
}

void Physics::writeBackBodies() {
    for (Rigidbody* rb : m_bodies) {
        // Kinematic bodies are led by their transforms, and a sleeping body has not moved, so
        // neither is written back.
        if (!rb->m_inWorld || rb->m_kinematic || !rb->m_rb->isActive()) continue;
        const btTransform& t = rb->m_rb->getWorldTransform();
        rb->transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
        // Writing the transform changes its stamp. Storing the new stamps marks the move as seen;
        // otherwise the next sync would take the solver's result for a script's teleport and wake
        // the body.
        rb->m_stamp = rb->transform().changeStamp();
        for (Collider* c : rb->m_parts) c->m_stamp = c->transform().changeStamp();
        // Triggers are outside the compound and do not move with the Bullet body, so each one's
        // object is placed and refiled here.
        for (Collider* c : rb->m_triggers) {
            if (!c->m_object) continue;
            Vec3 p;
            Quat q;
            c->frame(p, q);
            c->m_object->setWorldTransform(bt(p, q));
            m_world->world.updateSingleAabb(c->m_object.get());
            c->m_stamp = c->transform().changeStamp();
        }
    }
}

}  // namespace moat

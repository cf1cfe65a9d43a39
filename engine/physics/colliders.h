#pragma once
// Physics components: colliders (box, sphere, capsule, mesh), rigid bodies and the character mover.
// Sizes are in the object's local units and follow its scale.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btCompoundShape;
class btTriangleMesh;

namespace moat {

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool t);
    const Vec3& center() const { return m_center; }
    void setCenter(const Vec3& c);
    // The live rigid body this collider moves with (on its object or a parent), or null.
    Rigidbody* attachedRigidbody() const { return m_body; }
    // In the world: enabled, awake and its object shown.
    bool inWorld() const { return m_placed; }
    uint64_t physicsId() const { return m_id; }

protected:
    Collider();
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void changed();
    // The shape at the given (absolute) scale, centred on the collider's frame.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, bool needConvex) const = 0;
    virtual bool isMover() const { return false; }
    // Where the shape's frame sits, in world space.
    virtual void frame(Vec3& position, Quat& rotation) const;

private:
    friend class Physics;
    friend class Rigidbody;
    friend class CharacterController;
    friend struct BulletWorld;
    Physics* m_physics = nullptr;
    uint64_t m_id = 0;
    bool m_isTrigger = false;
    Vec3 m_center{0};

    // Physics side.
    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object;  // standing alone (not part of a body's compound)
    Rigidbody* m_body = nullptr;
    int m_childIndex = -1;     // in m_body's compound, when solid
    bool m_registered = false;  // known to the service (live)
    bool m_placed = false;      // in the world (alone or in a compound)
    bool m_dirty = false;
    uint64_t m_stamp = 0;
    Vec3 m_builtScale{-1};
};

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return m_size; }
    void setSize(const Vec3& s);

protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, bool needConvex) const override;

private:
    Vec3 m_size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, bool needConvex) const override;

private:
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void setRadius(float r);
    float height() const { return m_height; }  // end to end, caps included
    void setHeight(float h);
    int direction() const { return m_direction; }  // 0 x, 1 y, 2 z
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, bool needConvex) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

// Triangles in the object's local space. Convex ones use the hull of the vertices; a non-convex mesh is
// only for static geometry and kinematic bodies, and is made convex when it is a trigger or part of a
// dynamic body.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& mesh() const { return m_mesh; }
    bool convex() const { return m_convex; }
    void setConvex(bool c);

protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, bool needConvex) const override;

private:
    std::shared_ptr<const CollisionMesh> m_mesh;
    bool m_convex = false;
    mutable std::unique_ptr<btTriangleMesh> m_triangles;  // the shape refers to it
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (uint32_t(set) & uint32_t(f)) != 0; }

// A rigid body: the solid colliders on its object and below (down to the next body) form its shape.
// Dynamic bodies move their object; kinematic ones follow it (scripts, animations) and push dynamic ones.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void setMass(float m);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool g);
    bool isKinematic() const { return m_kinematic; }
    void setIsKinematic(bool k);
    float drag() const { return m_drag; }
    void setDrag(float d);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float d);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void setConstraints(RigidbodyConstraints c);
    void setFreezeRotation(bool f);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);

    // World-space vector; addRelativeForce takes it in the body's own axes.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    void addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Teleports the body (and its object) at once.
    void movePosition(const Vec3& p);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    bool inWorld() const { return m_inWorld; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // True (and traced) when a value is not finite, so that the call changes nothing.
    bool refused(const char* what, bool finite) const;
    friend class Physics;
    friend struct BulletWorld;
    friend class CharacterJoint;
    void applyProps();
    void impulseAt(const Vec3& impulse, const Vec3* at);
    void forceAt(const Vec3& force, const Vec3* at);
    Physics* m_physics = nullptr;
    float m_mass = 1;
    bool m_useGravity = true;
    bool m_kinematic = false;
    float m_drag = 0;
    float m_angularDrag = 0.05f;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

    std::unique_ptr<btRigidBody> m_rb;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btCollisionShape> m_empty;
    std::vector<Collider*> m_parts;     // solid colliders: compound child i is m_parts[i]
    std::vector<Collider*> m_triggers;  // trigger colliders that ride along
    bool m_registered = false;
    bool m_inWorld = false;
    bool m_dirty = false;
    uint64_t m_stamp = 0;
    Vec3 m_preStepVelocity{0};
};

// The character mover: an upright capsule moved by move()/simpleMove() with collide-and-slide, steps and
// a slope limit. It rests skinWidth away from what it touches. Writing its transform teleports it.
class CharacterController : public Collider {
public:
    ~CharacterController() override;

    float height() const { return m_height; }
    void setHeight(float h) { m_height = h; }
    float radius() const { return m_radius; }
    void setRadius(float r) { m_radius = r; }
    // center() / setCenter() come from Collider.
    float slopeLimit() const { return m_slopeLimit; }  // degrees
    void setSlopeLimit(float deg) { m_slopeLimit = deg; }
    float stepOffset() const { return m_stepOffset; }
    void setStepOffset(float s) { m_stepOffset = s; }
    float skinWidth() const { return m_skinWidth; }
    void setSkinWidth(float s) { m_skinWidth = s; }

    // Moves by `motion` (world units), sliding along solids. Returns what it touched.
    CollisionFlags move(const Vec3& motion);
    // Moves at `speed` (units per second, y ignored) for this step, adding gravity itself.
    bool simpleMove(const Vec3& speed);
    bool isGrounded() const { return any(m_flags & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return m_flags; }
    // The last move's actual displacement per second.
    const Vec3& velocity() const { return m_velocity; }

    bool setFloatProperty(std::string_view name, float value) override;
    bool getFloatProperty(std::string_view name, float& value) const override;

protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, bool needConvex) const override;
    bool isMover() const override { return true; }
    void frame(Vec3& position, Quat& rotation) const override;

private:
    friend class Physics;
    struct Dims {
        float radius, halfHeight, skin, step, cosLimit;
        Vec3 offset;  // world offset from the object's position to the capsule centre
    };
    Dims dims() const;
    struct Mover;
    float m_height = 2.0f;
    float m_radius = 0.5f;
    float m_slopeLimit = 45.0f;
    mutable float m_cosLimitOf = -1.0f, m_cosLimit = 1.0f;  // the cosine of the slope limit, kept
    float m_stepOffset = 0.3f;
    float m_skinWidth = 0.08f;
    CollisionFlags m_flags = CollisionFlags::None;
    Vec3 m_velocity{0};
    float m_fallSpeed = 0;
};

}  // namespace moat

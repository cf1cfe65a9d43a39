#pragma once
// A joint between the rigid body on its object and another body: a ball joint whose swing is held in
// a cone round a twist axis and whose twist round that axis is limited, as at a shoulder, a hip or a
// neck. It holds in Bullet as a cone-twist constraint, joining the world once both bodies are in it;
// when either body leaves the world (hidden, disabled, destroyed) the joint leaves with it, and it
// joins again when both are back. The two joined bodies never collide with each other.
#include <memory>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

class btConeTwistConstraint;

namespace moat {

class Rigidbody;

class CharacterJoint : public Behaviour {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};            // the pivot, in this object's space
    Vec3 axis{0, 1, 0};        // the twist axis, in this object's space
    float swingLimit = 40.0f;  // degrees either way from the axis
    float twistLimit = 25.0f;  // degrees either way round it

    // True while the joint holds the two bodies together in the physics world.
    bool connected() const { return m_inWorld; }

    // Joins the world now if both bodies are there (the physics step does it otherwise).
    void connect();

    void fixedUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics;
    void disconnect();
    std::unique_ptr<btConeTwistConstraint> m_constraint;
    bool m_inWorld = false;
};

// Bullet's user type of the constraints CharacterJoint makes, so that a body leaving the world can
// tell them from others.
inline constexpr int kCharacterJointType = 0x4a4f494e;

}  // namespace moat

#pragma once
// A walker on the navigation mesh, steered by the crowd of its agent type. It moves and turns its
// object in phase 5; writing the object's transform (shown or hidden) warps it there. Hiding the object
// (or disabling the component) takes it out of the crowd; showing it puts it back where the object is
// and it walks on to its destination.
#include <limits>
#include <string_view>

#include "engine/math/math.h"
#include "engine/nav/navigation.h"
#include "engine/scene/component.h"

namespace moat {

class NavMeshAgent : public Component {
public:
    static constexpr float kUnknown = std::numeric_limits<float>::infinity();

    // Asks for a path to `target` (sampled onto the mesh near it). False when there is no mesh for the
    // agent's type, the point is too far from it, or the agent is live but off the mesh; then nothing
    // changes. A hidden agent keeps the destination and walks there once shown.
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return m_destination; }
    bool hasDestination() const { return m_hasDestination; }
    // Forgets the destination and the path; the agent brakes to a stop.
    void resetPath();
    // Moves the agent (and its object) to the mesh point nearest `position`; it keeps its destination
    // and plans again from there. False when no mesh point is near.
    bool warp(const Vec3& position);

    // Settings, all live.
    float speed() const { return m_speed; }
    void setSpeed(float v) { m_speed = v < 0 ? 0 : v; }
    float acceleration() const { return m_acceleration; }
    void setAcceleration(float v) { m_acceleration = v < 0 ? 0 : v; }
    float angularSpeed() const { return m_angularSpeed; }  // degrees per second
    void setAngularSpeed(float v) { m_angularSpeed = v; }
    float stoppingDistance() const { return m_stoppingDistance; }
    void setStoppingDistance(float v) { m_stoppingDistance = v < 0 ? 0 : v; }
    bool autoBraking() const { return m_autoBraking; }
    void setAutoBraking(bool on) { m_autoBraking = on; }
    bool obstacleAvoidance() const { return m_avoidance; }
    void setObstacleAvoidance(bool on) { m_avoidance = on; }
    bool updateRotation() const { return m_updateRotation; }
    void setUpdateRotation(bool on) { m_updateRotation = on; }
    bool isStopped() const { return m_stopped; }
    void setIsStopped(bool on) { m_stopped = on; }
    int agentType() const { return m_agentType; }
    void setAgentType(int t) { m_agentType = t; }
    // Height of the object's origin above the mesh surface.
    float baseOffset() const { return m_baseOffset; }
    void setBaseOffset(float v) { m_baseOffset = v; }

    // State, as of the last phase 5 (setDestination marks the path pending at once).
    Vec3 velocity() const { return m_velocity; }
    Vec3 desiredVelocity() const { return m_desiredVelocity; }
    // Along the path to its end; infinite while unknown (no path, or one pending).
    float remainingDistance() const { return m_remaining; }
    bool pathPending() const { return m_pathPending; }
    bool hasPath() const { return m_hasPath; }
    NavPathStatus pathStatus() const { return m_pathStatus; }
    bool isOnNavMesh() const { return m_crowdIndex >= 0; }
    // The agent's position on the mesh (the object sits baseOffset above it).
    Vec3 nextPosition() const { return m_position; }

    bool setFloatProperty(std::string_view name, float value) override;
    bool getFloatProperty(std::string_view name, float& value) const override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Navigation;
    Navigation& service() const;
    // Phase 5, around the crowd's step.
    void beforeStep(float dt);
    void afterStep(float dt);
    // Joins the crowd of its type at the mesh point nearest `at`; false when none is near.
    bool place(nav_detail::World& w, const Vec3& at, float reach);
    void leaveCrowd();
    // Forgets the crowd slot without telling the crowd (the crowd is being thrown away).
    void dropCrowd();
    void requestPath(nav_detail::World& w);
    void writeTransform(float dt);

    float m_speed = 3.5f, m_acceleration = 8.0f, m_angularSpeed = 120.0f, m_stoppingDistance = 0.0f;
    bool m_autoBraking = true, m_avoidance = true, m_updateRotation = true, m_stopped = false;
    int m_agentType = 0;
    float m_baseOffset = 0.0f;

    bool m_hasDestination = false;
    Vec3 m_destination{0, 0, 0};
    bool m_destinationFar = false;  // the sampled target lies well away from the asked point
    bool m_requestDue = false;      // the crowd has still to be asked for the path
    bool m_fresh = false;           // a path to a new destination is being planned (distance unknown)

    int m_crowdIndex = -1;
    int m_crowdType = -1;
    uint64_t m_writtenStamp = 0;  // transform stamp after our own write; anything else is a warp
    Vec3 m_position{0, 0, 0};
    Vec3 m_velocity{0, 0, 0}, m_desiredVelocity{0, 0, 0};
    float m_remaining = kUnknown;
    bool m_pathPending = false, m_hasPath = false;
    NavPathStatus m_pathStatus = NavPathStatus::Invalid;
    bool m_registered = false;
    Navigation* m_nav = nullptr;
};

}  // namespace moat

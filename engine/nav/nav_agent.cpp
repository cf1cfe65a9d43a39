#include "engine/nav/nav_agent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/gameobject.h"

namespace moat {

using nav_detail::fp;
using nav_detail::toVec;
using nav_detail::World;

namespace {

// How far from a point the mesh is searched: for placing an agent, and for a destination (generous
// upward, so a target's origin at chest height still finds the floor under it).
void placeExtents(const NavAgentType& t, float reach, float out[3]) {
    out[0] = out[2] = std::max(1.0f, t.radius * 2.0f) * reach;
    out[1] = std::max(1.0f, t.height) * reach;
}
void destinationExtents(const NavAgentType& t, float out[3]) {
    out[0] = out[2] = std::max(2.0f, t.radius * 4.0f);
    out[1] = std::max(2.0f, t.height);
}

bool pending(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool partialPath(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID && (ag.partial || ag.corridor.getLastPoly() != ag.targetRef);
}

// The sampled target counts as the asked point when it is within the agent's reach of it.
bool farFrom(const NavAgentType& t, const Vec3& asked, const float* got) {
    const float dx = asked.x - got[0], dz = asked.z - got[2];
    return std::sqrt(dx * dx + dz * dz) > t.radius + 0.3f || std::fabs(asked.y - got[1]) > t.height;
}

constexpr float kArrive = 0.01f;  // within this of the stopping point the agent counts as there

}  // namespace

Navigation& NavMeshAgent::service() const { return m_nav ? *m_nav : nav(); }

void NavMeshAgent::awake() {
    m_nav = &nav();
    m_nav->registerAgent(this);
    m_registered = true;
}

void NavMeshAgent::onEnable() {
    if (World* w = service().world(m_agentType)) place(*w, transform().position() - vec3::up * m_baseOffset, 1.0f);
}

void NavMeshAgent::onDisable() { leaveCrowd(); }

void NavMeshAgent::onDestroy() {
    leaveCrowd();
    if (m_registered) service().unregisterAgent(this);
    m_registered = false;
}

bool NavMeshAgent::place(World& w, const Vec3& at, float reach) {
    float ext[3], near[3];
    placeExtents(w.type, reach, ext);
    if (!w.nearest(fp(at), ext, near)) return false;
    dtCrowdAgentParams p{};
    p.radius = w.type.radius;
    p.height = w.type.height;
    p.maxAcceleration = m_acceleration;
    p.maxSpeed = m_speed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.userData = this;
    const int idx = w.crowd->addAgent(near, &p);
    if (idx < 0) return false;
    m_crowdIndex = idx;
    m_crowdType = m_agentType;
    m_position = toVec(near);
    m_writtenStamp = transform().changeStamp();
    m_requestDue = m_hasDestination;
    m_pathPending = m_fresh = m_hasDestination;
    m_remaining = kUnknown;
    return true;
}

void NavMeshAgent::dropCrowd() {
    m_crowdIndex = -1;
    m_crowdType = -1;
    m_velocity = m_desiredVelocity = vec3::zero;
    m_remaining = kUnknown;
    m_pathPending = m_hasPath = false;
    m_requestDue = m_fresh = m_hasDestination;
}

void NavMeshAgent::leaveCrowd() {
    if (m_crowdIndex < 0) return;
    if (World* w = service().world(m_crowdType)) w->crowd->removeAgent(m_crowdIndex);
    dropCrowd();
}

void NavMeshAgent::requestPath(World& w) {
    m_requestDue = false;
    float ext[3], snapped[3];
    destinationExtents(w.type, ext);
    const dtPolyRef ref = w.nearest(fp(m_destination), ext, snapped);
    if (!ref) {
        // The mesh moved away from the destination (rebaked without that floor).
        w.crowd->resetMoveTarget(m_crowdIndex);
        m_pathPending = m_hasPath = false;
        m_pathStatus = NavPathStatus::Invalid;
        m_remaining = kUnknown;
        return;
    }
    m_destinationFar = farFrom(w.type, m_destination, snapped);
    w.crowd->requestMoveTarget(m_crowdIndex, ref, snapped);
    m_pathPending = m_fresh = true;
    m_remaining = kUnknown;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    World* w = service().world(m_agentType);
    if (!w) return false;
    const bool inCrowd = m_crowdIndex >= 0 && m_crowdType == m_agentType;
    if (isActiveAndEnabled() && !inCrowd) return false;
    float ext[3], snapped[3];
    destinationExtents(w->type, ext);
    const dtPolyRef ref = w->nearest(fp(target), ext, snapped);
    if (!ref) return false;

    const bool had = m_hasDestination;
    const Vec3 old = m_destination;
    m_destination = target;
    m_hasDestination = true;
    if (!inCrowd) {
        m_requestDue = true;  // asked for when the agent is shown again
        return true;
    }
    dtCrowdAgent* ag = w->crowd->getEditableAgent(m_crowdIndex);
    // The same point again (scripts set it every frame): nothing to plan.
    if (had && !m_requestDue && glm::length(target - old) < 1e-4f && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
        ag->targetState != DT_CROWDAGENT_TARGET_FAILED)
        return true;
    // A target that slid a little along the floor (a chased player): move the end of the path along
    // the surface instead of planning anew, so chasing costs little and the path never goes pending.
    if (had && !m_requestDue && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !partialPath(*ag) &&
        dtVdist(ag->targetPos, snapped) < 1.5f && ag->corridor.moveTargetPosition(snapped, w->query, &w->filter) &&
        dtVdist(ag->corridor.getTarget(), snapped) < 0.05f) {
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        ag->targetRef = ag->corridor.getLastPoly();
        m_destinationFar = farFrom(w->type, target, snapped);
        return true;
    }
    m_destinationFar = farFrom(w->type, target, snapped);
    w->crowd->requestMoveTarget(m_crowdIndex, ref, snapped);
    m_requestDue = false;
    m_pathPending = m_fresh = true;
    m_remaining = kUnknown;
    return true;
}

void NavMeshAgent::resetPath() {
    m_hasDestination = false;
    m_requestDue = m_fresh = false;
    m_pathPending = m_hasPath = false;
    m_remaining = kUnknown;
    m_pathStatus = NavPathStatus::Invalid;
    if (m_crowdIndex >= 0)
        if (World* w = service().world(m_crowdType)) w->crowd->resetMoveTarget(m_crowdIndex);
}

bool NavMeshAgent::warp(const Vec3& position) {
    World* w = service().world(m_agentType);
    if (!w) return false;
    float ext[3], near[3];
    placeExtents(w->type, 1.0f, ext);
    if (!w->nearest(fp(position), ext, near)) return false;
    transform().setPosition(toVec(near) + vec3::up * m_baseOffset);
    m_writtenStamp = transform().changeStamp();
    if (!isActiveAndEnabled()) return true;  // placed there when shown
    leaveCrowd();
    return place(*w, toVec(near), 1.0f);
}

void NavMeshAgent::beforeStep(float dt) {
    (void)dt;
    World* w = isActiveAndEnabled() ? service().world(m_agentType) : nullptr;
    if (m_crowdIndex >= 0 && (!w || m_crowdType != m_agentType)) leaveCrowd();
    if (!w) return;
    const Vec3 here = transform().position() - vec3::up * m_baseOffset;
    if (m_crowdIndex >= 0 && transform().changeStamp() != m_writtenStamp) {
        // Someone moved the object: the agent follows it there.
        leaveCrowd();
    }
    if (m_crowdIndex < 0 && !place(*w, here, 1.0f)) return;

    dtCrowdAgent* ag = w->crowd->getEditableAgent(m_crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The floor under it was cut away (a door opened onto it) or rebuilt out of its reach: back
        // onto the nearest mesh, a little further afield than a normal placement looks.
        const Vec3 at = toVec(ag->npos);
        leaveCrowd();
        if (!place(*w, at, 3.0f)) return;
        ag = w->crowd->getEditableAgent(m_crowdIndex);
    }
    if (m_hasDestination && (m_requestDue || w->changed)) requestPath(*w);

    // Speed: the asked speed, braking toward the stopping point, none when stopped or arrived.
    float target = m_stopped ? 0.0f : m_speed;
    bool arrived = false;
    // (While the crowd re-plans a path on its own the current one still tells how far it is.)
    if (!m_fresh && ag->targetState != DT_CROWDAGENT_TARGET_NONE && std::isfinite(m_remaining)) {
        if (m_autoBraking) {
            const float aim = std::max(0.0f, m_stoppingDistance - 2 * kArrive);
            const float over = m_remaining - aim;
            arrived = over <= kArrive;
            target = arrived ? 0.0f : std::min(target, std::sqrt(2.0f * std::max(m_acceleration, 0.01f) * over));
        } else {
            arrived = m_remaining <= std::max(m_stoppingDistance, kArrive);
            if (arrived) target = 0.0f;
        }
    }
    if (arrived && !m_autoBraking) dtVset(ag->vel, 0, 0, 0);
    // The crowd eases agents in over the last two radii of a path on its own; undo that, the braking
    // above already does it the way the settings ask.
    if (target > 0 && ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float range = ag->params.radius * 2.0f;
        const float d = std::min(dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]), range);
        if (range > 0 && d < range) target /= std::max(d / range, 0.05f);
    }
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = target;
    p.maxAcceleration = m_acceleration;
    // The last stretch goes straight in: avoidance keeps a radius off the mesh's edges, which would
    // leave an agent creeping for ever toward a goal by a wall or the end of a partial path.
    const bool finalApproach = std::isfinite(m_remaining) && !m_fresh &&
                               m_remaining <= m_stoppingDistance + 2.0f * ag->params.radius + 0.1f;
    if (m_avoidance && !finalApproach) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.collisionQueryRange = p.radius * 12.0f;
    } else {
        p.updateFlags &= static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
        // Switched off, it neither steers round others nor is pushed by them.
        p.collisionQueryRange = m_avoidance ? p.radius * 12.0f : 0.001f;
    }
    w->crowd->updateAgentParameters(m_crowdIndex, &p);
}

void NavMeshAgent::afterStep(float dt) {
    if (m_crowdIndex < 0) return;
    World* w = service().world(m_crowdType);
    if (!w) return;
    dtCrowdAgent* ag = w->crowd->getEditableAgent(m_crowdIndex);
    m_position = toVec(ag->npos);
    m_velocity = toVec(ag->vel);
    m_desiredVelocity = toVec(ag->nvel);
    const unsigned char ts = ag->targetState;
    if (!m_requestDue && !pending(ts)) m_fresh = false;
    m_pathPending = m_requestDue || pending(ts);
    m_hasPath = (ts == DT_CROWDAGENT_TARGET_VALID || (pending(ts) && !m_fresh)) && ag->corridor.getPathCount() > 0;
    if (ts == DT_CROWDAGENT_TARGET_VALID)
        m_pathStatus = (partialPath(*ag) || m_destinationFar) ? NavPathStatus::Partial : NavPathStatus::Complete;
    else if (!m_pathPending)
        m_pathStatus = NavPathStatus::Invalid;

    m_remaining = kUnknown;
    if (m_hasPath) {
        static constexpr int kMax = 64;
        float verts[kMax * 3];
        unsigned char flags[kMax];
        dtPolyRef polys[kMax];
        const int n = ag->corridor.findCorners(verts, flags, polys, kMax, w->query, &w->filter);
        float sum = 0;
        const float* prev = ag->npos;
        for (int i = 0; i < n; i++) {
            sum += dtVdist(prev, &verts[i * 3]);
            prev = &verts[i * 3];
        }
        if (n == 0) sum = dtVdist(ag->npos, ag->corridor.getTarget());
        m_remaining = sum;
    }
    writeTransform(dt);
}

void NavMeshAgent::writeTransform(float dt) {
    Transform& t = transform();
    const Vec3 want = m_position + vec3::up * m_baseOffset;
    if (glm::length(t.position() - want) > 1e-5f) t.setPosition(want);
    const Vec3 flat(m_velocity.x, 0, m_velocity.z);
    if (m_updateRotation && glm::length(flat) > 0.05f && dt > 0) {
        const Quat cur = t.rotation();
        const Quat goal = lookRotation(glm::normalize(flat));
        if (angleBetween(cur, goal) > 0.01f) t.setRotation(rotateTowards(cur, goal, m_angularSpeed * dt));
    }
    m_writtenStamp = t.changeStamp();
}

bool NavMeshAgent::setFloatProperty(std::string_view name, float value) {
    if (name == "NavMeshAgent.speed") setSpeed(value);
    else if (name == "NavMeshAgent.stoppingDistance") setStoppingDistance(value);
    else if (name == "NavMeshAgent.baseOffset") setBaseOffset(value);
    else return false;
    return true;
}

bool NavMeshAgent::getFloatProperty(std::string_view name, float& value) const {
    if (name == "NavMeshAgent.speed") value = m_speed;
    else if (name == "NavMeshAgent.stoppingDistance") value = m_stoppingDistance;
    else if (name == "NavMeshAgent.baseOffset") value = m_baseOffset;
    else return false;
    return true;
}

}  // namespace moat

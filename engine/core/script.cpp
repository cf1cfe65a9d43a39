#include "engine/core/script.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace moat {

TraceData scriptTraceData(const ScriptEvent& e) {
    TraceData d;
    d.field("event", "script").field("action", scriptKindName(e.kind));
    if (!e.target.empty()) d.field("target", e.target);
    return d;
}

void ScriptPlayer::endWalk(const char* result) {
    m_walking = false;
    if (m_sink) m_sink->scriptStick(0, 0);
    GameObject* o = m_engine->scene().find(m_walk.target);
    m_engine->trace().emit(TraceCat::Ui, [&] {
        TraceData d;
        d.field("event", "walk").field("target", m_walk.target).field("result", result);
        if (o) {
            Vec3 p = o->transform().position();
            d.field("x", p.x).field("y", p.y).field("z", p.z);
        }
        return d;
    });
}

void ScriptPlayer::walkStep() {
    GameObject* o = m_engine->scene().find(m_walk.target);
    if (!o) return endWalk("missing");
    const double dt = m_engine->time().unscaledDeltaTime();
    m_walkTime += dt;
    m_sinceHeadway += dt;
    Vec3 p = o->transform().position();
    float dx = m_walk.x - p.x, dz = m_walk.z - p.z;
    if (std::sqrt(dx * dx + dz * dz) < m_walk.duration) return endWalk("arrived");
    Vec3 moved = p - m_headwayFrom;
    if (std::sqrt(moved.x * moved.x + moved.z * moved.z) > 0.3f) {
        m_headwayFrom = p;
        m_sinceHeadway = 0;
    }
    if (m_sinceHeadway > kWalkStuckSeconds) return endWalk("stuck");
    if (m_walkTime > kWalkMaxSeconds) return endWalk("timeout");
    if (!m_sink) return;
    float want = std::atan2(dx, dz) * 57.2957795f;  // 0 along +z, 90 along +x
    float err = std::remainder(want - o->transform().eulerAngles().y, 360.0f);
    m_sink->scriptLook(std::clamp(err * kWalkLookPerDegree, -kWalkMaxLook, kWalkMaxLook), 0);
    m_sink->scriptStick(0, std::fabs(err) < kWalkFacing ? 1.0f : 0.0f);
}

namespace {

// Where the aim should rest on an object: the centre of its collider, else its origin. Of several
// objects of the name, the first one shown.
bool aimPoint(Scene& scene, const std::string& name, Vec3& out) {
    GameObject* o = nullptr;
    for (GameObject* c : scene.findAll(name))
        if (c->activeInHierarchy()) {
            o = c;
            break;
        }
    if (!o) return false;
    out = o->transform().position();
    if (auto* c = o->getComponent<Collider>()) out = o->transform().transformPoint(c->center());
    return true;
}

// The yaw and pitch (degrees, pitch up positive) of a direction.
void yawPitch(Vec3 d, float& yaw, float& pitch) {
    yaw = std::atan2(d.x, d.z) * 57.2957795f;
    pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2957795f;
}

}  // namespace

void ScriptPlayer::endAim(const char* result, float off, float distance) {
    m_aiming = false;
    m_engine->trace().emit(TraceCat::Ui, [&] {
        TraceData d;
        d.field("event", "aim");
        if (m_aim.duration == 0) d.field("target", m_aim.target);
        else d.field("x", m_aim.x).field("y", m_aim.y).field("z", m_aim.z);
        d.field("result", result).field("off", off);
        // How far the eye is from what it aims at: an aim that comes to rest on something out of the
        // hand's reach says so.
        if (distance >= 0) d.field("distance", distance);
        return d;
    });
}

void ScriptPlayer::aimStep() {
    Scene& scene = m_engine->scene();
    GameObject* eye = scene.find("SeeRay");
    if (!eye) eye = scene.find("Main Camera");
    Vec3 goal{m_aim.x, m_aim.y, m_aim.z};
    if (!eye || (m_aim.duration == 0 && !aimPoint(scene, m_aim.target, goal))) return endAim("missing", 0);
    m_aimTime += m_engine->time().unscaledDeltaTime();
    float wantYaw, wantPitch, yaw, pitch;
    yawPitch(goal - eye->transform().position(), wantYaw, wantPitch);
    yawPitch(eye->transform().forward(), yaw, pitch);
    const float dYaw = std::remainder(wantYaw - yaw, 360.0f), dPitch = wantPitch - pitch;
    const float off = std::sqrt(dYaw * dYaw + dPitch * dPitch);
    const float distance = glm::length(goal - eye->transform().position());
    if (off < kAimWithin) return endAim("on", off, distance);
    if (m_aimTime > kAimMaxSeconds) return endAim("timeout", off, distance);
    if (!m_sink) return;
    // Drag toward the goal, a share of the way each frame (a drag down looks down).
    m_sink->scriptLook(std::clamp(dYaw * kWalkLookPerDegree, -kWalkMaxLook, kWalkMaxLook),
                       std::clamp(-dPitch * kWalkLookPerDegree, -kWalkMaxLook, kWalkMaxLook));
}

void ScriptPlayer::onInput() {
    double real = m_engine->time().unscaledTime();
    if (m_walking) {
        m_paused += real - m_lastNow;
        walkStep();
    } else if (m_aiming) {
        m_paused += real - m_lastNow;
        aimStep();
    }
    m_lastNow = real;
    double now = real - m_paused;
    while (!m_walking && !m_aiming && m_next < m_events.size() && m_events[m_next].time <= now + 1e-9) {
        const ScriptEvent& e = m_events[m_next++];
        m_engine->trace().emit(TraceCat::Ui, [&] { return scriptTraceData(e); });
        if (e.kind == ScriptEvent::Kind::Quit) {
            m_engine->app().quit();
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Turn) {
            // Acts on the scene, not on the inputs: a scripted run can set its stage (a door open).
            for (GameObject* o : m_engine->scene().findAll(e.target)) {
                Vec3 a = o->transform().localEulerAngles();
                o->transform().setLocalEulerAngles({a.x, a.y + e.x, a.z});
            }
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Hide) {
            // Acts on the scene: a scripted run keeps out of its stage what it is not about.
            for (GameObject* o : m_engine->scene().findAll(e.target)) o->setActive(false);
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Carry) {
            // Acts on the scene: a scripted run's journey between the places it plays at.
            if (GameObject* o = m_engine->scene().find(e.target)) {
                o->transform().setPosition({e.x, e.y, e.z});
                Vec3 a = o->transform().eulerAngles();
                o->transform().setRotation(eulerToQuat({a.x, e.yaw, a.z}));
            }
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Screen) {
            // The window's size, as a recorded run had it from this frame on.
            m_engine->app().setScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Aim) {
            m_aiming = true;
            m_aim = e;
            m_aimTime = 0;
            m_paused += now - e.time;
            aimStep();
            continue;
        }
        if (!m_sink) continue;
        switch (e.kind) {
            case ScriptEvent::Kind::Stick: m_sink->scriptStick(e.x, e.y); break;
            case ScriptEvent::Kind::Look: m_sink->scriptLook(e.x, e.y); break;
            case ScriptEvent::Kind::Press: m_sink->scriptPress(e.target, 0); break;
            case ScriptEvent::Kind::Hold: m_sink->scriptPress(e.target, e.duration); break;
            case ScriptEvent::Kind::Key:
                m_sink->scriptKey(e.target, true);
                m_sink->scriptKey(e.target, false);
                break;
            case ScriptEvent::Kind::KeyDown: m_sink->scriptKey(e.target, true); break;
            case ScriptEvent::Kind::KeyUp: m_sink->scriptKey(e.target, false); break;
            case ScriptEvent::Kind::Mouse:
            case ScriptEvent::Kind::Touch:
            case ScriptEvent::Kind::Pad:
            case ScriptEvent::Kind::Focus: m_sink->scriptDevice(e); break;
            case ScriptEvent::Kind::Walk:
                m_walking = true;
                m_walk = e;
                m_walkTime = m_sinceHeadway = 0;
                if (GameObject* o = m_engine->scene().find(e.target)) m_headwayFrom = o->transform().position();
                // Later lines count from when the walk ends: the clock stands still from this line's time.
                m_paused += now - e.time;
                walkStep();
                break;
            case ScriptEvent::Kind::Quit:
            case ScriptEvent::Kind::Turn:
            case ScriptEvent::Kind::Carry:
            case ScriptEvent::Kind::Hide:
            case ScriptEvent::Kind::Screen:
            case ScriptEvent::Kind::Aim: break;
        }
    }
}

}  // namespace moat

#include "engine/anim/look_at.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"

namespace moat {

LookAtMotor& LookAtMotor::addBone(GameObject* bone, float boneWeight, float maxAngle, Vec3 forwardAxis) {
    m_bones.push_back(LookAtBone{Ref<GameObject>(bone), boneWeight, maxAngle, forwardAxis});
    return *this;
}

void LookAtMotor::setTarget(Transform* t) { target = t ? &t->gameObject() : nullptr; }

void LookAtMotor::awake() { animation().add(this); }

void LookAtMotor::onDisable() { restore(); }

void LookAtMotor::onDestroy() {
    if (auto* sys = engine().findService<AnimationSystem>()) sys->remove(this);
}

void LookAtMotor::restore() {
    for (size_t i = 0; i < m_memory.size() && i < m_bones.size(); i++) {
        Memory& m = m_memory[i];
        if (!m.valid) continue;
        m.valid = false;
        GameObject* b = m_bones[i].bone.get();
        if (b && !b->destroyed() && b->transform().localRotation() == m.written) b->transform().setLocalRotation(m.base);
    }
}

Quat LookAtMotor::animatedLocal(size_t i, const Transform& t) {
    Memory& m = m_memory[i];
    // Untouched since our last turn: start again from the pose under it, so turns never pile up and the
    // limit stays a limit (not a speed) on bones no clip drives.
    if (m.valid && t.localRotation() == m.written) return m.base;
    return t.localRotation();
}

void LookAtMotor::apply() {
    GameObject* tg = target.get();
    if (!tg || tg->destroyed() || weight <= 0 || m_bones.empty()) {
        restore();
        return;
    }
    m_memory.resize(m_bones.size());
    const Vec3 aim = tg->transform().position() + targetOffset;
    for (size_t i = 0; i < m_bones.size(); i++) {
        const LookAtBone& b = m_bones[i];
        GameObject* bo = b.bone.get();
        if (!bo || bo->destroyed()) {
            m_memory[i].valid = false;
            continue;
        }
        Transform& t = bo->transform();
        const Quat local = animatedLocal(i, t);
        const Quat parentRot = t.parent() ? t.parent()->rotation() : kIdentity;
        const Quat world = parentRot * local;
        const Vec3 fwd = world * normalizeSafe(b.forward);
        const Vec3 toAim = aim - t.position();
        float turn = 0;
        Vec3 axis = vec3::up;
        if (glm::dot(toAim, toAim) > 1e-10f) {
            const Vec3 dir = glm::normalize(toAim);
            const float angle = angleBetween(fwd, dir);
            turn = std::min(angle * clamp01(b.weight), std::max(0.0f, b.maxAngle));
            axis = glm::cross(fwd, dir);
            if (glm::dot(axis, axis) < 1e-12f) {
                // Straight ahead needs nothing; straight behind turns about the bone's own up.
                axis = world * vec3::up;
                if (angle < 90) turn = 0;
            }
        }
        const Quat turned = turn > 0 ? angleAxis(turn, axis) * world : world;
        t.setLocalRotation(glm::inverse(parentRot) * turned);
        Memory& m = m_memory[i];
        m.base = local;
        m.written = t.localRotation();
        m.valid = true;
    }
    // The overall weight blends the whole solved chain with the animated pose (scaling each bone's
    // share instead would let the last bone make up the difference).
    const float w = clamp01(weight);
    if (w < 1) {
        for (size_t i = 0; i < m_bones.size(); i++) {
            Memory& m = m_memory[i];
            GameObject* bo = m_bones[i].bone.get();
            if (!m.valid || !bo) continue;
            Transform& t = bo->transform();
            t.setLocalRotation(slerp(m.base, t.localRotation(), w));
            m.written = t.localRotation();
        }
    }
}

}  // namespace moat

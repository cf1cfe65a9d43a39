#pragma once
// The head look-at motor: a chain of bones (neck, head ...) turned toward a target after the clips have
// set their pose. Each bone turns by its weight (times the overall weight) of the angle still left
// between its forward axis and the target, at most its limit from the animated pose; the bones are taken
// in chain order, so a neck at 0.4 and a head at 1 share the turn. The overall weight blends the solved
// chain with the animated pose. Switching the component off (or
// losing the target) gives the bones back their animated pose.
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;

struct LookAtBone {
    Ref<GameObject> bone;
    float weight = 1;              // share of the remaining turn, 0..1
    float maxAngle = 60;           // degrees from the animated pose
    Vec3 forward = vec3::forward;  // the bone's looking axis, in its own space
};

class LookAtMotor : public Component {
public:
    Ref<GameObject> target;
    Vec3 targetOffset{0, 0, 0};  // added to the target's position (eye height on a body, say)
    float weight = 1;            // overall, 0..1: blends the solved chain with the animated pose

    // Bones from the root of the chain to its tip.
    LookAtMotor& addBone(GameObject* bone, float boneWeight = 1, float maxAngle = 60,
                         Vec3 forwardAxis = vec3::forward);
    void setTarget(GameObject* t) { target = t; }
    void setTarget(Transform* t);
    const std::vector<LookAtBone>& bones() const { return m_bones; }
    std::vector<LookAtBone>& bones() { return m_bones; }

    // Phase 5, after the clips (called by the animation service).
    void apply();

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Memory {
        Quat base{1, 0, 0, 0};     // the animated local rotation, before our turn
        Quat written{1, 0, 0, 0};  // what we left in the transform
        bool valid = false;
    };
    // Takes back our turn where nobody (no clip, no script) has written the bone since.
    void restore();
    Quat animatedLocal(size_t i, const Transform& t);

    std::vector<LookAtBone> m_bones;
    std::vector<Memory> m_memory;
};

}  // namespace moat

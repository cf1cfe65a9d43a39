#pragma once
// The animation service. In phase 5, after navigation has moved the agents, it advances every live
// Animation and Animator by the scaled frame time (in creation order), applies their poses and delivers
// their events, then turns the look-at motors' bones on top of the sampled poses.
//
// Wiring: engine.addService<AnimationSystem>();  (order 20, after Navigation)
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace moat {

class AnimatedComponent;
class LookAtMotor;

class AnimationSystem : public Service {
public:
    static constexpr int kOrder = 20;
    int order() const override { return kOrder; }
    void onAnimate() override;

    // Engine side: components register when they wake and leave when destroyed.
    void add(AnimatedComponent* c) { m_animated.push_back(c); }
    void remove(AnimatedComponent* c);
    void add(LookAtMotor* m) { m_motors.push_back(m); }
    void remove(LookAtMotor* m);

    size_t animatedCount() const;
    size_t motorCount() const;

private:
    // Removal leaves a null (the lists may be walked at the time); nulls are swept after the walk.
    std::vector<AnimatedComponent*> m_animated;
    std::vector<LookAtMotor*> m_motors;
    bool m_dirty = false;
};

}  // namespace moat

/*
 * Keeps two lists of raw pointers and walks them by index each frame, the animated components
 * first and the motors second. A removal during a walk only blanks its entry and sets m_dirty, so
 * indices and the sizes taken beforehand stay valid until the erase at the end.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/look_at.h"

namespace moat {

AnimationSystem& Component::animation() const { return engine().service<AnimationSystem>(); }

void AnimationSystem::remove(AnimatedComponent* c) {
    for (auto& p : m_animated) {
        if (p == c) p = nullptr, m_dirty = true;
    }
}

void AnimationSystem::remove(LookAtMotor* m) {
    for (auto& p : m_motors) {
        if (p == m) p = nullptr, m_dirty = true;
    }
}

size_t AnimationSystem::animatedCount() const {
    // Entries blanked since the last sweep are still in the vector, so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(m_animated.begin(), m_animated.end(), [](auto* p) { return p; }));
}

size_t AnimationSystem::motorCount() const {
    return static_cast<size_t>(std::count_if(m_motors.begin(), m_motors.end(), [](auto* p) { return p; }));
}

void AnimationSystem::onAnimate() {
    const float dt = m_engine->time().deltaTime();
    // Components that wake during the walk (built by an event handler) join next frame.
    const size_t n = m_animated.size();
    for (size_t i = 0; i < n; i++) {
        // Read by index each time, because an add during the walk may reallocate the vector and
        // would invalidate iterators.
        AnimatedComponent* c = m_animated[i];
        if (c && c->isActiveAndEnabled()) c->animate(dt);
    }
    // The look-at turns the bones after every clip has set its pose.
    const size_t m = m_motors.size();
    for (size_t i = 0; i < m; i++) {
        LookAtMotor* lm = m_motors[i];
        if (lm && lm->isActiveAndEnabled()) lm->apply();
    }
    if (m_dirty) {
        m_dirty = false;
        std::erase(m_animated, nullptr);
        std::erase(m_motors, nullptr);
    }
}

}  // namespace moat

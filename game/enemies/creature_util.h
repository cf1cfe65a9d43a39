#pragma once
// Small helpers the creatures share: turning about the vertical axis, clips by name on a holder, a
// sound object shown to play. Each skips an empty reference, as the scene may leave one out.
#include <cmath>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/math/math.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "game/core/objects.h"

namespace moat::creature {

using moat::componentOn;
using moat::show;

// A stream of random draws of the creature's own, seeded from the run's seed and its object's name:
// the same run gives the same creature the same draws, and a creature's draws never shift those of
// the old people (adding a rat to the cellar must not change where she walks).
inline Random ownStream(const Component& c) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the name
    for (char ch : c.gameObject().name()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return Random(c.random().seed() * 0x9E3779B97F4A7C15ull ^ h);
}

// The yaw (radians) that faces from `from` toward `to`; false when they stand on one vertical line.
inline bool yawToward(const Vec3& from, const Vec3& to, float& yaw) {
    const Vec3 d = to - from;
    if (std::abs(d.x) + std::abs(d.z) < 1e-4f) return false;
    yaw = std::atan2(d.x, d.z);
    return true;
}

// Turns `t` about the vertical axis toward `point` by at most `maxRadians` (rotate-towards, by yaw, so
// a point straight behind turns it round rather than over).
inline void turnToward(Transform& t, const Vec3& point, float maxRadians) {
    float wanted = 0;
    if (!yawToward(t.position(), point, wanted)) return;
    const Vec3 fwd = t.forward();
    const float current = std::atan2(fwd.x, fwd.z);
    float delta = std::remainder(wanted - current, 2.0f * kPi);
    if (delta > maxRadians) delta = maxRadians;
    if (delta < -maxRadians) delta = -maxRadians;
    t.setRotation(euler(0, (current + delta) * kRad2Deg, 0));
}

// Turns `t` at once to face `point` in the horizontal plane.
inline void faceAt(Transform& t, const Vec3& point) { turnToward(t, point, 10.0f); }

// Slerps `t` toward facing `point` (the vertical difference ignored) by `fraction` of the way.
inline void slerpToward(Transform& t, const Vec3& point, float fraction) {
    float wanted = 0;
    if (!yawToward(t.position(), point, wanted)) return;
    t.setRotation(slerp(t.rotation(), euler(0, wanted * kRad2Deg, 0), clamp01(fraction)));
}

inline void crossFade(const Ref<GameObject>& holder, std::string_view clip, float seconds = 0.2f) {
    if (auto* a = componentOn<Animation>(holder)) a->crossFade(clip, seconds);
}
inline void play(const Ref<GameObject>& holder, std::string_view clip) {
    if (auto* a = componentOn<Animation>(holder)) a->play(clip);
}
inline void stop(const Ref<GameObject>& holder, std::string_view clip) {
    if (auto* a = componentOn<Animation>(holder)) a->stop(clip);
}
inline bool isPlaying(const Ref<GameObject>& holder, std::string_view clip) {
    auto* a = componentOn<Animation>(holder);
    return a && a->isPlaying(clip);
}
inline void setClipSpeed(const Ref<GameObject>& holder, std::string_view clip, float speed) {
    if (auto* a = componentOn<Animation>(holder)) a->setSpeed(clip, speed);
}

}  // namespace moat::creature

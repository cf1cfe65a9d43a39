#pragma once
// Maths conventions for the whole game: y up, +z forward, +x right (left-handed), angles in degrees.
// Euler angles apply z, then x, then y, and read back in [0, 360). A positive x rotation tilts the
// forward axis down; a positive y rotation turns it to the right. Only the renderer converts to the
// GPU's conventions.
#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

namespace moat {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline const Quat kIdentity{1, 0, 0, 0};

// Euler angles (degrees) applied z, then x, then y.
Quat eulerToQuat(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return eulerToQuat({x, y, z}); }
// Back to Euler angles, each in [0, 360).
Vec3 quatToEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) looks along `forward` with `up` as near as possible to up.
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Rotates the vector `current` toward `target` by at most `maxRadians` of angle and `maxMagnitude` of
// length change.
Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitude);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);
// Angle in degrees between two rotations, and between two vectors.
float angleBetween(const Quat& a, const Quat& b);
float angleBetween(const Vec3& a, const Vec3& b);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float moveTowardsAngle(float current, float target, float maxDelta);
// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(float v);
float repeat(float t, float length);
float pingPong(float t, float length);
// Every component a real number (no NaN, no infinity).
inline bool isFinite(float v) { return std::isfinite(v); }
inline bool isFinite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v);
float smoothStep(float from, float to, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
float magnitude(const Vec3& v);
Vec3 normalizeSafe(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
bool approximately(float a, float b, float eps = 1e-5f);

}  // namespace moat

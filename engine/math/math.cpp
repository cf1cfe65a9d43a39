/*
 * Stateless helpers that build, read back and step rotations, vectors and plain numbers. The
 * stepping functions stop at the target once it is within reach, so repeated calls don't
 * overshoot. Angle wrapping rests on repeat, which deltaAngle and then moveTowardsAngle build on.
 * Degrees are used except in the vector rotateTowards, and angleAxis needs a nonzero axis.
 */
#include "engine/math/math.h"

#include <algorithm>

namespace moat {

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat eulerToQuat(const Vec3& d) {
    // z first, then x, then y: q = qy * qx * qz.
    return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Snapping near 360 keeps the result below 360 and makes a rounding error such as -0.00001
    // read as 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    if (std::fabs(r) < 1e-4f) r = 0.0f;
    return r;
}

Vec3 quatToEuler(const Quat& qin) {
    Quat q = glm::normalize(qin);
    Mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // R = Ry * Rx * Rz. Row 1, column 2 (m[2][1]) is -sin(x).
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the turn into y.
        z = 0.0f;
        // Near x = 90 only y - z is determined, so (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalizeSafe(forward);
    if (glm::length(f) < 1e-6f) return kIdentity;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right axis perpendicular to forward.
        r = glm::cross(vec3::forward, f);
        // Reached when both up and forward lie along z.
        if (glm::length(r) < 1e-6f) r = vec3::right;
    }
    r = glm::normalize(r);
    // Recomputed so the three columns stay perpendicular when up is tilted towards forward;
    // quat_cast needs a pure rotation.
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the absolute value picks the shorter angle, at most 180.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

float angleBetween(const Vec3& a, const Vec3& b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees between them and a limit of 30, this goes a third of the way.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitude) {
    float lc = glm::length(current), lt = glm::length(target);
    // A near-zero vector has no direction to turn, so it moves in a straight line.
    if (lc < 1e-6f || lt < 1e-6f) return moveTowards(current, target, maxMagnitude);
    Vec3 a = current / lc, b = target / lt;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vec3 dir;
    if (angle <= maxRadians || angle < 1e-6f) {
        dir = b;
    } else {
        Vec3 axis = glm::cross(a, b);
        if (glm::length(axis) < 1e-6f) {
            // Opposite vectors: turn about any perpendicular axis.
            axis = glm::cross(a, std::fabs(a.y) < 0.99f ? vec3::up : vec3::right);
        }
        dir = glm::angleAxis(maxRadians, glm::normalize(axis)) * a;
    }
    float len = moveTowards(lc, lt, maxMagnitude);
    return dir * len;
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float repeat(float t, float length) {
    if (length <= 0) return 0;
    // floor wraps negatives upwards: -30 with length 360 gives 330. The clamp absorbs rounding.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    if (length <= 0) return 0;
    t = repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 10 to 350 the raw 340 becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // The result is not wrapped: 350 towards 10 by 5 gives 355, and later steps can pass 360.
    return moveTowards(current, current + d, maxDelta);
}

int roundHalfEven(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }

float inverseLerp(float a, float b, float v) {
    // Avoids dividing by zero; a may exceed b, so (10, 0, 2.5) gives 0.75.
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float magnitude(const Vec3& v) { return glm::length(v); }

Vec3 normalizeSafe(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec3::zero;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
    float nn = glm::dot(n, n);
    if (nn < 1e-12f) return v;
    // Dividing by nn allows a normal of any nonzero length.
    return v - n * (glm::dot(v, n) / nn);
}

bool approximately(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

}  // namespace moat

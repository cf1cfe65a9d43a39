// Angle and rotation conventions the behaviours depend on.
#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace moat {
namespace {

// Compares each component within an absolute tolerance, not a relative one. The default of 1e-4
// suits unit vectors; callers comparing degrees pass a looser one.
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathConventions, AxesAndSigns) {
    // A positive x rotation tilts forward down; a positive y rotation turns it right.
    expectVec(euler(90, 0, 0) * vec3::forward, vec3::down);
    expectVec(euler(0, 90, 0) * vec3::forward, vec3::right);
    // z, then x, then y: a roll then a pitch then a yaw.
    Quat composed = angleAxis(30, vec3::up) * angleAxis(20, vec3::right) * angleAxis(10, vec3::forward);
    // The arguments are x, y, z, so this is pitch 20, yaw 30, roll 10. In the product above, the
    // rightmost factor acts first, so the roll is applied before the pitch and the yaw.
    Quat e = euler(20, 30, 10);
    EXPECT_NEAR(angleBetween(composed, e), 0.0f, 1e-3f);
}

TEST(MathConventions, EulerRoundTripsReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},    {{0, 450, 0}, {0, 90, 0}},     {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, -5}, {0, 0, 355}},     {{80, 300, 200}, {80, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vec3 back = quatToEuler(eulerToQuat(c.in));
        for (int i = 0; i < 3; i++) {
            EXPECT_GE(back[i], 0.0f);
            // The range is half open: a full turn has to read 0, not 360. So -10 comes back as 350
            // and 450 as 90.
            EXPECT_LT(back[i], 360.0f);
        }
        // Different Euler triples can name the same rotation, so the rotation itself is compared
        // before the exact numbers.
        EXPECT_NEAR(angleBetween(eulerToQuat(back), eulerToQuat(c.in)), 0.0f, 1e-2f);
        expectVec(back, c.out, 1e-2f);
    }
}

TEST(MathConventions, RotateTowardsStopsAtTheLimitAndArrives) {
    Quat from = kIdentity, to = euler(0, 90, 0);
    // Here the limit is in degrees. The whole turn is 90, so 30 stops part way, while 200 lands on
    // the target without overshooting.
    EXPECT_NEAR(angleBetween(rotateTowards(from, to, 30), from), 30.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(rotateTowards(from, to, 200), to), 0.0f, 1e-3f);
    // The vector form takes its angle limit in radians and a separate length limit. The length may
    // move from 1 towards 2 by at most 0.5, giving 1.5.
    Vec3 v = rotateTowards(vec3::forward, vec3::right * 2.0f, 45 * kDeg2Rad, 0.5f);
    EXPECT_NEAR(angleBetween(v, vec3::forward), 45.0f, 1e-2f);
    EXPECT_NEAR(glm::length(v), 1.5f, 1e-4f);
    // Opposite vectors still turn.
    Vec3 w = rotateTowards(vec3::forward, vec3::back, 90 * kDeg2Rad, 0);
    // Opposite vectors have no single turning plane, so only the size of the turn is checked, not
    // its direction.
    EXPECT_NEAR(angleBetween(w, vec3::forward), 90.0f, 1e-2f);
}

TEST(MathConventions, LookRotationAndHelpers) {
    expectVec(lookRotation({1, 0, 0}) * vec3::forward, {1, 0, 0});
    expectVec(lookRotation({0, 1, 0}) * vec3::forward, {0, 1, 0});  // straight up does not break
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 2.6 is no tie and rounds to
    // the nearest.
    EXPECT_EQ(roundHalfEven(2.5f), 2);
    EXPECT_EQ(roundHalfEven(3.5f), 4);
    EXPECT_EQ(roundHalfEven(-2.5f), -2);
    EXPECT_EQ(roundHalfEven(2.6f), 3);
    // The result is the short signed way from the first angle to the second: 350 to 10 crosses
    // zero and is +20, not -340.
    EXPECT_NEAR(deltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(deltaAngle(10, 350), -20.0f, 1e-4f);
    // The value climbs to 2 and then comes back, so 3 is one past the turn and reads 1.
    EXPECT_NEAR(pingPong(3.0f, 2.0f), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace moat

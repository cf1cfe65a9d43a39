// The closed-form capsule and ray queries against boxes, held to Bullet's own answers on the same shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/capsule_box.h"

namespace moat::test {
namespace {

// The mover counts a hit only when it comes against the motion by more than this (its sweep callback).
constexpr btScalar kMoverFacing = btScalar(1e-3);

// A box as a box collider builds it: the margin inside the half extents, small against thin boxes.
struct Box {
    btBoxShape shape;
    btTransform transform;
    Box(const btVector3& half, const btTransform& t) : shape(half), transform(t) {
        shape.setMargin(std::min(btScalar(0.04), std::min({half.x(), half.y(), half.z()}) * btScalar(0.5)));
    }
};

btTransform turned(float yawDeg, const btVector3& at = {0, 0, 0}) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), yawDeg * SIMD_RADS_PER_DEG), at);
}

struct Capsule {
    btVector3 centre;
    btScalar radius;
    btScalar halfSegment;
};

// A sweep as the mover sees it: a hit counts only when it faces the motion.
struct Seen {
    ShapeQuery query = ShapeQuery::Miss;
    bool blocks = false;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

Seen analytic(const Capsule& c, const btVector3& motion, const Box& box) {
    CapsuleBoxHit h;
    Seen s;
    s.query = sweepUprightCapsuleBox(c.centre, c.radius, c.halfSegment, motion, box.shape, box.transform, h);
    if (s.query != ShapeQuery::Hit) return s;
    s.blocks = h.normal.dot(motion.normalized()) <= -kMoverFacing;
    s.fraction = h.fraction;
    s.normal = h.normal;
    s.point = h.point;
    return s;
}

Seen bullet(const Capsule& c, const btVector3& motion, const Box& box) {
    btCapsuleShape cap(c.radius, 2 * c.halfSegment);
    btCollisionObject obj;
    obj.setCollisionShape(const_cast<btBoxShape*>(&box.shape));
    obj.setWorldTransform(box.transform);
    const btTransform a(btQuaternion::getIdentity(), c.centre), b(btQuaternion::getIdentity(), c.centre + motion);
    btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
    btCollisionWorld::objectQuerySingle(&cap, a, b, &obj, &box.shape, box.transform, cb, 0);
    Seen s;
    if (!cb.hasHit()) return s;
    s.query = ShapeQuery::Hit;
    s.blocks = cb.m_hitNormalWorld.dot(motion.normalized()) <= -kMoverFacing;
    s.fraction = cb.m_closestHitFraction;
    s.normal = cb.m_hitNormalWorld;
    s.point = cb.m_hitPointWorld;
    return s;
}

// Distance from a point to the box's inner box (the box less its margin), in the box's frame.
btScalar toInnerBox(const btVector3& world, const Box& box) {
    const btVector3 p = box.transform.invXform(world);
    const btVector3 e = box.shape.getHalfExtentsWithoutMargin();
    const btVector3 q(std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()), std::clamp(p.z(), -e.z(), e.z()));
    return (p - q).length();
}
btScalar toSegment(const btVector3& p, const btVector3& centre, btScalar half) {
    const btScalar y = std::clamp(p.y() - centre.y(), -half, half);
    return (p - (centre + btVector3(0, y, 0))).length();
}

// The analytic sweep agrees with Bullet's, to Bullet's own tolerances:
// - where both block, Bullet stops no later, and no more than its contact distance (1e-3) short along
//   the normal (it advances until the shapes are that close; on a flat face it lands exactly), plus
//   1e-4 for GJK's distance error; the normals agree within 1e-3 of a unit dot (Bullet takes its normal
//   up to 1e-3 before the contact on a rounded edge);
// - the contact point lies on the box's rounded surface and a radius from the capsule's segment, and
//   along a side face (where the segment meets it over a stretch) Bullet may pick any height on it;
// - where only one blocks, the motion grazes the box: a capsule 2e-3 thinner does not block, or one
//   2e-3 fatter does (Bullet counts a pass within its contact distance as a hit).
void expectAgreesWithBullet(const Capsule& c, const btVector3& motion, const Box& box) {
    const Seen a = analytic(c, motion, box);
    ASSERT_NE(a.query, ShapeQuery::NotHandled);
    const Seen b = bullet(c, motion, box);
    const btScalar len = motion.length();
    const btVector3 dir = motion / len;
    if (a.blocks && b.blocks) {
        const btScalar gap = (a.fraction - b.fraction) * len * -a.normal.dot(dir);
        EXPECT_GE(gap, -1e-4f) << "Bullet stopped later: " << a.fraction << " vs " << b.fraction;
        EXPECT_LE(gap, 1.1e-3f) << "stopped short by more than the contact distance: " << a.fraction << " vs "
                                << b.fraction;
        EXPECT_GE(a.normal.dot(b.normal), 1 - 1e-3f);
        EXPECT_NEAR(a.normal.length(), 1, 1e-5f);
        const btVector3 at = c.centre + motion * a.fraction;
        EXPECT_NEAR(toInnerBox(a.point, box), box.shape.getMargin(), 2e-4f);
        if (a.fraction > 0) {
            EXPECT_NEAR(toSegment(a.point, at, c.halfSegment), c.radius, 2e-4f);
        } else {
            EXPECT_LE(toSegment(a.point, at, c.halfSegment), c.radius + kSweepContactDistance + 2e-4f);
        }
        btVector3 d = a.point - b.point;
        if (std::abs(a.normal.y()) < 1e-3f) d.setY(0);
        EXPECT_LE(d.length(), 2e-3f + (a.fraction - b.fraction) * len) << "contact points apart";
        return;
    }
    if (a.blocks == b.blocks) return;
    Capsule thin = c, fat = c;
    thin.radius -= 2e-3f;
    fat.radius += 2e-3f;
    const bool graze = !analytic(thin, motion, box).blocks || analytic(fat, motion, box).blocks;
    EXPECT_TRUE(graze) << (a.blocks ? "only the analytic sweep blocks at " : "only Bullet blocks at ")
                       << (a.blocks ? a.fraction : b.fraction);
}

// Hand-worked cases against a box of half extents (1, 0.5, 1) and margin 0.04 (inner half extents
// 0.96, 0.46, 0.96), a capsule of radius 0.35 and inner half segment 0.5: the rounding is 0.39.
struct SweepCase {
    std::string name;
    btTransform box;
    btVector3 centre, motion;
    ShapeQuery expect;
    btScalar fraction = 0;
    btVector3 normal{0, 0, 0};
};

const btScalar kEdgeY = btSqrt(0.39f * 0.39f - 0.24f * 0.24f);          // bottom sphere over the top edge
const btScalar kCornerY = btSqrt(0.39f * 0.39f - 2 * 0.24f * 0.24f);    // ... over the top corner
const btScalar kGraze = btSqrt(0.39f * 0.39f - 0.388f * 0.388f);      // past a vertical edge 2 mm in
const btScalar kColumn = 0.96f + 0.39f * SIMDSQRT12;                    // centre on the diagonal at a vertical edge

std::vector<SweepCase> sweepCases() {
    const btTransform id = turned(0);
    const btTransform yaw = turned(30, {2, 1, -1});
    const btTransform tilt(btQuaternion(btVector3(1, 0, 0), 10 * SIMD_RADS_PER_DEG), btVector3(0, 0, 0));
    const btVector3 ax = yaw.getBasis().getColumn(0);
    return {
        {"DownOntoTheTop", id, {0.2f, 3, 0.1f}, {0, -3, 0}, ShapeQuery::Hit, (3 - 1.35f) / 3, {0, 1, 0}},
        {"UpIntoTheUnderside", id, {0, -3, 0}, {0, 3, 0}, ShapeQuery::Hit, (3 - 1.35f) / 3, {0, -1, 0}},
        {"SidewaysIntoAFace", id, {3, 0, 0}, {-2, 0, 0}, ShapeQuery::Hit, (3 - 1.35f) / 2, {1, 0, 0}},
        {"IntoAVerticalEdge", id, {2, 0, 2}, {-2, 0, -2}, ShapeQuery::Hit, (2 - kColumn) / 2, btVector3(1, 0, 1).normalized()},
        {"DownOntoATopEdge", id, {1.2f, 3, 0}, {0, -3, 0}, ShapeQuery::Hit, (3 - (0.46f + kEdgeY + 0.5f)) / 3,
         btVector3(0.24f, kEdgeY, 0) / 0.39f},
        {"DownOntoATopCorner", id, {1.2f, 3, 1.2f}, {0, -3, 0}, ShapeQuery::Hit, (3 - (0.46f + kCornerY + 0.5f)) / 3,
         btVector3(0.24f, kCornerY, 0.24f) / 0.39f},
        {"IntoAFaceOfATurnedBox", yaw, yaw * btVector3(3, 0, 0), ax * -2, ShapeQuery::Hit, (3 - 1.35f) / 2, ax},
        {"GrazingAVerticalEdge", id, {0.96f + 0.388f, 0, 3}, {0, 0, -3}, ShapeQuery::Hit, (3 - 0.96f - kGraze) / 3,
         btVector3(0.388f, 0, kGraze) / 0.39f},
        {"PassingAVerticalEdgeJustClear", id, {0.96f + 0.3905f, 0, 3}, {0, 0, -6}, ShapeQuery::Miss},
        {"PastTheSide", id, {3, 0, 1.5f}, {-6, 0, 0}, ShapeQuery::Miss},
        {"EndingShort", id, {3, 0, 0}, {-1.6f, 0, 0}, ShapeQuery::Miss},
        {"OverTheTop", id, {0, 1.4f, 3}, {0, 0, -6}, ShapeQuery::Miss},
        {"TouchingAndPressingIn", id, {1.35f, 0, 0}, {-1, 0, 0}, ShapeQuery::Hit, 0, {1, 0, 0}},
        {"TouchingAndSlidingAlong", id, {1.35f, 0, 0}, {0, 0.3f, 1}, ShapeQuery::Miss},
        {"TouchingAndLeaving", id, {1.35f, 0, 0}, {1, 0, 0}, ShapeQuery::Miss},
        {"StandingOnTheTopAndWalking", id, {0, 1.35f, 0}, {0.1f, 0, 0.1f}, ShapeQuery::Miss},
        {"SunkALittleAndPressingIn", id, {1.33f, 0, 0}, {-0.5f, 0.1f, 0}, ShapeQuery::Hit, 0, {1, 0, 0}},
        {"SunkALittleAndLeaving", id, {1.33f, 0, 0}, {0.5f, 0, 0.2f}, ShapeQuery::Miss},
        {"TiltedBox", tilt, {3, 0, 0}, {-2, 0, 0}, ShapeQuery::NotHandled},
        {"SegmentInsideTheBox", id, {0.5f, 0, 0}, {-1, 0, 0}, ShapeQuery::NotHandled},
    };
}

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SweepTable : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTable, MatchesTheWorkedAnswerAndBullet) {
    const SweepCase& k = GetParam();
    const Box box({1, 0.5f, 1}, k.box);
    ASSERT_FLOAT_EQ(box.shape.getMargin(), 0.04f);
    const Capsule c{k.centre, 0.35f, 0.5f};
    const Seen a = analytic(c, k.motion, box);
    ASSERT_EQ(a.query, k.expect);
    if (k.expect == ShapeQuery::Hit) {
        // Float rounding of the inputs, which a graze magnifies some tenfold.
        constexpr btScalar tol = 5e-5f;
        EXPECT_NEAR(a.fraction, k.fraction, tol);
        EXPECT_NEAR(a.normal.x(), k.normal.x(), tol);
        EXPECT_NEAR(a.normal.y(), k.normal.y(), tol);
        EXPECT_NEAR(a.normal.z(), k.normal.z(), tol);
    }
    if (k.expect != ShapeQuery::NotHandled) expectAgreesWithBullet(c, k.motion, box);
}

INSTANTIATE_TEST_SUITE_P(CapsuleBox, SweepTable, ::testing::ValuesIn(sweepCases()),
                         [](const auto& info) { return info.param.name; });

TEST(CapsuleBoxSweep, ContactPointsSitWhereTheCapsuleTouches) {
    const Box box({1, 0.5f, 1}, turned(0));
    const Capsule c{{0.2f, 3, 0.1f}, 0.35f, 0.5f};
    CapsuleBoxHit h;
    ASSERT_EQ(sweepUprightCapsuleBox(c.centre, c.radius, c.halfSegment, {0, -3, 0}, box.shape, box.transform, h),
              ShapeQuery::Hit);
    // Under the capsule's foot on the top face.
    EXPECT_NEAR(h.point.x(), 0.2f, 1e-5f);
    EXPECT_NEAR(h.point.y(), 0.5f, 1e-5f);
    EXPECT_NEAR(h.point.z(), 0.1f, 1e-5f);
    // On a side face, level with the capsule's centre where the face reaches it.
    ASSERT_EQ(sweepUprightCapsuleBox({3, 0.3f, 0.5f}, 0.35f, 0.5f, {-2, 0, 0}, box.shape, box.transform, h),
              ShapeQuery::Hit);
    EXPECT_NEAR(h.point.x(), 1, 1e-5f);
    EXPECT_NEAR(h.point.y(), 0.3f, 1e-5f);
    EXPECT_NEAR(h.point.z(), 0.5f, 1e-5f);
}

// Seeded random boxes turned about the vertical, capsules aimed at them or past them from all round, and
// capsules starting in contact or slightly sunk in (as a mover rests after backing off a hit).
TEST(CapsuleBoxSweep, AgreesWithBulletOnRandomCases) {
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> u(0, 1);
    auto signedUnit = [&] { return 2 * u(rng) - 1; };
    for (int i = 0; i < 3000; i++) {
        const btVector3 half(0.05f + 2 * u(rng), 0.02f + 1.5f * u(rng), 0.05f + 2 * u(rng));
        const Box box(half, turned(360 * u(rng), {signedUnit(), signedUnit(), signedUnit()}));
        const Capsule base{{0, 0, 0}, 0.15f + 0.35f * u(rng), i % 10 == 0 ? 0.0f : 0.9f * u(rng)};
        Capsule c = base;
        btVector3 motion;
        const btVector3 core = box.shape.getHalfExtentsWithoutMargin() + btVector3(0, c.halfSegment, 0);
        if (i % 2 == 0) {
            // From a distance, at a point near the box.
            btVector3 from(signedUnit(), signedUnit(), signedUnit());
            from.normalize();
            c.centre = box.transform * (from * (core.length() + c.radius + 0.5f * u(rng)));
            const btVector3 aim =
                box.transform * btVector3(signedUnit() * core.x() * 1.3f, signedUnit() * core.y() * 1.3f,
                                          signedUnit() * core.z() * 1.3f);
            motion = (aim - c.centre) * (0.2f + 1.8f * u(rng));
        } else {
            // In contact, up to a few centimetres in or a few millimetres off, on a face, an edge or a corner.
            btVector3 on(signedUnit() * core.x(), signedUnit() * core.y(), signedUnit() * core.z());
            btVector3 out(0, 0, 0);
            const int features = 1 + static_cast<int>(rng() % 3);
            for (int f = 0, axis = static_cast<int>(rng() % 3); f < features; f++, axis = (axis + 1) % 3) {
                on[axis] = on[axis] < 0 ? -core[axis] : core[axis];
                out[axis] = on[axis] < 0 ? -1 : 1;
            }
            out.normalize();
            const btScalar rounding = c.radius + box.shape.getMargin();
            c.centre = box.transform * (on + out * (rounding - 0.04f + 0.045f * u(rng)));
            motion = btVector3(signedUnit(), signedUnit(), signedUnit()) * (0.05f + u(rng));
            if (i % 6 == 1) {
                const btVector3 n = box.transform.getBasis() * out;
                motion -= n * n.dot(motion);  // along the surface, as a slide goes
            }
        }
        if (motion.length() < 1e-3f) continue;
        SCOPED_TRACE("case " + std::to_string(i));
        expectAgreesWithBullet(c, motion, box);
        if (HasFailure()) break;
    }
}

// ---- rays ---------------------------------------------------------------------------------------------

// Bullet's exact ray against a box (its slab test), in the box's frame.
bool exactRay(const btVector3& from, const btVector3& to, const Box& box, btScalar& fraction, btVector3& normal) {
    const btVector3 h = box.shape.getHalfExtentsWithMargin();
    fraction = 1;
    btVector3 n;
    if (!btRayAabb(box.transform.invXform(from), box.transform.invXform(to), -h, h, fraction, n)) return false;
    normal = box.transform.getBasis() * -n;  // it names the face by the normal pointing into the box
    return true;
}

bool insideOrOn(const btVector3& world, const Box& box) {
    const btVector3 p = box.transform.invXform(world), h = box.shape.getHalfExtentsWithMargin();
    return std::abs(p.x()) <= h.x() && std::abs(p.y()) <= h.y() && std::abs(p.z()) <= h.z();
}

struct RayCase {
    std::string name;
    btTransform box;
    btVector3 from, to;
    bool hit;
    btScalar fraction = 0;
    btVector3 normal{0, 0, 0};
};

std::vector<RayCase> rayCases() {
    const btTransform id = turned(0);
    const btTransform any(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(1, -2, 0.5f));
    const btVector3 az = any.getBasis().getColumn(2);
    return {
        {"DownOntoTheTop", id, {0.3f, 0.55f, 0.2f}, {0.3f, 0.45f, 0.2f}, true, 0.5f, {0, 1, 0}},
        {"AtTheVeryEdgeOfTheTop", id, {0.999f, 0.55f, 0}, {0.999f, 0.45f, 0}, true, 0.5f, {0, 1, 0}},
        {"IntoAFaceOfATurnedTiltedBox", any, any * btVector3(0, 0, 3), any * btVector3(0.2f, 0.1f, -1), true,
         0.5f, az},
        {"JustOffTheEdge", id, {1.001f, 0.55f, 0}, {1.001f, 0.45f, 0}, false},
        {"EndingShort", id, {0, 2, 0}, {0, 0.6f, 0}, false},
        {"StartingInside", id, {0.3f, 0.2f, 0}, {0.3f, -2, 0}, false},
        {"StartingOnTheFace", id, {0.3f, 0.5f, 0}, {0.3f, 0.4f, 0}, false},
        {"AlongAFaceOutside", id, {-2, 0.6f, 0}, {2, 0.6f, 0}, false},
    };
}

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTable, MatchesTheWorkedAnswer) {
    const RayCase& k = GetParam();
    const Box box({1, 0.5f, 1}, k.box);
    RayBoxHit h;
    ASSERT_EQ(rayBox(k.from, k.to, box.shape, k.box, h), k.hit);
    if (!k.hit) return;
    EXPECT_NEAR(h.fraction, k.fraction, 1e-5f);
    EXPECT_NEAR(h.normal.x(), k.normal.x(), 1e-5f);
    EXPECT_NEAR(h.normal.y(), k.normal.y(), 1e-5f);
    EXPECT_NEAR(h.normal.z(), k.normal.z(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(RayBox, RayTable, ::testing::ValuesIn(rayCases()),
                         [](const auto& info) { return info.param.name; });

// Boxes in any rotation, rays from all round. Against Bullet's slab test: the same to float precision.
// Against Bullet's general ray (a subsimplex cast, what the mover asked before): that one stops once
// within 1e-2 of the surface (its loop ends at a squared distance of 1e-4), so it meets the box no
// later and at most 1e-2 short along the normal, and finds nothing from a start that close; away from
// the edges it names the same face, its normal leaning by up to ten degrees (why the mover's face probe
// no longer asks it). It also reports some rays that only pass by, mostly within 1e-2 of an edge but
// now and then several centimetres off: those are not held against the exact answer.
TEST(RayBox, AgreesWithBulletOnRandomRays) {
    std::mt19937 rng(1223);
    std::uniform_real_distribution<float> u(0, 1);
    auto signedUnit = [&] { return 2 * u(rng) - 1; };
    constexpr btScalar kSubsimplex = 1.01e-2f;
    for (int i = 0; i < 3000; i++) {
        SCOPED_TRACE("ray " + std::to_string(i));
        const btVector3 half(0.05f + 2 * u(rng), 0.05f + 2 * u(rng), 0.05f + 2 * u(rng));
        btVector3 axis(signedUnit(), signedUnit(), signedUnit());
        if (axis.length2() < 1e-4f) continue;
        const Box box(half, btTransform(btQuaternion(axis.normalized(), 6.3f * u(rng)),
                                        btVector3(signedUnit(), signedUnit(), signedUnit())));
        const btVector3 from = box.transform.getOrigin() + btVector3(signedUnit(), signedUnit(), signedUnit()) * 4;
        const btVector3 aim = box.transform * btVector3(signedUnit() * half.x() * 1.3f, signedUnit() * half.y() * 1.3f,
                                                        signedUnit() * half.z() * 1.3f);
        const btVector3 to = from + (aim - from) * (0.5f + u(rng));
        const btScalar len = (to - from).length();

        RayBoxHit h;
        const bool hit = rayBox(from, to, box.shape, box.transform, h);
        btScalar exact;
        btVector3 exactNormal;
        const bool exactHit = !insideOrOn(from, box) && exactRay(from, to, box, exact, exactNormal);
        ASSERT_EQ(hit, exactHit);
        if (hit) {
            EXPECT_NEAR(h.fraction, exact, 1e-5f);
            EXPECT_GE(h.normal.dot(exactNormal), 1 - 1e-5f);
        }

        btCollisionObject obj;
        obj.setCollisionShape(const_cast<btBoxShape*>(&box.shape));
        obj.setWorldTransform(box.transform);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &obj, &box.shape, box.transform, cb);
        const btVector3 dir = (to - from) / len;
        if (hit && cb.hasHit()) {
            const btScalar gap = (h.fraction - cb.m_closestHitFraction) * len * -h.normal.dot(dir);
            EXPECT_GE(gap, -1e-5f);
            EXPECT_LE(gap, kSubsimplex);
            const btVector3 p = box.transform.invXform(from + (to - from) * h.fraction);
            const btVector3 n = box.transform.getBasis().transpose() * h.normal;
            bool awayFromEdges = true;
            for (int a = 0; a < 3; a++) {
                if (std::abs(n[a]) < 0.5f && std::abs(p[a]) > half[a] - 0.05f) awayFromEdges = false;
            }
            if (awayFromEdges && -h.normal.dot(dir) > 0.3f) {
                // Its normal leans by several degrees, but it names the same face.
                const btVector3 nb = box.transform.getBasis().transpose() * cb.m_hitNormalWorld;
                const int a = nb.absolute().maxAxis();
                EXPECT_GT(n[a] * nb[a], 0.5f) << "another face";
            }
        } else if (hit) {
            EXPECT_LE(h.fraction * len * -h.normal.dot(dir), kSubsimplex) << "Bullet missed a clear hit";
        }
        if (HasFailure()) break;
    }
}


// ---- penetration --------------------------------------------------------------------------------------

// Bullet's answer as the mover's recovery reads it: the deepest contact of the pair (capsule first).
struct Depth {
    bool hit = false;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
};

struct Deepest : btCollisionWorld::ContactResultCallback {
    Depth d;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (-cp.getDistance() > d.depth) {
            d.hit = true;
            d.depth = -cp.getDistance();
            d.push = cp.m_normalWorldOnB;
        }
        return 0;
    }
};

class Penetration : public ::testing::Test {
protected:
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    Depth bulletDepth(const Capsule& c, const Box& box) {
        btCapsuleShape cap(c.radius, 2 * c.halfSegment);
        btCollisionObject a, b;
        a.setCollisionShape(&cap);
        a.setWorldTransform(btTransform(btQuaternion::getIdentity(), c.centre));
        b.setCollisionShape(const_cast<btBoxShape*>(&box.shape));
        b.setWorldTransform(box.transform);
        Deepest cb;
        world.contactPairTest(&a, &b, cb);
        return cb.d;
    }
};

struct DepthCase {
    std::string name;
    btTransform box;
    btVector3 centre;
    ShapeQuery expect;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

// Against the box of half extents (1, 0.5, 1), margin 0.04, and the capsule of radius 0.35 and inner
// half segment 0.5 (its foot 0.85 under its centre).
std::vector<DepthCase> depthCases() {
    const btTransform id = turned(0);
    const btTransform yaw = turned(45, {0, 0, 0});
    const btTransform tilt(btQuaternion(btVector3(0, 0, 1), 20 * SIMD_RADS_PER_DEG), btVector3(0, 0, 0));
    return {
        {"StandingSunkIntoTheTop", id, {0.3f, 1.33f, 0}, ShapeQuery::Hit, 0.02f, {0, 1, 0}},
        {"PressedIntoAVerticalEdge", id, {1.2f, 0, 1.2f}, ShapeQuery::Hit, 0.39f - 0.24f * btSqrt(2.0f),
         btVector3(1, 0, 1).normalized()},
        {"DeepInsideNearASide", id, {0.8f, 0, 0.1f}, ShapeQuery::Hit, 0.96f - 0.8f + 0.39f, {1, 0, 0}},
        {"DeepInsideATurnedBox", yaw, yaw * btVector3(0.1f, 0, -0.7f), ShapeQuery::Hit, 0.96f - 0.7f + 0.39f,
         yaw.getBasis() * btVector3(0, 0, -1)},
        {"JustTouching", id, {0, 1.35f, 0}, ShapeQuery::Miss},
        {"Apart", id, {3, 0, 0}, ShapeQuery::Miss},
        {"TiltedBox", tilt, {0, 1.3f, 0}, ShapeQuery::NotHandled},
    };
}

class DepthTable : public Penetration, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthTable, MatchesTheWorkedAnswerAndBullet) {
    const DepthCase& k = GetParam();
    const Box box({1, 0.5f, 1}, k.box);
    const Capsule c{k.centre, 0.35f, 0.5f};
    CapsuleBoxPenetration a;
    ASSERT_EQ(uprightCapsuleBoxPenetration(c.centre, c.radius, c.halfSegment, box.shape, box.transform, a), k.expect);
    if (k.expect == ShapeQuery::NotHandled) return;
    const Depth b = bulletDepth(c, box);
    if (k.expect == ShapeQuery::Miss) {
        EXPECT_LE(b.depth, 1e-4f);
        return;
    }
    EXPECT_NEAR(a.depth, k.depth, 1e-5f);
    EXPECT_GE(a.push.dot(k.push), 1 - 1e-6f);
    ASSERT_TRUE(b.hit);
    EXPECT_NEAR(a.depth, b.depth, 3e-4f);
    EXPECT_GE(a.push.dot(b.push), 1 - 5e-4f);
}

INSTANTIATE_TEST_SUITE_P(CapsuleBox, DepthTable, ::testing::ValuesIn(depthCases()),
                         [](const auto& info) { return info.param.name; });

// Seeded capsules all round and inside random turned boxes: shallow overlaps (Bullet's GJK on the two
// shapes' cores) and deep ones (its EPA). Depths agree within 3e-4 and the ways out within 5e-4 of a
// unit dot (EPA's accuracy is 1e-4 of the depth; GJK's distance is closer still). The mover only acts
// on depths over 1e-3, so a case either side of that line is allowed to differ by the same tolerance.
TEST_F(Penetration, AgreesWithBulletOnRandomCases) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<float> u(0, 1);
    auto signedUnit = [&] { return 2 * u(rng) - 1; };
    constexpr btScalar kActs = 1e-3f, kDepthTol = 3e-4f;
    for (int i = 0; i < 3000; i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        const btVector3 half(0.05f + 2 * u(rng), 0.02f + 1.5f * u(rng), 0.05f + 2 * u(rng));
        const Box box(half, turned(360 * u(rng), {signedUnit(), signedUnit(), signedUnit()}));
        Capsule c{{0, 0, 0}, 0.15f + 0.35f * u(rng), i % 10 == 0 ? 0.0f : 0.9f * u(rng)};
        const btVector3 reach = half + btVector3(c.radius, c.radius + c.halfSegment, c.radius);
        c.centre = box.transform * btVector3(signedUnit() * reach.x(), signedUnit() * reach.y(), signedUnit() * reach.z());
        CapsuleBoxPenetration a;
        const ShapeQuery q = uprightCapsuleBoxPenetration(c.centre, c.radius, c.halfSegment, box.shape, box.transform, a);
        ASSERT_NE(q, ShapeQuery::NotHandled);
        const Depth b = bulletDepth(c, box);
        const btScalar da = q == ShapeQuery::Hit ? a.depth : 0, db = b.hit ? b.depth : 0;
        if (da > kActs && db > kActs) {
            EXPECT_NEAR(da, db, kDepthTol);
            EXPECT_GE(a.push.dot(b.push), 1 - 5e-4f);
            EXPECT_NEAR(a.push.length(), 1, 1e-5f);
        } else {
            EXPECT_LE(std::max(da, db), kActs + kDepthTol);
        }
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace moat::test

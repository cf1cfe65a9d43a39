// The closed-form overlap of the trigger test against Bullet's own pair test, over many random poses of
// the shapes the house's volumes meet: they must agree wherever Bullet is clear about it (more than a few
// millimetres in or out).
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace moat {
namespace {

struct BulletPair {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // Bullet's deepest signed distance between the two objects (infinity when it finds no points).
    btScalar distance(btCollisionObject& a, btCollisionObject& b) {
        struct Deepest : btCollisionWorld::ContactResultCallback {
            btScalar d = std::numeric_limits<btScalar>::infinity();
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                d = std::min(d, cp.getDistance());
                return 0;
            }
        } cb;
        world.contactPairTest(&a, &b, cb);
        return cb.d;
    }
};

enum class Kind { Box, Sphere, Capsule };
const char* name(Kind k) { return k == Kind::Box ? "box" : k == Kind::Sphere ? "sphere" : "capsule"; }

std::unique_ptr<btCollisionShape> make(Kind k, std::mt19937& rng) {
    std::uniform_real_distribution<float> size(0.1f, 1.5f);
    switch (k) {
        case Kind::Box: return std::make_unique<btBoxShape>(btVector3(size(rng), size(rng), size(rng)));
        case Kind::Sphere: return std::make_unique<btSphereShape>(size(rng) * 0.6f);
        case Kind::Capsule: return std::make_unique<btCapsuleShape>(size(rng) * 0.5f, size(rng) * 1.5f);
    }
    return nullptr;
}

btTransform pose(Kind k, std::mt19937& rng, bool tiltBoxes) {
    std::uniform_real_distribution<float> at(-1.5f, 1.5f), angle(-3.1416f, 3.1416f);
    btQuaternion q(btVector3(0, 1, 0), angle(rng));
    // Capsules stand upright (the walkers' capsules never tilt); boxes also tilt in half the cases.
    if (k == Kind::Box && tiltBoxes) q = btQuaternion(angle(rng), angle(rng), angle(rng));
    return btTransform(q, btVector3(at(rng), at(rng), at(rng)));
}

// Whether any of a grid of points through either box lies inside the other.
bool sampledOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    auto into = [](const btBoxShape& x, const btTransform& tx, const btBoxShape& y, const btTransform& ty) {
        const btVector3 ex = x.getHalfExtentsWithMargin(), ey = y.getHalfExtentsWithMargin();
        constexpr int n = 12;
        for (int i = -n; i <= n; i++)
            for (int j = -n; j <= n; j++)
                for (int k = -n; k <= n; k++) {
                    const btVector3 l = ty.invXform(tx * btVector3(ex.x() * i / n, ex.y() * j / n, ex.z() * k / n));
                    if (std::abs(l.x()) < ey.x() && std::abs(l.y()) < ey.y() && std::abs(l.z()) < ey.z()) return true;
                }
        return false;
    };
    return into(a, ta, b, tb) || into(b, tb, a, ta);
}

struct Case {
    Kind a, b;
};

class AgreesWithBullet : public ::testing::TestWithParam<Case> {};

TEST_P(AgreesWithBullet, OverRandomPoses) {
    const Case c = GetParam();
    std::mt19937 rng(1234);
    BulletPair bullet;
    int compared = 0, hits = 0;
    for (int n = 0; n < 3000; n++) {
        auto sa = make(c.a, rng), sb = make(c.b, rng);
        const bool tilt = n % 2 == 0;
        btCollisionObject oa, ob;
        oa.setCollisionShape(sa.get());
        ob.setCollisionShape(sb.get());
        oa.setWorldTransform(pose(c.a, rng, tilt));
        ob.setWorldTransform(pose(c.b, rng, tilt));
        const ShapeQuery q = simpleShapeOverlap(*sa, oa.getWorldTransform(), *sb, ob.getWorldTransform());
        // A capsule against a tilted box is left to Bullet.
        if (q == ShapeQuery::NotHandled) {
            EXPECT_TRUE(tilt && (c.a == Kind::Capsule || c.b == Kind::Capsule)) << name(c.a) << "/" << name(c.b);
            continue;
        }
        // Bullet's box-box contact favours face axes over edge axes by a few per cent, so it is no
        // measure of two boxes' true overlap. Sharp boxes' signed distance by GJK and EPA is, where
        // points sampled through each box, tested inside the other, say the same.
        btScalar d;
        if (c.a == Kind::Box && c.b == Kind::Box) {
            btBoxShape ba(static_cast<btBoxShape&>(*sa).getHalfExtentsWithMargin());
            btBoxShape bb(static_cast<btBoxShape&>(*sb).getHalfExtentsWithMargin());
            ba.setMargin(0);
            bb.setMargin(0);
            btGjkEpaSolver2::sResults r;
            btGjkEpaSolver2::SignedDistance(&ba, oa.getWorldTransform(), &bb, ob.getWorldTransform(),
                                            btVector3(1, 0, 0), r);
            d = r.distance;
            if ((d < 0) != sampledOverlap(static_cast<btBoxShape&>(*sa), oa.getWorldTransform(),
                                          static_cast<btBoxShape&>(*sb), ob.getWorldTransform()))
                continue;
        } else {
            d = bullet.distance(oa, ob);
        }
        if (std::abs(d) < 0.003f) continue;  // grazing: either answer is fair
        compared++;
        hits += d < 0;
        ASSERT_EQ(q == ShapeQuery::Hit, d < 0) << name(c.a) << "/" << name(c.b) << " case " << n << ": Bullet's distance " << d;
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(hits, 100) << "the poses must overlap often enough to mean something";
    EXPECT_LT(hits, compared - 100);
}

INSTANTIATE_TEST_SUITE_P(Pairs, AgreesWithBullet,
                         ::testing::Values(Case{Kind::Box, Kind::Box}, Case{Kind::Box, Kind::Sphere},
                                           Case{Kind::Sphere, Kind::Box}, Case{Kind::Box, Kind::Capsule},
                                           Case{Kind::Capsule, Kind::Box}, Case{Kind::Sphere, Kind::Sphere},
                                           Case{Kind::Sphere, Kind::Capsule}, Case{Kind::Capsule, Kind::Capsule}),
                         [](const auto& info) {
                             return std::string(name(info.param.a)) + "_" + name(info.param.b);
                         });

// A compound body against a volume: each of its parts is heard by its own index, and one part that is
// not simple sends the whole pair to Bullet.
TEST(ObjectOverlap, CompoundPartsAreHeardByIndexAndAMeshPartSendsThePairOn) {
    btBoxShape volumeShape(btVector3(1, 1, 1));
    btCollisionObject volume;
    volume.setCollisionShape(&volumeShape);
    volume.setWorldTransform(btTransform::getIdentity());

    btSphereShape in(0.3f), out(0.3f);
    btCompoundShape body;
    body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), &in);
    body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(5, 0, 0)), &out);
    btCollisionObject walker;
    walker.setCollisionShape(&body);
    walker.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 0, 0)));

    std::vector<std::pair<int, int>> heard;
    EXPECT_EQ(objectOverlap(volume, walker, [&](int i, int j) { heard.emplace_back(i, j); }), ShapeQuery::Hit);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(-1, 0));

    btConvexHullShape hull;
    hull.addPoint(btVector3(0, 0, 0));
    hull.addPoint(btVector3(0.2f, 0, 0));
    hull.addPoint(btVector3(0, 0.2f, 0));
    body.addChildShape(btTransform::getIdentity(), &hull);
    heard.clear();
    EXPECT_EQ(objectOverlap(volume, walker, [&](int i, int j) { heard.emplace_back(i, j); }), ShapeQuery::NotHandled);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace moat

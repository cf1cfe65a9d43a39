/*
 * Decides whether two Bullet shapes or objects overlap, using direct formulas for boxes, spheres
 * and upright capsules. objectOverlap breaks each object into parts placed in the world and passes
 * every pair to simpleShapeOverlap, which sorts the two by kind and hands them to ordered for the
 * matching formula. NotHandled means that no answer was worked out, so a caller must not read it
 * as a miss. One such pair makes the whole object query NotHandled, and no part pair is then
 * reported.
 */
#include "engine/physics/trigger_overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace moat {

namespace {

// Added to every |R| term so that parallel edges cannot separate two boxes. For aligned boxes the
// cross product of matching axes is zero, and the edge test would read 0 >= 0, a false separation.
// The price is that boxes a hair apart, about a millionth of their size, count as overlapping.
constexpr btScalar kParallel = btScalar(1e-6);

// Separating axes of two boxes (15 of them); overlap only when no axis separates them.
bool boxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 ea = a.getHalfExtentsWithMargin(), eb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    // B's axes in A's frame, and the centre offset in A's frame.
    btScalar R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            AbsR[i][j] = std::abs(R[i][j]) + kParallel;
        }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btScalar t[3] = {d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2))};
    // A's face normals. With half extents of 1 and B turned 45 degrees about y, rb on A's x is
    // about 0.707 + 0.707 = 1.414, so the boxes separate there once the centres are 2.414 apart.
    for (int i = 0; i < 3; i++) {
        const btScalar rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) >= ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; j++) {
        const btScalar ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + eb[j]) return false;
    }
    // The nine cross products of an edge of A with an edge of B. They are not normalised: both
    // sides of the comparison scale by the same length, so the result holds.
    for (int i = 0; i < 3; i++) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; j++) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const btScalar rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) >= ra + rb) return false;
        }
    }
    return true;
}

// Squared distance from a point to the box's inner box (half extents less the margin), in the box's frame.
btScalar innerBoxDistance2(const btBoxShape& box, const btTransform& tb, const btVector3& p) {
    // Zero when the point is inside the inner box. The caller adds the margin to the sphere's
    // radius instead, which rounds the box's corners in this test.
    const btVector3 local = tb.invXform(p);
    const btVector3 e = box.getHalfExtentsWithoutMargin();
    btVector3 q = local;
    q.setX(std::clamp(q.x(), -e.x(), e.x()));
    q.setY(std::clamp(q.y(), -e.y(), e.y()));
    q.setZ(std::clamp(q.z(), -e.z(), e.z()));
    return (local - q).length2();
}

// A capsule's inner segment in the world, when the capsule stands upright; false otherwise.
bool uprightSegment(const btCapsuleShape& c, const btTransform& t, btVector3& centre, btScalar& half) {
    // The absolute value lets an upside-down capsule pass; a tilt beyond about a quarter of a
    // degree fails. On failure centre and half stay unset, so callers return before reading them.
    const btVector3 axis = t.getBasis().getColumn(c.getUpAxis());
    if (std::abs(axis.y()) < btScalar(1) - btScalar(1e-5)) return false;
    centre = t.getOrigin();
    half = c.getHalfHeight();
    return true;
}

btVector3 closestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // A capsule with no straight part gives a segment of zero length; s is then 0 and the division
    // is skipped.
    const btScalar s = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return a + ab * s;
}

// Two vertical segments: the distance between them in the plane, and how far apart they are in height.
btScalar verticalSegmentsDistance2(const btVector3& ca, btScalar ha, const btVector3& cb, btScalar hb) {
    const btScalar dx = ca.x() - cb.x(), dz = ca.z() - cb.z();
    // Zero when the height ranges meet. Centres 3 apart in height with halves 1 and 0.5 leave a
    // gap of 1.5.
    const btScalar gap = std::max(btScalar(0), std::abs(ca.y() - cb.y()) - ha - hb);
    return dx * dx + dz * dz + gap * gap;
}

ShapeQuery of(bool overlap) { return overlap ? ShapeQuery::Hit : ShapeQuery::Miss; }

// Expects a's kind number to be no higher than b's. Bullet numbers box below sphere below capsule,
// so only those orders have a branch, and a reversed pair would end as NotHandled.
ShapeQuery ordered(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    const int ka = a.getShapeType(), kb = b.getShapeType();
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return of(boxesOverlap(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb));
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(a);
        const btScalar r = static_cast<const btSphereShape&>(b).getRadius() + box.getMargin();
        return of(innerBoxDistance2(box, ta, tb.getOrigin()) < r * r);
    }
    if (ka == BOX_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& cap = static_cast<const btCapsuleShape&>(b);
        btVector3 centre;
        btScalar half;
        if (!uprightSegment(cap, tb, centre, half)) return ShapeQuery::NotHandled;
        CapsuleBoxPenetration pen;
        const ShapeQuery q =
            uprightCapsuleBoxPenetration(centre, cap.getRadius(), half, static_cast<const btBoxShape&>(a), ta, pen);
        // Contact without depth is a miss, in line with the strict comparisons of the sphere and
        // capsule tests. The depth is read only after a Hit.
        if (q == ShapeQuery::Hit && pen.depth <= 0) return ShapeQuery::Miss;
        return q;
    }
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius();
        return of((ta.getOrigin() - tb.getOrigin()).length2() < r * r);
    }
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& cap = static_cast<const btCapsuleShape&>(b);
        btVector3 centre;
        btScalar half;
        if (!uprightSegment(cap, tb, centre, half)) return ShapeQuery::NotHandled;
        // The segment is built along world y, which is close enough because uprightSegment has
        // already turned tilted capsules away.
        const btVector3 p = closestOnSegment(centre - btVector3(0, half, 0), centre + btVector3(0, half, 0), ta.getOrigin());
        const btScalar r = static_cast<const btSphereShape&>(a).getRadius() + cap.getRadius();
        return of((p - ta.getOrigin()).length2() < r * r);
    }
    if (ka == CAPSULE_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& c0 = static_cast<const btCapsuleShape&>(a);
        const auto& c1 = static_cast<const btCapsuleShape&>(b);
        btVector3 p0, p1;
        btScalar h0, h1;
        if (!uprightSegment(c0, ta, p0, h0) || !uprightSegment(c1, tb, p1, h1)) return ShapeQuery::NotHandled;
        const btScalar r = c0.getRadius() + c1.getRadius();
        return of(verticalSegmentsDistance2(p0, h0, p1, h1) < r * r);
    }
    return ShapeQuery::NotHandled;
}

// Must agree with the branches in ordered: a kind let through here without a formula there makes
// its pairs NotHandled.
bool simpleKind(int k) {
    return k == BOX_SHAPE_PROXYTYPE || k == SPHERE_SHAPE_PROXYTYPE || k == CAPSULE_SHAPE_PROXYTYPE;
}

// One simple shape placed in the world. The shape is borrowed from its object, and index is the
// child's number in a compound, or -1 for an object that is a single shape.
struct Part {
    const btCollisionShape* shape;
    btTransform transform;
    int index;
};

// The parts of an object's shape in the world; false when it is not made of simple parts only.
bool partsOf(const btCollisionObject& o, std::vector<Part>& out) {
    const btCollisionShape* s = o.getCollisionShape();
    if (!s) return false;
    if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        if (!simpleKind(s->getShapeType())) return false;
        out.push_back({s, o.getWorldTransform(), -1});
        return true;
    }
    const auto* c = static_cast<const btCompoundShape*>(s);
    const btVector3 scale = c->getLocalScaling();
    // Only an unscaled compound is taken apart; a scale of 1.001 on one axis is enough to turn it
    // down.
    if (std::abs(scale.x() - 1) > 1e-6f || std::abs(scale.y() - 1) > 1e-6f || std::abs(scale.z() - 1) > 1e-6f) return false;
    // A nested compound is not a simple kind, so it fails here. A compound without children
    // succeeds with no parts, which objectOverlap reports as a Miss.
    for (int i = 0; i < c->getNumChildShapes(); i++) {
        const btCollisionShape* child = c->getChildShape(i);
        if (!simpleKind(child->getShapeType())) return false;
        out.push_back({child, o.getWorldTransform() * c->getChildTransform(i), i});
    }
    return true;
}

}  // namespace

ShapeQuery simpleShapeOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                              const btTransform& tb) {
    // Each kind is written once, with the lower kind first.
    if (a.getShapeType() <= b.getShapeType()) return ordered(a, ta, b, tb);
    // Shapes and transforms swap together. Overlap has no direction, so the answer needs no
    // turning back.
    return ordered(b, tb, a, ta);
}

ShapeQuery objectOverlap(const btCollisionObject& a, const btCollisionObject& b,
                         const std::function<void(int partA, int partB)>& hit) {
    // Kept per thread so that their storage is reused between calls; they must be cleared first
    // because partsOf only appends.
    thread_local std::vector<Part> pa, pb;
    pa.clear();
    pb.clear();
    if (!partsOf(a, pa) || !partsOf(b, pb)) return ShapeQuery::NotHandled;
    thread_local std::vector<std::pair<int, int>> hits;
    hits.clear();
    for (const Part& x : pa)
        for (const Part& y : pb) {
            const ShapeQuery q = simpleShapeOverlap(*x.shape, x.transform, *y.shape, y.transform);
            if (q == ShapeQuery::NotHandled) return ShapeQuery::NotHandled;
            if (q == ShapeQuery::Hit) hits.emplace_back(x.index, y.index);
        }
    // Called only once every pair has an answer, so hit never sees part of a query that ends as
    // NotHandled. For a compound whose children 0 and 2 touch a single box, it gets (0, -1) and
    // then (2, -1). The list is shared by the thread, so hit must not call objectOverlap itself.
    for (auto [i, j] : hits) hit(i, j);
    return hits.empty() ? ShapeQuery::Miss : ShapeQuery::Hit;
}

}  // namespace moat

#include "engine/physics/capsule_box.h"

#include <algorithm>
#include <cmath>

namespace moat {

namespace {

// A capsule whose inner segment comes this close to the box's inner box is deep inside it: the way out
// is then Bullet's to find (its penetration solver), not ours.
constexpr btScalar kDeepCore = btScalar(1e-3);

btVector3 clampBox(const btVector3& p, const btVector3& e) {
    return {std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()), std::clamp(p.z(), -e.z(), e.z())};
}

// The first time in [0, 1] at which p + t v enters the sphere (c, r); p starts outside it.
bool raySphere(const btVector3& p, const btVector3& v, const btVector3& c, btScalar r, btScalar& t) {
    const btVector3 m = p - c;
    const btScalar a = v.dot(v), b = m.dot(v), k = m.dot(m) - r * r;
    if (a <= btScalar(0) || (k > 0 && b >= 0)) return false;
    const btScalar disc = b * b - a * k;
    if (disc < 0) return false;
    const btScalar root = std::max(btScalar(0), (-b - std::sqrt(disc)) / a);
    if (root > 1) return false;
    t = root;
    return true;
}

// The first time in [0, 1] at which p + t v enters the capsule round the edge that runs along `axis`
// through `corner` (whose coordinate on `axis` is ignored) from -half to +half on that axis.
bool rayEdge(const btVector3& p, const btVector3& v, int axis, const btVector3& corner, btScalar half, btScalar r,
             btScalar& t) {
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    const btScalar mi = p[i] - corner[i], mj = p[j] - corner[j];
    const btScalar a = v[i] * v[i] + v[j] * v[j];
    const btScalar b = mi * v[i] + mj * v[j];
    const btScalar k = mi * mi + mj * mj - r * r;
    btScalar side;  // which end's sphere the ray can still meet
    if (k > 0) {
        // Outside the edge's infinite cylinder: meet its side within the edge's length, or miss the
        // capsule, or meet the end sphere beyond the end where it enters the cylinder.
        if (a <= btScalar(1e-12) || b >= 0) return false;
        const btScalar disc = b * b - a * k;
        if (disc < 0) return false;
        const btScalar root = (-b - std::sqrt(disc)) / a;
        if (root > 1) return false;
        const btScalar along = p[axis] + root * v[axis];
        if (std::abs(along) <= half) {
            t = std::max(btScalar(0), root);
            return true;
        }
        side = along > 0 ? 1 : -1;
    } else {
        // Inside the infinite cylinder yet outside the capsule: beyond one of its ends.
        side = p[axis] > 0 ? 1 : -1;
    }
    btVector3 c = corner;
    c[axis] = side * half;
    return raySphere(p, v, c, r, t);
}

// The first time in [0, 1] at which p + t v (p outside) meets the box of half extents e grown by r.
// The slab test on the grown box is exact on the flat faces; where the entry point lies beyond the box
// on two axes (an edge) or three (a corner) the rounded part decides, and it is the union of the edge
// capsules meeting there (after Ericson, Real-Time Collision Detection, 5.5.7).
bool rayRoundedBox(const btVector3& p, const btVector3& v, const btVector3& e, btScalar r, btScalar& t) {
    btScalar tmin = 0, tmax = 1;
    for (int i = 0; i < 3; i++) {
        const btScalar lo = -e[i] - r, hi = e[i] + r;
        if (std::abs(v[i]) < btScalar(1e-12)) {
            if (p[i] < lo || p[i] > hi) return false;
            continue;
        }
        btScalar t1 = (lo - p[i]) / v[i], t2 = (hi - p[i]) / v[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    const btVector3 q = p + v * tmin;
    int outside = 0;
    btVector3 corner;
    for (int i = 0; i < 3; i++) {
        if (q[i] < -e[i]) {
            outside |= 1 << i;
            corner[i] = -e[i];
        } else if (q[i] > e[i]) {
            outside |= 1 << i;
            corner[i] = e[i];
        } else {
            corner[i] = 0;
        }
    }
    switch (outside) {
        case 0:
        case 1:
        case 2:
        case 4:  // a face
            t = tmin;
            return true;
        case 7: {  // a corner: the three edges that meet there
            bool any = false;
            for (int axis = 0; axis < 3; axis++) {
                btScalar te;
                if (rayEdge(p, v, axis, corner, e[axis], r, te) && (!any || te < t)) {
                    t = te;
                    any = true;
                }
            }
            return any;
        }
        default: {  // an edge, along the one axis inside
            const int axis = outside == 3 ? 2 : outside == 5 ? 1 : 0;
            return rayEdge(p, v, axis, corner, e[axis], r, t);
        }
    }
}

struct UprightFrame {
    btVector3 centre;   // the capsule's centre in the box's frame
    btVector3 inner;    // the box's inner half extents (without the margin)
    btVector3 core;     // the inner box grown by the capsule's segment: the centre's obstacle
    btScalar round = 0; // capsule radius plus box margin
};

UprightFrame uprightFrame(const btVector3& centre, btScalar radius, btScalar halfSegment, const btBoxShape& box,
                          const btTransform& boxTransform) {
    UprightFrame f;
    f.centre = boxTransform.invXform(centre);
    f.inner = box.getHalfExtentsWithoutMargin();
    f.core = f.inner + btVector3(0, halfSegment, 0);
    f.round = radius + box.getMargin();
    return f;
}

// Where the capsule at `local` (box frame) touches the box, on the box's rounded surface, given the
// direction `n` from the box to the capsule. Along a side face the segment may meet it over a stretch:
// the point is then level with the capsule's centre if it can be.
btVector3 contactPoint(const UprightFrame& f, const btVector3& local, btScalar halfSegment, const btVector3& n,
                       btScalar margin) {
    btVector3 q = clampBox(local, f.inner);
    if (local.y() - halfSegment > f.inner.y()) q.setY(f.inner.y());
    else if (local.y() + halfSegment < -f.inner.y()) q.setY(-f.inner.y());
    return q + n * margin;
}

}  // namespace

bool boxUpright(const btTransform& boxTransform) {
    return (boxTransform.getBasis().getColumn(1) - btVector3(0, 1, 0)).length2() < btScalar(1e-8);
}

ShapeQuery sweepUprightCapsuleBox(const btVector3& centre, btScalar radius, btScalar halfSegment,
                                  const btVector3& motion, const btBoxShape& box, const btTransform& boxTransform,
                                  CapsuleBoxHit& hit) {
    if (!boxUpright(boxTransform)) return ShapeQuery::NotHandled;
    const btMatrix3x3& basis = boxTransform.getBasis();
    const UprightFrame f = uprightFrame(centre, radius, halfSegment, box, boxTransform);
    const btVector3 v = motion * basis;

    const btVector3 away = f.centre - clampBox(f.centre, f.core);
    const btScalar coreDist = away.length();
    if (coreDist < kDeepCore) return ShapeQuery::NotHandled;
    if (v.length2() <= btScalar(0)) return ShapeQuery::Miss;

    btScalar t;
    btVector3 at;
    if (coreDist - f.round <= kSweepContactDistance) {
        // Already touching: a motion into the box stops at once, anything else is free of it (by
        // convexity it can never come nearer).
        if (v.dot(away) / coreDist >= -SIMD_EPSILON) return ShapeQuery::Miss;
        t = 0;
        at = f.centre;
    } else {
        if (!rayRoundedBox(f.centre, v, f.core, f.round, t)) return ShapeQuery::Miss;
        at = f.centre + v * t;
    }
    btVector3 n = at - clampBox(at, f.core);
    const btScalar nl = n.length();
    if (nl <= btScalar(0)) return ShapeQuery::NotHandled;
    n /= nl;
    hit.fraction = t;
    hit.normal = basis * n;
    hit.point = boxTransform * contactPoint(f, at, halfSegment, n, box.getMargin());
    return ShapeQuery::Hit;
}

bool rayBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& boxTransform,
            RayBoxHit& hit) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btVector3 p = boxTransform.invXform(from);
    const btVector3 v = (to - from) * boxTransform.getBasis();
    btScalar tmin = 0, tmax = 1;
    int axis = -1;
    for (int i = 0; i < 3; i++) {
        if (std::abs(v[i]) < btScalar(1e-12)) {
            if (p[i] <= -h[i] || p[i] >= h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - p[i]) / v[i], t2 = (h[i] - p[i]) / v[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside or on the box
    btVector3 n(0, 0, 0);
    n[axis] = v[axis] > 0 ? -1 : 1;
    hit.fraction = tmin;
    hit.normal = boxTransform.getBasis() * n;
    return true;
}

ShapeQuery uprightCapsuleBoxPenetration(const btVector3& centre, btScalar radius, btScalar halfSegment,
                                        const btBoxShape& box, const btTransform& boxTransform,
                                        CapsuleBoxPenetration& out) {
    if (!boxUpright(boxTransform)) return ShapeQuery::NotHandled;
    const btMatrix3x3& basis = boxTransform.getBasis();
    const UprightFrame f = uprightFrame(centre, radius, halfSegment, box, boxTransform);
    const btVector3 nearest = clampBox(f.centre, f.core);
    const btVector3 away = f.centre - nearest;
    const btScalar coreDist = away.length();
    btVector3 n(0, 0, 0);
    if (coreDist > btScalar(1e-6)) {
        out.depth = f.round - coreDist;
        if (out.depth <= 0) return ShapeQuery::Miss;
        n = away / coreDist;
    } else {
        // The segment is inside the inner box: out through the nearest face of the grown box.
        int axis = 0;
        btScalar gap = BT_LARGE_FLOAT;
        for (int i = 0; i < 3; i++) {
            const btScalar g = f.core[i] - std::abs(f.centre[i]);
            if (g < gap) {
                gap = g;
                axis = i;
            }
        }
        out.depth = gap + f.round;
        n[axis] = f.centre[axis] < 0 ? -1 : 1;
        btVector3 q = clampBox(f.centre, f.inner);
        q[axis] = n[axis] * f.inner[axis];
        out.push = basis * n;
        out.point = boxTransform * (q + n * box.getMargin());
        return ShapeQuery::Hit;
    }
    out.push = basis * n;
    out.point = boxTransform * contactPoint(f, f.centre, halfSegment, n, box.getMargin());
    return ShapeQuery::Hit;
}

}  // namespace moat

#pragma once
// Closed-form queries of the mover's upright capsule against boxes, and of rays against boxes.
//
// The house is nearly all boxes turned only about the vertical, and the mover's capsule never tilts, so
// the general convex machinery (GJK sweeps, EPA) can be replaced by a ray against a rounded box. The
// shapes are modelled exactly as Bullet sees them in those queries, so the mover moves as it did:
//   - a btBoxShape in a sweep or contact is its inner box (half extents less the margin) grown by a
//     sphere of the margin: rounded edges and corners;
//   - a btCapsuleShape is its inner vertical segment grown by a sphere of its radius;
//   - a ray meets the box's sharp corners at its full half extents (margin included).
// Pure geometry: no engine state.
#include <btBulletCollisionCommon.h>

namespace moat {

// What an analytic query made of a case: `NotHandled` leaves it to Bullet's general path.
enum class ShapeQuery { NotHandled, Miss, Hit };

// Bullet's sweep calls two shapes touching once they are this close; it stops there.
inline constexpr btScalar kSweepContactDistance = btScalar(0.001);

// Whether the box's own up axis is the world's up: only then is the capsule upright in the box's frame.
bool boxUpright(const btTransform& boxTransform);

struct CapsuleBoxHit {
    btScalar fraction = 1;          // of the motion, in [0, 1]
    btVector3 normal{0, 0, 0};      // world, unit, from the box toward the capsule
    btVector3 point{0, 0, 0};       // world, on the box's rounded surface where the capsule touches it
};

// Sweeps an upright capsule (centre, radius, half-length of its inner segment) along `motion` against a
// box. Starting within kSweepContactDistance (touching, or overlapping by less than the radii) it hits
// at 0 when the motion goes into the box and misses otherwise, as Bullet's sweep does. Not handled: a
// box that is not upright, or a capsule whose inner segment starts inside the box's inner box.
ShapeQuery sweepUprightCapsuleBox(const btVector3& centre, btScalar radius, btScalar halfSegment,
                                  const btVector3& motion, const btBoxShape& box, const btTransform& boxTransform,
                                  CapsuleBoxHit& hit);

struct RayBoxHit {
    btScalar fraction = 1;      // of the ray from `from` to `to`
    btVector3 normal{0, 0, 0};  // world, unit: the face's outward normal
};

// A ray against a box in any rotation, at its half extents with the margin. A ray that starts inside or
// on the box, or only runs along a face, finds nothing.
bool rayBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& boxTransform,
            RayBoxHit& hit);

struct CapsuleBoxPenetration {
    btScalar depth = 0;       // how far the capsule is in (> 0 when Hit)
    btVector3 push{0, 0, 0};  // world, unit: the shortest way out for the capsule
    btVector3 point{0, 0, 0}; // world, on the box's surface
};

// How deep an upright capsule sits in a box, and the shortest way out. Miss when it does not overlap.
// Not handled: a box that is not upright.
ShapeQuery uprightCapsuleBoxPenetration(const btVector3& centre, btScalar radius, btScalar halfSegment,
                                        const btBoxShape& box, const btTransform& boxTransform,
                                        CapsuleBoxPenetration& out);

}  // namespace moat

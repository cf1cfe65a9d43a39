#pragma once
// Whether two shapes overlap, in closed form, for the trigger test each step. The house's trigger
// volumes are boxes, and what walks into them is a box, a sphere or an upright capsule, or a body made
// of those; asking Bullet's general pair test (contact algorithms, manifolds and their allocations) a
// hundred and fifty times a step costs most of a frame. The shapes are read as Bullet's own contact
// algorithms read them, so a volume fires exactly when it did:
//   - box against box: the boxes at their full half extents (margin included), sharp corners;
//   - sphere against box: the box's inner box grown by its margin, against the sphere's radius;
//   - capsule against box: an upright capsule against the box's rounded box (see capsule_box.h);
//   - spheres and upright capsules against each other: their centres and segments grown by their radii.
// Anything else (meshes, hulls, tilted capsules against boxes, scaled compounds) is NotHandled and goes
// to Bullet. Pure geometry: no engine state.
#include <btBulletCollisionCommon.h>

#include <functional>

#include "engine/physics/capsule_box.h"

namespace moat {

// Overlap of two single shapes in their world transforms: Hit when they overlap (a positive depth),
// Miss when they do not, NotHandled when the pair is not one of the simple kinds above.
ShapeQuery simpleShapeOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                              const btTransform& tb);

// The same for two collision objects, compounds walked part by part: `hit` hears each overlapping pair
// of parts (the part's index in its compound, -1 for a shape that is not one). NotHandled (and nothing
// heard) when any part pair is not simple, so the caller asks Bullet for the whole pair.
ShapeQuery objectOverlap(const btCollisionObject& a, const btCollisionObject& b,
                         const std::function<void(int partA, int partB)>& hit);

}  // namespace moat

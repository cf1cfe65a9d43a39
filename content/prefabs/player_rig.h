#pragma once
// The player: the body with its character mover, the head and "Main Camera", the sight spheres the
// enemies look for, the ray origins, the hand slot and the sound holders riding on the camera.
//
// Sizes of the mover are local and scale with the body (uniform 1.547847), so the world capsule is
// 4.27 high with a 0.31 radius, its centre 0.80 above the body origin, and the eye 2.10 above it.
#include "engine/math/math.h"

namespace moat {

class GameObject;
class Scene;

namespace rig {

constexpr float kBodyScale = 1.547847f;
// The mover, in the body's local units.
constexpr float kHeight = 2.76f;
constexpr float kCrouchHeight = 1.8f;
constexpr float kRadius = 0.2f;
constexpr float kCenterY = 0.52f;
constexpr float kSlopeLimit = 50.0f;
constexpr float kStepOffset = 0.09f;
constexpr float kSkinWidth = 0.1f;
// The head (the camera's parent), local to the body: standing and crouched.
constexpr float kHeadY = 1.356f;
constexpr float kHeadCrouchY = 0.506f;

constexpr int kPlayerLayer = 8;
constexpr int kSightLayer = 9;

// Where the bottom of the standing capsule sits below the body origin, in world units (1.33).
inline float capsuleBottomBelowOrigin() { return (kHeight * 0.5f - kCenterY) * kBodyScale; }
// How far the eye sits above the body origin, in world units (2.10).
inline float eyeAboveOrigin() { return kHeadY * kBodyScale; }
// Where the body origin rests above the floor: the capsule's bottom plus the skin the mover keeps
// between itself and what it stands on.
inline float restingOriginAboveFloor() { return capsuleBottomBelowOrigin() + kSkinWidth * kBodyScale; }

}  // namespace rig

// Builds the player at `bodyOrigin` (the body's position, floor + 1.35 at the player points) facing
// `yaw` degrees (0 north, 90 east). Returns the body "Player".
GameObject* buildPlayerRig(Scene& scene, Vec3 bodyOrigin, float yaw);

}  // namespace moat

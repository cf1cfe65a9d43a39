#pragma once
// The old woman's eyes, on her eye object "BrimlaEyes". Every frame three line casts go from the eye
// to three solid points on the player (centre, right, left); whatever else the first hit is (a wall, a
// closed door, furniture) hides that point. Her seePlayer stays true while any of the three last saw
// him, so a player once seen in the open is not lost by distance alone, only when every line is
// blocked or the centre finds him out of view with neither side holding.
//
// Sight ranges are squared distances. Darkness narrows them (PlayerhideShadow), the start room
// (notTouchPlayer) and a locked cellar door (cellardoor tagged "innerdoorlocked") stop her seeing at all;
// she may still hear or feel the player near.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class EnemyAIBrimla;

class EnemyEye : public Behaviour {
public:
    // Squared sight ranges and half-angles of the field of view, by situation.
    static constexpr float kSeeRangeNormal = 550.0f;    // DifficultyData 0, 1, 2, 4
    static constexpr float kSeeRangeExtreme = 700.0f;   // DifficultyData 3
    static constexpr float kSeeAngleNormal = 90.0f;
    static constexpr float kSeeRangeShadow = 65.0f;     // the player in a dark spot
    static constexpr float kSeeAngleShadow = 45.0f;
    static constexpr float kSeeRangeFrozen = 200.0f;    // the player stuck in ice
    static constexpr int kSightBlindLayer = 13;         // what she sees through (glass, railings)

    int layerMask = 8192;
    Ref<GameObject> myTransform;  // origin of the line casts and the distances
    Ref<GameObject> target;       // the player's centre point
    bool seePlayer = false;
    Ref<GameObject> targetR;
    bool seePlayerR = false;
    Ref<GameObject> targetL;
    bool seePlayerL = false;
    Ref<GameObject> brimla;  // carries EnemyAIBrimla
    float seeRange = kSeeRangeNormal;
    float SeeAngle = kSeeAngleNormal;
    bool notTouchPlayer = false;
    Ref<GameObject> cellardoor;

    void start() override;
    void update() override;

    // The player stays in a dark spot: she sees only near and narrowly.
    void PlayerhideShadow();
    // Back to the difficulty's range and angle (any other stored difficulty leaves them as they are).
    void PlayerUnhideShadow();

    // The difficulty row: false for a stored value that has none (the scene's values stay).
    static bool difficultySight(int difficulty, float& range, float& angle);

private:
    EnemyAIBrimla* ai() const;
};

}  // namespace moat

#pragma once
// The old man's eyes, on his eye object: the same three line casts to the player's centre, right and
// left points as the old woman's, with his own field of view: he has the player in view when any of
// the three points lies within his angle, not only the centre.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class EnemyAIGrandpa;

class EnemyEyeGranpa : public Behaviour {
public:
    int layerMask = 1024;
    Ref<GameObject> myTransform;
    Ref<GameObject> target;
    bool seePlayer = false;
    Ref<GameObject> targetR;
    bool seePlayerR = false;
    Ref<GameObject> targetL;
    bool seePlayerL = false;
    Ref<GameObject> granpa;  // carries EnemyAIGrandpa
    float seeRange = 550.0f;
    float SeeAngle = 90.0f;
    bool notTouchPlayer = false;
    Ref<GameObject> cellardoor;

    void start() override;
    void update() override;
    void PlayerhideShadow();
    void PlayerUnhideShadow();

private:
    EnemyAIGrandpa* ai() const;
};

}  // namespace moat

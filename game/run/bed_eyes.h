#pragma once
// On a camera under a bed: when an enemy has found the player there, the view turns to its face
// (a little each frame, at `speed` radians a second) and the player can no longer look away.
#include <string>

#include "engine/scene/behaviour.h"

namespace moat {

class CameraFollowExample;
class GameObject;

class bedEyes : public Behaviour {
public:
    // The bed camera this one looks up: "BedCam1" (bedEyes), "BedCam2" (bedEyes2), "BedCam3" (bedEyes3),
    // "BedCam3_2" (bedEyes4).
    std::string cameraName = "BedCam1";

    bool lookAtBrimla = false;
    bool lookAtGranpa = false;
    Ref<GameObject> brimla, granpa;
    float speed = 2.0f;
    Ref<GameObject> playerStop;
    Ref<CameraFollowExample> playerStopscript;

    void start() override;
    void update() override;

private:
    void turnToward(const GameObject& enemy, float dt);
};

}  // namespace moat

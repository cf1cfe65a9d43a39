#pragma once
// The look: the touch pad's drag turns the body about its up axis (yaw) and tilts the head (pitch,
// within 80 degrees up or down). The sensitivity comes from the shared holder.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class TouchPad;
class saveSensitivityData;

class CameraFollowExample : public Behaviour {
public:
    Ref<TouchPad> RotateJoystick;
    float PitchSpeed = 10;
    float YawSpeed = 10;
    Ref<GameObject> player;      // the body
    Ref<GameObject> playerHead;  // the head
    float rotationx = 0;
    Ref<GameObject> playerActive;  // pitch only while this is shown
    Ref<GameObject> senseHolder;   // carries saveSensitivityData

    void start() override;
    void update() override;

private:
    saveSensitivityData* sensitivity() const;
};

}  // namespace moat

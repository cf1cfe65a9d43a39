#include "game/player/camera_follow_example.h"

#include <algorithm>

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "game/player/sensitivity.h"

namespace moat {

saveSensitivityData* CameraFollowExample::sensitivity() const {
    if (GameObject* o = senseHolder.get()) return o->getComponent<saveSensitivityData>();
    // The scene's own holder was a duplicate of the one that survived an earlier load.
    return scene().findComponent<saveSensitivityData>(true);
}

void CameraFollowExample::start() {
    if (saveSensitivityData* s = sensitivity()) {
        PitchSpeed = s->sliderValue * 0.5f;
        YawSpeed = s->sliderValue;
    }
}

void CameraFollowExample::update() {
    GameObject* active = playerActive.get();
    PitchSpeed = active && active->activeInHierarchy() ? YawSpeed * 0.5f : 0.0f;
    if (saveSensitivityData* s = sensitivity()) YawSpeed = s->sliderValue;

    TouchPad* pad = RotateJoystick.get();
    if (!pad) return;
    float h = pad->axis("Horizontal");
    float v = pad->axis("Vertical");
    float dt = time().deltaTime();

    if (GameObject* body = player.get()) body->transform().rotate({0, dt * h * YawSpeed * 5, 0}, Space::Self);

    rotationx = std::clamp(rotationx + dt * v * PitchSpeed * 5, -80.0f, 80.0f);
    if (GameObject* head = playerHead.get()) {
        // The head's own y angle goes into the roll: it is the scene's initial turn on the first
        // frame and 0 from then on, since the head never keeps a y angle of its own.
        float r = head->transform().localEulerAngles().y;
        head->transform().setLocalEulerAngles({-rotationx, 0, r});
    }
}

}  // namespace moat

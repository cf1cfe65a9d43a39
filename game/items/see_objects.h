#pragma once
// The hand button: a click asks the pick-up controller to act on what is aimed at. A controller that
// is put away (with the camera, in a capture) hears no click.
#include "engine/scene/behaviour.h"

namespace moat {

class Button;
class GameObject;

class SeeObjects : public Behaviour {
public:
    Ref<Button> btn1;             // this object's button
    Ref<GameObject> handHolder;   // carries the PickUpSystem

    void awake() override;
    void TaskOnClick();
};

}  // namespace moat

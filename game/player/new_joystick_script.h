#pragma once
// The movement stick: the ring under the left thumb with the knob as its first child. Where the
// finger is, relative to the ring's size, is the stick; the controller reads it every physics step.
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer.h"

namespace moat {

class RectTransform;

class NewJoystickScript : public Behaviour, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    Ref<RectTransform> bgImage;        // the ring (found at start)
    Ref<RectTransform> joystickImage;  // the knob, the ring's first child (found at start)
    Vec2 inputDir{0, 0};               // each axis -1..1, length at most 1; y is forward
    float offset = 3;                  // the knob travels size / offset from the centre at the rim

    void start() override;
    void onPointerDown(const PointerEventData& e) override { OnDrag(e); }
    void onDrag(const PointerEventData& e) override { OnDrag(e); }
    void onPointerUp(const PointerEventData&) override { resetJoystick(); }

    void OnDrag(const PointerEventData& e);
    void resetJoystick();

private:
    void findImages();
};

}  // namespace moat

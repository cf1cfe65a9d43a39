/*
 * Turns the finger's position into inputDir and moves the knob to match; press and drag share
 * OnDrag(), and release goes through resetJoystick().
 */
#include "game/player/new_joystick_script.h"

#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui.h"

namespace moat {

void NewJoystickScript::findImages() {
    if (!bgImage) bgImage = gameObject().getComponent<RectTransform>();
    if (!joystickImage && transform().childCount() > 0)
        joystickImage = transform().child(0)->gameObject().getComponent<RectTransform>();
}

void NewJoystickScript::start() {
    findImages();
    inputDir = {0, 0};
}

void NewJoystickScript::OnDrag(const PointerEventData& e) {
    findImages();  // a press can come before the first start() when the stick is shown mid-frame
    RectTransform* bg = bgImage.get();
    if (!bg) return;
    Vec2 local;
    if (!ui().screenPointToLocalPointInRectangle(*bg, e.position, local)) return;
    Vec2 size = bg->size();
    if (size.x <= 0 || size.y <= 0) return;
    // On a ring 300 wide, a local x of 150 gives 0.5, and with offset 3 the knob sits at 300 / 3 *
    // 0.5 = 50.
    inputDir = local / size;
    if (glm::length(inputDir) > 1.0f) inputDir = glm::normalize(inputDir);
    if (RectTransform* knob = joystickImage.get()) {
        knob->anchoredPosition = {size.x / offset * inputDir.x, size.y / offset * inputDir.y};
    }
}

// Zero input lies in the controller's dead zone, so its next step stops the walk.
void NewJoystickScript::resetJoystick() {
    inputDir = {0, 0};
    if (RectTransform* knob = joystickImage.get()) knob->anchoredPosition = {0, 0};
}

}  // namespace moat

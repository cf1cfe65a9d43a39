/*
 * A text's update both sinks it and counts down to hiding it, while the trigger shows a text, sets
 * it moving and destroys itself. Height is read and written through one pair of methods, which
 * pick the UI rectangle if there is one and the local position otherwise.
 */
#include "game/props/text_inactivate.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace moat {

float DriftingText::height() const {
    if (const auto* r = getComponent<RectTransform>()) return r->anchoredPosition.y;
    return transform().localPosition().y;
}

void DriftingText::setHeight(float y) {
    if (auto* r = getComponent<RectTransform>()) {
        r->anchoredPosition.y = y;
        return;
    }
    Vec3 p = transform().localPosition();
    p.y = y;
    transform().setLocalPosition(p);
}

void DriftingText::start() {
    setHeight(restHeight());
    travelDown = true;
}

void DriftingText::update() {
    if (travelDown) {
        timer -= time().deltaTime();
        // The count runs in seconds but the step in frames: at 60 frames a second, 3 s sink the
        // text by about 0.18.
        setHeight(height() - kSinkPerFrame);
    }
    if (timer < 0) {
        travelDown = false;
        // Refilled before hiding, so the next showing gets its full time.
        timer = kStartTimer;
        setHeight(restHeight());
        gameObject().setActive(false);
    }
}

void NeedToGetOuttrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (destroyed() || gameObject().destroyed()) return;  // a second body in the same step
    if (GameObject* t = needToGetOutText.get()) {
        t->setActive(true);
        if (auto* drift = t->getComponent<TextInactivate>()) drift->travelDown = true;
    }
    scene().destroy(&gameObject());
}

}  // namespace moat

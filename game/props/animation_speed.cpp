/*
 * Sets clip speeds once at start and does nothing when the target or its Animation is missing. The
 * book camera's clip is also started here, after its speed is set.
 */
#include "game/props/animation_speed.h"

#include "engine/anim/animation.h"
#include "engine/scene/gameobject.h"

namespace moat {

namespace {

Animation* animationOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<Animation>() : nullptr;
}

}  // namespace

void AnimationSpeed::start() {
    Animation* a = animationTarget.get();
    if (!a) return;
    // Without a default clip name the first state in the list is used; a component with no states
    // gives null and nothing changes.
    AnimationState* s = a->defaultClip.empty() ? (a->states().empty() ? nullptr : a->states().front().get())
                                               : a->state(a->defaultClip);
    if (s) s->setSpeed(speed);
}

void animationSpeed::start() {
    if (Animation* a = animationOf(vorthessa)) a->setSpeed("Attack", kAttackSpeed);
}

void animationSpeed1::start() {
    if (Animation* a = animationOf(CameraAnim)) {
        a->setSpeed("EndBookCamera", kCameraSpeed);
        a->play("EndBookCamera");
    }
}

}  // namespace moat

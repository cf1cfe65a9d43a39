/*
 * Copies the target's position to this object each frame, and its forward direction too when
 * faceForward is set.
 */
#include "game/props/follow_transform.h"

#include "engine/scene/gameobject.h"

namespace moat {

// Replaces any value assigned beforehand, so the object that moves is the one carrying this
// behaviour.
void FollowTransform::start() { thisTransform = &gameObject(); }

void FollowTransform::update() {
    GameObject* target = targetTransform.get();
    GameObject* self = thisTransform.get();
    if (!target || !self) return;
    self->transform().setPosition(target->transform().position());
    if (faceForward) self->transform().setForward(target->transform().forward());
}

}  // namespace moat

#pragma once
// The small object helpers every part of the game uses. Each skips a reference that is empty or whose
// object is gone: the scene may leave any reference out, and a behaviour must carry on without it.
#include "engine/anim/animation.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace moat {

// Shows or hides the object (and so everything under it).
inline void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// The object's component of type T, or null.
template <class T>
T* componentOn(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

// Puts `who` where `point` stands, turned as it is, written as a transform (which warps an agent on it).
inline void placeAt(GameObject* who, GameObject* point) {
    if (!who || !point) return;
    who->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
}

// The object's clip player, added when it has none yet (for scene code that gives it clips).
inline Animation* animationOn(GameObject* o) {
    if (Animation* a = o->getComponent<Animation>()) return a;
    return o->addComponent<Animation>();
}

}  // namespace moat

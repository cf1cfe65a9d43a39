#pragma once
// Small scene helpers shared by the capture, end-of-day and game-over behaviours. Every one of them
// skips a reference that is empty or whose object is gone, as the scene may leave any of them out.
#include <initializer_list>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"

namespace moat::capture {

using moat::componentOn;
using moat::placeAt;
using moat::show;

inline void showAll(std::initializer_list<const Ref<GameObject>*> objects, bool on) {
    for (const Ref<GameObject>* o : objects) show(*o, on);
}

inline void fadeTo(const Ref<Graphic>& g, float alpha, float seconds) {
    if (Graphic* img = g.get()) img->crossFadeAlpha(alpha, seconds, false);
}

inline void playClip(const Ref<GameObject>& o, std::string_view clip) {
    if (auto* a = componentOn<Animation>(o)) a->play(clip);
}

// The "hide, move, show" of objects that carry an agent: hidden, nothing of theirs runs in between.
inline void relocate(GameObject* who, GameObject* point) {
    if (!who || !point) return;
    who->setActive(false);
    placeAt(who, point);
    who->setActive(true);
}

}  // namespace moat::capture

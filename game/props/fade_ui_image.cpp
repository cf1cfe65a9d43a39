/*
 * Starts the overlay's fade and the hurt clip whenever the object is enabled; each is skipped on
 * its own if its target is missing.
 */
#include "game/props/fade_ui_image.h"

#include "engine/anim/animation.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/graphic.h"

namespace moat {

void FadeUIimage::onEnable() {
    if (Graphic* g = bloodScreen.get()) g->crossFadeAlpha(0, kFadeSeconds, false);
    if (GameObject* p = player.get()) {
        if (auto* a = p->getComponent<Animation>()) a->play("playerHurt");
    }
}

}  // namespace moat

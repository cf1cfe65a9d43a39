/*
 * Turns the player's entry into a trigger volume into a crossfade by raising fadeDown and fadeUp
 * flags on two backgroundSound components; no volume is changed here.
 */
#include "game/run/fade_bg_sounds.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/run/background_sound.h"

namespace moat {

void crossFadeBackground(GameObject* fadeOut, GameObject* fadeIn) {
    if (fadeOut)
        if (auto* f = fadeOut->getComponent<backgroundSound>()) f->fadeDown = true;
    if (fadeIn)
        if (auto* f = fadeIn->getComponent<backgroundSound>()) f->fadeUp = true;
}

void fadeBGsounds::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    crossFadeBackground(Sound1.get(), Sound2.get());
}

void fadeBGsoundsBR::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    crossFadeBackground(Sound1.get(), Sound2.get());
    // Shown even when a sound object is missing, since crossFadeBackground() simply skips it.
    if (GameObject* t = landSoundTrigger.get()) t->setActive(true);
}

}  // namespace moat

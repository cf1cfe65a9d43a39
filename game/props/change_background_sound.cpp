/*
 * Passes both ambience objects to the cross-fade on each stay call from the player; leaving the
 * volume requests nothing here.
 */
#include "game/props/change_background_sound.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/run/fade_bg_sounds.h"

namespace moat {

void ChangeBackgroundSound::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    crossFadeBackground(FadeOutSound.get(), FadeInSound.get());
}

}  // namespace moat

/*
 * Both volumes hand their two sounds to crossFadeBackground, in opposite order; one asks on every
 * stay call, the other once per entry.
 */
#include "game/props/trigger_balkong.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/run/fade_bg_sounds.h"

namespace moat {

void triggerBalkongIn::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    crossFadeBackground(SoundIn.get(), SoundOut.get());
}

void triggerBalkongOut::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    crossFadeBackground(SoundOut.get(), SoundIn.get());
}

}  // namespace moat

/*
 * One trigger shows the splash object and hides two others; the other plays the splash, then waits
 * in a sequence before hiding itself.
 */
#include "game/props/plask_ljud_trigger.h"

#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"

namespace moat {

void plaskLjudTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || ljudSpelats) return;
    // Set before the wait starts, so a second entry within that second is ignored.
    ljudSpelats = true;
    if (AudioSource* s = getComponent<AudioSource>()) s->playOneShot(plaskljud);
    startSequence(ljudlength(), "ljudlength");
}

Sequence plaskLjudTrigger::ljudlength() {
    co_await wait(1);
    // Cleared before hiding, so the volume can splash again when next shown.
    ljudSpelats = false;
    gameObject().setActive(false);
}

void activatePlaskTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* o = plaskTrigger.get()) o->setActive(true);
    if (GameObject* o = otherTrigger.get()) o->setActive(false);
    if (GameObject* o = otherTrigger2.get()) o->setActive(false);
}

}  // namespace moat

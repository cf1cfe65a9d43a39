/*
 * Plays the two pendulum sounds as one-shots on the object's own source, and separately runs a
 * delayed retagging of the clock whenever its object is enabled.
 */
#include "game/props/clock_sound.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

void clockSound::tik() {
    if (AudioSource* s = getComponent<AudioSource>()) s->playOneShot(clockLjud1);
}

void clockSound::tak() {
    if (AudioSource* s = getComponent<AudioSource>()) s->playOneShot(clockLjud2);
}

void disableClockSound::onEnable() { startSequence(silence(), "disableClock"); }

Sequence disableClockSound::silence() {
    co_await wait(2);
    if (GameObject* c = clock.get()) c->setTag("backyardclock");
    // Going inactive is what lets a later activation call onEnable and run the wait again.
    gameObject().setActive(false);
}

}  // namespace moat

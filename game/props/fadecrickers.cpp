/*
 * Waits out the delay in a sequence, which then sets startFade and lets update raise the volume.
 */
#include "game/props/fadecrickers.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void fadecrickers::start() { startSequence(waitForStart(), "crickets"); }

Sequence fadecrickers::waitForStart() {
    co_await wait(kDelay);
    startFade = true;
}

void fadecrickers::update() {
    if (!startFade) return;
    // Scaled by frame time, so rising from 0 to 1 takes 5 s at any frame rate; min holds it at 1.
    if (AudioSource* s = getComponent<AudioSource>()) s->setVolume(std::min(1.0f, s->volume() + kRate * time().deltaTime()));
}

}  // namespace moat

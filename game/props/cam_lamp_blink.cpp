/*
 * Runs the blink as one sequence per cycle: update clears startBlink before starting blinking(),
 * which sets it again at its end, so the next cycle waits for this one.
 */
#include "game/props/cam_lamp_blink.h"

#include "engine/audio/audio.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"

namespace moat {

void camLampBlink::update() {
    if (!startBlink) return;
    startBlink = false;
    startSequence(blinking(), "blinking");
}

void camLampBlink::show(const ImagePtr& texture) {
    MeshRenderer* r = lamp ? lamp.get() : getComponent<MeshRenderer>();
    if (r) r->material().mainTexture = texture;
}

Sequence camLampBlink::blinking() {
    const bool silenced = soundOff;
    show(grey);
    if (silenced) co_return;
    co_await wait(0.5);
    show(red);
    // Read again because soundOff may have changed during the wait: the lamp then still turns red,
    // without a beep, and the next cycle stops on grey.
    if (!soundOff)
        if (AudioSource* s = getComponent<AudioSource>()) s->playOneShot(pipljud);
    co_await wait(0.5);
    startBlink = true;
}

}  // namespace moat

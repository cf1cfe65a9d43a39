#pragma once
// The security camera's lamp: grey and red by turns every 0.5 s with a beep on each red, until the
// camera is silenced (soundOff), after which it ends grey within one cycle and stays so. Each cycle
// re-arms startBlink for the next one; the lamp starts blinking when the scene arms it first.
#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class MeshRenderer;

class camLampBlink : public Behaviour {
public:
    bool startBlink = false;
    bool soundOff = false;
    ImagePtr red, grey;
    AudioClipPtr pipljud;
    // The lamp's renderer: its own object's when unset (the camera body may carry the behaviour and a
    // bulb the light).
    Ref<MeshRenderer> lamp;

    void update() override;

private:
    Sequence blinking();
    void show(const ImagePtr& texture);
};

}  // namespace moat

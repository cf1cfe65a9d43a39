#pragma once
// A thud where things land: each time a collider tagged "golv" comes into this volume, its clip plays
// once on the volume's own source.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class onlySound : public Behaviour {
public:
    AudioClipPtr ObjectLjud;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

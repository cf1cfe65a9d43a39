#pragma once
// The menu's picture in its two looks, chosen by "NightMareOnOff".
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class ChangeTextureNightmareMenu1 : public Behaviour {
public:
    ImagePtr Nightmare, Original;

    void start() override;
    void ChangeImageOriginal();
    void ChangeImageNightmare();
};

}  // namespace moat

#pragma once
// On the dropped teddy: once the wall niche has it (startFade), it turns see-through and fades out
// at 0.7 of full opacity per second, then is destroyed.
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class MeshRenderer;

class teddyFades : public Behaviour {
public:
    static constexpr float kFadePerSecond = 0.7f;

    bool startFade = false;
    ShaderKind shader1 = ShaderKind::Transparent;  // looked up at start
    Ref<MeshRenderer> rend;                         // given shader1 while fading
    Ref<GameObject> teddyTexture;                   // whose colour (every part of it) loses its alpha

    void start() override;
    void update() override;
};

}  // namespace moat

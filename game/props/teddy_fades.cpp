#include "game/props/teddy_fades.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/scene/scene.h"

namespace moat {

void teddyFades::start() { shaderByName("transparent", shader1); }

void teddyFades::update() {
    if (!startFade || destroyed()) return;
    if (MeshRenderer* r = rend.get()) r->material().setShader(shader1);
    GameObject* tex = teddyTexture.get();
    MeshRenderer* texRenderer = tex ? tex->getComponent<MeshRenderer>() : nullptr;
    if (!texRenderer) return;
    Vec4& c = texRenderer->material().color;
    c.a -= time().deltaTime() * kFadePerSecond;
    if (c.a < 0) scene().destroy(&gameObject());
}

}  // namespace moat

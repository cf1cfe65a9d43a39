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
    if (!tex) return;
    // A teddy made of several parts fades as one: every part sees through and loses the same alpha.
    bool gone = false;
    for (MeshRenderer* r : tex->getComponentsInChildren<MeshRenderer>(true)) {
        Material& m = r->material();
        m.setShader(shader1);
        m.color.a -= time().deltaTime() * kFadePerSecond;
        gone = gone || m.color.a < 0;
    }
    if (gone) scene().destroy(&gameObject());
}

}  // namespace moat

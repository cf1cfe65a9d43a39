/*
 * Moves the mesh renderers found under its object to one fixed render queue, once at start.
 */
#include "game/props/invinsible_obj.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"

namespace moat {

void InvinsibleObj::start() {
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true))
        r->material().setRenderQueue(kRenderQueue);
}

}  // namespace moat

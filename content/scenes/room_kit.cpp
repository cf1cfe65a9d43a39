/*
 * Makes a child object whose scale carries the size, with a material of its own so one box's tint
 * leaves the others alone.
 */
#include "content/scenes/room_kit.h"

#include "engine/render/primitives.h"
#include "content/assets/textures/textures.h"
#include "engine/render/mesh_renderer.h"

namespace moat {

GameObject* texturedBox(Scene& s, GameObject* room, const char* name, Vec3 pos, Vec3 size, const char* texture,
                        Vec4 tint) {
    GameObject* o = s.createObject(name, &room->transform());
    o->transform().setLocalPosition(pos);
    o->transform().setLocalScale(size);
    MaterialPtr m = Material::make("lit", tint);
    m->mainTexture = textures::get(texture);
    // Measured in units, not per face, so long walls and small doors show the pattern at one
    // scale.
    m->worldUVUnits = 3.0f;
    o->addComponent<MeshRenderer>(meshes::box(), m);
    return o;
}

}  // namespace moat

#pragma once
// The primitive meshes, made once and shared: front faces wind clockwise seen from outside (the
// engine's left-handed convention), with outward normals and texture coordinates.
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace moat::meshes {

MeshPtr box();       // 1 x 1 x 1, centred; each face maps the whole texture
MeshPtr plane();     // 10 x 10 on the x-z plane, facing up, centred
MeshPtr quad();      // 1 x 1 on the x-y plane, facing -z (toward a camera looking along +z)
MeshPtr cylinder();  // radius 0.5, height 2 along y, centred
MeshPtr sphere();    // diameter 1, centred
MeshPtr capsule();   // radius 0.5, height 2 along y, centred
MeshPtr cone();      // base radius 0.5 at y = -0.5, tip at y = 0.5

// A primitive by name ("box", "plane", "quad", "cylinder", "sphere", "capsule", "cone"); null if unknown.
MeshPtr get(std::string_view name);
const std::vector<std::string_view>& names();

}  // namespace moat::meshes

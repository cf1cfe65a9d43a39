#pragma once
// The workshop the figures are made in: meshes merged from primitives in a bone's own space, the
// materials of skin and cloth, bones, and clips written as offsets from a bone's rest pose. Only the
// character files use it.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"

namespace moat::characters::detail {

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;  // every trigger volume, so no ray ever stops on one

// Merges transformed primitives into one mesh with a sub-mesh per material slot. Each part is given
// by its centre, its size (the primitive's unit extent is stretched to it: a box of that size, a
// sphere of that diameter, a capsule or cylinder `size.y` long and `size.x` by `size.z` across) and a
// rotation. Parts are drawn in the order added, which the see-through figure relies on.
class MeshMaker {
public:
    explicit MeshMaker(std::string name) : m_name(std::move(name)) {}

    MeshMaker& box(Vec3 center, Vec3 size, int slot = 0, Quat rot = kIdentity);
    MeshMaker& sphere(Vec3 center, Vec3 size, int slot = 0, Quat rot = kIdentity);
    MeshMaker& capsule(Vec3 center, Vec3 size, int slot = 0, Quat rot = kIdentity);
    MeshMaker& cylinder(Vec3 center, Vec3 size, int slot = 0, Quat rot = kIdentity);
    // A rounded limb between two points, `width` across (x) and `depth` front to back (z).
    MeshMaker& limb(Vec3 from, Vec3 to, float width, float depth, int slot = 0);
    // An open-ended tapered tube (a skirt, a sleeve): radii across (x) and front to back (z) at its
    // bottom and top, closed by a cap at the bottom when `capBottom`.
    MeshMaker& frustum(Vec3 bottomCenter, float height, Vec2 bottomRadii, Vec2 topRadii, int slot = 0,
                       bool capBottom = true, Quat rot = kIdentity);
    // Texture coordinates of the parts added from now on all point at one texel (palette textures).
    MeshMaker& paletteUV(Vec2 uv) {
        m_fixedUV = true;
        m_uv = uv;
        return *this;
    }

    MeshPtr build() const;
    size_t vertexCount() const { return m_positions.size(); }

private:
    void append(const Mesh& m, const Mat4& xf, int slot);
    std::string m_name;
    std::vector<Vec3> m_positions, m_normals;
    std::vector<Vec2> m_uvs;
    std::vector<std::vector<uint32_t>> m_slots;
    bool m_fixedUV = false;
    Vec2 m_uv{0, 0};
};

// A lit material of a colour, optionally with one of the procedural textures repeated `tiles` times
// over each face; "cloth" is a grey weave of our own that keeps the colour as given.
MaterialPtr lit(Vec4 color, const char* texture = nullptr, float tiles = 1);
// A colour that also glows a little on its own (eyes that catch the dark).
MaterialPtr glowing(Vec4 color, Vec3 emission);

// An empty scene object under `parent` at a local position and rotation (Euler degrees).
GameObject* bone(Scene& scene, GameObject* parent, std::string name, Vec3 localPos, Vec3 localEuler = {0, 0, 0});
// Gives `obj` a mesh renderer with one material per sub-mesh.
void skin(GameObject* obj, MeshPtr mesh, std::vector<MaterialPtr> materials);
// The names from `from` (excluded) down to `to`, joined by '/': the path a clip on `from` uses.
std::string pathBetween(const GameObject* from, const GameObject* to);
// A kinematic body of its own for a collider on `obj`, so that what the collider meets is told to
// `obj` alone and never to the enemy's behaviour on the root.
void ownKinematicBody(GameObject* obj);

// Offsets from a bone's rest pose: keys {time, offset}.
struct Offset {
    float time;
    Vec3 value;
};

// A clip builder that writes bone keys as rest pose plus offset, so one gait serves figures of
// different build.
class PoseClip {
public:
    PoseClip(const GameObject* holder, std::string name, float length);
    PoseClip& loop() {
        m_builder.loop();
        return *this;
    }
    PoseClip& once() {
        m_builder.once();
        return *this;
    }
    PoseClip& turn(const GameObject* bone, std::initializer_list<Offset> eulerOffsets);
    PoseClip& shift(const GameObject* bone, std::initializer_list<Offset> positionOffsets);
    PoseClip& event(float time, std::string name) {
        m_builder.event(time, std::move(name));
        return *this;
    }
    ClipBuilder& builder() { return m_builder; }
    ClipPtr build() const { return m_builder.build(); }

private:
    const GameObject* m_holder;
    ClipBuilder m_builder;
};

}  // namespace moat::characters::detail

/*
 * Builds the parts of a jointed figure: meshes, materials, bones and the clips that move them.
 * MeshMaker bakes transformed primitives into one vertex pool with an index list per material
 * slot, and build() joins those lists into a single mesh that skin() hangs on an object. PoseClip
 * records offsets from the rest pose and addresses each bone by its path below a holder. The bones
 * must therefore be named, parented and at rest before a clip is recorded.
 */
#include "content/characters/body.h"

#include <cmath>

#include "engine/render/primitives.h"
#include "content/assets/textures/textures.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace moat::characters::detail {

namespace {

// Scales first, then rotates, then moves, so the scale acts along the part's own axes and a tilted
// limb is not sheared.
Mat4 placement(Vec3 center, Vec3 scale, Quat rot) {
    Mat4 m = glm::translate(Mat4(1.0f), center) * glm::mat4_cast(rot);
    return glm::scale(m, scale);
}

// The rotation that turns +y onto `dir` (unit length).
Quat upTo(Vec3 dir) {
    const Vec3 up = vec3::up;
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. The
    // two early returns cover directions along the up axis, where the cross product is too close
    // to zero to normalise.
    float d = glm::clamp(glm::dot(up, dir), -1.0f, 1.0f);
    if (d > 0.9999f) return kIdentity;
    if (d < -0.9999f) return angleAxis(180, vec3::right);
    Vec3 axis = glm::normalize(glm::cross(up, dir));
    float deg = glm::degrees(std::acos(d));
    Quat q = angleAxis(deg, axis);
    // Whichever way the engine's hand turns, take the sense that lands on `dir`.
    if (glm::dot(q * up, dir) < 0.999f) q = angleAxis(-deg, axis);
    return q;
}

}  // namespace

// Bakes one mesh into the pool, with all its triangles in one slot. A negative slot counts as 0,
// and a high one creates the slots below it: slot 2 on an empty maker leaves 0 and 1 empty. The
// index order is kept, so a mirroring scale would turn faces inside out.
void MeshMaker::append(const Mesh& m, const Mat4& xf, int slot) {
    if (slot < 0) slot = 0;
    if (m_slots.size() <= static_cast<size_t>(slot)) m_slots.resize(slot + 1);
    // Normals need the inverse transpose, or an uneven scale would tilt them off the surface. No
    // scale component may be zero, as the matrix could not be inverted.
    const glm::mat3 normalXf = glm::transpose(glm::inverse(glm::mat3(xf)));
    const uint32_t base = static_cast<uint32_t>(m_positions.size());
    for (size_t i = 0; i < m.positions.size(); i++) {
        m_positions.push_back(Vec3(xf * Vec4(m.positions[i], 1.0f)));
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        m_normals.push_back(normalizeSafe(normalXf * n));
        m_uvs.push_back(m_fixedUV ? m_uv : (i < m.uvs.size() ? m.uvs[i] : Vec2(0, 0)));
    }
    for (uint32_t idx : m.indices) m_slots[slot].push_back(base + idx);
}

MeshMaker& MeshMaker::box(Vec3 center, Vec3 size, int slot, Quat rot) {
    append(*meshes::box(), placement(center, size, rot), slot);
    return *this;
}

MeshMaker& MeshMaker::sphere(Vec3 center, Vec3 size, int slot, Quat rot) {
    append(*meshes::sphere(), placement(center, size, rot), slot);
    return *this;
}

MeshMaker& MeshMaker::capsule(Vec3 center, Vec3 size, int slot, Quat rot) {
    append(*meshes::capsule(), placement(center, {size.x, size.y * 0.5f, size.z}, rot), slot);
    return *this;
}

MeshMaker& MeshMaker::cylinder(Vec3 center, Vec3 size, int slot, Quat rot) {
    append(*meshes::cylinder(), placement(center, {size.x, size.y * 0.5f, size.z}, rot), slot);
    return *this;
}

// Stretches a capsule between two points. Ends 0.4 apart with a 0.1 by 0.08 section give a length
// of 0.48, so it reaches 0.04 past each end and neighbouring limbs overlap at the joint. Ends that
// nearly coincide have no direction to divide out, so they become a sphere.
MeshMaker& MeshMaker::limb(Vec3 from, Vec3 to, float width, float depth, int slot) {
    Vec3 d = to - from;
    float len = magnitude(d);
    if (len < 1e-4f) return sphere(from, {width, width, depth}, slot);
    Quat q = upTo(d / len);
    // The capsule's length runs end to end, its rounded caps included.
    return capsule((from + to) * 0.5f, {width, len + std::min(width, depth), depth}, slot, q);
}

// Makes an open tapered tube standing on bottomCenter, which is also the point it rotates about.
// Each ring has 21 vertices for 20 segments: the last repeats the first position so that u can
// reach 1 at the seam. There is no top cap.
MeshMaker& MeshMaker::frustum(Vec3 bottomCenter, float height, Vec2 bottomRadii, Vec2 topRadii, int slot,
                              bool capBottom, Quat rot) {
    constexpr int kSegments = 20;
    Mesh m;
    auto ring = [&](float y, Vec2 r, float v) {
        for (int j = 0; j <= kSegments; j++) {
            float a = 2.0f * kPi * static_cast<float>(j) / kSegments;
            Vec3 p{std::cos(a) * r.x, y, std::sin(a) * r.y};
            m.positions.push_back(p);
            m.uvs.push_back({static_cast<float>(j) / kSegments, v});
        }
    };
    ring(0, bottomRadii, 0);
    ring(height, topRadii, 1);
    // Side normals lean out by the taper.
    for (int k = 0; k < 2; k++) {
        // Normals are added in the order of the ring vertices, bottom then top, because they are
        // matched by index. Radii of 0.3 below and 0.2 above over a height of 0.5 give a slope of
        // 0.2, tipping the normal upwards.
        for (int j = 0; j <= kSegments; j++) {
            float a = 2.0f * kPi * static_cast<float>(j) / kSegments;
            float rb = (std::abs(std::cos(a)) * bottomRadii.x + std::abs(std::sin(a)) * bottomRadii.y);
            float rt = (std::abs(std::cos(a)) * topRadii.x + std::abs(std::sin(a)) * topRadii.y);
            float slope = (rb - rt) / std::max(height, 1e-4f);
            m.normals.push_back(normalizeSafe(Vec3(std::cos(a), slope, std::sin(a))));
        }
    }
    const uint32_t stride = kSegments + 1;
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); j++) {
        uint32_t a = j, b = j + 1, c = j + stride, d = j + 1 + stride;
        m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
    if (capBottom) {
        // The cap repeats the rim vertices because they need a downward normal; sharing the side's
        // would smooth the edge away.
        uint32_t centre = static_cast<uint32_t>(m.positions.size());
        m.positions.push_back({0, 0, 0});
        m.normals.push_back({0, -1, 0});
        m.uvs.push_back({0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int j = 0; j <= kSegments; j++) {
            m.positions.push_back(m.positions[j]);
            m.normals.push_back({0, -1, 0});
            m.uvs.push_back(m.uvs[j]);
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); j++) {
            m.indices.insert(m.indices.end(), {centre, first + j, first + j + 1});
        }
    }
    // Face every triangle along its normals, the winding the primitives use.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vec3 geo = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(geo, avg) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    append(m, placement(bottomCenter, {1, 1, 1}, rot), slot);
    return *this;
}

// Copies the pool, so the maker can go on being used. Empty slots still get a sub-mesh, which
// keeps sub-mesh numbers equal to slot numbers and so to the material order in skin(). A single
// slot needs no sub-mesh list.
MeshPtr MeshMaker::build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = m_name;
    mesh->positions = m_positions;
    mesh->normals = m_normals;
    mesh->uvs = m_uvs;
    for (const auto& slot : m_slots) {
        SubMesh s;
        s.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        s.indexCount = static_cast<uint32_t>(slot.size());
        mesh->indices.insert(mesh->indices.end(), slot.begin(), slot.end());
        mesh->subMeshes.push_back(s);
    }
    if (mesh->subMeshes.size() == 1) mesh->subMeshes.clear();
    mesh->recalculateBounds();
    return mesh;
}

namespace {

// A plain weave in greys, so that the material's colour alone decides the cloth's colour.
ImagePtr weave() {
    // Painted once and shared by all cloth materials. The 32 threads are 4 texels wide, and their
    // even number keeps the weave alternating when the image repeats.
    static const ImagePtr image = [] {
        constexpr int kSize = 128, kThreads = 32;
        auto img = std::make_shared<Image>();
        img->name = "characterCloth";
        img->width = kSize;
        img->height = kSize;
        img->rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
        for (int y = 0; y < kSize; y++) {
            for (int x = 0; x < kSize; x++) {
                float fx = static_cast<float>(x) * kThreads / kSize, fy = static_cast<float>(y) * kThreads / kSize;
                int tx = static_cast<int>(fx), ty = static_cast<int>(fy);
                bool over = (tx + ty) % 2 == 0;
                float across = over ? fx - tx : fy - ty;
                // Each thread a little lighter or darker than its neighbours: worn, uneven cloth.
                uint32_t h = static_cast<uint32_t>((over ? tx : ty) * 2654435761u) ^ static_cast<uint32_t>((over ? ty : tx) * 40503u);
                float jitter = static_cast<float>((h >> 8) % 1000) / 1000.0f;
                float shade = (0.72f + 0.2f * std::sin(across * kPi)) * (0.9f + 0.12f * jitter);
                uint8_t v = static_cast<uint8_t>(std::min(255.0f, shade * 255.0f));
                uint8_t* p = img->pixel(x, y);
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        }
        return img;
    }();
    return image;
}

}  // namespace

// A null texture name leaves the material plain. "cloth" picks the grey weave made here; other
// names go to the shared textures, where an unknown one gives a null texture.
MaterialPtr lit(Vec4 color, const char* texture, float tiles) {
    MaterialPtr m = Material::make("lit", color);
    if (texture) {
        m->mainTexture = std::string_view(texture) == "cloth" ? weave() : textures::get(texture);
        m->mainTextureScale = {tiles, tiles};
    }
    return m;
}

MaterialPtr glowing(Vec4 color, Vec3 emission) {
    MaterialPtr m = Material::make("lit", color);
    m->emission = emission;
    return m;
}

// The local pose given here is the rest pose that PoseClip later adds its offsets to.
GameObject* bone(Scene& scene, GameObject* parent, std::string name, Vec3 localPos, Vec3 localEuler) {
    GameObject* o = scene.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    o->transform().setLocalPositionAndRotation(localPos, eulerToQuat(localEuler));
    return o;
}

// Material i belongs to mesh slot i. The full list is set only when there is more than one, and an
// empty list gives a null material.
void skin(GameObject* obj, MeshPtr mesh, std::vector<MaterialPtr> materials) {
    auto* r = obj->addComponent<MeshRenderer>(std::move(mesh), materials.empty() ? nullptr : materials.front());
    if (materials.size() > 1) r->setSharedMaterials(std::move(materials));
}

// Climbs from `to` and puts each name in front, leaving out `from`: a head under a spine under
// `from` gives "spine/head". The same object twice gives an empty path. If `from` is not an
// ancestor, the path runs from the root. Siblings with the same name cannot be told apart.
std::string pathBetween(const GameObject* from, const GameObject* to) {
    std::string path;
    for (const Transform* t = &to->transform(); t && &t->gameObject() != from; t = t->parent()) {
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    }
    return path;
}

void ownKinematicBody(GameObject* obj) {
    auto* rb = obj->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
}

// The holder is kept as a plain pointer, so it must outlive the calls to turn() and shift().
PoseClip::PoseClip(const GameObject* holder, std::string name, float length)
    : m_holder(holder), m_builder(std::move(name), length) {}

PoseClip& PoseClip::turn(const GameObject* bone, std::initializer_list<Offset> eulerOffsets) {
    // Rest angles read back in [0, 360); keep them near zero so small offsets stay small sweeps.
    Vec3 rest = bone->transform().localEulerAngles();
    // A rest angle of 350 becomes -10, so an offset of 20 ends at 10 rather than 370.
    for (int i = 0; i < 3; i++) {
        if (rest[i] > 180) rest[i] -= 360;
    }
    std::vector<Key<Vec3>> keys;
    for (const Offset& o : eulerOffsets) keys.push_back({o.time, rest + o.value});
    m_builder.rotation(pathBetween(m_holder, bone), keys);
    return *this;
}

// Offsets are added to the bone's local position at the time of the call, so a bone already moved
// from rest would shift the whole track.
PoseClip& PoseClip::shift(const GameObject* bone, std::initializer_list<Offset> positionOffsets) {
    Vec3 rest = bone->transform().localPosition();
    std::vector<Key<Vec3>> keys;
    for (const Offset& o : positionOffsets) keys.push_back({o.time, rest + o.value});
    m_builder.position(pathBetween(m_holder, bone), keys);
    return *this;
}

}  // namespace moat::characters::detail

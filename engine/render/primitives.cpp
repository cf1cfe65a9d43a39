/*
 * Generates the built-in meshes on first request and hands out the same read-only mesh afterwards.
 * The make functions fill a Builder from flat faces, surfaces of revolution, discs or a grid, and
 * done() then fixes the winding where asked, computes the bounds and freezes the result. The table
 * kEntries ties names to make functions, and cached() builds an entry once and keeps it until the
 * program ends. The named accessors reach the table by fixed index, so its order must match them.
 */
#include "engine/render/primitives.h"

#include <functional>
#include <map>
#include <mutex>

namespace moat::meshes {

namespace {

struct Builder {
    Mesh m;
    uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // A flat rectangle facing `n`, `up` being its up direction seen from the front.
    void face(Vec3 c, Vec3 n, Vec3 up, float halfW, float halfH) {
        // For n = (0,0,1) and up = (0,1,0) the cross product is (-1,0,0): someone facing the front
        // looks along -z and has -x on the right. `n` and `up` must be perpendicular unit vectors
        // for the rectangle to keep its size.
        Vec3 r = glm::cross(n, up) * halfW;  // seen from the front, right of `up` (left-handed)
        Vec3 u = up * halfH;
        uint32_t bl = add(c - r - u, n, {0, 0});
        uint32_t tl = add(c - r + u, n, {0, 1});
        uint32_t tr = add(c + r + u, n, {1, 1});
        uint32_t br = add(c + r - u, n, {1, 0});
        tri(bl, tl, tr);
        tri(bl, tr, br);
    }
    // Curved surfaces are generated in one winding; turn every triangle to face its normals.
    void orientToNormals() {
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            // The cross product gives the side the triangle faces; if it points against the summed
            // vertex normals, swapping two corners reverses it. Zero-area triangles at poles and
            // tips cover nothing, so their winding does not matter.
            Vec3 geo = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
            if (glm::dot(geo, avg) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
    }
    // Grid of a surface of revolution: rows from v = 0 to 1, columns around the y axis (the first
    // column repeated at the end for the texture seam). `at(v)` gives (radius, y, normal radial, normal y).
    void lathe(int rows, int cols, const std::function<Vec4(float)>& at) {
        uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (int i = 0; i <= rows; i++) {
            float v = static_cast<float>(i) / rows;
            Vec4 s = at(v);
            for (int j = 0; j <= cols; j++) {
                float u = static_cast<float>(j) / cols;
                float a = u * 2.0f * kPi;
                Vec3 radial{std::cos(a), 0, std::sin(a)};
                Vec3 p = radial * s.x + Vec3(0, s.y, 0);
                Vec3 n = normalizeSafe(radial * s.z + Vec3(0, s.w, 0));
                add(p, n, {u, v});
            }
        }
        const uint32_t stride = static_cast<uint32_t>(cols + 1);
        for (int i = 0; i < rows; i++) {
            for (int j = 0; j < cols; j++) {
                // With 24 columns the stride is 25, so the first cell has a = 0, b = 1, c = 25, d
                // = 26 and yields triangles 0,25,26 and 0,26,1.
                uint32_t a = base + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
                tri(a, c, d);
                tri(a, d, b);
            }
        }
    }
    // The rim gets its own vertices instead of sharing the side's, because the cap needs a flat
    // normal and a hard edge. The winding is the same for both directions, so a builder that uses
    // discs must finish with done(name, true).
    void disc(float y, float radius, bool up, int cols) {
        Vec3 n = up ? vec3::up : vec3::down;
        uint32_t centre = add({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int j = 0; j <= cols; j++) {
            float a = static_cast<float>(j) / cols * 2.0f * kPi;
            add({std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        }
        for (int j = 0; j < cols; j++) tri(centre, first + j, first + j + 1);
    }
    MeshPtr done(const char* name, bool orient) {
        if (orient) orientToNormals();
        m.name = name;
        // Must come before the move: the shared mesh is const and its bounds can no longer be set.
        // The builder's mesh is moved out, so the builder is spent afterwards.
        m.recalculateBounds();
        return std::make_shared<const Mesh>(std::move(m));
    }
};

MeshPtr makeBox() {
    // Each face has its own four corners, 24 vertices in all, because normals and texture
    // coordinates differ where faces meet.
    Builder b;
    b.face({0, 0, 0.5f}, vec3::forward, vec3::up, 0.5f, 0.5f);
    b.face({0, 0, -0.5f}, vec3::back, vec3::up, 0.5f, 0.5f);
    b.face({0.5f, 0, 0}, vec3::right, vec3::up, 0.5f, 0.5f);
    b.face({-0.5f, 0, 0}, vec3::left, vec3::up, 0.5f, 0.5f);
    b.face({0, 0.5f, 0}, vec3::up, vec3::forward, 0.5f, 0.5f);
    b.face({0, -0.5f, 0}, vec3::down, vec3::back, 0.5f, 0.5f);
    return b.done("box", false);
}

MeshPtr makePlane() {
    // A 10 x 10 grid of cells so that point lights near the floor light it smoothly enough.
    Builder b;
    constexpr int kCells = 10;
    for (int i = 0; i <= kCells; i++) {
        for (int j = 0; j <= kCells; j++) {
            float x = -5.0f + j, z = -5.0f + i;
            b.add({x, 0, z}, vec3::up, {static_cast<float>(j) / kCells, static_cast<float>(i) / kCells});
        }
    }
    for (int i = 0; i < kCells; i++) {
        for (int j = 0; j < kCells; j++) {
            uint32_t a = i * (kCells + 1) + j, c = a + kCells + 1;
            b.tri(a, c, c + 1);
            b.tri(a, c + 1, a + 1);
        }
    }
    return b.done("plane", true);
}

MeshPtr makeQuad() {
    Builder b;
    b.face({0, 0, 0}, vec3::back, vec3::up, 0.5f, 0.5f);
    return b.done("quad", false);
}

MeshPtr makeCylinder() {
    Builder b;
    constexpr int kCols = 24;
    b.lathe(1, kCols, [](float v) { return Vec4(0.5f, -1.0f + 2.0f * v, 1.0f, 0.0f); });
    b.disc(1.0f, 0.5f, true, kCols);
    b.disc(-1.0f, 0.5f, false, kCols);
    return b.done("cylinder", true);
}

MeshPtr makeSphere() {
    Builder b;
    b.lathe(16, 24, [](float v) {
        // v = 0 gives y = -0.5 with radius 0, and v = 0.5 gives the equator, y = 0 with radius
        // 0.5.
        float t = v * kPi;  // from the bottom pole to the top
        float r = std::sin(t) * 0.5f, y = -std::cos(t) * 0.5f;
        return Vec4(r, y, std::sin(t), -std::cos(t));
    });
    return b.done("sphere", true);
}

MeshPtr makeCapsule() {
    Builder b;
    constexpr int kHalfRows = 8;
    // With 17 rows, rings 8 and 9 both have t = pi / 2 and the full radius, at y = -0.5 and y =
    // 0.5; the row between them is the straight wall. The poles lie at y = -1 and y = 1.
    b.lathe(2 * kHalfRows + 1, 24, [](float v) {
        // Rows 0..kHalfRows: bottom cap; one straight row; then the top cap.
        float row = v * (2 * kHalfRows + 1);
        float t;
        float yOffset;
        if (row <= kHalfRows) {
            t = row / kHalfRows * (kPi * 0.5f);
            yOffset = -0.5f;
        } else {
            t = kPi * 0.5f + (row - kHalfRows - 1) / kHalfRows * (kPi * 0.5f);
            yOffset = 0.5f;
        }
        return Vec4(std::sin(t) * 0.5f, -std::cos(t) * 0.5f + yOffset, std::sin(t), -std::cos(t));
    });
    return b.done("capsule", true);
}

MeshPtr makeCone() {
    Builder b;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const float ny = 0.5f;
    // At v = 1 the radius is 0, but each column keeps its own tip vertex and normal, so the
    // shading follows the side.
    b.lathe(1, 24, [&](float v) { return Vec4(0.5f * (1.0f - v), -0.5f + v, 1.0f, ny); });
    b.disc(-0.5f, 0.5f, false, 24);
    return b.done("cone", true);
}

struct Entry {
    std::string_view name;
    MeshPtr (*make)();
};
const Entry kEntries[] = {{"box", makeBox},           {"plane", makePlane},     {"quad", makeQuad},
                          {"cylinder", makeCylinder}, {"sphere", makeSphere},   {"capsule", makeCapsule},
                          {"cone", makeCone}};

MeshPtr cached(size_t i) {
    static std::mutex mu;
    static MeshPtr made[std::size(kEntries)];
    // Held while building too, so two threads asking at once get the same mesh.
    std::lock_guard<std::mutex> lock(mu);
    if (!made[i]) made[i] = kEntries[i].make();
    return made[i];
}

}  // namespace

MeshPtr box() { return cached(0); }
MeshPtr plane() { return cached(1); }
MeshPtr quad() { return cached(2); }
MeshPtr cylinder() { return cached(3); }
MeshPtr sphere() { return cached(4); }
MeshPtr capsule() { return cached(5); }
MeshPtr cone() { return cached(6); }

MeshPtr get(std::string_view name) {
    for (size_t i = 0; i < std::size(kEntries); i++) {
        if (kEntries[i].name == name) return cached(i);
    }
    return nullptr;
}

const std::vector<std::string_view>& names() {
    // The views point at string literals, so they stay valid; the order is that of kEntries.
    static const std::vector<std::string_view> n = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kEntries) v.push_back(e.name);
        return v;
    }();
    return n;
}

}  // namespace moat::meshes

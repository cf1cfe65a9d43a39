/*
 * Turns a box or an indexed mesh kept in local space into world-space triangles for the navigation
 * bake. A non-empty index list is what selects the mesh branch in appendTriangles, which is why
 * setBox clears the mesh data. That method appends the transformed vertices first and then reads
 * them back for the normals, so upness reflects rotation and scale and gains one entry per
 * triangle.
 */
#include "engine/nav/nav_geometry.h"

#include <cmath>

#include "engine/scene/gameobject.h"

namespace moat {

void NavGeometry::setBox(const Vec3& center, const Vec3& size) {
    m_center = center;
    m_size = size;
    m_vertices.clear();
    m_indices.clear();
}

void NavGeometry::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    // Drops an incomplete last triangle: 7 / 3 * 3 keeps 6 indices.
    indices.resize(indices.size() / 3 * 3);
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            indices.clear();  // a broken mesh bakes as nothing rather than reading out of bounds
            break;
        }
    }
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
}

void NavGeometry::appendTriangles(std::vector<float>& verts, std::vector<int>& tris, std::vector<float>& upness) const {
    const Mat4& m = transform().localToWorld();
    // Vertices already in the array shift the local indices: with 24 floats there, base is 8 and
    // local index 2 becomes 10.
    const int base = static_cast<int>(verts.size() / 3);
    auto put = [&](const Vec3& local) {
        const Vec4 w = m * Vec4(local, 1.0f);
        verts.push_back(w.x);
        verts.push_back(w.y);
        verts.push_back(w.z);
    };
    auto corner = [&](int k) { return Vec3(verts[static_cast<size_t>(k) * 3], verts[static_cast<size_t>(k) * 3 + 1], verts[static_cast<size_t>(k) * 3 + 2]); };
    auto normalOf = [&](int a, int b, int c) {
        return glm::cross(corner(b) - corner(a), corner(c) - corner(a));
    };

    if (isMesh()) {
        for (const Vec3& v : m_vertices) put(v);
        for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
            const int a = base + m_indices[i], b = base + m_indices[i + 1], c = base + m_indices[i + 2];
            tris.insert(tris.end(), {a, b, c});
            const Vec3 n = normalOf(a, b, c);
            const float len = glm::length(n);
            // Without the sign, a face pointing down counts like one pointing up. A triangle with
            // no area gets 0, as a vertical wall does.
            upness.push_back(len > 1e-12f ? std::fabs(n.y) / len : 0.0f);
        }
        return;
    }

    const Vec3 h = m_size * 0.5f;
    for (int i = 0; i < 8; i++)
        put(m_center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    const Vec3 mid = Vec3(m * Vec4(m_center, 1.0f));
    // Faces by corner bits; the winding is fixed up below, so only the outward side matters.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        const int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        const Vec3 faceMid = (corner(q[0]) + corner(q[1]) + corner(q[2]) + corner(q[3])) * 0.25f;
        for (int t = 0; t < 2; t++) {
            const int a = q[0], b = q[1 + t], c = q[2 + t];
            Vec3 n = normalOf(a, b, c);
            const float len = glm::length(n);
            // Turns the normal away from the box centre so that upness keeps its sign: 1 for the
            // top of an unrotated box, -1 for its underside.
            if (glm::dot(n, faceMid - mid) < 0) n = -n;
            tris.insert(tris.end(), {a, b, c});
            upness.push_back(len > 1e-12f ? n.y / len : 0.0f);
        }
    }
}

}  // namespace moat

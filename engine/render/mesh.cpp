#include "engine/render/mesh.h"

#include <algorithm>

namespace moat {

void Bounds::encapsulate(const Bounds& o) {
    Vec3 lo = glm::min(min(), o.min());
    Vec3 hi = glm::max(max(), o.max());
    *this = fromMinMax(lo, hi);
}

Bounds Bounds::transformed(const Mat4& m) const {
    // Arvo's method: the new half size is the absolute matrix applied to the old one.
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0, 0, 0};
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 3; col++) e[row] += std::abs(m[col][row]) * extents[col];
    }
    return {c, e};
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        m_bounds = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    m_bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = positions[indices[i]];
        const Vec3& b = positions[indices[i + 1]];
        const Vec3& c = positions[indices[i + 2]];
        // Clockwise front faces in a left-handed space: (b - a) x (c - a) points outward.
        Vec3 n = glm::cross(b - a, c - a);
        normals[indices[i]] += n;
        normals[indices[i + 1]] += n;
        normals[indices[i + 2]] += n;
    }
    for (Vec3& n : normals) n = normalizeSafe(n);
}

SubMesh Mesh::subMesh(size_t i) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    return subMeshes[std::min(i, subMeshes.size() - 1)];
}

}  // namespace moat

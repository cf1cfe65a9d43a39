#pragma once
// View frustum planes taken from a clip matrix, for culling boxes.
#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace moat {

struct Frustum {
    Vec4 planes[6];  // inward normals: a point p is inside when dot(n, p) + w >= 0 for all

    explicit Frustum(const Mat4& clip) {
        auto row = [&](int i) { return Vec4(clip[0][i], clip[1][i], clip[2][i], clip[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes) {
            float len = glm::length(Vec3(p));
            if (len > 0) p /= len;
        }
    }

    // False only when the box lies wholly outside one plane (conservative near the corners).
    bool intersects(const Bounds& b) const {
        for (const Vec4& p : planes) {
            Vec3 n(p);
            float r = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

}  // namespace moat

#pragma once
// Triangle meshes in the engine's left-handed space: front faces wind clockwise seen from outside.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace moat {

// An axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void encapsulate(const Bounds& o);
    // The box around this one after the transform `m` (eight corners, exact for boxes).
    Bounds transformed(const Mat4& m) const;
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position; recalculateNormals() makes them if empty
    std::vector<Vec2> uvs;      // one per position, or empty (all zero)
    std::vector<uint32_t> indices;
    // Index ranges drawn with the renderer's materials in turn; empty means one range over all indices.
    std::vector<SubMesh> subMeshes;
    // Bump after changing the data of a mesh already drawn, so the renderer uploads it again.
    uint64_t version = 1;

    const Bounds& bounds() const { return m_bounds; }
    void recalculateBounds();
    void recalculateNormals();
    size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(size_t i) const;
    size_t triangleCount() const { return indices.size() / 3; }

private:
    Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace moat

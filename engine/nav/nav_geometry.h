#pragma once
// Bake input: a box (or a triangle mesh) in its object's local space that the navigation bake reads.
// Scene builders put one next to each collider that should count. Both kinds are solid; Walkable
// surfaces may be stood on where they are flat enough, Blocking geometry (walls, furniture) only
// stands in the way. Stairs are ramps: a rotated Walkable box or a mesh.
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace moat {

enum class NavArea { Walkable, Blocking };

class NavGeometry : public Component {
public:
    NavArea area() const { return m_area; }
    void setArea(NavArea a) { m_area = a; }
    // Which agent types bake this geometry: bit i stands for agent type i. All of them by default;
    // a walker that lives somewhere else (a monster in the moat) sees only what is marked for it.
    unsigned agentMask() const { return m_agentMask; }
    void setAgentMask(unsigned mask) { m_agentMask = mask; }
    bool bakesFor(int agentType) const { return agentType >= 0 && agentType < 32 && (m_agentMask >> agentType) & 1u; }
    const Vec3& center() const { return m_center; }
    const Vec3& size() const { return m_size; }
    void setBox(const Vec3& center, const Vec3& size);
    // A triangle mesh instead of the box: local vertices and three indices per triangle. Triangles
    // count from both sides, so single-sided ramps work.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    bool isMesh() const { return !m_indices.empty(); }

    // Appends the world-space triangles. `upness` gets, per triangle, the cosine between its normal
    // and up (the bake compares it with the slope limit).
    void appendTriangles(std::vector<float>& verts, std::vector<int>& tris, std::vector<float>& upness) const;

private:
    NavArea m_area = NavArea::Walkable;
    unsigned m_agentMask = ~0u;
    Vec3 m_center{0, 0, 0};
    Vec3 m_size{1, 1, 1};
    std::vector<Vec3> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace moat

// The primitive meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/primitives.h"

namespace moat {
namespace {

// Runs one set of checks over the seven named primitive meshes, with the expected bounds as part
// of the parameter. A mesh is fetched by name, its attribute arrays and indices are checked first
// because the triangle loop reads through them, and then each triangle's winding is compared with
// its normals. A separate test fixes which way the flat shapes face and how many names there are.
struct MeshCase {
    const char* name;
    Vec3 min, max;
};

class Primitive : public ::testing::TestWithParam<MeshCase> {};

TEST_P(Primitive, ClosedShapesWindClockwiseFromOutsideWithUnitNormals) {
    const MeshCase& c = GetParam();
    MeshPtr m = meshes::get(c.name);
    ASSERT_TRUE(m);
    EXPECT_EQ(m, meshes::get(c.name));  // shared
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Vec2& uv : m->uvs) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1 + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1 + 1e-5f);
    }
    // Every real triangle faces the way its normals say (so back-face culling keeps the outside),
    // and the normals point away from the centre.
    int real = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vec3 &a = m->positions[m->indices[i]], &b = m->positions[m->indices[i + 1]],
                   &cc = m->positions[m->indices[i + 2]];
        // In this left-handed frame the cross product points at the viewer when a, b, c run
        // clockwise: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), which is up.
        Vec3 geo = glm::cross(b - a, cc - a);
        // Triangles with no area, such as a sphere can have at its poles, have no direction to
        // compare.
        if (glm::length(geo) < 1e-7f) continue;
        real++;
        Vec3 n = m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
        EXPECT_GT(glm::dot(geo, n), 0) << "triangle " << i / 3;
        // The flat shapes lie in a plane through the origin, so this dot product is 0 for them and
        // would fail.
        if (std::string(c.name) != "plane" && std::string(c.name) != "quad") {
            Vec3 centre = (a + b + cc) / 3.0f;
            EXPECT_GT(glm::dot(n, centre), 0) << "triangle " << i / 3;
        }
    }
    // Catches a mesh whose triangles were all skipped above.
    EXPECT_GT(real, 0);
    const Bounds& bb = m->bounds();
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(bb.min()[k], c.min[k], 1e-4f) << k;
        EXPECT_NEAR(bb.max()[k], c.max[k], 1e-4f) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, Primitive,
                         ::testing::Values(MeshCase{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           MeshCase{"plane", {-5, 0, -5}, {5, 0, 5}},
                                           MeshCase{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                                           MeshCase{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           MeshCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           MeshCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           MeshCase{"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveFacing, PlaneFacesUpAndQuadFacesTheCamera) {
    for (const Vec3& n : meshes::plane()->normals) EXPECT_EQ(n, vec3::up);
    for (const Vec3& n : meshes::quad()->normals) EXPECT_EQ(n, vec3::back);
    // An unknown name gives null, not a substitute mesh.
    EXPECT_EQ(meshes::get("teapot"), nullptr);
    EXPECT_EQ(meshes::names().size(), 7u);
}

}  // namespace
}  // namespace moat

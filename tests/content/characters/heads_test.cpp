// The sculpted heads: a face stands out of the egg where a face does (the nose far in front of the
// sunken eyes), every triangle faces outward the way its normals say, and the extra parts keep their slots.
#include <gtest/gtest.h>

#include <cmath>

#include "content/characters/heads.h"

namespace moat::characters {
namespace {

// The surface point of the mesh's skin nearest in front along +z at (x, y).
float frontAt(const Mesh& m, float x, float y) {
    float best = -1e9f;
    for (const Vec3& p : m.positions)
        if (std::abs(p.x - x) < 0.012f && std::abs(p.y - y) < 0.012f) best = std::max(best, p.z);
    return best;
}

TEST(SculptedHeads, AnOldFaceHasItsShapeAndFacesOutward) {
    struct Case {
        const char* name;
        FaceShape shape;
    };
    for (const Case& c : {Case{"woman", oldWomanFace()}, Case{"man", oldManFace()}}) {
        SCOPED_TRACE(c.name);
        MeshPtr m = sculptedHead(c.name, c.shape);
        ASSERT_EQ(m->subMeshCount(), 2u);
        EXPECT_GT(m->subMesh(1).indexCount, 0u) << "the sockets and the mouth have their dark";
        const float tipY = 0.02f - c.shape.noseLength;
        const float nose = frontAt(*m, 0, tipY + 0.01f), socket = frontAt(*m, 0.1f, -0.02f);
        const float cheek = frontAt(*m, 0.135f, -0.06f), hollow = frontAt(*m, 0.12f, -0.13f);
        EXPECT_GT(nose - socket, 0.1f) << "the nose stands far in front of the sunken eyes";
        EXPECT_GT(cheek, hollow) << "the cheek falls in under its bone";
        // Winding clockwise seen from outside (the engine's front faces), normals pointing out.
        int inward = 0;
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
            const Vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]], d = m->positions[m->indices[t + 2]];
            const Vec3 face = glm::cross(b - a, d - a);  // outward for a front face of the engine's
            if (glm::length(face) < 1e-9f) continue;
            const Vec3 n = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] + m->normals[m->indices[t + 2]];
            inward += glm::dot(face, n) < 0;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(SculptedHeads, ExtraPartsKeepTheirSlots) {
    Mesh extra;
    extra.positions = {{0, 0.3f, 0}, {0.1f, 0.3f, 0}, {0, 0.4f, 0}};
    extra.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    extra.indices = {0, 1, 2};
    extra.subMeshes = {{0, 0}, {0, 0}, {0, 3}};  // slot 2 only (the hair)
    MeshPtr m = sculptedHead("withHair", oldWomanFace(), &extra);
    ASSERT_EQ(m->subMeshCount(), 3u);
    const SubMesh hair = m->subMesh(2);
    ASSERT_EQ(hair.indexCount, 3u);
    EXPECT_EQ(m->positions[m->indices[hair.firstIndex + 2]], Vec3(0, 0.4f, 0));
}

}  // namespace
}  // namespace moat::characters

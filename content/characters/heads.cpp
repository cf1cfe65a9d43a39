#include "content/characters/heads.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/image.h"

namespace moat::characters {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRings = 64;     // from the crown to under the chin
constexpr int kSegments = 96;  // round the head

float gauss(float d, float sigma) { return std::exp(-(d * d) / (2 * sigma * sigma)); }
float gauss2(float x, float y, float sx, float sy) { return std::exp(-(x * x) / (2 * sx * sx) - (y * y) / (2 * sy * sy)); }
float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How far the surface moves out (+) or in (-) along the ray at the egg's point p, and whether the point
// lies in the dark (inside a socket or the line of the mouth).
float relief(const FaceShape& f, Vec3 p, bool& dark) {
    const float front = smooth(0.05f, 0.18f, p.z);  // the face is the front of the egg only
    const float x = p.x, y = p.y, ax = std::abs(p.x);
    float d = 0;
    // Eyes: the socket under the brow, the bag below it, the lines at the outer corner.
    const float socket = gauss2(ax - 0.1f, y + 0.02f, 0.045f, 0.032f);
    d -= f.socketDepth * socket;
    d += f.browRidge * gauss2(ax - 0.095f, y - 0.05f, 0.07f, 0.018f);
    d += f.browRidge * 0.6f * gauss2(x, y - 0.045f, 0.03f, 0.02f);  // between the brows
    d -= f.wrinkles * 1.5f * gauss2(ax - 0.1f, y + 0.065f, 0.035f, 0.006f);  // the bag's crease
    if (ax > 0.13f) d -= f.wrinkles * gauss2(ax - 0.16f, 0, 0.025f, 0.03f) * (0.5f + 0.5f * std::cos(y * 2 * kPi / 0.018f));
    // Cheekbones high and out, the cheeks fallen in under them, the temples hollow.
    d += f.cheekbones * gauss2(ax - 0.135f, y + 0.06f, 0.045f, 0.025f);
    d -= f.cheekHollow * gauss2(ax - 0.12f, y + 0.13f, 0.04f, 0.035f);
    d -= f.templeHollow * gauss2(ax - 0.2f, y - 0.05f, 0.035f, 0.05f) * smooth(0.0f, 0.12f, p.z + 0.05f);
    // The nose: a ridge from the brow, widening and reaching out to the tip, the wings and nostrils.
    const float top = 0.02f, tip = top - f.noseLength;
    if (y < top + 0.02f && y > tip - 0.04f) {
        const float t = std::clamp((top - y) / f.noseLength, 0.0f, 1.0f);  // 0 at the bridge, 1 at the tip
        const float reach = f.noseReach * (0.25f + 0.75f * t * t) * smooth(tip - 0.035f, tip + 0.01f, y + f.noseHook * 0.3f);
        const float width = f.noseWidth * (0.7f + 0.6f * t);
        d += reach * gauss(x, width) * smooth(top + 0.02f, top - 0.005f, y);
        d += f.noseReach * 0.25f * gauss2(ax - 0.028f, y - tip - 0.008f, 0.014f, 0.012f);  // the wings
        d -= f.noseReach * 0.2f * gauss2(ax - 0.014f, y - tip + 0.004f, 0.007f, 0.005f);   // nostrils
        if (f.noseHook > 0) d += f.noseHook * gauss2(x, y - tip + 0.01f, width * 0.8f, 0.012f);
    }
    // The folds from the nose's wings down past the mouth's corners.
    {
        const float lineX = 0.045f + (tip - 0.01f - y) * 0.35f;
        if (y < tip && y > tip - 0.12f) d -= f.wrinkles * 2.2f * gauss(ax - lineX, 0.006f);
    }
    // The mouth: a thin line between thin lips, pulled down at the corners.
    const float mouthY = tip - 0.055f - 0.02f * smooth(0.0f, f.mouthWidth, ax);
    const float inMouth = smooth(f.mouthWidth, f.mouthWidth * 0.7f, ax);
    d += f.lips * inMouth * (gauss(y - mouthY - 0.009f, 0.006f) + gauss(y - mouthY + 0.01f, 0.007f));
    // Parted a little: a dark slit that opens wider in the middle.
    const float gape = 0.004f + 0.004f * smooth(f.mouthWidth * 0.8f, 0.0f, ax);
    d -= 0.018f * inMouth * gauss(y - mouthY, gape);
    if (inMouth > 0.3f && std::abs(y - mouthY) < gape) dark = true;
    for (float k : {0.6f, 0.8f, 1.0f})  // lines above the lip
        d -= f.wrinkles * 0.5f * inMouth * gauss(x - (k - 0.8f) * 0.09f, 0.003f) * gauss(y - mouthY - 0.025f, 0.012f);
    // Chin and jaw.
    const float chinY = mouthY - 0.06f - f.chinDrop;
    d += (f.chin + f.chinDrop * 0.6f) * gauss2(x, y - chinY, 0.045f + f.chinDrop * 0.2f, 0.03f);
    d += f.jowls * gauss2(ax - 0.12f, y - mouthY + 0.02f, 0.05f, 0.05f);
    // The forehead's lines.
    if (y > 0.08f) d -= f.wrinkles * smooth(0.08f, 0.1f, y) * smooth(0.2f, 0.16f, y) * gauss(x, 0.12f) *
                         (0.5f + 0.5f * std::cos((y - 0.08f) * 2 * kPi / 0.024f));
    if (socket > 0.55f && d < -f.socketDepth * 0.5f) dark = true;
    return d * front;
}

// The egg's point on the ray from the centre in direction u.
Vec3 eggPoint(const FaceShape& f, Vec3 u) {
    // The lower face narrows to the jaw; the back of the skull is fuller.
    Vec3 r = f.radii;
    if (u.y < 0) r.x *= 1.0f - 0.25f * (-u.y) * (1.0f - f.jowls * 4.0f);
    if (u.z < 0) r.z *= 1.05f;
    const float k = 1.0f / std::sqrt((u.x * u.x) / (r.x * r.x) + (u.y * u.y) / (r.y * r.y) + (u.z * u.z) / (r.z * r.z));
    return u * k;
}

ImagePtr skinTexture() {
    static const ImagePtr image = [] {
        constexpr int kSize = 128;
        auto img = std::make_shared<Image>();
        img->name = "oldSkin";
        img->width = img->height = kSize;
        img->rgba.resize(kSize * kSize * 4);
        uint32_t seed = 0x5eed1234u;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        std::vector<float> v(kSize * kSize, 0);
        // Fine grain, then blotches and a few age spots, all in greys about a light middle.
        for (float& g : v) g = rnd() * 0.06f;
        for (int s = 0; s < 40; s++) {
            const float cx = rnd() * kSize, cy = rnd() * kSize, r = 3 + rnd() * 9, a = (rnd() - 0.4f) * 0.12f;
            for (int y = 0; y < kSize; y++)
                for (int x = 0; x < kSize; x++) {
                    float dx = std::abs(x - cx), dy = std::abs(y - cy);
                    dx = std::min(dx, kSize - dx);
                    dy = std::min(dy, kSize - dy);
                    v[y * kSize + x] += a * std::exp(-(dx * dx + dy * dy) / (2 * r * r));
                }
        }
        for (int i = 0; i < kSize * kSize; i++) {
            const float g = std::clamp(0.9f + v[i] - 0.03f, 0.0f, 1.0f);
            uint8_t* p = &img->rgba[i * 4];
            p[0] = static_cast<uint8_t>(g * 255);
            p[1] = static_cast<uint8_t>(std::clamp(g - 0.02f, 0.0f, 1.0f) * 255);  // a touch of warmth
            p[2] = static_cast<uint8_t>(std::clamp(g - 0.04f, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
        return ImagePtr(img);
    }();
    return image;
}

}  // namespace

FaceShape oldWomanFace() {
    FaceShape f;
    f.radii = {0.235f, 0.31f, 0.265f};
    f.socketDepth = 0.065f;
    f.browRidge = 0.024f;
    f.cheekbones = 0.026f;
    f.cheekHollow = 0.04f;
    f.noseLength = 0.13f;
    f.noseReach = 0.1f;
    f.noseWidth = 0.018f;
    f.noseHook = 0.012f;
    f.mouthWidth = 0.05f;
    f.lips = 0.003f;
    f.chin = 0.03f;
    f.chinDrop = 0.02f;
    f.templeHollow = 0.025f;
    f.wrinkles = 0.006f;
    return f;
}

FaceShape oldManFace() {
    FaceShape f;
    f.radii = {0.26f, 0.3f, 0.27f};
    f.socketDepth = 0.06f;
    f.browRidge = 0.03f;
    f.cheekbones = 0.014f;
    f.cheekHollow = 0.012f;
    f.noseLength = 0.12f;
    f.noseReach = 0.09f;
    f.noseWidth = 0.03f;
    f.mouthWidth = 0.065f;
    f.lips = 0.004f;
    f.chin = 0.02f;
    f.jowls = 0.03f;
    f.templeHollow = 0.015f;
    f.wrinkles = 0.006f;
    return f;
}

MeshPtr sculptedHead(const char* name, const FaceShape& shape, const Mesh* extra) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::vector<Vec3> grid((kRings + 1) * (kSegments + 1));
    std::vector<bool> dark(grid.size(), false);
    for (int i = 0; i <= kRings; i++) {
        const float theta = kPi * static_cast<float>(i) / kRings;  // 0 at the crown
        for (int j = 0; j <= kSegments; j++) {
            // The seam runs down the back of the head, where nobody looks closely.
            const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
            const Vec3 u{std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)};
            const Vec3 p = eggPoint(shape, u);
            bool inDark = false;
            const float d = relief(shape, p, inDark);
            const size_t k = static_cast<size_t>(i) * (kSegments + 1) + j;
            grid[k] = p + u * d;
            dark[k] = inDark;
            mesh->uvs.push_back({static_cast<float>(j) / kSegments * 3.0f, static_cast<float>(i) / kRings * 2.0f});
        }
    }
    mesh->positions = grid;
    // Smooth normals from the grid's neighbours.
    mesh->normals.resize(grid.size());
    auto at = [&](int i, int j) { return grid[static_cast<size_t>(std::clamp(i, 0, kRings)) * (kSegments + 1) +
                                             static_cast<size_t>((j + kSegments) % kSegments)]; };
    for (int i = 0; i <= kRings; i++)
        for (int j = 0; j <= kSegments; j++) {
            Vec3 n;
            if (i == 0) n = {0, 1, 0};
            else if (i == kRings) n = {0, -1, 0};
            else {
                const Vec3 down = at(i + 1, j) - at(i - 1, j), round = at(i, j + 1) - at(i, j - 1);
                n = glm::normalize(glm::cross(round, down));
                if (glm::dot(n, grid[static_cast<size_t>(i) * (kSegments + 1) + j]) < 0) n = -n;
            }
            mesh->normals[static_cast<size_t>(i) * (kSegments + 1) + j] = n;
        }
    std::vector<uint32_t> skinTris, darkTris;
    for (int i = 0; i < kRings; i++)
        for (int j = 0; j < kSegments; j++) {
            const uint32_t a = i * (kSegments + 1) + j, b = a + 1, c = a + (kSegments + 1), e = c + 1;
            auto& into = (dark[a] && dark[b] && dark[c] && dark[e]) ? darkTris : skinTris;
            // Clockwise seen from outside.
            into.insert(into.end(), {a, e, c, a, b, e});
        }
    auto addSlot = [&](const std::vector<uint32_t>& tris) {
        SubMesh s;
        s.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        s.indexCount = static_cast<uint32_t>(tris.size());
        mesh->indices.insert(mesh->indices.end(), tris.begin(), tris.end());
        mesh->subMeshes.push_back(s);
    };
    addSlot(skinTris);
    addSlot(darkTris);
    if (extra) {
        // Merge the extra parts: their slot k joins this mesh's slot k (new slots after).
        const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), extra->positions.begin(), extra->positions.end());
        mesh->normals.insert(mesh->normals.end(), extra->normals.begin(), extra->normals.end());
        if (extra->uvs.size() == extra->positions.size()) mesh->uvs.insert(mesh->uvs.end(), extra->uvs.begin(), extra->uvs.end());
        else mesh->uvs.resize(mesh->positions.size(), Vec2(0));
        std::vector<std::vector<uint32_t>> slots(std::max<size_t>(2, extra->subMeshCount()));
        for (size_t s = 0; s < 2; s++) {
            const SubMesh sm = mesh->subMesh(s);
            slots[s].assign(mesh->indices.begin() + sm.firstIndex, mesh->indices.begin() + sm.firstIndex + sm.indexCount);
        }
        for (size_t s = 0; s < extra->subMeshCount(); s++) {
            const SubMesh sm = extra->subMesh(s);
            for (uint32_t k = 0; k < sm.indexCount; k++) slots[s].push_back(base + extra->indices[sm.firstIndex + k]);
        }
        mesh->indices.clear();
        mesh->subMeshes.clear();
        for (const auto& s : slots) addSlot(s);
    }
    mesh->recalculateBounds();
    return mesh;
}

MaterialPtr skinMaterial(Vec4 color) {
    MaterialPtr m = Material::make("lit", color);
    m->mainTexture = skinTexture();
    m->mainTextureScale = {1, 1};
    return m;
}

}  // namespace moat::characters

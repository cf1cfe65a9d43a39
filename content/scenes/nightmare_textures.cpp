/*
 * Repaints a copy of an image as dark red flesh with veins and stains, and caches the result for
 * each source. of() looks the source up by serial and calls make() only on a miss. make() keeps
 * each pixel's brightness, then blends in two layers driven by fbm(), which sums octaves of
 * noise() over a hashed lattice. There is no random state, so the same pixels give the same
 * picture.
 */
#include "content/scenes/nightmare_textures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "content/assets/textures/textures.h"
#include "engine/math/math.h"

namespace moat::nightmare {

namespace {

// Unsigned arithmetic wraps by definition, so negative or large coordinates are fine here.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise that repeats every `period` cells across the unit square, so the result still tiles.
float noise(float u, float v, int period, uint32_t seed) {
    const float x = u * period, y = v * period;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // In C++ the remainder keeps the sign, so period is added back: with period 4, i = -1
        // gives -1, then 3. The shifted vein coordinates can drop below zero.
        const int wi = ((i % period) + period) % period, wj = ((j % period) + period) % period;
        return (hash(wi, wj, seed) & 0xFFFF) / 65535.0f;
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; o++) {
        // Doubling the period keeps it a whole number, so every octave wraps at the same edge: 4
        // gives 4, 8 and 16 cells.
        sum += amp * noise(u, v, period << o, seed + o * 17);
        norm += amp;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in 0..1; three octaves sum to 0.875.
    return sum / norm;
}

ImagePtr make(const Image& from) {
    auto img = std::make_shared<Image>(from);
    img->name = from.name + "Nightmare";
    // The copy carries the source's serial, which is also the cache key, so it needs its own.
    img->serial = newImageSerial();
    for (int y = 0; y < img->height; y++)
        for (int x = 0; x < img->width; x++) {
            const float u = (x + 0.5f) / img->width, v = (y + 0.5f) / img->height;
            uint8_t* p = img->pixel(x, y);
            const Vec3 c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
            // Keep the pattern's light and dark, lose its colour: everything turns to old flesh.
            const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            Vec3 out = Vec3(0.78f, 0.30f, 0.26f) * (0.35f + 1.1f * lum);
            // Veins: the thin ridges of a warped noise field.
            const float warp = fbm(u, v, 4, 3, 71) * 2.0f;
            const float ridge = 1.0f - std::abs(2.0f * fbm(u + warp * 0.15f, v - warp * 0.1f, 3, 4, 83) - 1.0f);
            // Ridge 0.86 gives no vein, 0.91 half and 0.96 a full one, so only noise within 0.07
            // of the midpoint shows.
            const float vein = std::clamp((ridge - 0.86f) / 0.1f, 0.0f, 1.0f);
            out = glm::mix(out, Vec3(0.22f, 0.03f, 0.05f), vein * 0.85f);
            // Wet stains that run down (v grows downwards in the image).
            const float run = fbm(u, v * 0.35f, 6, 3, 97);
            const float stain = std::clamp((run - 0.58f) * 4.0f, 0.0f, 1.0f);
            out = glm::mix(out, Vec3(0.30f, 0.02f, 0.02f), stain * 0.7f);
            // Bright pixels overshoot: at lum 1 red is 0.78 * 1.45 = 1.131, or 288, which would
            // wrap to 32 in a byte.
            out = glm::clamp(out, Vec3(0), Vec3(1));
            p[0] = static_cast<uint8_t>(std::lround(out.r * 255));
            p[1] = static_cast<uint8_t>(std::lround(out.g * 255));
            p[2] = static_cast<uint8_t>(std::lround(out.b * 255));
        }
    return img;
}

}  // namespace

ImagePtr of(const ImagePtr& image) {
    if (!image) return nullptr;
    static std::mutex mu;
    static std::map<uint64_t, ImagePtr> cache;  // by the source's serial
    // Held while the image is made, so two threads asking for one source can't both build it.
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(image->serial);
    if (it != cache.end()) return it->second;
    ImagePtr img = make(*image);
    cache.emplace(image->serial, img);
    return img;
}

ImagePtr texture(std::string_view name) { return of(textures::get(name)); }

}  // namespace moat::nightmare

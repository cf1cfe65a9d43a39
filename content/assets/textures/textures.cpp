/*
 * Paints a set of tiling surface images from hashed noise, or reads them back from a cache file,
 * and shares one copy of each. A shading function turns a texture coordinate into a colour, and
 * paint() runs it for every texel. The order of kEntries is also the order of the painted list,
 * the cache payload and names(), so one index serves them all. get() looks a name up there and
 * then asks all(), whose first call loads or paints the whole set.
 */
#include "content/assets/textures/textures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/assets/asset_cache.h"
#include "engine/math/math.h"
#include "engine/platform/threads.h"

namespace moat::textures {

namespace {

// Integer hash of a lattice point: the only source of variation, so every run makes the same pixels.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// Uses 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
// included.
float hash01(int x, int y, uint32_t seed) { return (hash(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }
// A C++ remainder keeps the sign of its dividend, so the period is added before the second one:
// wrap(-1, 8) goes through -1 and 7 to give 7.
int wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise on a lattice of `period` cells over the texture, so it tiles.
float valueNoise(float u, float v, int period, uint32_t seed) {
    float x = u * period, y = v * period;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The corner past the last cell wraps to column or row 0, so the far edge blends into the
    // values the near edge starts from.
    auto at = [&](int ix, int iy) { return hash01(wrap(ix, period), wrap(iy, period), seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// Value noise with its own lattice period along each axis (streaks, grain), still tiling.
float valueNoise2(float u, float v, int periodU, int periodV, uint32_t seed) {
    float x = u * periodU, y = v * periodV;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int ix, int iy) { return hash01(wrap(ix, periodU), wrap(iy, periodV), seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// Each octave doubles the lattice, which keeps its period whole and so tiling, and halves the
// weight. Dividing by the total weight (0.875 for three octaves) keeps the result within 0 to 1.
// At least one octave is needed, or the division is by zero.
float fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; i++) {
        sum += valueNoise(u, v, period << i, seed + i * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Distance to the nearest and second nearest cell point (cells tile), and the nearest cell's id.
struct Cell {
    float d1, d2;
    uint32_t id;
};
// Looks at the point's own cell and its eight neighbours. Positions use the unwrapped cell, so
// distances hold across the border, while hashes use the wrapped one, so both sides agree on point
// and id. The difference d2 - d1 falls to 0 on the line between two cells, which is how callers
// find joints and cracks.
Cell voronoi(float u, float v, int period, uint32_t seed) {
    float x = u * period, y = v * period;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cell best{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; j++) {
        for (int i = -1; i <= 1; i++) {
            int ix = cx + i, iy = cy + j;
            int wx = wrap(ix, period), wy = wrap(iy, period);
            float px = ix + hash01(wx, wy, seed), py = iy + hash01(wx, wy, seed + 7);
            float d = std::hypot(px - x, py - y);
            if (d < best.d1) {
                best.d2 = best.d1;
                best.d1 = d;
                best.id = hash(wx, wy, seed + 13);
            } else if (d < best.d2) {
                best.d2 = d;
            }
        }
    }
    return best;
}

using Shader = std::function<Vec3(float u, float v)>;

// Samples at texel centres, so u and v stay below 1 and a row number such as int(v * 6) never
// reaches the row count.
ImagePtr paint(std::string_view name, const Shader& f) {
    auto img = std::make_shared<Image>();
    img->name = std::string(name);
    img->width = img->height = kSize;
    img->rgba.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++) {
            // Without the clamp a channel above 1 would wrap in the byte: 1.1 rounds to 281 and
            // would be stored as 25.
            Vec3 c = glm::clamp(f((x + 0.5f) / kSize, (y + 0.5f) / kSize), Vec3(0), Vec3(1));
            uint8_t* p = img->pixel(x, y);
            p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            p[3] = 255;
        }
    }
    return img;
}

// The 24 half turns over v make 12 whole sine cycles, and the bend itself tiles, so top and bottom
// meet. An odd count would leave a seam.
Vec3 grain(float u, float v, uint32_t seed, Vec3 dark, Vec3 light) {
    // Long fibres along u, bent by low noise, with darker rings.
    float bend = fbm(u, v, 4, 3, seed) * 6.0f;
    float rings = 0.5f + 0.5f * std::sin((v * 24.0f + bend) * kPi);
    float fibre = valueNoise2(u, v, 4, 64, seed + 5) * 0.6f + valueNoise2(u, v, 8, 128, seed + 6) * 0.4f;
    float t = glm::mix(rings, fibre, 0.45f);
    return glm::mix(dark, light, t);
}

Vec3 wood(float u, float v) { return grain(u, v, 11, {0.16f, 0.09f, 0.05f}, {0.38f, 0.24f, 0.14f}); }

Vec3 planks(float u, float v) {
    constexpr int kRows = 6;
    int row = static_cast<int>(v * kRows);
    float inRow = v * kRows - row;
    // Each row's boards start at a different place; one joint per board length.
    float shift = hash01(row, 0, 21);
    float along = u * 2.0f + shift;
    int board = static_cast<int>(std::floor(along));
    float inBoard = along - board;
    // Two boards span the width, but the shift lets board reach 2. That piece is board 0
    // continuing over the edge, so it wraps to get the same tone.
    float tone = 0.75f + 0.35f * hash01(row, wrap(board, 2), 22);
    Vec3 c = grain(u, v, 23 + row, {0.14f, 0.08f, 0.045f}, {0.34f, 0.22f, 0.13f}) * tone;
    // Distance to the closest board edge in texels. A row is 256 / 6, about 43 high, and a board
    // 128 long, so using texels makes both kinds of gap equally wide.
    float gap = std::min(std::min(inRow, 1 - inRow) * kSize / kRows, std::min(inBoard, 1 - inBoard) * kSize / 2);
    if (gap < 1.5f) c *= 0.25f;
    // Worn patches.
    c *= 0.85f + 0.3f * fbm(u, v, 8, 3, 24);
    return c;
}

Vec3 wallpaper(float u, float v) {
    // Faded damask stripes on a dull green, stained and yellowed.
    Vec3 base{0.30f, 0.33f, 0.24f};
    float stripe = 0.5f + 0.5f * std::cos(u * 8.0f * 2.0f * kPi);
    // Splits the sheet into 4 by 4 squares measured from their centres. The motif has faded to
    // about 0.002 at dv = 0.5, so the jump in fmod leaves no visible line.
    float du = std::fmod(u * 4.0f, 1.0f) - 0.5f, dv = std::fmod(v * 4.0f, 1.0f) - 0.5f;
    float motif = std::exp(-(du * du * 30.0f + dv * dv * 12.0f)) * (0.5f + 0.5f * std::cos(dv * 18.0f));
    Vec3 c = base * (0.85f + 0.15f * stripe) + Vec3(0.10f, 0.09f, 0.05f) * motif;
    float stain = fbm(u, v, 4, 4, 31);
    c = glm::mix(c, Vec3(0.36f, 0.30f, 0.18f), std::max(0.0f, stain - 0.55f) * 1.6f);
    c *= 0.9f + 0.2f * fbm(u, v, 32, 2, 32);
    return c;
}

Vec3 plaster(float u, float v) {
    float n = fbm(u, v, 8, 5, 41);
    Vec3 c = glm::mix(Vec3(0.48f, 0.46f, 0.42f), Vec3(0.66f, 0.63f, 0.57f), n);
    // Hairline cracks along cell edges.
    Cell cell = voronoi(u, v, 5, 42);
    // Cell edges form a closed net; the noise test keeps them in some patches only, so they read
    // as separate cracks.
    if (cell.d2 - cell.d1 < 0.02f && fbm(u, v, 4, 2, 43) > 0.6f) c *= 0.72f;
    float damp = fbm(u, v, 3, 3, 44);
    c = glm::mix(c, c * Vec3(0.75f, 0.78f, 0.70f), std::max(0.0f, damp - 0.5f) * 2.0f);
    return c;
}

Vec3 stone(float u, float v) {
    Cell cell = voronoi(u, v, 6, 51);
    float tone = 0.7f + 0.3f * ((cell.id & 0xFF) / 255.0f);
    float n = fbm(u, v, 16, 4, 52);
    Vec3 c = Vec3(0.34f, 0.34f, 0.33f) * tone * (0.8f + 0.4f * n);
    float edge = cell.d2 - cell.d1;
    // Rises from 0.35 on the joint to 1 at 0.08, so stone and mortar meet without a step; an edge
    // of 0.04 gives 0.675.
    if (edge < 0.08f) c *= 0.35f + edge / 0.08f * 0.65f;  // dark mortar between the stones
    return c;
}

// Odd rows shift by half a brick. The row count must stay even, or two rows with the same shift
// would meet where the texture repeats.
Vec3 brick(float u, float v) {
    constexpr int kRows = 8, kCols = 4;
    int row = static_cast<int>(v * kRows);
    float y = v * kRows - row;
    float x = u * kCols + (row % 2 ? 0.5f : 0.0f);
    int col = static_cast<int>(std::floor(x));
    float fx = x - col;
    const float mortarX = 0.04f, mortarY = 0.08f;
    Vec3 mortar = Vec3(0.30f, 0.28f, 0.25f) * (0.8f + 0.4f * fbm(u, v, 32, 2, 61));
    if (y < mortarY || fx < mortarX) return mortar;
    // In a shifted row col reaches 4 at the right edge. Wrapping gives that half brick the tone of
    // brick 0, whose other half starts the row.
    float tone = 0.75f + 0.35f * hash01(wrap(col, kCols), row, 62);
    Vec3 c = Vec3(0.42f, 0.17f, 0.11f) * tone * (0.85f + 0.3f * fbm(u, v, 32, 3, 63));
    // Soot darkening towards some bricks' edges.
    c *= 0.8f + 0.2f * std::min(1.0f, std::min(y - mortarY, fx - mortarX) * 10.0f);
    return c;
}

Vec3 grass(float u, float v) {
    float n = fbm(u, v, 8, 4, 71);
    float blades = valueNoise2(u, v, 128, 16, 72);  // thin upright blades
    Vec3 c = glm::mix(Vec3(0.07f, 0.12f, 0.05f), Vec3(0.20f, 0.30f, 0.10f), n * 0.6f + blades * 0.4f);
    float dry = fbm(u, v, 4, 3, 73);
    c = glm::mix(c, Vec3(0.28f, 0.26f, 0.12f), std::max(0.0f, dry - 0.6f) * 2.0f);
    return c;
}

Vec3 gravel(float u, float v) {
    Cell cell = voronoi(u, v, 24, 81);
    float tone = (cell.id & 0xFF) / 255.0f;
    Vec3 c = glm::mix(Vec3(0.30f, 0.28f, 0.25f), Vec3(0.55f, 0.52f, 0.47f), tone);
    float edge = cell.d2 - cell.d1;
    c *= edge < 0.15f ? 0.3f + edge / 0.15f * 0.7f : 1.0f;
    c *= 0.85f + 0.3f * fbm(u, v, 32, 2, 82);
    return c;
}

Vec3 water(float u, float v) {
    float w = fbm(u, v, 4, 4, 91);
    float ripple = 0.5f + 0.5f * std::sin((v * 10.0f + w * 4.0f) * 2.0f * kPi);
    Vec3 c = glm::mix(Vec3(0.03f, 0.08f, 0.09f), Vec3(0.10f, 0.20f, 0.21f), w * 0.7f + ripple * 0.3f);
    return c;
}

Vec3 metal(float u, float v) {
    // Brushed along u: streaks vary quickly across v and slowly along u.
    float brushed = valueNoise2(u, v, 2, 96, 101) * 0.4f + valueNoise2(u, v, 4, 192, 102) * 0.6f;
    Vec3 c = glm::mix(Vec3(0.30f, 0.31f, 0.33f), Vec3(0.52f, 0.53f, 0.55f), brushed);
    if (valueNoise(u, v, 64, 103) > 0.92f) c *= 1.2f;  // scratches catching the light
    c *= 0.85f + 0.25f * fbm(u, v, 4, 3, 104);
    return c;
}

// Each thread is 256 / 64 = 4 texels wide. The thread count must be even for the weave to keep
// alternating across the repeat.
Vec3 fabric(float u, float v) {
    constexpr int kThreads = 64;
    float x = u * kThreads, y = v * kThreads;
    int tx = static_cast<int>(x), ty = static_cast<int>(y);
    bool over = (tx + ty) % 2 == 0;  // plain weave: warp and weft alternate
    float across = over ? x - tx : y - ty;
    float shade = 0.7f + 0.3f * std::sin(across * kPi);
    Vec3 c = Vec3(0.36f, 0.10f, 0.10f) * shade;
    c *= 0.75f + 0.35f * fbm(u, v, 8, 3, 111);  // worn, dusty
    return c;
}

Vec3 rust(float u, float v) {
    float n = fbm(u, v, 8, 5, 121);
    Vec3 metalC = metal(u, v) * 0.6f;
    Vec3 rustC = glm::mix(Vec3(0.30f, 0.12f, 0.05f), Vec3(0.58f, 0.30f, 0.12f), fbm(u, v, 32, 3, 122));
    float cover = glm::smoothstep(0.35f, 0.6f, n);
    return glm::mix(metalC, rustC, cover);
}

struct Entry {
    std::string_view name;
    Vec3 (*shade)(float, float);
};
// deserialise() expects these names in this order, so adding, removing or reordering entries makes
// an older payload fail and the set is painted again.
const Entry kEntries[] = {{"wood", wood},   {"planks", planks}, {"wallpaper", wallpaper}, {"plaster", plaster},
                          {"stone", stone}, {"brick", brick},   {"grass", grass},         {"gravel", gravel},
                          {"water", water}, {"metal", metal},   {"fabric", fabric},       {"rust", rust}};

// Every texture, painted side by side on the machine's threads: the house uses nearly all of them at its
// first load, and painting them together takes about as long as the slowest one alone. Each texture is
// painted into its own slot, so the pixels never depend on the threads.
std::vector<ImagePtr> paintAll() {
    constexpr size_t n = std::size(kEntries);
    std::vector<ImagePtr> out(n);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each index once, so no two threads write the same slot, and a thread
        // that finishes early takes the next texture.
        for (size_t i; (i = next.fetch_add(1)) < n;) out[i] = paint(kEntries[i].name, kEntries[i].shade);
    };
    const int threads = workerThreads(0, static_cast<int>(n));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; t++) pool.emplace_back(work);
    work();
    // The threads hold next and out by reference, so they must end before this function returns.
    for (auto& t : pool) t.join();
    return out;
}

constexpr uint32_t kCacheKind = 1;
constexpr size_t kBytes = static_cast<size_t>(kSize) * kSize * 4;

// Writes the count, then name, width, height and raw pixels of each image. No pixel length is
// stored, so the reader relies on kBytes.
std::vector<uint8_t> serialise(const std::vector<ImagePtr>& images) {
    assetcache::Writer w;
    w.u32(static_cast<uint32_t>(images.size()));
    for (const ImagePtr& img : images) {
        w.str(img->name);
        w.u32(static_cast<uint32_t>(img->width));
        w.u32(static_cast<uint32_t>(img->height));
        w.raw(img->rgba.data(), img->rgba.size());
    }
    return std::move(w.bytes());
}

// The textures of a cache payload, or none when it does not hold exactly this build's list.
std::vector<ImagePtr> deserialise(const std::vector<uint8_t>& payload) {
    // An empty result can only mean a mismatch, because kEntries is not empty; loadAll() depends
    // on that.
    assetcache::Reader r(payload);
    if (r.u32() != std::size(kEntries)) return {};
    std::vector<ImagePtr> out;
    for (const Entry& e : kEntries) {
        const bool named = r.str() == e.name;
        const uint32_t w = r.u32(), h = r.u32();
        const uint8_t* px = r.raw(kBytes);
        if (!r.ok() || !named || w != kSize || h != kSize) return {};
        auto img = std::make_shared<Image>();
        img->name = std::string(e.name);
        img->width = img->height = kSize;
        img->rgba.assign(px, px + kBytes);
        out.push_back(std::move(img));
    }
    if (!r.atEnd()) return {};
    return out;
}

// The static is initialised once, even if several threads arrive together. The folder is taken at
// that moment, so one set later does not change the shared set.
const std::vector<ImagePtr>& all() {
    static const std::vector<ImagePtr> made = loadAll(assetcache::folder());
    return made;
}

}  // namespace

// The outcome describes the read, not the write: Off without a folder, Hit when the file supplied
// the images, otherwise what went wrong with it. In every case but Hit the images are painted.
std::vector<ImagePtr> loadAll(const std::string& folder, assetcache::Outcome* outcome) {
    assetcache::Outcome got = assetcache::Outcome::Off;
    const std::string path = folder.empty() ? std::string() : folder + "/textures.cache";
    if (!path.empty()) {
        std::vector<uint8_t> payload;
        got = assetcache::read(path, kCacheKind, assetcache::buildKey(), payload);
        if (got == assetcache::Outcome::Hit) {
            std::vector<ImagePtr> read = deserialise(payload);
            if (!read.empty()) {
                if (outcome) *outcome = got;
                return read;
            }
            got = assetcache::Outcome::Damaged;  // intact, yet not this list: made again below
        }
    }
    std::vector<ImagePtr> painted = paintAll();
    if (!path.empty()) assetcache::write(path, kCacheKind, assetcache::buildKey(), serialise(painted));
    if (outcome) *outcome = got;
    return painted;
}

// An unknown name returns without touching all(), so it never starts the loading.
ImagePtr get(std::string_view name) {
    for (size_t i = 0; i < std::size(kEntries); i++) {
        if (kEntries[i].name == name) return all()[i];
    }
    return nullptr;
}

const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> n = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kEntries) v.push_back(e.name);
        return v;
    }();
    return n;
}

}  // namespace moat::textures

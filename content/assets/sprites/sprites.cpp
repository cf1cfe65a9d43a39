/*
 * Draws the on-screen control icons from formulas instead of image files. Each icon is a function
 * giving the signed distance from a point to its outline, put together from a few primitives with
 * min for union and max for cutting. render() samples that function once per pixel and turns the
 * distance into a smooth white edge, a dark halo and alpha. controlSprite() looks up the name,
 * renders on first request and caches the result by name and size. The icon table is built once
 * and then only read, while the cache is guarded by a mutex.
 */
#include "content/assets/sprites/sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/math/math.h"

namespace moat {

namespace {
// Shapes as signed distances in a frame of -1..1 (y up); negative inside.
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// Taking the absolute distance to the circle makes a band that reaches halfWidth to both sides of
// r.
float ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::fabs(circle(p, c, r)) - halfWidth; }
float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // The projection is clamped to the segment, which gives round caps at both ends. The ends must
    // differ, or this divides zero by zero.
    float h = clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    // The box is shrunk by the rounding here and grown again by the final subtraction, so half
    // stays the outer size whatever the corner radius.
    Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float outline(float d, float halfWidth) { return std::fabs(d) - halfWidth; }
float unite(std::initializer_list<float> ds) { return *std::min_element(ds.begin(), ds.end()); }
// Keeps what is inside a and outside b, because negating b swaps its inside and outside.
float cut(float a, float b) { return std::max(a, -b); }
// Turns the sample point counter-clockwise, so a shape evaluated at the result appears turned
// clockwise.
Vec2 rotate(Vec2 p, float deg) {
    float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// An arrow along the segment a->b with its head at b.
float arrow(Vec2 p, Vec2 a, Vec2 b, float w) {
    // The two ends must differ, as a zero vector cannot be normalized. The barbs go 0.28 back and
    // 0.28 sideways, so they stand at 45 degrees to the shaft.
    Vec2 dir = glm::normalize(b - a), side{-dir.y, dir.x};
    float head = 0.28f;
    return unite({segment(p, a, b, w), segment(p, b, b - dir * head + side * head, w), segment(p, b, b - dir * head - side * head, w)});
}

using Shape = std::function<float(Vec2)>;

// The body fill alpha: most icons are solid white; the joystick background is faint inside.
struct Icon {
    Shape shape;
    // An empty function means no fill; render() tests for that before calling it.
    Shape faint;  // optional: a translucent fill drawn under the shape
};

// The static is initialised once, even with several threads calling, and is const after that, so
// lookups need no lock and iterators into it stay valid.
const std::map<std::string, Icon>& icons() {
    static const std::map<std::string, Icon> m = {
        {"joystick_ring",
         {[](Vec2 p) {
              float d = ring(p, {0, 0}, 0.86f, 0.05f);
              // One chevron near the top is written out, and turning the sample point in quarter
              // turns repeats it on all four sides.
              for (int i = 0; i < 4; i++) {
                  Vec2 q = rotate(p, 90.0f * i);
                  d = std::min(d, segment(q, {-0.12f, 0.56f}, {0, 0.68f}, 0.035f));
                  d = std::min(d, segment(q, {0.12f, 0.56f}, {0, 0.68f}, 0.035f));
              }
              return d;
          },
          [](Vec2 p) { return circle(p, {0, 0}, 0.86f); }}},
        {"joystick_knob",
         {[](Vec2 p) { return ring(p, {0, 0}, 0.78f, 0.06f); }, [](Vec2 p) { return circle(p, {0, 0}, 0.78f); }}},
        {"hand",
         {[](Vec2 p) {
              float palm = box(p, {0.02f, -0.3f}, {0.36f, 0.34f}, 0.16f);
              // The strokes begin inside the palm, whose top edge is at 0.04, so the union shows
              // no gap at their base.
              float fingers = unite({segment(p, {-0.27f, -0.1f}, {-0.27f, 0.42f}, 0.09f),
                                     segment(p, {-0.08f, -0.1f}, {-0.08f, 0.6f}, 0.095f),
                                     segment(p, {0.12f, -0.1f}, {0.12f, 0.56f}, 0.095f),
                                     segment(p, {0.3f, -0.1f}, {0.3f, 0.38f}, 0.085f),
                                     segment(p, {0.3f, -0.42f}, {0.62f, -0.08f}, 0.1f)});
              return std::min(palm, fingers);
          },
          nullptr}},
        {"door",
         {[](Vec2 p) {
              float frame = outline(box(p, {0, -0.05f}, {0.42f, 0.78f}, 0.04f), 0.05f);
              // The leaf swung half open: a narrower panel hinged on the left.
              float leaf = box(p, {-0.12f, -0.05f}, {0.24f, 0.7f}, 0.03f);
              float knob = circle(p, {0.04f, -0.08f}, 0.07f);
              // The knob is a hole in the leaf, since a white disc on a white panel would not
              // show.
              return std::min(frame, cut(leaf, knob));
          },
          nullptr}},
        {"stand",
         {[](Vec2 p) {
              return unite({circle(p, {0, 0.66f}, 0.17f), segment(p, {0, 0.4f}, {0, -0.2f}, 0.1f),
                            segment(p, {0, -0.2f}, {-0.2f, -0.82f}, 0.09f), segment(p, {0, -0.2f}, {0.2f, -0.82f}, 0.09f),
                            segment(p, {0, 0.3f}, {-0.34f, -0.1f}, 0.075f), segment(p, {0, 0.3f}, {0.34f, -0.1f}, 0.075f)});
          },
          nullptr}},
        {"crouch",
         {[](Vec2 p) {
              // The last segment is a thin, wide line under the figure, which its lowest stroke
              // touches.
              return unite({circle(p, {0.18f, 0.2f}, 0.17f), segment(p, {0.02f, 0.0f}, {-0.32f, -0.34f}, 0.1f),
                            segment(p, {-0.32f, -0.34f}, {0.12f, -0.46f}, 0.09f),
                            segment(p, {0.12f, -0.46f}, {0.02f, -0.84f}, 0.09f),
                            segment(p, {-0.04f, -0.06f}, {0.36f, -0.3f}, 0.075f),
                            segment(p, {-0.8f, -0.86f}, {0.8f, -0.86f}, 0.04f)});
          },
          nullptr}},
        {"shoot",
         {[](Vec2 p) {
              float d = ring(p, {0, 0}, 0.58f, 0.06f);
              d = std::min(d, circle(p, {0, 0}, 0.1f));
              // The ticks run from 0.3 to 0.86 and so cross the ring at 0.58, leaving a gap around
              // the centre dot.
              for (int i = 0; i < 4; i++) {
                  Vec2 q = rotate(p, 90.0f * i);
                  d = std::min(d, segment(q, {0, 0.3f}, {0, 0.86f}, 0.06f));
              }
              return d;
          },
          nullptr}},
        {"drop",
         {[](Vec2 p) {
              return unite({arrow(p, {0, 0.78f}, {0, -0.36f}, 0.08f), segment(p, {-0.62f, -0.72f}, {0.62f, -0.72f}, 0.07f)});
          },
          nullptr}},
        {"lockpick",
         {[](Vec2 p) {
              float body = box(p, {0, -0.32f}, {0.5f, 0.42f}, 0.08f);
              float shackle = segment(p, {-0.3f, 0.08f}, {-0.3f, 0.38f}, 0.075f);
              shackle = std::min(shackle, segment(p, {0.3f, 0.08f}, {0.3f, 0.38f}, 0.075f));
              // Adding 1 below y 0.38 pushes the lower half of the ring far outside the shape,
              // leaving an arch that meets the two uprights at x -0.3 and 0.3.
              shackle = std::min(shackle, ring(p, {0, 0.38f}, 0.3f, 0.075f) + (p.y < 0.38f ? 1.0f : 0.0f));
              float hole = std::min(circle(p, {0, -0.24f}, 0.1f), box(p, {0, -0.44f}, {0.045f, 0.16f}));
              float pick = segment(p, {0.06f, -0.44f}, {0.86f, -0.9f}, 0.04f);
              // The pick is joined after the keyhole is cut; joined earlier, its end inside the
              // hole would be erased.
              return std::min(unite({cut(body, hole), shackle}), pick);
          },
          nullptr}},
        {"options",
         {[](Vec2 p) {
              float d = circle(p, {0, 0}, 0.56f);
              // The teeth start at y 0.5, inside the disc's radius of 0.56, so they join it
              // without a seam.
              for (int i = 0; i < 8; i++) d = std::min(d, box(rotate(p, 45.0f * i), {0, 0.66f}, {0.13f, 0.16f}, 0.03f));
              return cut(d, circle(p, {0, 0}, 0.24f));
          },
          nullptr}},
        {"bed_hide",
         {[](Vec2 p) {
              float bed = unite({box(p, {0, -0.42f}, {0.78f, 0.08f}), box(p, {-0.74f, -0.28f}, {0.06f, 0.36f}),
                                 segment(p, {-0.74f, -0.62f}, {-0.74f, -0.78f}, 0.05f),
                                 segment(p, {0.74f, -0.5f}, {0.74f, -0.78f}, 0.05f), box(p, {-0.48f, -0.24f}, {0.16f, 0.08f}, 0.06f)});
              return std::min(bed, arrow(p, {0.2f, 0.86f}, {0.2f, 0.02f}, 0.07f));
          },
          nullptr}},
        {"bed_unhide",
         {[](Vec2 p) {
              float bed = unite({box(p, {0, -0.42f}, {0.78f, 0.08f}), box(p, {-0.74f, -0.28f}, {0.06f, 0.36f}),
                                 segment(p, {-0.74f, -0.62f}, {-0.74f, -0.78f}, 0.05f),
                                 segment(p, {0.74f, -0.5f}, {0.74f, -0.78f}, 0.05f), box(p, {-0.48f, -0.24f}, {0.16f, 0.08f}, 0.06f)});
              // Same bed as bed_hide with the arrow's ends swapped, so it points up and away; a
              // change to one bed has to be repeated in the other.
              return std::min(bed, arrow(p, {0.2f, 0.02f}, {0.2f, 0.86f}, 0.07f));
          },
          nullptr}},
    };
    return m;
}

std::shared_ptr<Image> render(const std::string& name, const Icon& icon, int size) {
    auto img = std::make_shared<Image>();
    img->name = "sprite:" + name;
    img->width = img->height = size;
    // The cast comes first so that the whole product is computed as size_t and not as int.
    img->rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    img->repeat = false;
    const float px = 2.0f / size;  // one pixel in shape units
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // Samples pixel centres and flips y, because row 0 is the top of the image while
            // shapes have y up. At size 8, pixel (0, 0) maps to (-0.875, 0.875).
            Vec2 p{(x + 0.5f) * px - 1, 1 - (y + 0.5f) * px};
            float d = icon.shape(p);
            // Turns distance into coverage across one pixel: 0.5 on the outline, 1 from half a
            // pixel inside and 0 from half a pixel outside.
            float white = clamp01(0.5f - d / px);
            if (icon.faint) white = std::max(white, 0.18f * clamp01(0.5f - icon.faint(p) / px));
            // A soft dark halo around the white keeps the edges readable on light backgrounds.
            float halo = 0.45f * clamp01(1 - std::max(0.0f, d) / (6 * px));
            // Without this the solid parts would cast their halo over the faint fill around them.
            if (icon.faint && icon.faint(p) < 0) halo = 0;  // no darkening inside a translucent disc
            // Lays white over the black halo, then divides by alpha because the colour is stored
            // unmultiplied. On an outline, white 0.5 and halo 0.45 give alpha 0.725 and brightness
            // 0.69, stored as 185 and 176.
            float a = white + halo * (1 - white);
            float lum = a > 0 ? white / a : 0;
            uint8_t* o = img->pixel(x, y);
            o[0] = o[1] = o[2] = static_cast<uint8_t>(std::lround(lum * 255));
            o[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return img;
}
}  // namespace

const std::vector<std::string>& controlSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // The names come out in the map's sorted order, not the order in which the icons are
        // written above.
        for (auto& [k, v] : icons()) n.push_back(k);
        return n;
    }();
    return names;
}

ImagePtr controlSprite(const std::string& name, int size) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, ImagePtr> cache;
    auto it = icons().find(name);
    // Unknown names and sizes under 8 return null before the cache is touched, so failed requests
    // leave no entries behind.
    if (it == icons().end() || size < 8) return nullptr;
    // Held through render() as well, so two threads asking for the same sprite get one image; the
    // cost is that other requests wait meanwhile.
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(name, size);
    if (auto c = cache.find(key); c != cache.end()) return c->second;
    ImagePtr img = render(name, it->second, size);
    // Entries are not removed, so each name and size pair stays in memory, and later callers share
    // the same Image object.
    cache[key] = img;
    return img;
}

}  // namespace moat

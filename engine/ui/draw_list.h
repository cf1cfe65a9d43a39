#pragma once
// What the UI hands the renderer each frame: screen-space quads in back-to-front order. Positions are
// in window pixels with the origin at the top left.
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"

namespace moat {

struct UIQuad {
    Vec2 min;             // top-left corner, pixels
    Vec2 max;             // bottom-right corner, pixels
    Vec2 uvMin{0, 0};     // texture coordinates of the top-left corner
    Vec2 uvMax{1, 1};
    Vec4 color{1, 1, 1, 1};
    const Image* image = nullptr;  // null: plain colour
    // Optional clip rectangle in pixels (min.x, min.y, max.x, max.y); zero size means none.
    Vec4 clip{0, 0, 0, 0};
};

struct UIDrawList {
    std::vector<UIQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace moat

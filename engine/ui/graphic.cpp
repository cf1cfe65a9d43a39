/*
 * Turns images and texts into screen quads and runs the colour fades of graphics. A fade request
 * goes through start(), which registers the graphic with the UI; advanceTween() then moves m_fade
 * towards its target, and drawColor() multiplies that into the final colour. The emit methods work
 * in window pixels with y up, and addUIQuad() flips the result to the draw list's top-left origin.
 * Text is broken into lines first, then placed glyph by glyph from the font's atlas.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/gameobject.h"
#include "engine/ui/ui.h"

namespace moat {

// ---------------------------------------------------------------------------------------------------
// Graphic

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

Vec4 Graphic::drawColor(float groupAlpha) const {
    // Component by component: a colour alpha of 1, a fade of 0.5 and a tint of 0.5 in a group at
    // 0.5 come out at 0.125.
    Vec4 c = m_color * m_fade * m_tint;
    c.a *= groupAlpha;
    return glm::clamp(c, Vec4(0), Vec4(1));
}

// Zero, negative or NaN seconds jump straight to the target. Otherwise the fade starts from the
// current m_fade, so interrupting a running one causes no jump. m_queued keeps a graphic that is
// already registered from being registered twice.
void Graphic::start(const Vec4& target, float seconds, bool ignoreTimeScale) {
    if (!(seconds > 0)) {
        m_fade = target;
        m_tween.active = false;
        return;
    }
    m_tween.active = true;
    m_tween.ignoreTimeScale = ignoreTimeScale;
    m_tween.from = m_fade;
    m_tween.to = target;
    m_tween.duration = seconds;
    m_tween.elapsed = 0;
    if (!m_queued) {
        m_queued = true;
        ui().startTween(this);
    }
}

// The colour stays where it is now, so this stops a running colour fade halfway.
void Graphic::crossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    Vec4 target = m_fade;
    target.a = alpha;
    start(target, seconds, ignoreTimeScale);
}

void Graphic::crossFadeColor(const Vec4& color, float seconds, bool ignoreTimeScale, bool useAlpha) {
    Vec4 target = color;
    if (!useAlpha) target.a = m_fade.a;
    start(target, seconds, ignoreTimeScale);
}

void Graphic::setFadeColor(const Vec4& c) {
    m_fade = c;
    // Without this the next advanceTween() would overwrite the value just set.
    m_tween.active = false;
}

void Graphic::setFadeAlpha(float a) {
    m_fade.a = a;
    m_tween.active = false;
}

bool Graphic::advanceTween(float scaled, float unscaled) {
    if (!m_tween.active) {
        m_queued = false;
        return false;
    }
    m_tween.elapsed += m_tween.ignoreTimeScale ? unscaled : scaled;
    float t = clamp01(m_tween.elapsed / m_tween.duration);
    m_fade = m_tween.from + (m_tween.to - m_tween.from) * t;
    if (t >= 1) {
        m_fade = m_tween.to;
        m_tween.active = false;
        m_queued = false;
        return false;
    }
    return true;
}

void Graphic::onDestroy() { m_tween.active = false; }

void addUIQuad(UIDrawList& list, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color, const Image* image,
               float screenHeight) {
    if (max.x <= min.x || max.y <= min.y) return;
    UIQuad q;
    // The upper edge becomes the smaller y: on a 720-pixel screen, y 100 to 150 from the bottom
    // becomes 570 to 620 from the top.
    q.min = {min.x, screenHeight - max.y};
    q.max = {max.x, screenHeight - min.y};
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = color;
    q.image = image;
    list.quads.push_back(q);
}

// ---------------------------------------------------------------------------------------------------
// Images

namespace {
// A rectangle (window pixels, bottom-left origin) and the part of the sprite it shows, in a
// bottom-left (u right, v up) frame; converted to the image's top-left frame on the way out.
void quadFromFrac(UIDrawList& list, const UIRect& r, Vec2 f0, Vec2 f1, const Vec4& color, const Image* img, float H) {
    Vec2 min = r.min + r.size() * f0;
    Vec2 max = r.min + r.size() * f1;
    // The fractions select the texture part as well, so a partial fill crops the sprite and does
    // not squeeze it. The bottom half, 0 to 0.5, samples v from 0.5 to 1.
    addUIQuad(list, min, max, {f0.x, 1 - f1.y}, {f1.x, 1 - f0.y}, color, img, H);
}

// Whether the point (fractions of the rectangle) lies inside a radial fill of `amount`.
bool inRadial(Vec2 f, float amount, int origin, bool clockwise) {
    // Angles are measured in fractions, not pixels, so the sweep stretches with a rectangle that
    // is not square.
    Vec2 d = f - Vec2(0.5f, 0.5f);
    if (d.x == 0 && d.y == 0) return amount > 0;
    // Angle measured from the origin direction, turning clockwise (screen y up) or counter-clockwise.
    static const Vec2 dirs[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    // Origins 0 to 3 are bottom, left, top and right; other values wrap, so -1 means 3.
    Vec2 o = dirs[((origin % 4) + 4) % 4];
    float a0 = std::atan2(o.y, o.x), a = std::atan2(d.y, d.x);
    float turn = clockwise ? a0 - a : a - a0;
    turn = std::fmod(turn, 2 * kPi);
    // fmod keeps the sign. Clockwise from the top, a point due left gives -90 degrees, which
    // becomes 270, or 0.75 of the turn.
    if (turn < 0) turn += 2 * kPi;
    return turn / (2 * kPi) <= amount;
}
}  // namespace

void UIImage::emit(UIDrawList& list, const RectLayout& layout, const Vec4& color, float H, UI&) {
    UIRect r = layout.screenRect();
    const Image* img = sprite.get();
    if (preserveAspect && img && img->width > 0 && img->height > 0) {
        float aspect = static_cast<float>(img->width) / img->height;
        Vec2 s = r.size();
        // Fits the sprite inside: a 200x100 image in a 300x100 rectangle has 3 > 2, so the height
        // limits it and it is drawn 200x100, centred.
        Vec2 fit = s.x / s.y > aspect ? Vec2(s.y * aspect, s.y) : Vec2(s.x, s.x / aspect);
        Vec2 c = r.center();
        r = {c - fit * 0.5f, c + fit * 0.5f};
    }
    if (type == ImageType::Simple || m_fill >= 1) {
        quadFromFrac(list, r, {0, 0}, {1, 1}, color, img, H);
        return;
    }
    if (m_fill <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) quadFromFrac(list, r, {1 - m_fill, 0}, {1, 1}, color, img, H);
            else quadFromFrac(list, r, {0, 0}, {m_fill, 1}, color, img, H);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) quadFromFrac(list, r, {0, 1 - m_fill}, {1, 1}, color, img, H);
            else quadFromFrac(list, r, {0, 0}, {1, m_fill}, color, img, H);
            break;
        case FillMethod::Radial360: {
            // Quads only: a grid of cells, merged into runs along each row.
            constexpr int kRows = 32, kCols = 32;
            for (int y = 0; y < kRows; y++) {
                int runStart = -1;
                // The extra step at x == kCols counts as outside, which closes a run that reaches
                // the right edge.
                for (int x = 0; x <= kCols; x++) {
                    bool in = x < kCols && inRadial({(x + 0.5f) / kCols, (y + 0.5f) / kRows}, m_fill, fillOrigin, fillClockwise);
                    if (in && runStart < 0) runStart = x;
                    if (!in && runStart >= 0) {
                        quadFromFrac(list, r, {static_cast<float>(runStart) / kCols, static_cast<float>(y) / kRows},
                                     {static_cast<float>(x) / kCols, static_cast<float>(y + 1) / kRows}, color, img, H);
                        runStart = -1;
                    }
                }
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Texts

namespace {
struct Line {
    std::vector<uint32_t> chars;
    float width = 0;
};

// Kerning is added only between characters inside the range, matching how Text::emit moves its
// pen.
float measure(Font& f, const std::vector<uint32_t>& cs, size_t from, size_t to, int px) {
    float w = 0;
    for (size_t i = from; i < to; i++) {
        w += f.glyph(cs[i], px).advance;
        if (i + 1 < to) w += f.kerning(cs[i], cs[i + 1], px);
    }
    return w;
}

std::vector<Line> breakLines(Font& f, const std::string& text, int px, bool wrap, float maxWidth) {
    std::vector<Line> lines(1);
    std::vector<std::vector<uint32_t>> paragraphs(1);
    for (size_t i = 0; i < text.size();) {
        uint32_t c = decodeUtf8(text, i);
        // Dropping '\r' makes CRLF a single break. A trailing '\n' leaves an empty last line.
        if (c == '\n') paragraphs.emplace_back();
        else if (c != '\r') paragraphs.back().push_back(c);
    }
    lines.clear();
    for (auto& p : paragraphs) {
        size_t start = 0;
        if (!wrap || p.empty()) {
            lines.push_back({p, measure(f, p, 0, p.size(), px)});
            continue;
        }
        while (start < p.size()) {
            // Widen the line a character at a time; break at the last space that still fits.
            size_t end = start, lastSpace = std::string::npos;
            float w = 0;
            while (end < p.size()) {
                if (p[end] == ' ') lastSpace = end;
                float add = f.glyph(p[end], px).advance + (end > start ? f.kerning(p[end - 1], p[end], px) : 0.0f);
                // At least one character is taken even if it is too wide; otherwise start would
                // not advance and the loop would not end.
                if (w + add > maxWidth && end > start) break;
                w += add;
                end++;
            }
            // With room for four characters, "ab cd" stops at 'd', goes back to the space and
            // yields "ab", then "cd". A word with no space before it is cut where it overflows.
            if (end < p.size() && lastSpace != std::string::npos && lastSpace > start) end = lastSpace;
            std::vector<uint32_t> chars(p.begin() + start, p.begin() + end);
            while (!chars.empty() && chars.back() == ' ') chars.pop_back();
            lines.push_back({chars, measure(f, chars, 0, chars.size(), px)});
            start = end;
            while (start < p.size() && p[start] == ' ') start++;
        }
    }
    return lines;
}
}  // namespace

void Text::emit(UIDrawList& list, const RectLayout& layout, const Vec4& color, float H, UI& ui) {
    if (m_text.empty()) return;
    Font* font = ui.font();
    if (!font) return;  // no font installed: the error was reported once, nothing is drawn
    UIRect r = layout.screenRect();
    int px = static_cast<int>(std::lround(fontSize * layout.canvasScale * std::fabs(layout.scale.y)));
    if (px < 1) return;
    // Matches the clamp in Font::glyph(); the other metrics do not clamp and would disagree with
    // the bitmaps.
    px = std::min(px, 512);
    // The half pixel keeps rounding from wrapping a text that exactly fills its rectangle.
    std::vector<Line> lines = breakLines(*font, m_text, px, wrap, r.size().x + 0.5f);
    float lh = font->lineHeight(px) * lineSpacing;
    float ascent = font->ascent(px);
    float total = lh * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment);
    // Alignment counts row by row through a 3x3 grid: 5 is row 1, column 2, the middle right.
    int row = a / 3, col = a % 3;
    // Top edge of the whole block, y up. For a rectangle from 0 to 100 and 40 pixels of lines it
    // is 100, 70 or 40.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + total * 0.5f : r.min.y + total;
    // Taken after breakLines(), whose measuring can rasterise glyphs and so replace the atlas.
    const Image* atlas = &font->atlas();
    for (size_t li = 0; li < lines.size(); li++) {
        const Line& line = lines[li];
        float baseline = std::round(top - ascent - lh * static_cast<float>(li));
        float x = col == 0 ? r.min.x : col == 1 ? r.center().x - line.width * 0.5f : r.max.x - line.width;
        x = std::round(x);
        for (size_t i = 0; i < line.chars.size(); i++) {
            const Font::Glyph& g = font->glyph(line.chars[i], px);
            if (g.width > 0) {
                // yOffset counts downwards, so it is subtracted here: baseline 55, offset -12 and
                // height 12 span y 55 to 67.
                Vec2 mn{std::round(x + g.xOffset), baseline - g.yOffset - g.height};
                Vec2 mx{mn.x + g.width, baseline - g.yOffset};
                addUIQuad(list, mn, mx, g.uvMin, g.uvMax, color, atlas, H);
            }
            // The pen keeps its fraction and only the quad is rounded, so rounding errors do not
            // add up along the line.
            x += g.advance;
            if (i + 1 < line.chars.size()) x += font->kerning(line.chars[i], line.chars[i + 1], px);
        }
        atlas = &font->atlas();
    }
}

}  // namespace moat

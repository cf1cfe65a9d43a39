/*
 * Rasterises TrueType glyphs on demand into one atlas image, and supplies the metrics, font search
 * and UTF-8 decoding that text layout needs. The first request for a character at a given size
 * finds room in the atlas, copies the coverage in and caches the result; later requests hit the
 * cache. Growing the atlas or starting it over raises the generation, because texture coordinates
 * copied out earlier no longer match. Loading failures come back as a null font plus an error
 * string.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace moat {

namespace {
// The width is fixed, so growing only appends rows; the height doubles from 512 through 1024 and
// 2048 to 4096.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr const char* kUIFontFile = "DejaVuSans.ttf";
constexpr const char* kUIFontPackage = "fonts-dejavu-core";
}  // namespace

struct Font::Impl {
    stbtt_fontinfo info;
};

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot read the font file";
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return fromMemory(std::move(data), path, error);
}

std::shared_ptr<Font> Font::fromMemory(std::vector<uint8_t> data, const std::string& name, std::string& error) {
    std::shared_ptr<Font> font(new Font());
    font->m_name = name;
    // stb_truetype does not copy the file: info points into this buffer, so m_data must stay
    // unchanged while the font lives.
    font->m_data = std::move(data);
    font->m_impl = std::make_unique<Impl>();
    // Empty data is turned away first because stb_truetype reads the header without being told a
    // length. Index 0 takes the first font of a collection.
    int offset = font->m_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->m_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->m_impl->info, font->m_data.data(), offset)) {
        error = name + ": not a TrueType font";
        return nullptr;
    }
    font->resetAtlas(kAtlasStartHeight);
    return font;
}

// Swaps in a fresh image instead of wiping the old one, so a holder of atlasPtr() keeps the old
// pixels. It leaves m_generation alone; a caller that drops glyphs already in use must raise it,
// as glyph() does.
void Font::resetAtlas(int height) {
    auto img = std::make_shared<Image>();
    img->name = "UI font atlas";
    img->width = kAtlasWidth;
    img->height = height;
    img->rgba.assign(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
    // White everywhere so that the glyphs take the text's colour; coverage goes in alpha.
    for (size_t i = 0; i < img->rgba.size(); i += 4) img->rgba[i] = img->rgba[i + 1] = img->rgba[i + 2] = 255;
    img->repeat = false;
    img->smooth = true;
    m_atlas = img;
    m_glyphs.clear();
    m_penX = m_penY = 1;
    m_rowHeight = 0;
}

// Packs glyphs in rows, left to right, with an empty pixel between neighbours. With the pen at x
// 1000, a 30-pixel glyph would need 1031 columns, so it opens a new row below the tallest glyph of
// the current one. False means too wide, or no room after at most one doubling.
bool Font::place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasWidth) return false;
    if (m_penX + w + 1 > kAtlasWidth) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    if (m_penY + h + 1 > m_atlas->height) {
        if (m_atlas->height >= kAtlasMaxHeight) return false;
        // Grow downwards: the glyphs placed so far keep their pixels, their v coordinates shrink.
        int newHeight = std::min(kAtlasMaxHeight, m_atlas->height * 2);
        // Going from 512 to 1024 rows gives 0.5: a glyph edge at row 256 had v 0.5 and now has
        // 0.25.
        float ratio = static_cast<float>(m_atlas->height) / newHeight;
        m_atlas->rgba.resize(static_cast<size_t>(kAtlasWidth) * newHeight * 4, 0);
        for (size_t i = static_cast<size_t>(kAtlasWidth) * m_atlas->height * 4; i < m_atlas->rgba.size(); i += 4)
            m_atlas->rgba[i] = m_atlas->rgba[i + 1] = m_atlas->rgba[i + 2] = 255;
        m_atlas->height = newHeight;
        for (auto& [key, g] : m_glyphs) {
            g.uvMin.y *= ratio;
            g.uvMax.y *= ratio;
        }
        m_atlas->version++;
        m_generation++;  // texts laid out against the old height redo their layout
        if (m_penY + h + 1 > m_atlas->height) return false;
    }
    x = m_penX;
    y = m_penY;
    m_penX += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    return true;
}

// The returned reference points into m_glyphs. It survives later insertions but not a reset, which
// clears the map, so finish with it before asking for another glyph.
const Font::Glyph& Font::glyph(uint32_t codepoint, int pixelHeight) {
    pixelHeight = std::clamp(pixelHeight, 1, 512);
    uint64_t key = (static_cast<uint64_t>(pixelHeight) << 32) | codepoint;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

    stbtt_fontinfo& info = m_impl->info;
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(codepoint), &advance, &lsb);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = advance * scale;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.xOffset = static_cast<float>(x0);
    g.yOffset = static_cast<float>(y0);
    // A space has an empty box: it takes no atlas room and is cached with its advance alone.
    if (g.width > 0 && g.height > 0) {
        int px, py;
        if (!place(g.width, g.height, px, py)) {
            // Full: start over. Texts laid out before this call see the new generation and redo it.
            resetAtlas(m_atlas->height);
            m_generation++;
            if (!place(g.width, g.height, px, py)) {
                // Too big even for an empty atlas: cached without a bitmap, so it still moves the
                // pen.
                g.width = g.height = 0;
                return m_glyphs[key] = g;
            }
        }
        std::vector<uint8_t> cov(static_cast<size_t>(g.width) * g.height);
        stbtt_MakeCodepointBitmap(&info, cov.data(), g.width, g.height, g.width, scale, scale,
                                  static_cast<int>(codepoint));
        for (int yy = 0; yy < g.height; yy++)
            for (int xx = 0; xx < g.width; xx++) m_atlas->pixel(px + xx, py + yy)[3] = cov[yy * g.width + xx];
        m_atlas->version++;
        // The size is read only now, since place() may have doubled the height.
        float W = static_cast<float>(m_atlas->width), H = static_cast<float>(m_atlas->height);
        g.uvMin = {px / W, py / H};
        g.uvMax = {(px + g.width) / W, (py + g.height) / H};
    }
    return m_glyphs[key] = g;
}

float Font::scaleFor(int pixelHeight) const {
    return stbtt_ScaleForPixelHeight(&m_impl->info, static_cast<float>(pixelHeight));
}

// Pairs are cached in font units, so one entry serves every size. With 2000 units from ascent to
// descent, 20 pixels give a scale of 0.01, and a pair of -100 units pulls the pen back 1 pixel.
float Font::kerning(uint32_t left, uint32_t right, int pixelHeight) const {
    // The font's kerning tables are slow to search: remember each pair.
    uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = m_kerning.find(key);
    if (it == m_kerning.end())
        it = m_kerning.emplace(key, stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(left), static_cast<int>(right))).first;
    return it->second == 0 ? 0.0f : it->second * scaleFor(pixelHeight);
}

float Font::ascent(int pixelHeight) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&m_impl->info, &a, &d, &g);
    return a * stbtt_ScaleForPixelHeight(&m_impl->info, static_cast<float>(pixelHeight));
}

float Font::descent(int pixelHeight) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&m_impl->info, &a, &d, &g);
    return d * stbtt_ScaleForPixelHeight(&m_impl->info, static_cast<float>(pixelHeight));
}

float Font::lineHeight(int pixelHeight) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&m_impl->info, &a, &d, &g);
    // The descent is negative, so subtracting it adds. Ascent 1900, descent -500 and gap 100 at 24
    // pixels give 2500 * 0.01 = 25.
    return (a - d + g) * stbtt_ScaleForPixelHeight(&m_impl->info, static_cast<float>(pixelHeight));
}

// Order matters, as findFontFile stops at the first match. Empty variables are skipped like unset
// ones; an empty HOME would otherwise give "/.fonts".
std::vector<std::string> fontSearchDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("MOATHOUSE_FONT_DIR"); env && *env) dirs.push_back(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dirs.push_back(std::string(xdg) + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/TTF", "/usr/share/fonts", "/usr/local/share/fonts"})
        dirs.push_back(d);
    return dirs;
}

std::string findFontFile(const std::string& fileName, const std::vector<std::string>& dirs) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& d : dirs) {
        fs::path direct = fs::path(d) / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
        if (!fs::is_directory(d, ec)) continue;
        for (const auto& entry : fs::directory_iterator(d, ec)) {
            if (!entry.is_directory(ec)) continue;
            fs::path p = entry.path() / fileName;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    return {};
}

std::shared_ptr<Font> loadUIFont(std::string& error) { return loadUIFont(fontSearchDirs(), error); }

std::shared_ptr<Font> loadUIFont(const std::vector<std::string>& dirs, std::string& error) {
    std::string path = findFontFile(kUIFontFile, dirs);
    if (path.empty()) {
        error = std::string("the UI font ") + kUIFontFile + " was not found; install the package " + kUIFontPackage +
                " (or point MOATHOUSE_FONT_DIR at a folder holding it); texts are not drawn";
        return nullptr;
    }
    std::string why;
    auto font = Font::load(path, why);
    if (!font) error = why + "; reinstall the package " + std::string(kUIFontPackage) + "; texts are not drawn";
    return font;
}

uint32_t decodeUtf8(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        i++;
        return c;
    }
    int extra = (c >= 0xF0 && c < 0xF8) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the string, consumes one byte
    // only, so decoding resumes at the next byte.
    if (extra < 0 || i + extra >= s.size()) {
        i++;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits; each following byte adds six. E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC, the euro sign.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; k++) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            i++;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace moat

#pragma once
// The UI font: a TrueType file rasterised with stb_truetype, glyph by glyph and size by size, into one
// atlas image (white, coverage in alpha) that the renderer samples. The atlas grows as sizes and
// characters are needed; when it would exceed its limit it starts over and bumps generation(), and the
// UI lays its texts out again.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"

namespace moat {

class Font {
public:
    struct Glyph {
        int width = 0, height = 0;  // bitmap size in pixels
        float xOffset = 0;          // from the pen to the bitmap's left edge
        float yOffset = 0;          // from the baseline to the bitmap's top edge (down positive)
        float advance = 0;          // pen movement
        Vec2 uvMin{0, 0}, uvMax{0, 0};
    };

    ~Font();
    // Reads a .ttf file; null with a reason on failure.
    static std::shared_ptr<Font> load(const std::string& path, std::string& error);
    static std::shared_ptr<Font> fromMemory(std::vector<uint8_t> data, const std::string& name, std::string& error);

    const std::string& name() const { return m_name; }
    // The glyph of `codepoint` at `pixelHeight` (ascent to descent), rasterised on first use. Characters
    // the font lacks come out as its missing-glyph box.
    const Glyph& glyph(uint32_t codepoint, int pixelHeight);
    float kerning(uint32_t left, uint32_t right, int pixelHeight) const;
    float ascent(int pixelHeight) const;
    float descent(int pixelHeight) const;  // negative: below the baseline
    float lineHeight(int pixelHeight) const;

    const Image& atlas() const { return *m_atlas; }
    std::shared_ptr<const Image> atlasPtr() const { return m_atlas; }
    uint64_t generation() const { return m_generation; }
    size_t glyphCount() const { return m_glyphs.size(); }

private:
    Font() = default;
    void resetAtlas(int height);
    bool place(int w, int h, int& x, int& y);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    std::vector<uint8_t> m_data;
    std::shared_ptr<Image> m_atlas;
    std::unordered_map<uint64_t, Glyph> m_glyphs;  // key: pixel height << 32 | codepoint
    mutable std::unordered_map<uint64_t, int> m_kerning;  // font units, key: left << 32 | right
    float scaleFor(int pixelHeight) const;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    uint64_t m_generation = 1;
};

// Folders searched for font files: $MOATHOUSE_FONT_DIR, the user's font folders, then the system's.
std::vector<std::string> fontSearchDirs();
// The first existing `fileName` in `dirs` or their subfolders (one level, as Debian lays them out);
// empty when none.
std::string findFontFile(const std::string& fileName, const std::vector<std::string>& dirs);

// The game's UI font, DejaVu Sans, from fontSearchDirs() (or the given folders). On failure null, and
// `error` names the package to install.
std::shared_ptr<Font> loadUIFont(std::string& error);
std::shared_ptr<Font> loadUIFont(const std::vector<std::string>& dirs, std::string& error);

// Decodes one UTF-8 character at `i` (advancing it); malformed bytes read as U+FFFD.
uint32_t decodeUtf8(const std::string& s, size_t& i);

}  // namespace moat

#pragma once
// A CPU-side RGBA8 image: procedural textures, UI sprites and the font atlas are made as images, and
// the renderer uploads each one once (and again when its version changes).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace moat {

// A process-wide serial number per image object, so that the renderer's texture cache (keyed by
// address) never mistakes a new image at a freed image's address for the old one.
inline uint64_t newImageSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
    uint64_t version = 1;       // bump after changing the pixels
    bool repeat = true;         // wrap mode when sampled
    bool smooth = true;         // linear filtering
    uint64_t serial = newImageSerial();  // identity for caches; copies share it until re-made

    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace moat

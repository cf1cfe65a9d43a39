#pragma once
// The disk cache of the assets the game makes at load (the painted textures, the synthesised sounds), so
// that a second launch reads them instead of making them again. One file per kind of asset in the cache
// folder, written whole to a temporary file and renamed into place, so a crash never leaves half a file.
//
// A file is used only when it is this build's: its header names the format, the kind and the build's
// asset key (a hash of the code that makes the assets and of the compiler's settings, taken at build
// time), and a hash of its contents must match. Anything else (missing, cut short, damaged, written by
// another build, not a file at all) is no error: the assets are made as on a first launch and the file is
// written anew. A folder that cannot be written only means the next launch makes them again too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moat::assetcache {

enum class Outcome {
    Off,      // no cache folder: made in memory only
    Hit,      // read from the cache
    Missing,  // no cache file yet: made, and the file written
    Damaged,  // unreadable, cut short or not matching its hash: made again, the file rewritten
    Stale,    // written by another build or format: made again, the file rewritten
};
const char* outcomeName(Outcome o);

// The process-wide cache folder (empty: no disk cache). Set it before the first asset is asked for.
void setFolder(std::string folder);
std::string folder();

// The key of this build's asset makers.
uint64_t buildKey();

// A fast 64-bit hash of bytes, to tell a damaged file (not a defence against a forger).
uint64_t hashBytes(const void* data, size_t size);

// Reads `path` into `payload` when it is a cache file of `kind` made under `key` and intact.
Outcome read(const std::string& path, uint32_t kind, uint64_t key, std::vector<uint8_t>& payload);
// Writes the file atomically (temporary file, then rename); false when the folder cannot be written.
bool write(const std::string& path, uint32_t kind, uint64_t key, const std::vector<uint8_t>& payload);

// The header's layout, for tests that damage a file on purpose.
inline constexpr size_t kHeaderBytes = 40;
inline constexpr size_t kKeyOffset = 16;
// Nothing the game makes comes near this; a bigger file is damaged.
inline constexpr uint64_t kMaxPayloadBytes = uint64_t(1) << 30;

// Little helpers for the payloads: values in the machine's own byte order (the file is this machine's).
class Writer {
public:
    void u32(uint32_t v) { raw(&v, sizeof v); }
    void u64(uint64_t v) { raw(&v, sizeof v); }
    void str(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        raw(s.data(), s.size());
    }
    void raw(const void* p, size_t n);
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads what a Writer wrote; every read past the end fails, and `ok()` stays false from then on.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    uint32_t u32();
    uint64_t u64();
    std::string_view str();
    // `n` bytes, or null when fewer are left.
    const uint8_t* raw(uint64_t n);
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace moat::assetcache

/*
 * Keeps one block of bytes per file behind a 40-byte header and hands it back only when the header
 * fields and the content hash agree. write fills the header at the same offsets from which read
 * takes it apart, so the two must change together, along with kFormat. The folder is a separate
 * process-wide string under a mutex; neither read nor write consults it, so callers build the path
 * themselves. Writer and Reader lay out and parse the payload, which the header code treats as
 * plain bytes.
 */
#include "content/assets/asset_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "moat_asset_key.h"  // MOAT_ASSET_KEY, written by the build from the asset makers' sources

namespace moat::assetcache {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'M', 'O', 'A', 'T', 'A', 'S', 'S', 'T'};
// The layout of the file itself; the payloads' layouts are covered by the build key.
constexpr uint32_t kFormat = 1;

std::mutex& folderLock() {
    static std::mutex m;
    return m;
}
std::string& folderValue() {
    static std::string f;
    return f;
}

// Spreads the input's bits over the whole word. Each step can be undone, so two different inputs
// never give the same output.
uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Off: return "off";
        case Outcome::Hit: return "hit";
        case Outcome::Missing: return "missing";
        case Outcome::Damaged: return "damaged";
        case Outcome::Stale: return "stale";
    }
    return "?";
}

void setFolder(std::string folder) {
    std::lock_guard lock(folderLock());
    folderValue() = std::move(folder);
}

std::string folder() {
    std::lock_guard lock(folderLock());
    return folderValue();
}

uint64_t buildKey() { return MOAT_ASSET_KEY; }

// Whole 32-byte blocks go to the lanes and the rest, byte by byte, into the combined value: 70
// bytes make two blocks and a tail of 6. Under 32 bytes only the tail loop runs. The size is
// folded in last, so length counts as well as content.
uint64_t hashBytes(const void* data, size_t size) {
    // Four lanes of 8-byte words, so the multiplies overlap: several GB a second.
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t lane[4] = {0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL, 0x94d049bb133111ebULL, 0x2545f4914f6cdd1dULL};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; k++) {
            uint64_t w;
            std::memcpy(&w, p + i + k * 8, 8);
            lane[k] = (lane[k] ^ w) * 0x100000001b3ULL;
            lane[k] ^= lane[k] >> 29;
        }
    }
    // The added 1, 2 and 3 make each lane's place count; without them two lanes holding equal
    // values would cancel under the exclusive or.
    uint64_t h = mix(lane[0]) ^ mix(lane[1] + 1) ^ mix(lane[2] + 2) ^ mix(lane[3] + 3);
    for (; i < size; i++) h = (h ^ p[i]) * 0x100000001b3ULL;
    return mix(h ^ size);
}

Outcome read(const std::string& path, uint32_t kind, uint64_t key, std::vector<uint8_t>& payload) {
    payload.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return Outcome::Missing;
    if (!fs::is_regular_file(st)) return Outcome::Damaged;
    const uintmax_t size = fs::file_size(path, ec);
    // Ruling out files shorter than the header also keeps size - kHeaderBytes below from wrapping
    // round.
    if (ec || size < kHeaderBytes) return Outcome::Damaged;

    File file;
    file.f = std::fopen(path.c_str(), "rb");
    if (!file.f) return Outcome::Damaged;
    uint8_t head[kHeaderBytes];
    if (std::fread(head, 1, sizeof head, file.f) != sizeof head) return Outcome::Damaged;
    if (std::memcmp(head, kMagic, sizeof kMagic) != 0) return Outcome::Damaged;
    uint32_t format, fileKind;
    uint64_t fileKey, bytes, hash;
    std::memcpy(&format, head + 8, 4);
    std::memcpy(&fileKind, head + 12, 4);
    std::memcpy(&fileKey, head + kKeyOffset, 8);
    std::memcpy(&bytes, head + 24, 8);
    std::memcpy(&hash, head + 32, 8);
    // Tested before the length and the hash, so a file of another format or build reports Stale
    // whatever follows its header.
    if (format != kFormat || fileKind != kind || fileKey != key) return Outcome::Stale;
    // The stored length must equal the real one before it sizes the buffer, so a corrupt value
    // cannot ask for a huge allocation.
    if (bytes > kMaxPayloadBytes || bytes != size - kHeaderBytes) return Outcome::Damaged;
    payload.resize(static_cast<size_t>(bytes));
    if (std::fread(payload.data(), 1, payload.size(), file.f) != payload.size() ||
        hashBytes(payload.data(), payload.size()) != hash) {
        payload.clear();
        return Outcome::Damaged;
    }
    return Outcome::Hit;
}

bool write(const std::string& path, uint32_t kind, uint64_t key, const std::vector<uint8_t>& payload) {
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return false;
    uint8_t head[kHeaderBytes];
    const uint64_t bytes = payload.size(), hash = hashBytes(payload.data(), payload.size());
    std::memcpy(head, kMagic, sizeof kMagic);
    std::memcpy(head + 8, &kFormat, 4);
    std::memcpy(head + 12, &kind, 4);
    std::memcpy(head + kKeyOffset, &key, 8);
    std::memcpy(head + 24, &bytes, 8);
    std::memcpy(head + 32, &hash, 8);
    // Each process its own temporary name, so two launches at once never write into one file.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        File file;
        file.f = std::fopen(tmp.c_str(), "wb");
        if (!file.f) return false;
        const bool ok = std::fwrite(head, 1, sizeof head, file.f) == sizeof head &&
                        std::fwrite(payload.data(), 1, payload.size(), file.f) == payload.size() &&
                        std::fflush(file.f) == 0;
        // No sync to disk: a file that a power cut leaves empty or half written fails its hash at the
        // next launch and is made again, which is all a cache needs.
        if (std::fclose(file.f) != 0 || !ok) {
            file.f = nullptr;
            fs::remove(tmp, ec);
            return false;
        }
        file.f = nullptr;
    }
    // A directory (or anything) where the file belongs is cleared first; rename replaces a file.
    if (fs::exists(fs::symlink_status(target, ec)) && !fs::is_regular_file(fs::symlink_status(target, ec)))
        fs::remove_all(target, ec);
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

void Writer::raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
}

const uint8_t* Reader::raw(uint64_t n) {
    // n is compared with the bytes left rather than added to m_pos, where a huge n could wrap and
    // pass. A failed call leaves m_pos where it was and makes every later call fail too.
    if (!m_ok || n > m_bytes.size() - m_pos) {
        m_ok = false;
        return nullptr;
    }
    const uint8_t* p = m_bytes.data() + m_pos;
    m_pos += static_cast<size_t>(n);
    return p;
}

uint32_t Reader::u32() {
    uint32_t v = 0;
    if (const uint8_t* p = raw(sizeof v)) std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t Reader::u64() {
    uint64_t v = 0;
    if (const uint8_t* p = raw(sizeof v)) std::memcpy(&v, p, sizeof v);
    return v;
}

// The view points into the Reader's byte vector, so it lasts only while that vector lives
// unchanged. An empty result can mean an empty string or a failed read; ok() tells them apart.
std::string_view Reader::str() {
    const uint32_t n = u32();
    const uint8_t* p = raw(n);
    return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view();
}

}  // namespace moat::assetcache

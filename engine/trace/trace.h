#pragma once
// The event trace: JSON lines of (frame, game time, category, data) for headless runs and tests.
// Off by default; when off, on() is a single test and nothing is formatted.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace moat {

enum class TraceCat : uint32_t {
    Scene = 1u << 0,
    Obj = 1u << 1,
    Seq = 1u << 2,
    Prefs = 1u << 3,
    Ui = 1u << 4,
    Anim = 1u << 5,
    Audio = 1u << 6,
    Game = 1u << 7,
    Physics = 1u << 8,
    Nav = 1u << 9,
    // The drawing camera's pose once a second: only when asked for by name, as it is for watching a
    // run from outside (the browser test), not part of an ordinary trace.
    Pose = 1u << 10,
};
constexpr uint32_t kAllTraceCats = 0x3ff;

const char* traceCatName(TraceCat c);
// "scene,obj" -> mask; returns false on an unknown name (reported in `bad`).
bool parseTraceCats(std::string_view list, uint32_t& mask, std::string& bad);

// Builds the data object of one event: field("name", "x").field("n", 3).
class TraceData {
public:
    TraceData& field(std::string_view key, std::string_view value);
    TraceData& field(std::string_view key, const char* value) { return field(key, std::string_view(value)); }
    TraceData& field(std::string_view key, const std::string& value) { return field(key, std::string_view(value)); }
    TraceData& field(std::string_view key, double value);
    TraceData& field(std::string_view key, int value) { return field(key, static_cast<int64_t>(value)); }
    TraceData& field(std::string_view key, int64_t value);
    TraceData& field(std::string_view key, bool value);
    std::string str() const { return "{" + m_body + "}"; }

private:
    void key(std::string_view k);
    std::string m_body;
};

std::string jsonEscape(std::string_view s);

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Writes to a file; returns false with a reason if it cannot be opened.
    bool openFile(const std::string& path, std::string& error);
    // Keeps lines in memory (tests).
    void captureInMemory(bool on) { m_memory = on; }
    // Forms every line for the hash alone, with no file (a recorded window run's hash, for its replay).
    void hashLines(bool on) { m_hashing = on; }
    void setCategories(uint32_t mask) { m_mask = mask; }
    uint32_t categories() const { return m_mask; }

    bool on(TraceCat c) const { return (m_file || m_memory || m_hashing) && (m_mask & static_cast<uint32_t>(c)); }
    void write(TraceCat c, const TraceData& data);
    // Formats only when the category is on.
    template <class F>
    void emit(TraceCat c, F&& build) {
        if (on(c)) write(c, build());
    }

    // The clock the lines are stamped with.
    void setClock(std::function<uint64_t()> frame, std::function<double()> time) {
        m_frame = std::move(frame);
        m_time = std::move(time);
    }

    const std::vector<std::string>& lines() const { return m_lines; }
    // FNV-1a over every line written so far: two runs with the same seed and script match.
    uint64_t hash() const { return m_hash; }
    size_t count() const { return m_count; }
    void flush();
    // Flushes the file and reports whether every line reached it; false with the reason otherwise.
    bool finish(std::string& error);
    // A write to the file has failed (a full disk): later lines are no longer written.
    bool failed() const { return m_failed; }

private:
    void noteFailure();

    FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
    int m_errno = 0;
    bool m_memory = false;
    bool m_hashing = false;
    uint32_t m_mask = kAllTraceCats;
    std::vector<std::string> m_lines;
    std::function<uint64_t()> m_frame;
    std::function<double()> m_time;
    uint64_t m_hash = 1469598103934665603ull;
    size_t m_count = 0;
};

}  // namespace moat

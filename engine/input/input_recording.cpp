/*
 * Writes a run's inputs to a text file and reads such a file back for a replay. The file is a
 * script of timed input lines mixed with marked header lines that hold the seed, scene, settings,
 * controls and trace mask. The recorder's open writes the header, onInput appends the device
 * events of each frame, and finish adds the end line with the frame count and hash. Loading goes
 * over the file twice, once through the script loader for the events and once here for the marked
 * lines. The writer and the loader must agree on each marked line's format.
 */
#include "engine/input/input_recording.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace moat {

namespace {

// The loader cuts this prefix off with substr(3), so its length and that number must change
// together.
constexpr const char* kMark = "#@ ";
constexpr int kVersion = 1;

// controls.ini lines travel inside one recording line each: bytes that would end or damage that line
// (control bytes, '%') are written as %XX.
std::string escapeLine(const std::string& s) {
    std::string out;
    // The unsigned type keeps bytes above 0x7f from comparing as negative, so UTF-8 text passes
    // through unchanged. A tab becomes %09 and "50%" becomes "50%25".
    for (unsigned char c : s) {
        if (c < 0x20 || c == '%' || c == 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescapeLine(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both hex digits must lie inside the string, so a cut-off "%4" at the end is refused
        // rather than read past.
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return false;
        out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
        // Skips the two digits; the loop's own step then passes the '%'.
        i += 2;
    }
    return true;
}

bool parseU64(const std::string& s, int base, uint64_t& out) {
    // strtoull would accept a sign and wrap "-1" to the largest value, so signs are refused before
    // the call.
    if (s.empty() || s[0] == '-' || s[0] == '+' || s[0] == ' ') return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and never clears it, so an old error would
    // otherwise fail a good number.
    errno = 0;
    out = std::strtoull(s.c_str(), &end, base);
    return *end == '\0' && errno == 0;
}

}  // namespace

// Pass a fresh recording: header fields are stored as their lines are read and controls text is
// appended, so a false return can leave it partly filled. The events are handed over only on
// success.
bool loadInputRecording(const std::string& path, InputRecording& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    std::vector<ScriptEvent> events;
    if (!loadScriptFile(path, events, error)) return false;  // folders, endless files, damaged lines
    std::ifstream f(path, std::ios::binary);
    std::string raw;
    int lineNo = 0;
    bool version = false, seed = false, scene = false;
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(f, raw)) {
        lineNo++;
        if (raw.rfind(kMark, 0) != 0) continue;
        const std::string rest = raw.substr(3);
        const size_t sp = rest.find(' ');
        // Without a space sp is npos, so the key is the whole rest of the line and the value is
        // empty.
        const std::string key = rest.substr(0, sp);
        const std::string value = sp == std::string::npos ? "" : rest.substr(sp + 1);
        std::istringstream words(value);
        if (key == "recording") {
            if (value != std::to_string(kVersion)) return fail("a recording of another version ('" + value + "')");
            version = true;
        } else if (key == "seed") {
            if (!parseU64(value, 10, out.seed)) return fail("the seed is not a whole number");
            seed = true;
        } else if (key == "scene") {
            if (value.empty()) return fail("the scene has no name");
            out.scene = value;
            scene = true;
        } else if (key == "setting") {
            std::string k;
            long long v = 0;
            std::string extra;
            // Reading into a wider type lets the range check see values that do not fit:
            // 2147483648 is refused instead of being cut to 32 bits. A third word also fails the
            // line.
            if (!(words >> k >> v) || (words >> extra) || !Prefs::validKey(k) || v < INT32_MIN || v > INT32_MAX)
                return fail("a setting is a key and a whole number");
            out.settings[k] = static_cast<int32_t>(v);
        } else if (key == "controls") {
            std::string line;
            if (!unescapeLine(value, line)) return fail("a damaged controls line");
            out.controls += line + "\n";
        } else if (key == "trace-cats") {
            uint64_t m;
            if (!parseU64(value, 16, m) || m > 0xffffffffu) return fail("the trace categories are not a mask");
            out.traceCats = static_cast<uint32_t>(m);
        } else if (key == "end") {
            std::string frames, hash, extra;
            words >> frames >> hash;
            // Missing words leave their strings empty, which parseU64 refuses. A file with no end
            // line still loads, but ended is not set.
            if (!parseU64(frames, 10, out.frames) || !parseU64(hash, 16, out.hash) || (words >> extra))
                return fail("the end line is damaged");
            out.ended = true;
        } else {
            return fail("unknown recording line '" + key + "'");
        }
    }
    if (!version || !seed || !scene) {
        error = path + ": not an input recording (no '#@ recording', '#@ seed' and '#@ scene' lines; make one "
                       "with --record-inputs)";
        return false;
    }
    out.events = std::move(events);
    return true;
}

// The folder must already exist, since opening a stream does not create it. settings.ini is
// written even when there are no settings.
bool writeReplaySettings(const InputRecording& r, const std::string& folder, std::string& error) {
    std::string settings;
    for (const auto& [k, v] : r.settings) settings += k + "=" + std::to_string(v) + "\n";
    for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"settings.ini", settings},
                                     std::pair<const char*, const std::string&>{"controls.ini", r.controls}}) {
        if (std::string(name) == "controls.ini" && text.empty()) continue;
        std::ofstream f(folder + "/" + name, std::ios::binary);
        f << text;
        // Buffered text may reach the disk only at the close, so the stream is tested afterwards
        // to catch a full disk too.
        f.close();
        if (!f) {
            error = "cannot write " + folder + "/" + name;
            return false;
        }
    }
    return true;
}

// Closing here writes no end line; only finish does that.
InputRecorder::~InputRecorder() {
    if (m_file) std::fclose(m_file);
}

void InputRecorder::put(const std::string& line) {
    if (!m_file || m_failed) return;
    // The first failure stops all later writes and keeps its errno, which finish reports at the
    // end of the run.
    if (std::fputs(line.c_str(), m_file) == EOF || std::fputc('\n', m_file) == EOF) {
        m_failed = true;
        m_errno = errno;
    }
}

// The recorder must already belong to an engine, because the screen size is read from its app.
// True means the file was opened; a failed header write shows up only in finish.
bool InputRecorder::open(const std::string& path, const InputRecording& h, std::string& error) {
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = "cannot write the input recording " + path + ": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    put("# moathouse input recording; play it again with: moathouse --replay " + path);
    put(std::string(kMark) + "recording " + std::to_string(kVersion));
    put(std::string(kMark) + "seed " + std::to_string(h.seed));
    put(std::string(kMark) + "scene " + h.scene);
    for (const auto& [k, v] : h.settings) put(std::string(kMark) + "setting " + k + " " + std::to_string(v));
    // Each controls line gets its own marked line. The loader puts a newline after each one, so
    // text without a final newline comes back with one.
    std::istringstream controls(h.controls);
    for (std::string line; std::getline(controls, line);) put(std::string(kMark) + "controls " + escapeLine(line));
    char cats[16];
    std::snprintf(cats, sizeof cats, "%x", h.traceCats);
    put(std::string(kMark) + "trace-cats " + cats);
    if (std::fflush(m_file) != 0 && !m_failed) {
        m_failed = true;
        m_errno = errno;
    }
    // The starting size is only remembered, not written; onInput records a Screen event when the
    // size later differs from it.
    m_screenW = m_engine->app().screenWidth();
    m_screenH = m_engine->app().screenHeight();
    return true;
}

// Must run before Input applies its queue in the same phase, as it copies the events still pending
// there.
void InputRecorder::onInput() {
    if (!m_file) return;
    const double now = m_engine->time().unscaledTime();
    std::vector<ScriptEvent> lines;
    App& app = m_engine->app();
    if (app.screenWidth() != m_screenW || app.screenHeight() != m_screenH) {
        m_screenW = app.screenWidth();
        m_screenH = app.screenHeight();
        ScriptEvent s;
        s.kind = ScriptEvent::Kind::Screen;
        s.x = static_cast<float>(m_screenW);
        s.y = static_cast<float>(m_screenH);
        lines.push_back(s);
    }
    if (Input* in = m_engine->findService<Input>())
        lines.insert(lines.end(), in->pendingDeviceEvents().begin(), in->pendingDeviceEvents().end());
    if (lines.empty()) return;
    for (ScriptEvent& e : lines) {
        // Every event of a frame gets the frame's unscaled time in place of its own; the lines are
        // copies, so Input's queue is not altered.
        e.time = now;
        put(formatScriptLine(e));
        m_engine->trace().emit(TraceCat::Ui, [&] { return scriptTraceData(e); });
        m_lines++;
    }
    // Each frame's lines reach the file at once: a run that crashes keeps its recording.
    if (!m_failed && std::fflush(m_file) != 0) {
        m_failed = true;
        m_errno = errno;
    }
}

bool InputRecorder::finish(uint64_t frames, uint64_t hash, std::string& error) {
    // With no file open, as after an earlier finish, there is nothing to complete and the call
    // succeeds.
    if (!m_file) return true;
    char end[64];
    // Frames are decimal and the hash is 16 hex digits, as the loader parses them. The longest
    // line is 7 + 20 + 1 + 16 = 44 characters, which fits the buffer.
    std::snprintf(end, sizeof end, "%send %" PRIu64 " %016" PRIx64, kMark, frames, hash);
    put(end);
    if (!m_failed && std::fflush(m_file) != 0) {
        m_failed = true;
        m_errno = errno;
    }
    std::fclose(m_file);
    m_file = nullptr;
    if (!m_failed) return true;
    error = "cannot write the input recording " + m_path + ": " + std::strerror(m_errno) +
            "; the recording is incomplete";
    return false;
}

}  // namespace moat

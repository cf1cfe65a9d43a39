/*
 * Turns events into JSON lines, folds each line into a running hash and passes it on to a file, to
 * memory or to neither. emit() tests the category mask, has the caller build a TraceData body and
 * gives it to write(), which wraps it with the frame, time and category. A file error does not
 * stop the run: the first one is remembered, later file writes are skipped, and finish() reports
 * it at the end.
 */
#include "engine/trace/trace.h"

#include <cinttypes>
#include <cmath>
#include <cerrno>
#include <cstring>

namespace moat {

namespace {
struct CatName {
    TraceCat cat;
    const char* name;
};
constexpr CatName kCats[] = {
    {TraceCat::Scene, "scene"}, {TraceCat::Obj, "obj"},     {TraceCat::Seq, "seq"},
    {TraceCat::Prefs, "prefs"}, {TraceCat::Ui, "ui"},       {TraceCat::Anim, "anim"},
    {TraceCat::Audio, "audio"}, {TraceCat::Game, "game"},   {TraceCat::Physics, "physics"},
    {TraceCat::Nav, "nav"},     {TraceCat::Pose, "pose"},
};
}  // namespace

// Matches one exact bit, so a combination of categories gives "?".
const char* traceCatName(TraceCat c) {
    for (const auto& n : kCats) {
        if (n.cat == c) return n.name;
    }
    return "?";
}

// Empty items are skipped, so "scene,,obj," reads like "scene,obj" and gives 1 | 2 = 3. A list
// with no names in it fails. After a failure mask may still hold the names read before the bad
// one.
bool parseTraceCats(std::string_view list, uint32_t& mask, std::string& bad) {
    mask = 0;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        if (!item.empty()) {
            bool found = false;
            // kAllTraceCats stops at bit 9, so the pose category has to be named as well:
            // "all,pose" gives 0x7ff.
            if (item == "all") {
                mask = kAllTraceCats;
                found = true;
            }
            for (const auto& n : kCats) {
                if (item == n.name) {
                    mask |= static_cast<uint32_t>(n.cat);
                    found = true;
                }
            }
            if (!found) {
                bad = std::string(item);
                return false;
            }
        }
        if (comma == std::string_view::npos) break;
        list = list.substr(comma + 1);
    }
    if (mask == 0) {
        bad = "(empty list)";
        return false;
    }
    return true;
}

std::string jsonEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; as
        // unsigned they pass through, which keeps UTF-8 text unchanged.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

void TraceData::key(std::string_view k) {
    // An empty body marks the first field, the one that takes no comma before it.
    if (!m_body.empty()) m_body += ',';
    m_body += '"';
    m_body += jsonEscape(k);
    m_body += "\":";
}

TraceData& TraceData::field(std::string_view k, std::string_view v) {
    key(k);
    m_body += '"';
    m_body += jsonEscape(v);
    m_body += '"';
    return *this;
}

TraceData& TraceData::field(std::string_view k, double v) {
    key(k);
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) {
        m_body += "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    m_body += buf;
    return *this;
}

TraceData& TraceData::field(std::string_view k, int64_t v) {
    key(k);
    m_body += std::to_string(v);
    return *this;
}

TraceData& TraceData::field(std::string_view k, bool v) {
    key(k);
    m_body += v ? "true" : "false";
    return *this;
}

Trace::~Trace() {
    if (m_file) std::fclose(m_file);
}

bool Trace::openFile(const std::string& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write trace file " + path + ": " + std::strerror(errno);
        return false;
    }
    // The old file is closed only once the new one is open, so a failed open leaves the current
    // trace running.
    if (m_file) std::fclose(m_file);
    m_file = f;
    m_path = path;
    m_failed = false;
    return true;
}

// Keeps the errno of the first failure, copied at once because a later call may overwrite it.
void Trace::noteFailure() {
    if (m_failed) return;
    m_failed = true;
    m_errno = errno;
}

void Trace::write(TraceCat c, const TraceData& data) {
    char head[96];
    uint64_t frame = m_frame ? m_frame() : 0;
    double t = m_time ? m_time() : 0.0;
    std::snprintf(head, sizeof head, "{\"frame\":%" PRIu64 ",\"time\":%.4f,\"cat\":\"%s\",\"data\":", frame, t,
                  traceCatName(c));
    std::string line = head;
    line += data.str();
    line += '}';
    // The hash covers the line and its newline before the file is touched, so a failed write does
    // not change it.
    for (unsigned char ch : line) {
        m_hash ^= ch;
        m_hash *= 1099511628211ull;
    }
    m_hash ^= '\n';
    m_hash *= 1099511628211ull;
    m_count++;
    if (m_file && !m_failed) {
        if (std::fputs(line.c_str(), m_file) == EOF || std::fputc('\n', m_file) == EOF) noteFailure();
    }
    if (m_memory) m_lines.push_back(std::move(line));
}

void Trace::flush() {
    if (m_file && !m_failed && std::fflush(m_file) != 0) noteFailure();
}

bool Trace::finish(std::string& error) {
    // Buffered lines may fail as late as this flush, so it comes before the test of m_failed.
    flush();
    if (!m_failed) return true;
    error = "cannot write trace file " + m_path + ": " + std::strerror(m_errno) + "; the trace is incomplete";
    return false;
}

}  // namespace moat

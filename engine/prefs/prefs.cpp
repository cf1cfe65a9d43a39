#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/web.h"
#include "engine/trace/trace.h"

namespace moat {

namespace fs = std::filesystem;

Prefs::Prefs(std::string folder, Trace* trace) : m_folder(std::move(folder)), m_trace(trace) {
    if (m_folder.empty()) return;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // Decided once, here; save() relies on it. load() runs either way, so settings in a read-only
    // folder can still be read.
    m_writable = !ec && ::access(m_folder.c_str(), W_OK) == 0;
    load();
    if (!m_writable) {
        warnOnce("settings folder " + m_folder + " is not writable; settings will not be kept after this run");
    }
}

std::string Prefs::defaultFolder(const std::string& override_) {
    if (!override_.empty()) return override_;
    if (const char* env = std::getenv("MOATHOUSE_PREFS_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/moathouse";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/moathouse";
    return ".moathouse";
}

std::string Prefs::filePath() const { return m_folder + "/settings.ini"; }

bool Prefs::validKey(const std::string& key) {
    if (key.empty() || key.size() > 128) return false;
    for (unsigned char c : key) {
        // load() splits a line at its first '=' and skips lines that start with '#', so a key
        // holding either could come back changed or not at all.
        if (c <= ' ' || c == '=' || c == '#' || c >= 0x7f) return false;
    }
    return true;
}

void Prefs::warnOnce(const std::string& msg) {
    if (m_warned) return;
    m_warned = true;
    m_warning = msg;
    std::fprintf(stderr, "moathouse: warning: %s\n", msg.c_str());
}

namespace {
// Reads the whole file. Returns false with errno set when it exists but cannot be read; a missing
// file reads as empty.
bool readWhole(const std::string& path, std::string& out, bool& missing) {
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT || errno == ENOTDIR;  // nothing there (or no folder to hold it)
        return missing;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || out.size() > Prefs::kMaxFileBytes) {
            if (n >= 0) errno = EFBIG;
            int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}
}  // namespace

int Prefs::parse(std::string text, std::map<std::string, int32_t>& out) {
    int damaged = 0;
    // A byte-order mark some editors put at the start of a text file is not part of the first key.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A NUL would cut the number short when it is read: such a line is damaged, whatever follows.
        if (line.find('\0') != std::string::npos) {
            damaged++;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            damaged++;
            continue;
        }
        std::string key = line.substr(0, eq);
        std::string val = line.substr(eq + 1);
        if (!validKey(key) || val.empty()) {
            damaged++;
            continue;
        }
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(val.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
            damaged++;
            continue;
        }
        out[key] = static_cast<int32_t>(v);
    }
    return damaged;
}

void Prefs::load() {
    std::string text;
    bool missing = false;
    if (!readWhole(filePath(), text, missing)) {
        // Something is there that we cannot read (permissions, a folder, a read error): what it holds
        // may be every setting the player has, so it is never written over. The run goes on with the
        // defaults in memory.
        m_writable = false;
        m_unreadable = true;
        warnOnce("cannot read " + filePath() + ": " + std::strerror(errno) +
                 "; running on default settings and leaving the file as it is");
        return;
    }
    m_damaged = parse(text, m_values);
    if (m_damaged > 0) {
        m_rewriteDue = true;
        std::fprintf(stderr, "moathouse: warning: skipped %d damaged line(s) in %s\n", m_damaged,
                     filePath().c_str());
    }
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int32_t value) {
    if (!validKey(key)) return;  // such a key could not be read back; never write it
    // A key that already holds the value changes nothing: no trace line and no file written, so a
    // screen that stores what it shows every frame does not wear the flash. A file with damaged lines
    // is still rewritten clean at the first write.
    if (auto it = m_values.find(key); it != m_values.end() && it->second == value && !m_rewriteDue) return;
    m_values[key] = value;
    if (m_trace) m_trace->emit(TraceCat::Prefs, [&] { return TraceData().field("key", key).field("value", value); });
    save();
}

void Prefs::deleteKey(const std::string& key) {
    if (m_values.erase(key)) save();
}

void Prefs::deleteAll() {
    m_values.clear();
    save();
}

void Prefs::save() {
    if (!m_writable) return;
    std::string tmp = filePath() + ".tmp";
    std::string body;
    for (auto& [k, v] : m_values) body += k + "=" + std::to_string(v) + "\n";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t off = 0;
        while (ok && off < body.size()) {
            ssize_t n = ::write(fd, body.data() + off, body.size() - off);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) off += static_cast<size_t>(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        if (m_onSync) m_onSync(tmp);
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok) {
        const int e = errno;
        ::unlink(tmp.c_str());  // a folder of that name stays: unlink never removes one
        warnOnce("cannot write " + tmp + ": " + std::strerror(e) + "; settings will not be kept after this run");
        return;
    }
    if (m_beforeRename) m_beforeRename();
    if (std::rename(tmp.c_str(), filePath().c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        warnOnce("cannot replace " + filePath() + ": " + std::strerror(e));
        return;
    }
    // The rename lives in the folder: until the folder reaches the disk, a power cut can undo it.
    int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
        if (m_onSync) m_onSync(m_folder);
    }
    web::persistStorage();
    m_fileWrites++;
    m_rewriteDue = false;
}

}  // namespace moat

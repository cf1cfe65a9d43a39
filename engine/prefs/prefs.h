#pragma once
// Stored settings: named 32-bit whole numbers kept between launches. An absent key reads 0 (or the
// given default). Writing the value a key already holds does nothing. Every other write reaches disk at once by replacing the file atomically (temporary file,
// sync, rename, then sync the folder), so neither a crash nor a power cut loses or corrupts a setting.
// A damaged line is skipped and the file is rewritten clean at the next write. If the folder cannot be
// written, the game runs on with the settings in memory and one warning. A file that is there but
// cannot be read is never written over: the game runs on the defaults in memory, with one warning.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace moat {

class Trace;

class Prefs {
public:
    // An empty folder keeps everything in memory (tests, --prefs-dir "").
    explicit Prefs(std::string folder = {}, Trace* trace = nullptr);

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    void setInt(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::string& folder() const { return m_folder; }
    std::string filePath() const;
    bool persistent() const { return m_writable; }
    // The file is there but could not be read, so it is left untouched.
    bool unreadable() const { return m_unreadable; }
    // Lines skipped when the file was read.
    int damagedLines() const { return m_damaged; }
    // Files written (renamed into place) since this store was opened.
    int fileWrites() const { return m_fileWrites; }
    const std::map<std::string, int32_t>& values() const { return m_values; }
    const std::string& warning() const { return m_warning; }

    // The folder the settings live in: the override if given, else $MOATHOUSE_PREFS_DIR, else the
    // per-user data folder ($XDG_DATA_HOME/moathouse or ~/.local/share/moathouse).
    static std::string defaultFolder(const std::string& override_ = {});
    // Test seam: runs between writing the temporary file and the rename; throwing simulates a crash.
    void setBeforeRenameHook(std::function<void()> hook) { m_beforeRename = std::move(hook); }

    // Test seam: told each path synced to disk, in order (the temporary file, then the folder).
    void setSyncObserver(std::function<void(const std::string&)> f) { m_onSync = std::move(f); }

    static bool validKey(const std::string& key);
    // Reads the lines of a settings file into `out`; returns the number of damaged lines skipped.
    static int parse(std::string text, std::map<std::string, int32_t>& out);
    // A settings file is a few hundred bytes; anything this big is not one and is left alone.
    static constexpr size_t kMaxFileBytes = 1 << 20;

private:
    void load();
    void save();
    void warnOnce(const std::string& msg);

    std::string m_folder;
    Trace* m_trace;
    std::map<std::string, int32_t> m_values;  // sorted, as the file is
    bool m_writable = false;
    bool m_warned = false;
    bool m_unreadable = false;
    int m_damaged = 0;
    int m_fileWrites = 0;
    bool m_rewriteDue = false;  // damaged lines were skipped: the next write rewrites the file clean
    std::string m_warning;
    std::function<void()> m_beforeRename;
    std::function<void(const std::string&)> m_onSync;
};

}  // namespace moat

// Stored settings survive crashes and damage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <csignal>
#include <functional>
#include <random>

#include <fstream>
#include <stdexcept>

#include "engine/prefs/prefs.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Takes the file byte for byte, newlines included. A file that cannot be opened gives an empty
// string, so a missing file shows up as a failed comparison.
std::string readFile(const std::string& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(StoredSettings, AbsentReadsZeroAndAWriteSurvivesAReload) {
    TempDir dir;
    {
        Prefs p(dir.path());
        EXPECT_EQ(p.getInt("DifficultyData"), 0);
        // The second argument is returned only because the key is absent; asking for it stores
        // nothing, as the file contents below show.
        EXPECT_EQ(p.getInt("DifficultyData", 3), 3);
        p.setInt("DifficultyData", 2);
        p.setInt("MusicOnOff", -1);
    }
    // The first Prefs has gone out of scope, so these values can only come from the file.
    Prefs again(dir.path());
    EXPECT_EQ(again.getInt("DifficultyData"), 2);
    EXPECT_EQ(again.getInt("MusicOnOff"), -1);
    EXPECT_EQ(readFile(again.filePath()), "DifficultyData=2\nMusicOnOff=-1\n") << "sorted key=value lines";
}

TEST(StoredSettings, DamagedLinesAreSkippedAndTheFileIsRewrittenClean) {
    TempDir dir;
    {
        std::ofstream f(dir.path() + "/settings.ini");
        f << "Good=5\n"
             "garbage without equals\n"
             "Big=99999999999\n"
             "Text=abc\n"
             "=4\n"
             "\x01\x02=7\n"
             "Other=-12\n"
             "Trailing=3x";
    }
    Prefs p(dir.path());
    EXPECT_EQ(p.getInt("Good"), 5);
    EXPECT_EQ(p.getInt("Other"), -12);
    EXPECT_EQ(p.getInt("Big"), 0);
    // The six are the line without an equals sign, the number too large for an int, the text
    // value, the empty key, the key of control bytes and the digits followed by a letter.
    EXPECT_EQ(p.damagedLines(), 6);
    // One write saves the whole set of surviving entries, so the damaged lines vanish and New
    // lands between Good and Other. p is still alive when the file is read, so setInt itself has
    // saved.
    p.setInt("New", 1);
    EXPECT_EQ(readFile(p.filePath()), "Good=5\nNew=1\nOther=-12\n");
}

// Writing what a key already holds must not touch the disk: a screen that stores what it shows every
// frame would otherwise write the file sixty times a second. A damaged file is still cleaned up by the
// first write, even of an unchanged value.
TEST(StoredSettings, OnlyAChangedValueIsWrittenToDisk) {
    TempDir dir;
    std::ofstream(dir.path() + "/settings.ini") << "Kept=2\nbroken line\n";
    Prefs p(dir.path());
    struct Step {
        const char* key;
        int32_t value;
        int writesAfter;
    };
    for (Step s : {Step{"Kept", 2, 1},  // unchanged, but the damaged line has to go
                   Step{"Kept", 2, 1}, Step{"Kept", 3, 2}, Step{"Kept", 3, 2},
                   Step{"Absent", 0, 3},  // an absent key is stored even as 0: the file gains a line
                   Step{"Absent", 0, 3}}) {
        p.setInt(s.key, s.value);
        EXPECT_EQ(p.fileWrites(), s.writesAfter) << s.key << "=" << s.value;
    }
    EXPECT_EQ(readFile(p.filePath()), "Absent=0\nKept=3\n");
}

TEST(StoredSettings, ACrashBeforeTheRenameLeavesTheOldFileIntact) {
    TempDir dir;
    Prefs p(dir.path());
    p.setInt("Key", 1);
    // Throwing here abandons the second write part way. The exception passes out through setInt,
    // and the file must still hold the first value.
    p.setBeforeRenameHook([] { throw std::runtime_error("power cut"); });
    EXPECT_THROW(p.setInt("Key", 2), std::runtime_error);
    EXPECT_EQ(readFile(p.filePath()), "Key=1\n");
    // A fresh instance has to load normally after the broken write, whatever that write left in
    // the folder.
    Prefs reread(dir.path());
    EXPECT_EQ(reread.getInt("Key"), 1);
}

TEST(StoredSettings, AFolderThatIsAFileRunsOnInMemory) {
    TempDir dir;
    std::string file = dir.path() + "/plainfile";
    std::ofstream(file) << "x";
    // A path that runs through a plain file cannot become a folder for any user, so this case
    // needs no skip for root.
    Prefs p(file + "/sub");
    EXPECT_FALSE(p.persistent());
    p.setInt("A", 4);
    EXPECT_EQ(p.getInt("A"), 4);
    EXPECT_FALSE(p.warning().empty());
}

TEST(StoredSettings, KeysThatCouldNotBeReadBackAreNeverWritten) {
    TempDir dir;
    Prefs p(dir.path());
    // The space and the equals sign make these keys unfit for a key=value line. setInt refuses
    // them without throwing, and the valid key after them is still saved.
    p.setInt("bad key", 1);
    p.setInt("a=b", 1);
    p.setInt("ok", 1);
    EXPECT_EQ(readFile(p.filePath()), "ok=1\n");
}

// A literal with NULs in it, whole.
template <size_t N>
std::string bytes(const char (&lit)[N]) {
    return std::string(lit, N - 1);
}

TEST(StoredSettings, MarksNulsAndDamageInLinesAreReadAsTheyShouldBe) {
    struct Case {
        const char* name;
        std::string text;
        int32_t difficulty;  // -99: absent
        int damaged;
    } cases[] = {
        {"a byte-order mark before the first key", "\xEF\xBB\xBF" "DifficultyData=2\n", 2, 0},
        {"a mark alone", "\xEF\xBB\xBF", -99, 0},
        {"a mark later on is damage", "A=1\n\xEF\xBB\xBF" "DifficultyData=2\n", -99, 1},
        {"a NUL inside the number", bytes("DifficultyData=2\0" "5\n"), -99, 1},
        {"a NUL at the end of the line", bytes("DifficultyData=2\0\n"), -99, 1},
        {"a NUL in the key", bytes("Diff\0icultyData=2\n"), -99, 1},
        {"Windows line ends", "DifficultyData=3\r\n", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.path() + "/settings.ini", std::ios::binary) << c.text;
        Prefs p(dir.path());
        EXPECT_EQ(p.getInt("DifficultyData", -99), c.difficulty);
        EXPECT_EQ(p.damagedLines(), c.damaged);
    }
}

// Runs `f` as a user who cannot read root's files: in a child process when we are root, whom no
// permission stops. Returns what `f` returned.
bool asUnprivileged(const std::function<bool()>& f) {
    if (::geteuid() != 0) return f();
    pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && f();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(StoredSettings, AFileThatIsThereButCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        bool unprivileged;
    } cases[] = {
        {"no permission to read it",
         [](const std::string& f) {
             std::ofstream(f) << "DifficultyData=2\nIntroOnOff=1\n";
             ::chmod(f.c_str(), 0);
         },
         true},
        {"a folder where the file should be",
         [](const std::string& f) {
             std::filesystem::create_directory(f);
             std::ofstream(f + "/keep") << "x";
         },
         false},
        {"far too big to be settings",
         [](const std::string& f) {
             std::ofstream out(f);
             out << "DifficultyData=2\n" << std::string(Prefs::kMaxFileBytes + 10, '#') << "\n";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);  // the folder itself stays writable
        const std::string file = dir.path() + "/settings.ini";
        c.make(file);
        auto before = std::filesystem::is_directory(file) ? std::string("folder") : readFile(file);
        auto play = [&] {
            Prefs p(dir.path());
            bool ok = p.getInt("DifficultyData", -1) == -1 && p.unreadable() && !p.persistent() &&
                      p.warning().find("cannot read " + file) != std::string::npos;
            p.setInt("DifficultyData", 0);
            p.setInt("Sensitivity", 5);
            return ok && p.getInt("Sensitivity") == 5;  // the run goes on in memory
        };
        EXPECT_TRUE(c.unprivileged ? asUnprivileged(play) : play());
        ::chmod(file.c_str(), 0644);
        auto after = std::filesystem::is_directory(file) ? std::string("folder") : readFile(file);
        EXPECT_EQ(after, before) << "left exactly as it was";
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    }
}

TEST(StoredSettings, ATemporaryFileThatIsAFolderIsNamedInTheWarning) {
    TempDir dir;
    Prefs p(dir.path());
    p.setInt("Key", 1);
    std::filesystem::create_directory(p.filePath() + ".tmp");
    p.setInt("Key", 2);
    EXPECT_NE(p.warning().find("cannot write " + p.filePath() + ".tmp: Is a directory"), std::string::npos)
        << p.warning();
    EXPECT_EQ(readFile(p.filePath()), "Key=1\n");
    EXPECT_TRUE(std::filesystem::is_directory(p.filePath() + ".tmp"));
}

TEST(StoredSettings, TheFolderReachesTheDiskAfterTheRename) {
    TempDir dir;
    Prefs p(dir.path());
    std::vector<std::string> synced;
    p.setSyncObserver([&](const std::string& path) {
        // By the time the folder is synced, the new file must already stand under its own name.
        synced.push_back(path + (readFile(p.filePath()) == "Key=3\n" ? " (renamed)" : ""));
    });
    p.setInt("Key", 3);
    EXPECT_EQ(synced, (std::vector<std::string>{p.filePath() + ".tmp", dir.path() + " (renamed)"}));
}

TEST(StoredSettings, AnUnwritableFolderRunsOnInMemoryWithOneWarning) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_TRUE(asUnprivileged([&] {
        Prefs p(dir.path());
        p.setInt("A", 4);
        return !p.persistent() && p.warning().find("not writable") != std::string::npos && p.getInt("A") == 4;
    }));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/settings.ini"));
}

// A process killed outright at any moment of a write leaves the file whole, holding one state of the
// sequence of writes: never a mix, never a damaged line.
TEST(StoredSettings, AKillAtAnyMomentOfAWriteLeavesOneWholeStateOfTheFile) {
    TempDir dir;
    std::mt19937 rng(26);
    int32_t lastSeen = 0;
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        pid_t pid = ::fork();
        if (pid == 0) {
            // Each step writes A then B, so the states are A = B or A = B + 1 (a killed step is
            // finished by the next run).
            Prefs p(dir.path());
            for (int32_t i = p.getInt("A");; i++) {
                p.setInt("A", i);
                p.setInt("B", i);
            }
        }
        // Once the child is under way (however slow the machine), at a random moment of its writes.
        for (int waited = 0; waited < 10000 && Prefs(dir.path()).getInt("A") <= lastSeen; waited++) ::usleep(1000);
        ::usleep(std::uniform_int_distribution<int>(0, 5000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Prefs p(dir.path());
        EXPECT_EQ(p.damagedLines(), 0);
        EXPECT_FALSE(p.unreadable());
        const int32_t a = p.getInt("A"), b = p.getInt("B");
        EXPECT_TRUE(a == b || a == b + 1) << "A=" << a << " B=" << b;
        EXPECT_GT(a, lastSeen) << "a finished write was lost";
        lastSeen = a;
        const std::string text = readFile(p.filePath());
        EXPECT_TRUE(text.empty() || text.back() == '\n') << text;
    }
}

TEST(StoredSettings, OverrideAndEnvironmentChooseTheFolder) {
    ::setenv("MOATHOUSE_PREFS_DIR", "/tmp/from-env", 1);
    // The folder passed in wins over the environment variable, which in turn wins over the
    // built-in default.
    EXPECT_EQ(Prefs::defaultFolder("/tmp/flag"), "/tmp/flag");
    EXPECT_EQ(Prefs::defaultFolder(), "/tmp/from-env");
    ::unsetenv("MOATHOUSE_PREFS_DIR");
    // The variable has to be unset first, or this would read /tmp/from-env again.
    EXPECT_NE(Prefs::defaultFolder().find("moathouse"), std::string::npos);
}

}  // namespace
}  // namespace moat::test

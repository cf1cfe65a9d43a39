// Stored settings survive crashes and damage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(StoredSettings, AnUnwritableFolderRunsOnInMemoryWithOneWarning) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0500);
    // Mode 0500 lets the owner list and enter the folder but not create files in it, so nothing
    // can be saved there.
    Prefs p(dir.path());
    EXPECT_FALSE(p.persistent());
    EXPECT_FALSE(p.warning().empty());
    p.setInt("A", 4);
    EXPECT_EQ(p.getInt("A"), 4);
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

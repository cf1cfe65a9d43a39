// The command line, scripts and the determinism of headless runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "engine/core/script.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

struct Result {
    int code;
    std::string out, err;
};

// Calls the program's entry point inside the test process, with both output streams captured. The
// arguments start at the first flag; no program name goes in front.
Result run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runMain(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, BadFlagsAndValuesExitTwoWithUsageAndAReason) {
    // Each reason is matched as a part of the error text, so it holds just the words that tell
    // this failure from another. The seeds cover a letter, a leading blank, either sign, and a
    // number of 23 digits, which is more than 64 bits can hold.
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "not 'soon'"},
        {{"--seconds", "-1"}, "not '-1'"},
        {{"--seed", "x1"}, "--seed needs a whole number"},
        {{"--seed", " -5"}, "not ' -5'"},
        {{"--seed", "-5"}, "not '-5'"},
        {{"--seed", "+5"}, "not '+5'"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--scene", ""}, "--scene needs a value, not an empty one"},
        {{"--script", ""}, "--script needs a value, not an empty one"},
        {{"--trace", ""}, "--trace needs a value, not an empty one"},
        {{"--audio-out", ""}, "--audio-out needs a value, not an empty one"},
        {{"--trace-cats", "scene,bogus"}, "unknown category 'bogus'"},
        {{"--audio", "loud"}, "--audio takes auto or none"},
        {{"--autoplay", "boat"}, "--autoplay takes gate or car, not 'boat'"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--headless", "--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
        {{"--screenshot", "1"}, "--screenshot needs seconds and a file"},
        {{"--headless", "--screenshot", "1", "shot.png"}, "--screenshot needs a window"},
        {{"--record-inputs", ""}, "--record-inputs needs a value, not an empty one"},
        {{"--headless", "--record-inputs", "r.rec"}, "--record-inputs cannot be used with --headless"},
        {{"--record-inputs", "r.rec", "--script", "s.txt"}, "--record-inputs cannot be used with --script"},
        {{"--replay", "r.rec", "--seed", "3"}, "--replay cannot be used with --seed"},
        {{"--replay", "r.rec", "--scene", "Menu"}, "--replay cannot be used with --scene"},
    };
    for (const Case& c : cases) {
        // The first flag labels a failure; several cases share one, so the reason check also
        // prints the whole error text.
        SCOPED_TRACE(c.args[0]);
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage: moathouse"), std::string::npos);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST(CommandLine, HelpAndVersionExitZero) {
    EXPECT_EQ(run({"--help"}).code, 0);
    Result v = run({"--version"});
    EXPECT_EQ(v.code, 0);
    // Searching backwards from position 0 can only match at the very start, so this is a "begins
    // with" test.
    EXPECT_EQ(v.out.rfind("moathouse ", 0), 0u);
}

// A literal with NULs in it, whole.
template <size_t N>
std::string bytes(const char (&lit)[N]) {
    // N counts the NUL the compiler adds at the end, hence N - 1. Giving the length keeps the
    // inner NULs: "0 quit\n# \0\n" has N = 12 and yields 11 characters, where a string built from
    // the bare pointer would stop after 9.
    return std::string(lit, N - 1);
}

TEST(Scripts, BadLinesAreRejectedWithFileLineAndReason) {
    // In the NUL case the literal is split after \0 on purpose. Written in one piece, the two
    // zeros that follow would join the escape as octal digits and vanish from the text.
    struct Case {
        std::string text, reason;
    } cases[] = {
        {"0 stick 0 1\nsoon stick 0 1\n", "run.txt:2: 'soon' is not a time"},
        {"1 dance\n", "run.txt:1: unknown action 'dance'"},
        {"1 stick 2 0\n", "run.txt:1: stick position must be within -1..1"},
        {"1 stick 0\n", "run.txt:1: 'stick' takes x y"},
        {"# ok\n\n1 key zz\n", "run.txt:3: unknown key 'zz'"},
        {"1 hold Button 0\n", "run.txt:1: hold time must be above 0"},
        {"-1 quit\n", "run.txt:1: '-1' is not a time"},
        {"2\n", "run.txt:1: missing action"},
        // Numbers a float field cannot hold would arrive as infinities.
        {"1 look 3.5e38 0\n", "run.txt:1: 'look' numbers out of range"},
        {"1 look 0 -1e39\n", "run.txt:1: 'look' numbers out of range"},
        {"1 turn door1 1e300\n", "run.txt:1: 'turn' degrees out of range"},
        {"1 walk Player 1e39 0\n", "run.txt:1: 'walk' goal out of range"},
        {"1 look 1e999 0\n", "run.txt:1: 'look' needs two numbers"},
        {"1 turn door1 nan\n", "run.txt:1: 'turn' needs the degrees"},
        {bytes("1 look 5\0" "00 0\n"), "run.txt:1: the line holds a NUL byte"},
        {bytes("0 quit\n# \0\n"), "run.txt:2: the line holds a NUL byte"},
        // The devices' own lines, as recordings write them.
        {"1 keydown pad:zz\n", "run.txt:1: unknown key 'pad:zz'"},
        {"1 mouse down 4 10 10\n", "run.txt:1: mouse button must be 1, 2 or 3"},
        {"1 mouse move 1.5 0 0 0\n", "run.txt:1: 'mouse move' needs whole numbers"},
        {"1 mouse hover\n", "run.txt:1: 'mouse' takes move, down, up or leave"},
        {"1 touch 3 tap 0 0\n", "run.txt:1: 'touch' takes down, move or up"},
        {"1 pad leftx 40000\n", "run.txt:1: a pad axis takes a whole number in -32768..32767"},
        {"1 pad wiggle\n", "run.txt:1: 'pad' takes connect, disconnect, or an axis"},
        {"1 focus maybe\n", "run.txt:1: 'focus' takes lost or gained"},
        {"1 screen 0 720\n", "run.txt:1: a screen is 1..16384 pixels each way"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> ev;
        std::string err;
        EXPECT_FALSE(parseScript(c.text, "run.txt", ev, err)) << c.text;
        // The parser must hand back a single line without a newline of its own, even where the
        // script text holds several lines.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 0) << "one line";
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    std::vector<ScriptEvent> ev;
    std::string err;
    // The second line is due before the first, so this input also tests the sorting: the times
    // come out as 0.5, 1, 2, 3, 4. That puts the press at index 2 and the hold at index 3.
    ASSERT_TRUE(parseScript("2 press HandButton # take it\n0.5 stick 0 1\n1 look 30 -5\n3 hold Pick 1.5\n4 key e\n",
                            "ok.txt", ev, err))
        << err;
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, ScriptEvent::Kind::Stick) << "sorted by time";
    // The trailing "# take it" must not end up in the target.
    EXPECT_EQ(ev[2].target, "HandButton");
    EXPECT_DOUBLE_EQ(ev[3].duration, 1.5);
}

// A recording writes each event as a line that reads back to the same event, floats to the bit.
TEST(Scripts, EveryDeviceEventReadsBackAsItWasWritten) {
    // The values sit where a careless round trip loses something: 1.00000012 is the next float
    // above 1, -32768 is the lowest pad axis value, and the touch id is -(2^53 + 1), which a
    // double cannot hold exactly.
    const char* text =
        "0.016666 mouse move 640 360 -4 2\n0.5 mouse down 3 1 719\n0.5 mouse leave\n"
        "0.75 touch -9007199254740993 up 0.2345678 1.00000012\n1 pad rightx -32768\n1 pad disconnect\n"
        "1.25 keydown pad:righttrigger\n2 focus lost\n3 screen 1920 1080\n4 look 0.1 -3.33333325\n";
    std::vector<ScriptEvent> first, again;
    std::string err;
    ASSERT_TRUE(parseScript(text, "rec.txt", first, err)) << err;
    std::string written;
    for (const ScriptEvent& e : first) written += formatScriptLine(e) + "\n";
    // The comparison is between the two parsed lists, not the two texts, so the writer is free to
    // spell a line differently as long as it means the same event.
    ASSERT_TRUE(parseScript(written, "again.txt", again, err)) << err << "\n" << written;
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); i++) {
        SCOPED_TRACE(written);
        const ScriptEvent &a = first[i], &b = again[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.target, b.target);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.dx, b.dx);
        EXPECT_EQ(a.dy, b.dy);
        EXPECT_EQ(a.button, b.button);
        EXPECT_EQ(a.finger, b.finger);
        // Time is the one field allowed to change. It may come back less than a microsecond early
        // but not late: 0.016666 may return as 0.0166655, not as 0.016667.
        EXPECT_LE(b.time, a.time) << "never due later than it was taken";
        EXPECT_GT(b.time, a.time - 1e-6);
    }
}

TEST(Scripts, ABadScriptFileExitsTwoFromTheProgram) {
    TempDir dir;
    std::string path = dir.path() + "/bad.txt";
    std::ofstream(path) << "0 stick 0 1\n1 jump\n";
    Result r = run({"--headless", "--script", path, "--prefs-dir", dir.path()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(path + ":2: unknown action 'jump'"), std::string::npos) << r.err;
    // This file is never created: a script that cannot be opened ends with the same exit code as
    // one that cannot be parsed.
    Result missing = run({"--headless", "--script", dir.path() + "/none.txt", "--prefs-dir", dir.path()});
    EXPECT_EQ(missing.code, 2);
}

TEST(Scripts, SourcesThatAreNoScriptFileAreRefusedBeforeTheRun) {
    TempDir dir;
    struct Case {
        // /dev/zero never reaches an end, so the reader has to give up at its size limit; waiting
        // for the end of the file would hang the test.
        std::string path, reason;
    } cases[] = {
        {dir.path(), dir.path() + ": is a folder, not a script file"},
        {"/dev/zero", "/dev/zero: longer than 64 MiB; not a script file"},
    };
    for (const Case& c : cases) {
        // With 0 seconds to run, the refusal has to come from loading the script and not from
        // anything played.
        Result r = run({"--headless", "--seconds", "0", "--script", c.path, "--prefs-dir", dir.path()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST(HeadlessRuns, ATraceThatCannotBeWrittenFailsTheRunAndGivesNoHash) {
    TempDir prefs;
    // On Linux /dev/full opens normally and fails each write with "no space left", so this reaches
    // the write error and not the open error.
    Result r = run({"--headless", "--scene", "Demo", "--seconds", "2", "--trace", "/dev/full", "--prefs-dir",
                    prefs.path()});
    // A failed run gives 1, as distinct from the 2 that bad arguments and bad scripts give.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write trace file /dev/full: No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("trace hash"), std::string::npos) << "a hash of lines that never reached the file";
}

// Returns what follows the 11 characters of "trace hash " up to the end of the output, or an empty
// string when no hash was printed.
std::string hashOf(const std::string& out) {
    size_t at = out.find("trace hash ");
    return at == std::string::npos ? "" : out.substr(at + 11);
}

TEST(HeadlessRuns, TheSameSeedAndScriptGiveTheSameTrace) {
    TempDir dir;
    std::string script = dir.path() + "/s.txt";
    // All three inputs fall within the 5 s that each run lasts.
    std::ofstream(script) << "0.5 stick 0 1\n1 press Lamp\n2 key e\n";
    // Plays one run with its own trace file name, so that a.jsonl is still there to be read after
    // the later runs.
    auto once = [&](const std::string& seed, const std::string& name) {
        TempDir prefs;  // fresh settings each time: the demo counts visits
        Result r = run({"--headless", "--scene", "Demo", "--seconds", "5", "--seed", seed, "--script", script, "--trace",
                        dir.path() + "/" + name, "--prefs-dir", prefs.path()});
        EXPECT_EQ(r.code, 0) << r.err;
        return hashOf(r.out);
    };
    // The first two runs share seed and script and must agree; the third changes nothing but the
    // seed, apart from the file names and folders.
    std::string a = once("11", "a.jsonl"), b = once("11", "b.jsonl"), c = once("12", "c.jsonl");
    // Without this check two runs that printed no hash would compare as equal empty strings and
    // pass.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the seed reaches the random draws";
    std::ifstream f(dir.path() + "/a.jsonl");
    std::string first;
    std::getline(f, first);
    // Looks into the file itself, since the hash alone would not show that trace lines were
    // written there.
    EXPECT_EQ(first.rfind("{\"frame\":", 0), 0u) << first;
}

}  // namespace
}  // namespace moat::test

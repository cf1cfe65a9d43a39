// A window run recorded with --record-inputs replays headless to the same trace, line for line; a
// recording that is missing or damaged is refused with the file, the line and the reason.
#include <gtest/gtest.h>
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "tests/support/fixture.h"
#include "tests/support/window_fixture.h"

namespace moat::test {
namespace {

struct Result {
    int code;
    std::string out, err;
};

Result run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runMain(args, out, err);
    return {code, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool has(const std::vector<std::string>& ls, const std::string& part) {
    for (const std::string& l : ls)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event keyEvent(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

void click(int x, int y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y;
    move.motion.xrel = 3;
    move.motion.yrel = -2;
    push(move);
    push(mouseButton(true, x, y));
    push(mouseButton(false, x, y));
}

// A player's inputs as SDL delivers them to the window: a finger on the screen, a lost focus, a key,
// and clicks on Play and on the difficulty it offers. All within 4 s of the window opening: the run's
// 300 frames of 1/60 s take longer than that after the scene is built, so nothing is pushed while the
// window closes.
void play(const std::atomic<bool>& stop) {
    using namespace std::chrono_literals;
    while (!stop && !SDL_WasInit(SDL_INIT_VIDEO)) std::this_thread::sleep_for(20ms);
    auto pause = [&](auto d) {
        if (!stop) std::this_thread::sleep_for(d);
    };
    pause(500ms);
    push(finger(SDL_FINGERDOWN, 0.2f, 0.7f));
    push(finger(SDL_FINGERMOTION, 0.2345678f, 0.6f));
    push(finger(SDL_FINGERUP, 0.2345678f, 0.6f));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    push(keyEvent(SDL_SCANCODE_I, true));
    push(keyEvent(SDL_SCANCODE_I, false));
    for (int i = 0; i < 4 && !stop; i++) {
        click(250, 340);  // Play
        pause(400ms);
        click(272, 262);  // Normal
        pause(400ms);
    }
}

// The run's lines of a trace that are not the recorded inputs themselves: what the game did.
std::vector<std::string> gameLines(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    for (const std::string& l : trace)
        if (l.find("\"event\":\"script\"") == std::string::npos) out.push_back(l);
    return out;
}

TEST(InputRecording, AWindowRunReplaysHeadlessToTheSameTraceLineForLine) {
    if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    // Settings and a key map of the player's own, which the replay must bring along.
    std::ofstream(dir.path() + "/settings.ini") << "GDPRconsent=1\nGDPRoption=1\nintroOnOff=1\n";
    std::ofstream(dir.path() + "/controls.ini") << "forward = i\n";
    const std::string rec = dir.path() + "/run.rec", t1 = dir.path() + "/window.jsonl", t2 = dir.path() + "/replay.jsonl";

    std::atomic<bool> stop{false};
    std::thread player(play, std::cref(stop));
    Result recorded = run({"--scene", "Menu", "--seconds", "5", "--prefs-dir", dir.path(), "--audio", "none",
                           "--record-inputs", rec, "--trace", t1});
    stop = true;
    player.join();
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    EXPECT_NE(recorded.out.find("play it again with: moathouse --replay " + rec), std::string::npos) << recorded.out;

    const std::vector<std::string> file = lines(rec);
    for (const char* want : {"#@ seed ", "#@ scene Menu", "#@ setting introOnOff 1", "#@ controls forward = i",
                             "#@ trace-cats 3ff", " keydown i", " mouse move 250 340 3 -2", " mouse down 1 250 340",
                             " mouse up 1 272 262", " touch 42 down 0.2 0.7", " touch 42 move 0.2345678 0.6",
                             " focus lost", "#@ end 300 "})
        EXPECT_TRUE(has(file, want)) << "the recording has no line with '" << want << "':\n" << slurp(rec);
    const std::vector<std::string> window = lines(t1);
    EXPECT_TRUE(has(window, "\"event\":\"click\",\"name\":\"PlayButton\"")) << "the clicks reached the menu";

    const std::string settingsAfterRun = slurp(dir.path() + "/settings.ini");
    Result replayed = run({"--replay", rec, "--trace", t2});
    ASSERT_EQ(replayed.code, 0) << replayed.err << replayed.out;
    EXPECT_NE(replayed.out.find("the replay matches the recorded run"), std::string::npos) << replayed.out;
    const std::vector<std::string> headless = lines(t2);
    ASSERT_EQ(window.size(), headless.size());
    for (size_t i = 0; i < window.size(); i++) ASSERT_EQ(window[i], headless[i]) << "trace line " << i + 1;
    EXPECT_EQ(slurp(dir.path() + "/settings.ini"), settingsAfterRun) << "a replay keeps to a folder of its own";

    // Without the mouse the menu does nothing: the run goes another way, and the replay says so.
    std::ofstream cut(dir.path() + "/cut.rec");
    for (const std::string& l : file)
        if (l.find(" mouse ") == std::string::npos) cut << l << "\n";
    cut.close();
    const std::string t3 = dir.path() + "/cut.jsonl";
    Result other = run({"--replay", dir.path() + "/cut.rec", "--trace", t3});
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.err.find("the replay went another way than the recorded run"), std::string::npos) << other.err;
    EXPECT_NE(gameLines(lines(t3)), gameLines(window)) << "the game itself went another way";
}

TEST(InputRecording, AMissingOrDamagedRecordingIsRefusedWithTheReason) {
    TempDir dir;
    const std::string head = "#@ recording 1\n#@ seed 3\n#@ scene Splash\n";
    struct Case {
        std::string name, text, reason;
    } cases[] = {
        {"missing.rec", "", "missing.rec: no such file"},
        {"script.rec", "0.5 key e\n", "script.rec: not an input recording"},
        {"version.rec", "#@ recording 9\n#@ seed 3\n#@ scene Splash\n", "version.rec:1: a recording of another version"},
        {"seed.rec", "#@ recording 1\n#@ seed -3\n#@ scene Splash\n", "seed.rec:2: the seed is not a whole number"},
        {"line.rec", head + "0.1 mouse down 7 1 1\n", "line.rec:4: mouse button must be 1, 2 or 3"},
        {"controls.rec", head + "#@ controls hand = %4\n", "controls.rec:4: a damaged controls line"},
        {"end.rec", head + "#@ end 10\n", "end.rec:4: the end line is damaged"},
        {"what.rec", head + "#@ colour blue\n", "what.rec:4: unknown recording line 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path() + "/" + c.name;
        if (!c.text.empty()) std::ofstream(path) << c.text;
        Result r = run({"--replay", path});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("moathouse: cannot replay: " + dir.path() + "/" + c.reason), std::string::npos) << r.err;
    }
    Result folder = run({"--replay", dir.path()});
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;

    // A recording without its end (the recorded run crashed) still plays, past its last input.
    const std::string cut = dir.path() + "/cut.rec";
    std::ofstream(cut) << head << "#@ trace-cats 3ff\n0.5 keydown e\n";
    Result r = run({"--replay", cut});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("has no end line (the recorded run did not finish); playing 30 s past its last input"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("replayed 1830 frames"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace moat::test

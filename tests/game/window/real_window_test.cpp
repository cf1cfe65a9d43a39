// A launch in a real window driven by real input (xdotool): the splash, the privacy question, Normal,
// Play and Continue, the game scene; then a relaunch that shows Normal chosen. It sits in a window
// folder, which runs alone: real clicks and a loaded machine's slow frames must not meet other runs.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/game.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Our own window: other tests may have windows of the same name open on the display.
std::string win(bool sync = false) {
    return "xdotool search " + std::string(sync ? "--sync " : "") + "--pid " + std::to_string(getpid()) +
           " --name Moathouse";
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Clicks at window point (x, y) from the top left, again every second until `file` holds `text`.
std::string clickUntil(int x, int y, const std::string& file, const std::string& text, const std::string& before = {}) {
    std::string click = win() + " mousemove --window %1 " + std::to_string(x) + " " +
                        std::to_string(y) + " click 1";
    std::string first = before.empty() ? "" : before + "; sleep 0.7; ";
    return "for i in $(seq 1 25); do grep -q '" + text + "' '" + file + "' 2>/dev/null && break; " + first + click +
           "; sleep 1; done";
}

TEST(RealWindowMenu, FromTheSplashToTheGameAndBackToNormalAtTheNextLaunch) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: real-window tests run under xvfb-run";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_FAIL() << "xdotool is missing (scripts/setup)";
    TempDir dir;
    const std::string settings = dir.path() + "/settings.ini";
    const std::string play = win() + " mousemove --window %1 250 340 click 1";
    // A second press of Continue, in case a loaded machine dropped the first, finds the loading cover.
    const std::string cont = win() + " mousemove --window %1 408 636 click 1";
    // After the splash: answer the question, open the options, choose Normal, start the night.
    const std::string driver = "(" + win(true) + " >/dev/null; sleep 15; " +
                               clickUntil(470, 460, settings, "GDPRoption=1") + "; " +
                               clickUntil(272, 262, settings, "DifficultyData=1", play) +
                               "; sleep 0.5; " + cont + "; sleep 1.5; " + cont + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(driver.c_str()), 0);
    std::ostringstream out, err;
    const std::string trace = dir.path() + "/trace.jsonl";
    int code = runMain({"--seconds", "45", "--prefs-dir", dir.path(), "--audio", "none", "--trace", trace,
                        "--trace-cats", "scene"},
                       out, err);
    EXPECT_EQ(code, 0) << err.str();
    const std::string loads = slurp(trace);
    EXPECT_NE(loads.find("\"name\":\"Menu\""), std::string::npos) << loads;
    EXPECT_NE(loads.find("\"name\":\"Scene\""), std::string::npos) << loads;
    const std::string stored = slurp(settings);
    EXPECT_NE(stored.find("DifficultyData=1"), std::string::npos) << stored;
    EXPECT_NE(stored.find("GDPRconsent=1"), std::string::npos) << stored;

    // The relaunch: no question, and Normal lit in the options. Play is pressed by a script on the
    // game's own clock, as the screenshot is taken, so a loaded machine cannot make the two miss.
    const std::string shot = dir.path() + "/options.png";
    const std::string script = dir.path() + "/relaunch.txt";
    std::ofstream(script) << "1.5 press PlayButton\n";
    std::ostringstream out2, err2;
    code = runMain({"--scene", "Menu", "--seconds", "6", "--script", script, "--screenshot", "4", shot, "--prefs-dir",
                    dir.path(), "--audio", "none"},
                   out2, err2);
    EXPECT_EQ(code, 0) << err2.str();
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot";
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 3; };
    // The chips' lit red against the unlit grey, sampled off their words.
    const unsigned char* normal = at(w * 215 / 1280, h * 245 / 720);
    const unsigned char* easy = at(w * 85 / 1280, h * 245 / 720);
    EXPECT_GT(normal[0], normal[1] + 40) << "Normal is not lit";
    EXPECT_LT(easy[0], easy[1] + 25) << "Easy is still lit";
    stbi_image_free(px);
}

// A script's F12 takes the picture a real F12 takes, into the data folder.
TEST(RealWindow, AScriptedF12TakesAScreenshot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: real-window tests run under xvfb-run";
    TempDir dir;
    std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\n";
    const std::string script = dir.path() + "/shot.txt";
    std::ofstream(script) << "1 key f12\n";
    std::ostringstream out, err;
    int code = runMain({"--scene", "Menu", "--seconds", "2", "--script", script, "--prefs-dir", dir.path(), "--audio",
                        "none"},
                       out, err);
    EXPECT_EQ(code, 0) << err.str();
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        pictures += name.rfind("moathouse-", 0) == 0 && entry.path().extension() == ".png";
    }
    EXPECT_EQ(pictures, 1);
}

}  // namespace
}  // namespace moat::test

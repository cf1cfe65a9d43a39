// The autopilot played through the program itself (headless, `--autoplay`), its readable log read
// back: every step walked to along the paths and done with the HUD's buttons, no object carried.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

struct Autoplayed {
    int code = -1;
    std::vector<std::string> log;
    std::string err;
    int find(const std::string& part, int from = 0) const {
        for (int i = std::max(from, 0); i < static_cast<int>(log.size()); i++)
            if (log[i].find(part) != std::string::npos) return i;
        return -1;
    }
};

Autoplayed autoplay(const std::string& escape, double seconds, const std::string& settings, const std::string& seed) {
    TempDir prefs;
    std::ofstream(prefs.path() + "/settings.ini") << settings;
    std::ostringstream o, e;
    Autoplayed r;
    r.code = runMain({"--headless", "--autoplay", escape, "--seed", seed, "--seconds", std::to_string(seconds),
                      "--prefs-dir", prefs.path()},
                     o, e);
    r.err = e.str();
    std::istringstream lines(o.str());
    for (std::string line; std::getline(lines, line);) r.log.push_back(line);
    return r;
}

// Practice, item layout 1, seed 3: the shutter's power for the car, walked in order from the start
// bedroom (a bear trap by the cellar shelf is looked down at and its release held). Each step is logged
// as it is gone for and as it is done, with the time and the day.
TEST(Autoplay, PracticeLayoutOneWalksThePowerChainInOrder) {
    Autoplayed r = autoplay("car", 260, "DifficultyData=4\nintroOnOff=1\nrandomNR=0\n", "3");
    std::string all;
    for (const std::string& l : r.log) all += l + "\n";
    EXPECT_EQ(r.code, 3) << "the run ends before the way out, and says so\n" << all;
    ASSERT_GE(r.find("the car escape in item layout 1"), 0) << all;
    int at = 0;
    for (const char* step : {"out of the start bedroom through the vent", "the lockpick", "the cellar door in the hall",
                             "the well crank", "the shed key", "the shed: its padlock", "the padlock key"}) {
        const int going = r.find(std::string("going for ") + step, at);
        const int done = r.find(std::string("done: ") + step, going);
        ASSERT_GE(going, 0) << "never went for " << step << "\n" << all;
        ASSERT_GT(done, going) << "never did " << step << "\n" << all;
        at = done;
    }
    // Every line says when and on which day.
    for (const std::string& l : r.log) {
        if (l.rfind("[", 0) == 0) {
            EXPECT_NE(l.find(" s, day 1] "), std::string::npos) << l;
        }
    }
    EXPECT_NE(all.find("did not finish within 260 s"), std::string::npos) << all;
}

}  // namespace
}  // namespace moat::test

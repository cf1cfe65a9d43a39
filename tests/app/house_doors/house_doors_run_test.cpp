// A scripted run of the game scene through the program itself: out of the start bedroom by the vent,
// the master bedroom's door and a drawer of its chest opened with the door button, the trace read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_doors/";

struct RunTrace {
    int code = -1;
    std::string err;
    std::vector<std::string> lines;

    // The first line at or after `from` holding every one of `parts`; -1 when there is none.
    int find(std::initializer_list<std::string> parts, int from = 0) const {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); i++) {
            bool all = true;
            for (const std::string& p : parts) all = all && lines[i].find(p) != std::string::npos;
            if (all) return i;
        }
        return -1;
    }
    int count(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (int i = find(parts); i >= 0; i = find(parts, i + 1)) n++;
        return n;
    }
};

// Day 1 with the intro off, in Practice so the old people cannot end the run early.
RunTrace play(const std::string& script, double seconds) {
    TempDir prefs, out;
    std::ofstream(prefs.path() + "/settings.ini") << "DifficultyData=4\nintroOnOff=1\n";
    const std::string trace = out.path() + "/trace.jsonl";
    std::ostringstream o, e;
    RunTrace r;
    r.code = runMain({"--headless", "--scene", "Scene", "--seed", "3", "--seconds", std::to_string(seconds), "--script",
                      kRuns + script, "--trace", trace, "--prefs-dir", prefs.path()},
                     o, e);
    r.err = e.str();
    std::ifstream f(trace);
    for (std::string line; std::getline(f, line);) r.lines.push_back(line);
    return r;
}

TEST(HouseDoorsRun, ThePlayerOpensTheMasterBedroomDoorAndADrawerOfItsChest) {
    RunTrace r = play("bedroom_door_and_drawer.txt", 90);
    ASSERT_EQ(r.code, 0) << r.err;
    const int walks = r.count({"\"event\":\"walk\"", "\"result\""});
    EXPECT_EQ(walks, 9);
    EXPECT_EQ(r.count({"\"event\":\"walk\"", "\"result\":\"arrived\""}), walks) << "every walk arrives";

    // Through the duct into the hall first: the bedroom door is reached from the hall side.
    const int outOfDuct = r.find({"\"event\":\"crawlHiding\"", "\"hiding\":false"});
    ASSERT_GE(outOfDuct, 0);

    // The first press of the door button is aimed at door9 and swings it open.
    const int press = r.find({"\"event\":\"click\"", "\"name\":\"openDoorButton\""}, outOfDuct);
    ASSERT_GT(press, outOfDuct);
    EXPECT_GE(r.find({"\"event\":\"doorButton\"", "\"target\":\"door9\""}, press), press);
    const int opening = r.find({"\"door\":\"door9\"", "\"step\":\"open\"", "\"class\":\"OpenCloseDoors\""}, press);
    ASSERT_GT(opening, press);
    const int opened = r.find({"\"door\":\"door9\"", "\"step\":\"opened\"", "\"tag\":\"innerdooropen\""}, opening);
    ASSERT_GT(opened, opening);

    // In the room, the second press is aimed at a drawer, which slides out.
    const int second = r.find({"\"event\":\"click\"", "\"name\":\"openDoorButton\""}, opened);
    ASSERT_GT(second, opened) << "the aim rests on the drawer and the button is offered";
    EXPECT_EQ(r.find({"\"event\":\"press-missed\"", "\"name\":\"openDoorButton\""}), -1);
    EXPECT_GE(r.find({"\"event\":\"doorButton\"", "\"action\":\"lodaUt\""}, second), second);
    const int slides = r.find({"\"event\":\"door\"", "\"step\":\"open\"", "\"class\":\"OpenCloseLoda1\""}, second);
    ASSERT_GT(slides, second);
    EXPECT_GT(r.find({"\"event\":\"door\"", "\"step\":\"opened\"", "\"class\":\"OpenCloseLoda1\"", "\"tag\":\"drawerUte\""},
                     slides),
              slides);
}

}  // namespace
}  // namespace moat::test

// A scripted run of the game through the program itself (headless, a script of inputs, the trace read
// back): on day 1 the player walks out into the upper hall where the old woman walks; she sees him,
// runs at him and takes him; his capture sequence hands the day over, the house is reset and he wakes
// on day 2.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_capture/";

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
    static double number(const std::string& line, const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos ? NAN : std::stod(line.substr(at + key.size() + 3));
    }
};

RunTrace play(const std::string& script, double seconds) {
    TempDir prefs, out;
    std::ofstream(prefs.path() + "/settings.ini") << "DifficultyData=1\nintroOnOff=1\n";
    const std::string trace = out.path() + "/trace.jsonl";
    std::ostringstream o, e;
    RunTrace r;
    r.code = runMain({"--headless", "--scene", "Scene", "--seed", "3", "--seconds", std::to_string(seconds), "--script",
                      kRuns + script, "--trace", trace, "--trace-cats", "game,scene,seq", "--prefs-dir", prefs.path()},
                     o, e);
    r.err = e.str();
    std::ifstream f(trace);
    for (std::string line; std::getline(f, line);) r.lines.push_back(line);
    return r;
}

TEST(HouseCaptureRun, WalksIntoHerPatrolIsCaughtAndWakesOnDayTwo) {
    const RunTrace r = play("caught_on_day_one.txt", 150);
    ASSERT_EQ(r.code, 0) << r.err;

    const int day1 = r.find({"\"event\":\"titleCard\"", "\"day\":1"});
    const int chase = r.find({"\"event\":\"brimlaChase\""}, day1);
    const int take = r.find({"\"event\":\"brimlaCapture\""}, chase);
    const int capture = r.find({"\"event\":\"capture\"", "\"request\":\"brimlaTakePlayer\""}, take);
    const int handOver = r.find({"\"event\":\"ToEndDay\""}, capture);
    const int endDay = r.find({"\"event\":\"endDay\""}, handOver);
    const int reset = r.find({"\"event\":\"resetDays\""}, endDay);
    const int day2 = r.find({"\"event\":\"titleCard\"", "\"day\":2"}, reset);
    ASSERT_GE(day1, 0);
    ASSERT_GT(chase, day1) << "she never chased him";
    ASSERT_GT(take, chase) << "she never took him";
    ASSERT_GT(capture, take);
    ASSERT_GT(handOver, capture);
    ASSERT_GT(endDay, handOver);
    ASSERT_GT(reset, endDay);
    ASSERT_GT(day2, reset);

    // The waits: the capture sequence hands over 2.8 s after it starts, the reset comes 3.5 s later.
    EXPECT_NEAR(RunTrace::number(r.lines[handOver], "time") - RunTrace::number(r.lines[capture], "time"), 2.8, 0.05);
    EXPECT_NEAR(RunTrace::number(r.lines[reset], "time") - RunTrace::number(r.lines[endDay], "time"), 3.5, 0.05);
    // One capture, one end of the day, no game over, and nothing ignored on the way.
    EXPECT_EQ(r.count({"\"event\":\"capture\""}), 1);
    EXPECT_EQ(r.count({"\"event\":\"endDay\""}), 1);
    EXPECT_EQ(r.count({"\"event\":\"gameOver\""}), 0);
    EXPECT_EQ(r.count({"\"event\":\"titleCard\"", "\"day\":3"}), 0);
}

}  // namespace
}  // namespace moat::test

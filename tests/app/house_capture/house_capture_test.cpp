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

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_capture/";

RunTrace play(const std::string& script, double seconds) {
    // Her run: the old man, who would be hunting too, is left out by the menu's choice.
    return playHouse(kRuns + script, seconds,
                     RunSetup{"DifficultyData=1\nintroOnOff=1\nbrimlagrampsboth=1\n", "3", "game,scene,seq"});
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
    // One capture by her, one end of the day before day 2, no game over, and nothing ignored on the
    // way. Standing still on day 2 he may be stared down by the third enemy later in the run; the old
    // woman does not take him again.
    EXPECT_EQ(r.count({"\"event\":\"capture\"", "\"request\":\"brimlaTakePlayer\""}), 1);
    const int next = r.find({"\"event\":\"capture\""}, capture + 1);
    if (next >= 0) {
        EXPECT_GT(next, day2);
        EXPECT_NE(r.lines[next].find("vorthessaTakePlayer"), std::string::npos) << r.lines[next];
    }
    EXPECT_EQ(r.find({"\"event\":\"endDay\""}, endDay + 1) < 0 || r.find({"\"event\":\"endDay\""}, endDay + 1) > day2,
              true);
    EXPECT_EQ(r.count({"\"event\":\"gameOver\""}), 0);
    EXPECT_EQ(r.count({"\"event\":\"captureIgnored\""}), 0);
}

}  // namespace
}  // namespace moat::test

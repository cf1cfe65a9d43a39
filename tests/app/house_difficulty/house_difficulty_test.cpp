// A scripted run of the game through the program itself (headless, a script of inputs, the trace read
// back): on day 1 on Normal, with both old people and the third enemy about, a player who gets up when
// the controls come back and walks straight out through the vent, down the main stair and to the front
// door is caught on the way, within the first half minute of game time. scripts/difficulty-walk plays
// the same walk over many seeds and every difficulty (docs/difficulty.md).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kWalk = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_difficulty/straight_walk.txt";

TEST(HouseDifficultyRun, OnNormalTheStraightWalkIsCaughtWithinHalfAMinuteOfTheControls) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const RunTrace r = playHouse(kWalk, 60, RunSetup{"DifficultyData=1\nintroOnOff=1\nbrimlagrampsboth=0\n", seed,
                                                         "game,ui,obj"});
        ASSERT_EQ(r.code, 0) << r.err;
        const int day1 = r.find({"\"event\":\"titleCard\"", "\"day\":1"});
        const int controls = r.find({"\"event\":\"show\"", "\"name\":\"JoystickParent\""}, day1);
        ASSERT_GE(day1, 0);
        ASSERT_GT(controls, day1) << "the controls never came back";
        // The first walk starts after the controls are back, or the player would lie in bed through it.
        EXPECT_GT(r.find({"\"event\":\"script\"", "\"action\":\"walk\""}), controls);

        const int capture = r.find({"\"event\":\"capture\""}, controls);
        ASSERT_GT(capture, controls) << "not caught on the straight walk";
        const int day2 = r.find({"\"event\":\"titleCard\"", "\"day\":2"}, controls);
        EXPECT_TRUE(day2 < 0 || capture < day2) << "caught on day 1";
        const double after = RunTrace::number(r.lines[capture], "time") - RunTrace::number(r.lines[controls], "time");
        // Out of the vent (where no one sees him) takes some 6 s; the walk to the door another 10 s.
        EXPECT_GT(after, 5.0) << r.lines[capture];
        EXPECT_LT(after, 30.0) << r.lines[capture];
        // By one of the hunters, not by a fall or a creature.
        const std::string& line = r.lines[capture];
        EXPECT_TRUE(line.find("brimlaTakePlayer") != std::string::npos ||
                    line.find("granpaTakePlayer") != std::string::npos ||
                    line.find("vorthessaTakePlayer") != std::string::npos ||
                    line.find("playerIsShot") != std::string::npos)
            << line;
    }
}

}  // namespace
}  // namespace moat::test

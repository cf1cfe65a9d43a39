// The third enemy in the real game scene, through the program itself (headless, a script of inputs,
// the trace read back): she appears in front of the player; kept looking at, she takes him; looked
// away from, she is gone.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_hazards/";

RunTrace play(const std::string& script, double seconds) {
    return playHouse(kRuns + script, seconds, RunSetup{"DifficultyData=4\nintroOnOff=1\n", "3", "game,ui"});
}

TEST(HouseThirdEnemy, KeptLookingAtSheTakesThePlayer) {
    const RunTrace r = play("stared_down.txt", 90);
    ASSERT_EQ(r.code, 0) << r.err;
    const int appears = r.find({"\"event\":\"vorthessaAppears\""});
    ASSERT_GE(appears, 0) << "she never came";
    // In front of him, in the upper hall, on its floor.
    EXPECT_NEAR(RunTrace::number(r.lines[appears], "y"), 6.5, 0.2);
    EXPECT_GT(RunTrace::number(r.lines[appears], "z"), 10);
    const int stare = r.find({"\"event\":\"vorthessaStare\""}, appears);
    ASSERT_GT(stare, appears);
    EXPECT_NEAR(RunTrace::number(r.lines[stare], "distance"), 7, 0.6);
    const int taken = r.find({"\"event\":\"capture\"", "\"request\":\"vorthessaTakePlayer\""}, stare);
    ASSERT_GT(taken, stare) << "the stare never took him";
    // Practice: five seconds of staring.
    EXPECT_NEAR(RunTrace::number(r.lines[taken], "time") - RunTrace::number(r.lines[stare], "time"), 5.0, 0.1);
    EXPECT_GT(r.find({"\"event\":\"ToEndDay\""}, taken), taken);
    EXPECT_GT(r.find({"\"event\":\"titleCard\"", "\"day\":2"}, taken), taken);
    EXPECT_EQ(r.find({"\"event\":\"vorthessaGone\""}, appears), -1) << "she went before she took him";
}

TEST(HouseThirdEnemy, LookedAwayFromSheIsGone) {
    const RunTrace r = play("looks_away.txt", 90);
    ASSERT_EQ(r.code, 0) << r.err;
    const int stare = r.find({"\"event\":\"vorthessaStare\""});
    ASSERT_GE(stare, 0);
    const int gone = r.find({"\"event\":\"vorthessaGone\""}, stare);
    ASSERT_GT(gone, stare) << "she stayed";
    EXPECT_LT(RunTrace::number(r.lines[gone], "time") - RunTrace::number(r.lines[stare], "time"), 3.0);
    EXPECT_EQ(r.find({"\"event\":\"capture\""}), -1);
}

}  // namespace
}  // namespace moat::test

// Bear traps in the real game scene, through the program itself (headless, a script of inputs, the
// trace read back): the old woman drops a fresh trap after a search; the player walks into it, she
// hears it, and he frees himself by holding the release button while he looks down at it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_traps/";

TEST(HouseBearTraps, ThePlayerStepsIntoADroppedTrapIsHeardAndHoldsTheButtonToGetFree) {
    // Easy: she drops traps (in Practice she does not).
    const RunTrace r = playHouse(kRuns + "dropped_trap.txt", 90, RunSetup{"DifficultyData=0\nintroOnOff=1\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The laid trap on the shed path first: caught, heard, released after two seconds of holding.
    const int first = r.find({"\"event\":\"bearTrapCaught\""});
    ASSERT_GE(first, 0);
    EXPECT_NEAR(RunTrace::number(r.lines[first], "z"), -12, 0.01);
    const int firstFree = r.find({"\"event\":\"bearTrapReleased\""}, first);
    ASSERT_GT(firstFree, first);

    // Her drop after the search.
    const int search = r.find({"\"event\":\"brimlaSearchEnd\""}, firstFree);
    ASSERT_GT(search, firstFree) << "she never searched where the trap snapped";
    const int drop = r.find({"\"event\":\"brimlaBearTrap\""}, search);
    ASSERT_GT(drop, search) << "she dropped no trap";
    const int laid = r.find({"\"event\":\"bearTrapLaid\""}, drop);
    ASSERT_GT(laid, drop);

    // He walks into it where it lies, and she hears it.
    const int caught = r.find({"\"event\":\"bearTrapCaught\""}, laid);
    ASSERT_GT(caught, laid) << "the dropped trap caught no one";
    EXPECT_NEAR(RunTrace::number(r.lines[caught], "x"), RunTrace::number(r.lines[laid], "x"), 1.0);
    EXPECT_NEAR(RunTrace::number(r.lines[caught], "z"), RunTrace::number(r.lines[laid], "z"), 1.0);
    const int alert = r.find({"\"event\":\"noise-alert\"", "\"source\":\"bearTrap\"", "\"heard\":true"}, laid);
    ASSERT_GE(alert, laid);
    EXPECT_GT(r.find({"\"event\":\"brimlaHears\""}, alert), alert);

    // Held until the button has been held for two seconds.
    const int hold = r.find({"\"action\":\"hold\"", "\"target\":\"beartrapButton\""}, caught);
    ASSERT_GT(hold, caught);
    const int free = r.find({"\"event\":\"bearTrapReleased\""}, hold);
    ASSERT_GT(free, hold) << "the button never freed him";
    EXPECT_NEAR(RunTrace::number(r.lines[free], "time") - RunTrace::number(r.lines[hold], "time"), 2.0, 0.1);
    const int taken = r.find({"\"event\":\"capture\""}, caught);
    EXPECT_TRUE(taken < 0 || taken > free) << "she took him before he was free";
}

}  // namespace
}  // namespace moat::test

// The game scene stays whole whatever its inputs: runs through the program itself, their traces read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/reliability/";

TEST(HouseInputs, LookDragsAsBigAsAFloatLeaveThePlayerWholeAndWalking) {
    RunTrace r = playHouse(kRuns + "look_overflow.txt", 60);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GE(r.count({"\"event\":\"nonfinite\"", "\"field\":\"look\""}), 1) << "the drag was dropped, and said so";
    const int walk = r.find({"\"event\":\"walk\"", "\"result\""});
    ASSERT_GE(walk, 0);
    EXPECT_NE(r.lines[walk].find("\"result\":\"arrived\""), std::string::npos) << r.lines[walk];
    for (const char* k : {"x", "y", "z"}) EXPECT_TRUE(std::isfinite(RunTrace::number(r.lines[walk], k))) << k;
    EXPECT_EQ(r.find({"null"}), -1) << "no NaN reached the trace: " << r.lines[std::max(r.find({"null"}), 0)];
}

}  // namespace
}  // namespace moat::test

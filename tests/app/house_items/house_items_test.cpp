// The hand in the real game scene, through the program itself (headless, a script of inputs, the
// trace read back): a vase taken from its sill, carried, dropped on the floor, and the old woman
// coming to where it landed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_items/";

// Day 1, intro off, in Practice so that a glimpse of the player does not end the run; the stored
// layout step makes the day's items layout 5. The seed has her still on her way to the creaking board
// when the vase lands (at the board already, she would take the new marker beside her for the one she
// is waiting at).
RunTrace play(const std::string& script, double seconds) {
    return playHouse(kRuns + script, seconds, RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=4\n", "24", ""});
}

TEST(HouseItems, AVaseTakenCarriedAndDroppedBringsTheOldWomanToWhereItLanded) {
    RunTrace r = play("vase_run.txt", 80);
    ASSERT_EQ(r.code, 0) << r.err;

    // Taken from the sill into the hand, at the press.
    const int press = r.find({"\"action\":\"press\"", "\"target\":\"pickUpButton\""});
    const int take = r.find({"\"event\":\"pickUp\"", "\"item\":\"vas\"", "\"object\":\"Vase1\""});
    ASSERT_GE(take, 0) << "the vase was never taken";
    ASSERT_GE(press, 0);
    EXPECT_EQ(r.lines[press].substr(0, 20), r.lines[take].substr(0, 20)) << "taken in the frame of the press";
    EXPECT_GT(r.find({"\"event\":\"show\"", "\"name\":\"vasHand\""}, press), press);
    EXPECT_GT(r.find({"\"event\":\"show\"", "\"name\":\"dropButton\""}, press), press);

    // Carried: the walk back north ends before the drop, with the vase still in the hand.
    const int drop = r.find({"\"event\":\"drop\"", "\"item\":\"vas\"", "\"copy\":\"Vase1(Clone)\""}, take);
    ASSERT_GT(drop, take);
    int walkBack = -1;
    for (int i = r.find({"\"event\":\"walk\"", "\"result\":\"arrived\""}, take); i >= 0 && i < drop;
         i = r.find({"\"event\":\"walk\"", "\"result\":\"arrived\""}, i + 1))
        walkBack = i;
    ASSERT_GT(walkBack, take);
    EXPECT_GT(RunTrace::number(r.lines[walkBack], "z"), 12.0f) << "carried up the hall";
    EXPECT_LT(r.find({"\"event\":\"hide\"", "\"name\":\"vasHand\""}, take), drop + 1);

    // It lands on the hall floor a little ahead of where it left the hand, and leaves her marker there.
    const int landed = r.find({"\"event\":\"itemLanded\"", "\"object\":\"Vase1(Clone)\""}, drop);
    ASSERT_GT(landed, drop);
    const float x = RunTrace::number(r.lines[landed], "x"), y = RunTrace::number(r.lines[landed], "y"),
                z = RunTrace::number(r.lines[landed], "z");
    EXPECT_NEAR(y, 6.5f + 0.45f, 0.3f) << "on the upper floor";
    EXPECT_LT(std::hypot(x - RunTrace::number(r.lines[drop], "x"), z - RunTrace::number(r.lines[drop], "z")), 2.0f);
    const int marker = r.find({"\"event\":\"noise-marker\"", "\"procedure\":\"M3\"", "\"created\":true"}, drop);
    ASSERT_GE(marker, drop);
    EXPECT_NEAR(RunTrace::number(r.lines[marker], "x"), x, 0.01f);
    EXPECT_NEAR(RunTrace::number(r.lines[marker], "z"), z, 0.01f);

    // She hears it and arrives at that marker: nothing else made a noise in between.
    const int hears = r.find({"\"event\":\"brimlaHears\"", "\"marker\":\"current\""}, marker);
    ASSERT_GT(hears, marker);
    const int arrives = r.find({"\"event\":\"brimlaSearch\"", "\"why\":\"noise\""}, hears);
    ASSERT_GT(arrives, hears) << "she never came to the marker";
    EXPECT_EQ(r.find({"\"event\":\"noise-marker\""}, marker + 1) < 0 ||
                  r.find({"\"event\":\"noise-marker\""}, marker + 1) > arrives,
              true)
        << "another noise came first";
    EXPECT_LT(r.find({"\"event\":\"brimlaCapture\""}), 0);
}

}  // namespace
}  // namespace moat::test

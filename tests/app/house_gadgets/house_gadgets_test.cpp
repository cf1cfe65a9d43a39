// The gadgets in the real game scene, through the program itself (headless, a script of inputs, the
// trace read back): the pepper spray under a bed, and the attic storeroom's laser tripwire.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_gadgets/";

RunTrace play(const std::string& script, double seconds) {
    return playHouse(kRuns + script, seconds, RunSetup{"DifficultyData=4\nintroOnOff=1\n", "3", "game,ui"});
}

TEST(HouseGadgets, UnderABedTheSprayLetsOutThreePuffsThenIsEmptyAndGoesWithThePlayer) {
    const RunTrace r = play("spray_under_bed.txt", 30);
    ASSERT_EQ(r.code, 0) << r.err;
    const int in = r.find({"\"action\":\"press\"", "\"target\":\"bedButton1\""});
    ASSERT_GE(in, 0);
    EXPECT_EQ(r.find({"\"event\":\"press-missed\"", "\"name\":\"bedButton1\""}), -1) << "the bed's button was not there";
    EXPECT_EQ(r.count({"\"event\":\"sprayPuff\""}), 3);
    EXPECT_GE(r.find({"\"event\":\"sprayPuff\"", "\"left\":0"}), 0);
    // Out from under the bed the spray button is gone.
    const int out = r.find({"\"action\":\"press\"", "\"target\":\"bedButton1\""}, in + 1);
    ASSERT_GT(out, in);
    EXPECT_GT(r.find({"\"event\":\"press-missed\"", "\"name\":\"sprayButton\""}, out), out);
    EXPECT_EQ(r.find({"\"event\":\"press-missed\"", "\"name\":\"sprayButton\""}), r.find({"\"event\":\"press-missed\"", "\"name\":\"sprayButton\""}, out));
}

TEST(HouseGadgets, CrossingTheStoreroomsBeamSetsOffTheGrenadeAndSheHearsIt) {
    const RunTrace r = play("tripwire.txt", 25);
    ASSERT_EQ(r.code, 0) << r.err;
    const int crossed = r.find({"\"event\":\"laserCrossed\"", "\"by\":\"Player\""});
    ASSERT_GE(crossed, 0) << "the beam never met him";
    const int blast = r.find({"\"event\":\"grenade\""}, crossed);
    ASSERT_GT(blast, crossed);
    EXPECT_NEAR(RunTrace::number(r.lines[blast], "time") - RunTrace::number(r.lines[crossed], "time"), 0.6, 0.05);
    EXPECT_GT(r.find({"\"event\":\"noise-alert\"", "\"source\":\"GrenadeNoise(Clone)\""}, blast), blast);
    EXPECT_EQ(r.count({"\"event\":\"grenade\""}), 1) << "it goes off once";
}

}  // namespace
}  // namespace moat::test

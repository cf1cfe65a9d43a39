// The teddy's way to the third enemy's key in the real game scene, through the program itself
// (headless, a script of inputs, the trace read back), for every item layout: the teddy taken where
// the layout lays it, the shelf pushed off the nursery door, the door opened, the teddy dropped into
// the crib's niche, and the key she leaves in the crib taken.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_hazards/";

struct Layout {
    int layout;
    const char* teddyStand;  // where the player is carried to take the teddy: x y z yaw
    const char* key;         // the key she leaves
    const char* keyItem;
    bool herHidden;          // kept out of the run from the start, as runs that are not about her do
};

class HouseTeddyRoute : public ::testing::TestWithParam<Layout> {};

TEST_P(HouseTeddyRoute, TheTeddyInTheCribGivesHerKey) {
    const Layout& l = GetParam();
    TempDir dir;
    const std::string script = dir.path() + "/run.txt";
    {
        std::ifstream body(kRuns + "teddy_route.txt");
        ASSERT_TRUE(body) << "no teddy_route.txt";
        std::ofstream out(script);
        if (l.herHidden) out << "16 hide Vorthessa\n";
        out << "17 carry Player " << l.teddyStand << "\n17.2 aim Teddy\n17.5 press pickUpButton\n" << body.rdbuf()
            << "\n36 aim " << l.key << "\n36.5 press pickUpButton\n38 quit\n";
    }
    const RunTrace r = playHouse(script, 60,
                                 RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=" + std::to_string(l.layout - 1) + "\n",
                                          "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"missing\""}), -1);
    const int teddy = r.find({"\"event\":\"pickUp\"", "\"item\":\"teddy\""});
    ASSERT_GE(teddy, 0) << "the teddy was not taken";
    const int freed = r.find({"\"event\":\"hyllaFreed\"", "\"door\":\"door8\""}, teddy);
    ASSERT_GT(freed, teddy) << "the shelf still stands in front of the door";
    const int opened = r.find({"\"door\":\"door8\"", "\"step\":\"opened\""}, freed);
    ASSERT_GT(opened, freed) << "the nursery door did not open";
    const int dropped = r.find({"\"event\":\"drop\"", "\"item\":\"teddy\""}, opened);
    ASSERT_GT(dropped, opened);
    const int niche = r.find({"\"event\":\"hint\"", "\"what\":\"teddyInVagga\""}, dropped);
    ASSERT_GT(niche, dropped) << "the teddy missed the niche";
    EXPECT_GT(r.find({"\"event\":\"vorthessaInNiche\""}, niche), niche) << "she did not show in the niche";
    const int gone = r.find({"\"event\":\"vorthessaBanished\""}, niche);
    ASSERT_GT(gone, niche) << "she never left the key";
    EXPECT_NEAR(RunTrace::number(r.lines[gone], "time") - RunTrace::number(r.lines[niche], "time"), 9.7, 0.2);
    const int key = r.find({"\"event\":\"pickUp\"", std::string("\"item\":\"") + l.keyItem + "\""}, gone);
    EXPECT_GT(key, gone) << "the key in the crib was not taken";
    EXPECT_EQ(r.find({"\"event\":\"capture\""}), -1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, HouseTeddyRoute,
    ::testing::Values(Layout{1, "4.5 14.49 20 -90", "safeKey_Vorthessa", "safekey", false},        // the attic
                      Layout{2, "8 -5.01 13 0", "padlockKey_Vorthessa", "padlockkey", false},       // the cellar
                      Layout{3, "37 1.49 6 90", "padlockKey_Vorthessa", "padlockkey", false},       // the kitchen
                      Layout{4, "24.4 -5.01 17.5 0", "padlockKey_Vorthessa", "padlockkey", false},  // the cellar
                      Layout{5, "6 1.49 -34.5 180", "padlockKey_Vorthessa", "padlockkey", true},    // the grounds
                      Layout{6, "29.9 7.99 26.55 0", "weaponKey_Vorthessa", "weaponkey", false}),   // the sewing room
    [](const ::testing::TestParamInfo<Layout>& i) {
        return "Layout" + std::to_string(i.param.layout) + (i.param.herHidden ? "SheKeptHidden" : "");
    });

}  // namespace
}  // namespace moat::test

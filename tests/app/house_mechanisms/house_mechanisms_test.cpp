// The small mechanisms played through the program itself (headless, a script of inputs, the trace read
// back): the revolving bookcase, the pressure plates of the wine cellar's door, the sliding tiles, the
// cog, the screwed plate, the beam lock's weight, the chain, the window board and the tunnel's slab,
// each worked with the game's own controls (buttons, aim, walking, crouching).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_mechanisms/";

TEST(HouseMechanisms, EachMechanismWorksWithThePlayersOwnControls) {
    RunTrace r = playHouse(kRuns + "mechanisms.txt", 100, RunSetup{"DifficultyData=4\nintroOnOff=1\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"press-missed\""}), -1) << "every button pressed was shown";
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"walk\"", "\"result\":\"stuck\""}), -1) << "no walk was blocked";
    const std::vector<int> at =
        expectInOrder(r, {
                       {"the bookcase turned", {"\"event\":\"bookcase\"", "\"turning\""}},
                       {"into the priest hole past it", {"\"event\":\"walk\"", "\"arrived\"", "\"x\":13."}},
                       {"the bookcase still", {"\"event\":\"bookcase\"", "\"still\""}},
                       {"turned again from inside", {"\"event\":\"bookcase\"", "\"turning\""}},
                       {"out into the library", {"\"event\":\"walk\"", "\"arrived\"", "\"x\":9."}},
                       {"the plate pressed", {"\"event\":\"pressurePlate\"", "\"pressed\""}},
                       {"the door open", {"\"event\":\"slidingDoor\"", "\"open\""}},
                       {"inside the wine cellar", {"\"event\":\"walk\"", "\"arrived\"", "\"x\":22."}},
                       {"the door shut behind him", {"\"event\":\"slidingDoor\"", "\"closed\""}},
                       {"the plate inside pressed", {"\"event\":\"pressurePlate\"", "\"pressed\""}},
                       {"the door open again", {"\"event\":\"slidingDoor\"", "\"open\""}},
                       {"out in the stair hall", {"\"event\":\"walk\"", "\"arrived\"", "\"z\":11."}},
                       {"the second tile moved", {"\"event\":\"tile\"", "\"name\":\"Platta2\"", "\"x\":0.5000"}},
                       {"the fourth tile moved", {"\"event\":\"tile\"", "\"name\":\"Platta4\"", "\"z\":0.5000"}},
                       {"the cog turned", {"\"event\":\"cog\""}},
                       {"the first screw out", {"\"event\":\"screwPlate\"", "\"screwOut\""}},
                       {"the plate fallen", {"\"event\":\"screwPlate\"", "\"fallen\""}},
                       {"the weight on the beam lock's plate", {"\"event\":\"beamLock\"", "\"weightOn\""}},
                       {"the chain dropped", {"\"event\":\"hungUp\"", "\"dropped\""}},
                       {"the window board torn down", {"\"event\":\"board\"", "\"torn\""}},
                       {"the slab moved", {"\"event\":\"tunnelLock\"", "\"moved\""}},
                       {"past it into the shaft", {"\"event\":\"walk\"", "\"arrived\"", "\"z\":36."}},
                   });
    ASSERT_GE(at.size(), 3u);
    // The press while it turned was not a second turn.
    EXPECT_EQ(r.find({"\"event\":\"bookcase\"", "\"turning\""}, at[0] + 1), at[3]);
    EXPECT_EQ(r.count({"\"event\":\"cog\""}), 2);
    EXPECT_EQ(r.count({"\"event\":\"screwPlate\"", "\"screwOut\""}), 2);
}

}  // namespace
}  // namespace moat::test

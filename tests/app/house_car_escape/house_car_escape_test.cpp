// The car's way out played through the program itself (headless, a script of inputs, the trace read
// back), item layout 1: the shutter's power, the car's parts found and fitted, the drive through the
// bricked arch, the film of the way out and the menu, every item taken and used through the game's own
// controls. The padlock key lies in the top drawer of a dresser taller than the eye's reach over it:
// only the drawer bringing it out puts it in sight. The engine cover lies beyond the loft's gap: only
// the laid plank, walked on by the body itself, leads to it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_car_escape/";

TEST(HouseCarEscape, FromThePumpThroughTheGarageWallToTheFilmAndTheMenu) {
    RunTrace r = playHouse(kRuns + "car_escape.txt", 215,
                           RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=0\n", "3", "game,ui,scene"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"missing\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"press-missed\""}), -1) << "every press found its button";
    EXPECT_EQ(r.find({"\"event\":\"walk\"", "\"result\":\"stuck\""}), -1) << "every walk arrived";
    struct Step {
        const char* what;
        std::initializer_list<std::string> parts;
    };
    int at = 0;
    for (const Step& s : std::initializer_list<Step>{
             {"the lockpick taken", {"\"event\":\"pickUp\"", "\"item\":\"lockpick\""}},
             {"the cellar door opened", {"\"door\":\"CellarDoor\"", "\"step\":\"opened\""}},
             {"the crank in its socket", {"\"row\":\"wellCrank\"", "\"used\":true"}},
             {"the shed's padlock open", {"\"row\":\"shedLock\"", "\"used\":true"}},
             {"the dresser's drawer pulled", {"\"door\":\"Loda\"", "\"step\":\"opened\"", "\"tag\":\"drawerUte\""}},
             {"the padlock key taken from it", {"\"event\":\"pickUp\"", "\"item\":\"padlockkey\"", "\"object\":\"PadlockKey\""}},
             {"the pedestal lock open", {"\"row\":\"pedestalLock\"", "\"used\":true"}},
             {"vase 2 stood", {"\"row\":\"pedestal2\"", "\"used\":true"}},
             {"vase 1 stood", {"\"row\":\"pedestal1\"", "\"used\":true"}},
             {"the cable taken", {"\"event\":\"pickUp\"", "\"item\":\"gencable\""}},
             {"the generator running", {"\"event\":\"generator\"", "\"state\":\"running\""}},
             {"the weapon key taken", {"\"event\":\"pickUp\"", "\"item\":\"weaponkey\""}},
             {"the weapon locker unlocked", {"\"row\":\"weaponKey\"", "\"used\":true"}},
             {"the spark plug taken from its shelf", {"\"event\":\"pickUp\"", "\"item\":\"sparkplug\""}},
             {"the plug in the engine bay", {"\"row\":\"carEngineBay\"", "\"used\":true"}},
             {"the crowbar taken", {"\"event\":\"pickUp\"", "\"item\":\"crowbar\""}},
             {"the crate broken", {"\"event\":\"crateBroken\""}},
             {"the battery taken", {"\"event\":\"pickUp\"", "\"item\":\"carbattery\""}},
             {"the battery in the engine bay", {"\"row\":\"carEngineBay\"", "\"used\":true"}},
             {"the plank taken from the block", {"\"event\":\"pickUp\"", "\"item\":\"planka\""}},
             {"up the ladder", {"\"event\":\"click\"", "\"name\":\"climbButton\""}},
             {"the plank laid over the gap", {"\"event\":\"plankLaid\""}},
             {"the engine cover taken beyond it", {"\"event\":\"pickUp\"", "\"item\":\"topplock\""}},
             {"the cover on the engine", {"\"row\":\"carEngineBay\"", "\"used\":true"}},
             {"the fuel can taken", {"\"event\":\"pickUp\"", "\"item\":\"fuelcan\""}},
             {"the tank filled", {"\"row\":\"carFuelCap\"", "\"used\":true"}},
             {"the car key taken", {"\"event\":\"pickUp\"", "\"item\":\"carkey\""}},
             {"the shutter rolled up", {"\"event\":\"doorButton\"", "\"action\":\"ElectricDoorOpen\""}},
             {"in the car", {"\"event\":\"car\"", "\"step\":\"getIn\""}},
             {"the engine started", {"\"event\":\"car\"", "\"step\":\"started\""}},
             {"the first hit", {"\"event\":\"car\"", "\"step\":\"wallHit\"", "\"hits\":1"}},
             {"the second hit", {"\"event\":\"car\"", "\"step\":\"wallHit\"", "\"hits\":2"}},
             {"the third run", {"\"event\":\"car\"", "\"step\":\"CarEscape\""}},
             {"the run won", {"\"event\":\"playerWon\"", "\"way\":\"car\""}},
             {"the wall broken", {"\"event\":\"car\"", "\"step\":\"wallBroken\""}},
             {"the film of the way out", {"\"event\":\"escapeFilm\"", "\"film\":\"car\""}},
             {"back to the menu", {"\"event\":\"toMainMenu\""}},
             {"the menu loaded", {"\"cat\":\"scene\"", "\"event\":\"load\"", "\"name\":\"Menu\""}},
         }) {
        const int found = r.find(s.parts, at);
        ASSERT_GE(found, 0) << "never: " << s.what;
        at = found;
    }
    // He walked on the plank: the walk beyond the gap ended on the loft, not on the garage floor.
    const int laid = r.find({"\"event\":\"plankLaid\""});
    const int over = r.find({"\"event\":\"walk\"", "\"result\":\"arrived\""}, laid);
    ASSERT_GE(over, 0);
    EXPECT_GT(RunTrace::number(r.lines[over], "z"), 51.5);
    EXPECT_GT(RunTrace::number(r.lines[over], "y"), 6.3);
    EXPECT_EQ(r.count({"\"row\":\"carCoverScrews\"", "\"used\":true"}), 6);
    // The film's 6 s and its text's 5 s, then the menu.
    const double film = RunTrace::number(r.lines[r.find({"\"event\":\"escapeFilm\""})], "time");
    const double menu = RunTrace::number(r.lines[r.find({"\"event\":\"toMainMenu\""})], "time");
    EXPECT_NEAR(menu - film, 11, 0.2);
}

}  // namespace
}  // namespace moat::test

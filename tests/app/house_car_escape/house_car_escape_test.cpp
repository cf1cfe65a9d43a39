// The car's way out played through the program itself (headless, a script of inputs, the trace read
// back), item layout 1: the shutter's power and the car's parts as far as the plank, every item taken
// through the game's own controls. The padlock key lies in the top drawer of a dresser taller than the
// eye's reach over it: only the drawer bringing it out puts it in sight.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_car_escape/";

TEST(HouseCarEscape, FromThePumpToThePlankEveryPartOfTheWayIsTaken) {
    RunTrace r = playHouse(kRuns + "car_escape.txt", 146,
                           RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=0\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"missing\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"press-missed\""}), -1) << "every press found its button";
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
             {"the plank taken from the block", {"\"event\":\"pickUp\"", "\"item\":\"planka\""}},
         }) {
        const int found = r.find(s.parts, at);
        ASSERT_GE(found, 0) << "never: " << s.what;
        at = found;
    }
}

}  // namespace
}  // namespace moat::test

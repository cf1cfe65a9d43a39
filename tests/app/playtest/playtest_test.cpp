// Play-throughs of the house through the program itself, as a player would: a script of inputs,
// headless, and the trace read back for what the player must see on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kScripts = std::string(MOAT_SOURCE_DIR) + "/tests/app/playtest/";

using HouseRun = RunTrace;

HouseRun play(const std::string& script, double seconds, const std::string& seed) {
    // The way is what these runs test, in Practice: the old people walk their rounds unseen and harmless
    // (hunting, one or the other takes a player who walks the same way every time).
    return playHouse(kScripts + script, seconds, {"DifficultyData=4\nintroOnOff=1\n", seed, "game,ui"});
}

// The way out a new player takes on the first morning: every leg of the walk gets there (nothing
// in the vent, on the stair or in the hall holds him up), the door button shows at the front door
// and opens it, and he stands on the gravel outside.
TEST(Playtest, OutOfTheBedroomDownTheStairAndOutByTheFrontDoor) {
    const HouseRun r = play("out_by_the_front_door.txt", 60, "5");
    ASSERT_EQ(r.code, 0) << r.err;

    const int day1 = r.find({"\"event\":\"titleCard\"", "\"day\":1"});
    const int crouch = r.find({"\"event\":\"crouch\""}, day1);
    const int stand = r.find({"\"event\":\"stand\""}, crouch);
    const int button = r.find({"\"event\":\"doorButton\"", "\"action\":\"HouseDoorOpen\"", "\"target\":\"door1\""}, stand);
    const int opened = r.find({"\"event\":\"door\"", "\"door\":\"door1\"", "\"step\":\"opened\""}, button);
    ASSERT_GE(day1, 0);
    ASSERT_GT(crouch, day1) << "never ducked into the vent";
    ASSERT_GT(stand, crouch) << "never stood up in the upper hall";
    ASSERT_GT(button, stand) << "the door button did not act on the front door";
    ASSERT_GT(opened, button);

    // Every walk of the script arrived; the last one is out in the yard, south of the front wall.
    const int walks = r.count({"\"event\":\"walk\"", "\"result\":"});
    EXPECT_EQ(walks, 10);
    EXPECT_EQ(r.count({"\"event\":\"walk\"", "\"result\":\"arrived\""}), walks);
    int last = -1;
    for (int i = r.find({"\"event\":\"walk\"", "\"result\":"}); i >= 0; i = r.find({"\"event\":\"walk\"", "\"result\":"}, i + 1))
        last = i;
    ASSERT_GT(last, opened);
    EXPECT_LT(HouseRun::number(r.lines[last], "z"), -5.0);
    EXPECT_NEAR(HouseRun::number(r.lines[last], "y"), 1.49, 0.3) << "standing on the yard, not falling";
}

// Pushing into the locked door of the start bedroom: he walks on the spot, so no footfall sounds
// after the first, and the door button stays up the whole time. On the way there his steps sound of
// the room's boards; trying the door shows the hint that the vent is the way out.
TEST(Playtest, PushingIntoALockedDoorMakesNoStepsAndKeepsTheButton) {
    const HouseRun r = playHouse(kScripts + "against_the_bedroom_door.txt", 32,
                                 {"DifficultyData=1\nintroOnOff=1\n", "5", "game,ui,audio,obj"});
    ASSERT_EQ(r.code, 0) << r.err;
    const int push = r.find({"\"event\":\"script\"", "\"action\":\"stick\""});
    const int stop = r.find({"\"event\":\"script\"", "\"action\":\"stick\""}, push + 1);
    ASSERT_GT(push, 0);
    ASSERT_GT(stop, push);
    ASSERT_GE(r.find({"\"event\":\"show\"", "\"name\":\"openDoorButton\""}), 0) << "the door was never aimed at";
    int steps = 0, boards = 0, stone = 0, hidden = 0;
    for (int i = 0; i < stop; i++) {
        const std::string& l = r.lines[i];
        const bool step = l.find("\"object\":\"Main Camera\"") != std::string::npos && l.find("footstep_") != std::string::npos;
        if (i < push) {
            boards += step && l.find("footstep_boards_") != std::string::npos;
            stone += step && l.find("footstep_concrete_") != std::string::npos;
        } else {
            steps += step;
            hidden += l.find("\"event\":\"hide\"") != std::string::npos && l.find("\"openDoorButton\"") != std::string::npos;
        }
    }
    EXPECT_LE(steps, 1) << "footfalls while walking on the spot";
    EXPECT_EQ(hidden, 0) << "the door button blinked while he stood at the door";
    EXPECT_GT(boards, 0);
    EXPECT_EQ(stone, 0) << "the bedroom's boards sound of stone";
    // The rattle says why, and points at the vent.
    EXPECT_GT(r.find({"\"event\":\"show\"", "\"name\":\"ventHintText\""}, stop), stop);
}

}  // namespace
}  // namespace moat::test

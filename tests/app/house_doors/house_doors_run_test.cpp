// A scripted run of the game scene through the program itself: out of the start bedroom by the vent,
// the master bedroom's door and a drawer of its chest opened with the door button, the trace read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_doors/";

// Day 1 with the intro off, in Practice so the old people cannot end the run early.
RunTrace play(const std::string& script, double seconds) {
    return playHouse(kRuns + script, seconds, {});
}

TEST(HouseDoorsRun, ThePlayerOpensTheMasterBedroomDoorAndADrawerOfItsChest) {
    RunTrace r = play("bedroom_door_and_drawer.txt", 90);
    ASSERT_EQ(r.code, 0) << r.err;
    const int walks = r.count({"\"event\":\"walk\"", "\"result\""});
    EXPECT_EQ(walks, 9);
    EXPECT_EQ(r.count({"\"event\":\"walk\"", "\"result\":\"arrived\""}), walks) << "every walk arrives";

    // Through the duct into the hall first: the bedroom door is reached from the hall side.
    const int outOfDuct = r.find({"\"event\":\"crawlHiding\"", "\"hiding\":false"});
    ASSERT_GE(outOfDuct, 0);

    // The first press of the door button is aimed at door9 and swings it open.
    const int press = r.find({"\"event\":\"click\"", "\"name\":\"openDoorButton\""}, outOfDuct);
    ASSERT_GT(press, outOfDuct);
    EXPECT_GE(r.find({"\"event\":\"doorButton\"", "\"target\":\"door9\""}, press), press);
    const int opening = r.find({"\"door\":\"door9\"", "\"step\":\"open\"", "\"class\":\"OpenCloseDoors\""}, press);
    ASSERT_GT(opening, press);
    const int opened = r.find({"\"door\":\"door9\"", "\"step\":\"opened\"", "\"tag\":\"innerdooropen\""}, opening);
    ASSERT_GT(opened, opening);

    // In the room, the second press is aimed at a drawer, which slides out.
    const int second = r.find({"\"event\":\"click\"", "\"name\":\"openDoorButton\""}, opened);
    ASSERT_GT(second, opened) << "the aim rests on the drawer and the button is offered";
    EXPECT_EQ(r.find({"\"event\":\"press-missed\"", "\"name\":\"openDoorButton\""}), -1);
    EXPECT_GE(r.find({"\"event\":\"doorButton\"", "\"action\":\"lodaUt\""}, second), second);
    const int slides = r.find({"\"event\":\"door\"", "\"step\":\"open\"", "\"class\":\"OpenCloseLoda1\""}, second);
    ASSERT_GT(slides, second);
    EXPECT_GT(r.find({"\"event\":\"door\"", "\"step\":\"opened\"", "\"class\":\"OpenCloseLoda1\"", "\"tag\":\"drawerUte\""},
                     slides),
              slides);
}

}  // namespace
}  // namespace moat::test

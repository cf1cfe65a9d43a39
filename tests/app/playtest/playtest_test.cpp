// Play-throughs of the house through the program itself, as a player would: a script of inputs,
// headless, and the trace read back for what the player must see on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

const std::string kScripts = std::string(MOAT_SOURCE_DIR) + "/tests/app/playtest/";

struct HouseRun {
    int code = -1;
    std::string err;
    std::vector<std::string> lines;

    // The first line at or after `from` holding every one of `parts`; -1 when there is none.
    int find(std::initializer_list<std::string> parts, int from = 0) const {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); i++) {
            bool all = true;
            for (const std::string& p : parts) all = all && lines[i].find(p) != std::string::npos;
            if (all) return i;
        }
        return -1;
    }
    int count(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (int i = find(parts); i >= 0; i = find(parts, i + 1)) n++;
        return n;
    }
    static double number(const std::string& line, const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos ? NAN : std::stod(line.substr(at + key.size() + 3));
    }
};

HouseRun play(const std::string& script, double seconds, const std::string& seed) {
    TempDir prefs, out;
    std::ofstream(prefs.path() + "/settings.ini") << "DifficultyData=1\nintroOnOff=1\n";
    const std::string trace = out.path() + "/trace.jsonl";
    std::ostringstream o, e;
    HouseRun r;
    r.code = runMain({"--headless", "--scene", "Scene", "--seed", seed, "--seconds", std::to_string(seconds), "--script",
                      kScripts + script, "--trace", trace, "--trace-cats", "game,ui", "--prefs-dir", prefs.path()},
                     o, e);
    r.err = e.str();
    std::ifstream f(trace);
    for (std::string line; std::getline(f, line);) r.lines.push_back(line);
    return r;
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

}  // namespace
}  // namespace moat::test

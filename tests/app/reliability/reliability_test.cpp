// The game scene stays whole whatever its inputs: runs through the program itself, their traces read.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

struct HashedRun {
    int code = -1;
    std::string hash, err;
    std::vector<std::string> lines;
};

// A whole run with every trace category, its hash as the program prints it.
HashedRun hashedRun(const std::string& script, const std::string& seed, double seconds) {
    TempDir prefs, out;
    std::ofstream(prefs.path() + "/settings.ini") << "DifficultyData=1\nintroOnOff=1\n";
    const std::string trace = out.path() + "/trace.jsonl";
    std::ostringstream o, e;
    HashedRun r;
    r.code = runMain({"--headless", "--scene", "Scene", "--seed", seed, "--seconds", std::to_string(seconds),
                      "--script", script, "--trace", trace, "--prefs-dir", prefs.path()},
                     o, e);
    r.err = e.str();
    const std::string text = o.str();
    if (size_t at = text.find("trace hash "); at != std::string::npos) r.hash = text.substr(at + 11);
    std::ifstream f(trace);
    for (std::string line; std::getline(f, line);) r.lines.push_back(line);
    return r;
}

// The same seed and script give the same run, event for event, through a hunt, a capture and the next
// day; another seed gives another run.
TEST(HouseDeterminism, TheSameSeedAndScriptReplayALongHuntToTheSameTrace) {
    const std::string script = kRuns + "hunted_for_two_days.txt";
    const HashedRun a = hashedRun(script, "3", 110), b = hashedRun(script, "3", 110);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    RunTrace t{a.code, a.err, a.lines};
    ASSERT_GE(t.find({"\"event\":\"brimlaChase\""}), 0) << "she never hunted him";
    ASSERT_GE(t.find({"\"event\":\"titleCard\"", "\"day\":2"}), 0);
    EXPECT_FALSE(a.hash.empty());
    EXPECT_EQ(a.hash, b.hash);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); i++) {
        if (a.lines[i] != b.lines[i]) {
            ADD_FAILURE() << "first difference at line " << i + 1 << ":\n" << a.lines[i] << "\n" << b.lines[i];
            break;
        }
    }
    EXPECT_NE(hashedRun(script, "4", 110).hash, a.hash) << "the seed reaches the random draws";
}

}  // namespace
}  // namespace moat::test

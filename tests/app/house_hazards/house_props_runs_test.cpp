// The old woman and the noises of the house in the real game scene, through the program itself
// (headless, a script of inputs, the trace read back): a carton knocked off a stack brings her to it;
// a player shut in a wardrobe while she comes to a noise outside is not found.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_hazards/";

RunTrace play(const std::string& script, double seconds, int difficulty) {
    return playHouse(script, seconds,
                     RunSetup{"DifficultyData=" + std::to_string(difficulty) + "\nintroOnOff=1\nrandomNR=5\n", "3", "game,ui"});
}

double flatDistance(const std::string& a, const std::string& b) {
    return std::hypot(RunTrace::number(a, "x") - RunTrace::number(b, "x"), RunTrace::number(a, "z") - RunTrace::number(b, "z"));
}

// The noise she came to: its marker, her hearing it, and her arrival there with no other noise between.
// Returns the arrival's line.
int cameToTheNoise(const RunTrace& r, int marker) {
    const int hears = r.find({"\"event\":\"brimlaHears\"", "\"marker\":\"current\""}, marker);
    EXPECT_GT(hears, marker) << "she did not hear it";
    if (hears < 0) return -1;
    const int arrives = r.find({"\"event\":\"brimlaSearch\"", "\"why\":\"noise\""}, hears);
    EXPECT_GT(arrives, hears) << "she never came to the marker";
    if (arrives < 0) return -1;
    const int other = r.find({"\"event\":\"noise-marker\""}, marker + 1);
    EXPECT_TRUE(other < 0 || other > arrives) << "another noise came first: " << r.lines[other];
    // She looks about within her stopping distance of it, on its floor.
    EXPECT_LT(flatDistance(r.lines[arrives], r.lines[marker]), 2.5) << r.lines[arrives];
    EXPECT_NEAR(RunTrace::number(r.lines[arrives], "y"), RunTrace::number(r.lines[marker], "y"), 1.0);
    return arrives;
}

// Practice: she cannot take him, so that the run is about where she goes. Whether a shove brings the
// top carton down turns on a few centimetres of where the player meets the stack, so the run is tried
// from a few approaches near its own until one does; at least one must, and she must come to it.
TEST(HouseNoises, ACartonKnockedOffTheCellarStackBringsTheOldWomanToIt) {
    struct Approach {
        const char* from;  // x z of the carry
        const char* to;    // x z of the shove
    } approaches[] = {
        {"35.3 25.3", "37.9 27.9"}, {"35.5 25.5", "37.9 27.9"}, {"35.5 25.5", "38.1 27.7"},
        {"35.5 25.7", "38.1 27.7"}, {"35.3 25.3", "38.1 27.7"}, {"35.5 25.3", "37.7 28.1"},
        {"35.7 25.7", "38.1 27.7"}, {"35.6 25.6", "37.6 27.6"}, {"35.3 25.5", "37.9 27.9"},
    };
    TempDir dir;
    RunTrace r;
    int alarm = -1;
    std::string tried;
    for (const Approach& a : approaches) {
        const std::string script = dir.path() + "/run.txt";
        {
            std::ifstream in(kRuns + "carton_knocked_down.txt");
            ASSERT_TRUE(in);
            std::ofstream out(script);
            for (std::string line; std::getline(in, line);) {
                if (line.find("# the approach") != std::string::npos) {
                    std::istringstream xz(a.from);
                    std::string x, z;
                    xz >> x >> z;
                    line = "17 carry Player " + x + " -5.01 " + z + " 45";
                }
                if (line.find("# the shove") != std::string::npos) line = std::string("17.5 walk Player ") + a.to + " 0.2";
                out << line << "\n";
            }
        }
        r = play(script, 50, 4);
        ASSERT_EQ(r.code, 0) << r.err;
        alarm = r.find({"\"event\":\"propAlarm\"", "\"prop\":\"kartongTrigger\"", "\"heard\":true"});
        if (alarm >= 0) break;
        tried += std::string(" ") + a.from + " -> " + a.to + ";";
    }
    ASSERT_GE(alarm, 0) << "no carton came down from any approach:" << tried;
    EXPECT_LT(RunTrace::number(r.lines[alarm], "y"), -5.5) << "on the cellar floor";
    const int marker = r.find({"\"event\":\"noise-marker\"", "\"procedure\":\"M1\"", "\"created\":true"});
    ASSERT_GE(marker, 0);
    EXPECT_LT(flatDistance(r.lines[marker], r.lines[alarm]), 0.01) << "the marker lies where the carton lies";
    cameToTheNoise(r, marker);
}

// On Normal, where she takes a player she finds. With the door shut she stands in front of it and
// sees nothing; left open, the same noise brings her to a player in plain sight.
TEST(HouseNoises, ThePlayerShutInAWardrobeIsNotFoundWhenSheComesByOpenHeIsSeen) {
    for (const bool shut : {true, false}) {
        SCOPED_TRACE(shut ? "the door shut" : "the door left open");
        TempDir dir;
        const std::string script = dir.path() + "/run.txt";
        {
            std::ifstream in(kRuns + "wardrobe_hiding.txt");
            ASSERT_TRUE(in);
            std::ofstream out(script);
            for (std::string line; std::getline(in, line);)
                if (shut || line.find("# shuts the door") == std::string::npos) out << line << "\n";
        }
        const RunTrace r = play(script, 60, 1);
        ASSERT_EQ(r.code, 0) << r.err;
        const int drop = r.find({"\"event\":\"drop\"", "\"item\":\"slingshot\""});
        ASSERT_GE(drop, 0) << "the slingshot was not dropped";
        const int marker = r.find({"\"event\":\"noise-marker\"", "\"created\":true"}, drop);
        ASSERT_GT(marker, drop) << "it landed without a sound";
        ASSERT_GT(r.find({"\"event\":\"itemLanded\"", "\"object\":\"Slingshot(Clone)\""}, drop), drop);
        const int seen = r.find({"\"event\":\"sight\"", "\"eye\":\"BrimlaEyes\"", "\"see\":true"});
        if (shut) {
            const int closed = r.find({"\"door\":\"garderob2\"", "\"step\":\"closed\""}, drop);
            ASSERT_GT(closed, drop);
            const int arrives = cameToTheNoise(r, marker);
            ASSERT_GT(arrives, closed) << "she came before the door was shut";
            EXPECT_GT(r.find({"\"event\":\"brimlaSearchEnd\""}, arrives), arrives) << "she stayed";
            EXPECT_EQ(seen, -1) << r.lines[seen];
            EXPECT_EQ(r.find({"\"event\":\"brimlaChase\""}), -1);
            EXPECT_EQ(r.find({"\"door\":\"garderob2\"", "\"step\":\"open\""}, closed), -1) << "she opened the wardrobe";
            EXPECT_EQ(r.find({"\"event\":\"capture\""}), -1);
        } else {
            EXPECT_GT(seen, marker) << "she walked past a player in plain sight";
            EXPECT_GT(r.find({"\"event\":\"brimlaChase\"", "\"why\":\"sight\""}, marker), marker);
        }
    }
}

}  // namespace
}  // namespace moat::test

// The slingshot played through the program itself (headless, a script of inputs, the trace read
// back): taken from its drawer, stones taken from the spawn areas, and fired with the HUD's button at
// the attic's targets and at the old woman. The script only carries the player (and her) between
// places; the aim and every button are the player's own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_slingshot/";

double timeOf(const RunTrace& r, int line) { return RunTrace::number(r.lines[static_cast<size_t>(line)], "time"); }

TEST(HouseSlingshot, ThreeStonesBringTheThreeAtticTargetsDown) {
    // Item layout 3 (the slingshot in the hall console's drawer), in Practice.
    const RunTrace r = playHouse(kRuns + "attic_targets.txt", 32,
                                 RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=2\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    const int sling = r.find({"\"event\":\"pickUp\"", "\"item\":\"slingshot\""});
    ASSERT_GE(sling, 0) << "the slingshot was never taken";
    // Three stones into the pocket, one from each area.
    int at = sling;
    for (const char* n : {"1.0", "2.0", "3.0"}) {
        at = r.find({"\"event\":\"pickUpStone\"", "\"outcome\":\"taken\"", std::string("\"stones\":") + n}, at);
        ASSERT_GE(at, 0) << "stone " << n << " never taken";
    }
    // Each stone brings its own target down, in the order fired; the third unlocks the attic door.
    for (int n = 1; n <= 3; n++) {
        const int fired = r.find({"\"event\":\"slingshotFires\"", "\"stones\":" + std::to_string(3 - n) + ".0"}, at);
        ASSERT_GE(fired, 0) << "shot " << n << " never fired";
        const int hit = r.find({"\"event\":\"target\"", "\"hit\":" + std::to_string(n), "\"count\":" + std::to_string(n) + ".0"}, fired);
        ASSERT_GE(hit, 0) << "target " << n << " never went down";
        // Straight at 30 units a second: the 13 to 15 units to the knee wall take about half a second.
        EXPECT_LT(timeOf(r, hit) - timeOf(r, fired), 0.7);
        const int struck = r.find({"\"event\":\"stoneStrikes\"", "\"object\":\"Pricktavla" + std::to_string(n) + "\""}, fired);
        EXPECT_GE(struck, 0) << "stone " << n << " did not end on its target";
        at = hit;
    }
    EXPECT_EQ(r.count({"\"event\":\"target\""}), 3);
    // With no stone left the fire button is gone: the fourth press finds nothing to press.
    EXPECT_GE(r.find({"\"event\":\"press-missed\"", "\"name\":\"shootButton\""}, at), 0);
}

TEST(HouseSlingshot, StonesWorkTheMaidensLeverBreakTheMotionDetectorAndUnlockTheSteelDoor) {
    const RunTrace r = playHouse(kRuns + "stone_volumes.txt", 31,
                                 RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=2\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    struct Effect {
        const char* what;
        std::initializer_list<std::string> parts;
        const char* struck;
    };
    const Effect effects[] = {
        {"the iron maiden shut", {"\"event\":\"ironMaiden\"", "\"state\":\"shut\""}, "tortyrSpakCollider"},
        {"the detector broken", {"\"event\":\"motionDetector\"", "\"state\":\"broken\""}, "Dec"},
        {"the steel door unlocked", {"\"event\":\"steelDoor\"", "\"state\":\"unlocked\""}, "SkjutplattaDoorPlate"},
    };
    int at = 0;
    for (const Effect& e : effects) {
        const int fired = r.find({"\"event\":\"slingshotFires\""}, at);
        ASSERT_GE(fired, 0) << "no stone for " << e.what;
        const int done = r.find(e.parts, fired);
        ASSERT_GE(done, 0) << "never: " << e.what;
        EXPECT_LT(timeOf(r, done) - timeOf(r, fired), 0.5) << e.what;
        EXPECT_GE(r.find({"\"event\":\"stoneStrikes\"", std::string("\"object\":\"") + e.struck + "\""}, fired), 0) << e.what;
        at = done + 1;
    }
}

TEST(HouseSlingshot, AStoneAtTheNestMakesTheCrowDodge) {
    const RunTrace r = playHouse(kRuns + "crow_nest.txt", 26.5,
                                 RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=2\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    const int fired = r.find({"\"event\":\"slingshotFires\""});
    ASSERT_GE(fired, 0);
    const int hit = r.find({"\"event\":\"stoneHits\"", "\"hit\":\"crownest\""}, fired);
    ASSERT_GE(hit, 0) << "the stone never reached the nest";
    EXPECT_GE(r.find({"\"event\":\"crow\"", "\"step\":\"dodge\""}, fired), 0) << "the crow did not dodge";
    EXPECT_EQ(r.count({"\"event\":\"crow\"", "\"step\":\"attack\""}), 0) << "a stone is not a hand in the nest";
}

TEST(HouseSlingshot, AStoneToHerHeadKnocksTheOldWomanDownUntilHerTimeAndOneToHerBodyStunsHer) {
    // Extreme: back 15 s after her body has faded, a stun of 5 s. Only she hunts.
    const RunTrace r = playHouse(kRuns + "old_woman_knocked_down.txt", 72,
                                 RunSetup{"DifficultyData=3\nintroOnOff=1\nbrimlagrampsboth=1\nrandomNR=2\n", "3", "game,ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    const int head = r.find({"\"event\":\"stoneHits\"", "\"hit\":\"brimlaHead\""});
    ASSERT_GE(head, 0) << "the first stone never reached her head";
    const int down = r.find({"\"event\":\"brimlaShot\""}, head);
    ASSERT_GE(down, 0) << "she was not knocked down";
    EXPECT_EQ(r.find({"\"event\":\"capture\""}), -1) << "she took him instead";
    const int faded = r.find({"\"event\":\"ragdollGone\""}, down);
    const int back = r.find({"\"event\":\"enemyRespawn\"", "\"who\":\"brimla\""}, down);
    ASSERT_GE(faded, 0);
    ASSERT_GT(back, faded) << "she never came back";
    const int stunnedEarly = r.find({"\"event\":\"brimlaStunned\""}, head);
    EXPECT_TRUE(stunnedEarly < 0 || stunnedEarly > back) << "a head hit only knocks down";
    EXPECT_NEAR(timeOf(r, back) - timeOf(r, faded), 15.0, 0.1);
    // On her feet again she walks her rounds.
    EXPECT_GE(r.find({"\"event\":\"brimlaPatrol\""}, back), 0);

    const int body = r.find({"\"event\":\"stoneHits\"", "\"hit\":\"brimlaBody\""}, back);
    ASSERT_GE(body, 0) << "the second stone never reached her body";
    const int stunned = r.find({"\"event\":\"brimlaStunned\""}, body);
    ASSERT_GE(stunned, 0);
    EXPECT_EQ(r.find({"\"event\":\"brimlaShot\""}, body), -1) << "a body hit only stuns";
    const int ends = r.find({"\"event\":\"stunEnds\"", "\"who\":\"brimla\""}, stunned);
    ASSERT_GE(ends, 0) << "her stun never ended";
    EXPECT_NEAR(timeOf(r, ends) - timeOf(r, stunned), 5.0, 0.1);
}

}  // namespace
}  // namespace moat::test

// Scripted runs of the game through the program itself (headless, a script of inputs, the trace read
// back) that meet the house's creatures the way a player does.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_creatures/";

RunTrace play(const std::string& script, double seconds, const std::string& difficulty = "4") {
    return playHouse(kRuns + script, seconds, RunSetup{"DifficultyData=" + difficulty + "\nintroOnOff=1\n", "3", "game,ui"});
}

double timeOf(const RunTrace& r, int line) { return RunTrace::number(r.lines[line], "time"); }

// Out by the front door, over the yard, onto the jetty and off its end into the water: the monster
// wakes, rises, wades to him and takes him; the day ends, and the monster has sunk again when the
// next day starts.
TEST(HouseCreatureRun, WadingIntoTheMoatTheMonsterRisesAndTakesThePlayer) {
    const RunTrace r = play("into_the_moat.txt", 75);
    ASSERT_EQ(r.code, 0) << r.err;

    const int day1 = r.find({"\"event\":\"titleCard\"", "\"day\":1"});
    const int wakes = r.find({"\"event\":\"monsterWakes\""}, day1);
    const int rises = r.find({"\"event\":\"monsterRises\""}, wakes);
    const int takes = r.find({"\"event\":\"monsterTakes\""}, rises);
    const int capture = r.find({"\"event\":\"capture\"", "\"request\":\"monsterTakePlayer\""}, takes);
    const int endDay = r.find({"\"event\":\"endDay\""}, capture);
    const int sinks = r.find({"\"event\":\"monsterSinks\""}, takes);
    const int day2 = r.find({"\"event\":\"titleCard\"", "\"day\":2"}, endDay);
    ASSERT_GE(day1, 0);
    ASSERT_GT(wakes, day1) << "the water beside the jetty never woke the monster";
    ASSERT_GE(rises, wakes) << "it never rose";
    ASSERT_GT(takes, rises) << "it never reached the player";
    ASSERT_GE(capture, takes) << "its grab raised no capture";
    ASSERT_GT(endDay, capture);
    ASSERT_GT(sinks, takes);
    ASSERT_GT(day2, endDay);

    // It rested 26 units up the moat: the walk there at hunting speed takes a few seconds, not none
    // (it does not take the player from where it lies) and not forever.
    EXPECT_GT(timeOf(r, takes) - timeOf(r, rises), 2.0);
    EXPECT_LT(timeOf(r, takes) - timeOf(r, rises), 12.0);
    // It sinks 5.5 s after it takes him, once the screen is black.
    EXPECT_NEAR(timeOf(r, sinks) - timeOf(r, takes), 5.5, 0.05);
    EXPECT_EQ(r.count({"\"event\":\"capture\""}), 1);
    EXPECT_EQ(r.count({"\"event\":\"monsterTakes\""}), 1);
}

// Down in the cellar and into the spider's vault: it comes out of its nest at him and bites, and
// the bite costs him the day like any capture. (The hatch that shuts it away the next day needs a
// stone from the slingshot; the creatures' tests throw one.)
TEST(HouseCreatureRun, InTheVaultTheSpiderBitesAndTheDayIsLost) {
    const RunTrace r = play("bitten_in_the_vault.txt", 70);
    ASSERT_EQ(r.code, 0) << r.err;

    const int day1 = r.find({"\"event\":\"titleCard\"", "\"day\":1"});
    const int hunts = r.find({"\"event\":\"spiderHunts\""}, day1);
    const int bites = r.find({"\"event\":\"spiderBites\""}, hunts);
    const int capture = r.find({"\"event\":\"capture\"", "\"request\":\"playerIsShot\""}, bites);
    const int endDay = r.find({"\"event\":\"endDay\""}, capture);
    const int day2 = r.find({"\"event\":\"titleCard\"", "\"day\":2"}, endDay);
    ASSERT_GE(day1, 0);
    ASSERT_GT(hunts, day1) << "the spider never came out";
    ASSERT_GT(bites, hunts) << "it never reached him";
    ASSERT_GE(capture, bites) << "its bite cost nothing";
    ASSERT_GT(endDay, capture);
    ASSERT_GT(day2, endDay);
    // From its nest to the player at its speed of 4: a couple of seconds.
    EXPECT_GT(timeOf(r, bites) - timeOf(r, hunts), 1.0);
    EXPECT_LT(timeOf(r, bites) - timeOf(r, hunts), 6.0);
    EXPECT_EQ(r.count({"\"event\":\"spiderBites\""}), 1);
    EXPECT_EQ(r.count({"\"event\":\"capture\""}), 1);
}

// Up in the attic the bats burst out and show the follower the player: it runs him down and its
// blow costs the day; it strikes once, and the next day, having lost him, it gives up.
TEST(HouseCreatureRun, TheBatsSetTheFollowerOnThePlayer) {
    const RunTrace r = play("bats_and_the_follower.txt", 75);
    ASSERT_EQ(r.code, 0) << r.err;

    const int bats = r.find({"\"event\":\"bats\""});
    const int chase = r.find({"\"event\":\"followerChase\"", "\"who\":\"NOS\""}, bats);
    const int strikes = r.find({"\"event\":\"followerStrikes\""}, chase);
    const int capture = r.find({"\"event\":\"capture\"", "\"request\":\"playerIsShot\""}, strikes);
    const int day2 = r.find({"\"event\":\"titleCard\"", "\"day\":2"}, capture);
    const int givesUp = r.find({"\"event\":\"followerGivesUp\"", "\"who\":\"NOS\""}, strikes);
    ASSERT_GT(bats, 0) << "the bats never came out";
    ASSERT_GE(chase, bats) << "the bats did not start its chase";
    ASSERT_GT(strikes, chase) << "it never reached him";
    ASSERT_GE(capture, strikes) << "its blow cost nothing";
    ASSERT_GT(day2, capture);
    ASSERT_GT(givesUp, strikes);
    // The chase lasts a few seconds: it is faster than he is.
    EXPECT_LT(timeOf(r, strikes) - timeOf(r, chase), 8.0);
    EXPECT_EQ(r.count({"\"event\":\"followerStrikes\""}), 1);
    EXPECT_EQ(r.count({"\"event\":\"captureIgnored\""}), 0);
    EXPECT_EQ(r.count({"\"event\":\"capture\""}), 1);
}

}  // namespace
}  // namespace moat::test

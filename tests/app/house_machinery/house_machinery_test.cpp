// The house's machinery played through the program itself (headless, a script of inputs, the trace
// read back): the whole way to the gate for one item layout, and the coconut's way to the safe key
// for another. Every action goes through the game's own controls (aim, hand button, door button, hold
// buttons); the script only carries the player from one place to the next.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_machinery/";

// Day 1, the intro off, in Practice; the stored layout step makes the day's items layout `layout`.
RunTrace play(const std::string& script, double seconds, int layout) {
    return playHouse(kRuns + script, seconds,
                     RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=" + std::to_string(layout - 1) + "\n", "3", "game,ui"});
}

TEST(HouseMachinery, FromThePumpToTheMonitorTheGateStandsAjarAndTheLampIsGreen) {
    RunTrace r = play("gate_chain.txt", 155, 6);
    ASSERT_EQ(r.code, 0) << r.err;
    // Every aim came to rest on what it looked for.
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"missing\""}), -1);
    expectInOrder(r, {
        {"the pump held", {"\"action\":\"hold\"", "\"target\":\"pumpButton\""}},
        {"the lock box open", {"\"event\":\"lockBox\"", "\"state\":\"open\""}},
        {"the lockpick taken", {"\"event\":\"pickUp\"", "\"item\":\"lockpick\""}},
        {"the well crank taken", {"\"event\":\"pickUp\"", "\"item\":\"wellcrank\""}},
        {"the crank in its socket", {"\"row\":\"wellCrank\"", "\"used\":true"}},
        {"the winch held", {"\"action\":\"hold\"", "\"target\":\"brunnsVevButton\""}},
        {"the bucket up", {"\"event\":\"well\"", "\"state\":\"bucketUp\""}},
        {"the shed key taken", {"\"event\":\"pickUp\"", "\"item\":\"shedkey\""}},
        {"the shed's padlock open", {"\"row\":\"shedLock\"", "\"used\":true"}},
        {"the shed door opened", {"\"door\":\"ShedDoorHolder\"", "\"step\":\"opened\""}},
        {"the cellar door picked", {"\"event\":\"lockPicked\"", "\"lock\":\"lockpickCollider1\""}},
        {"the cellar door opened", {"\"door\":\"CellarDoor\"", "\"step\":\"opened\""}},
        {"the padlock key taken", {"\"event\":\"pickUp\"", "\"item\":\"padlockkey\""}},
        {"the pedestal lock open", {"\"row\":\"pedestalLock\"", "\"used\":true"}},
        {"the pedestal hatch opened", {"\"event\":\"doorButton\"", "\"action\":\"PedistalLuckaOpen\""}},
        {"vase 2 taken", {"\"event\":\"pickUp\"", "\"item\":\"vas2\""}},
        {"vase 2 filled", {"\"row\":\"barrel\"", "\"used\":true"}},
        {"vase 2 stood", {"\"row\":\"pedestal2\"", "\"used\":true"}},
        {"vase 1 taken", {"\"event\":\"pickUp\"", "\"item\":\"vas\""}},
        {"vase 1 filled", {"\"row\":\"barrel\"", "\"used\":true"}},
        {"vase 1 stood", {"\"row\":\"pedestal1\"", "\"used\":true"}},
        {"pedestal 1 down", {"\"event\":\"pedestal\"", "\"name\":\"Pedistal1\"", "\"state\":\"down\""}},
        {"the disc at 250", {"\"event\":\"disc\"", "\"angle\":250.0"}},
        {"the cable taken", {"\"event\":\"pickUp\"", "\"item\":\"gencable\""}},
        {"the cable plugged in", {"\"row\":\"cable\"", "\"used\":true"}},
        {"the generator started", {"\"event\":\"doorButton\"", "\"action\":\"startGenerator\""}},
        {"the generator running", {"\"event\":\"generator\"", "\"state\":\"running\""}},
        {"the coconut taken", {"\"event\":\"pickUp\"", "\"item\":\"coconut\""}},
        {"the coconut under the blade", {"\"row\":\"coconut\"", "\"used\":true"}},
        {"the lever pulled", {"\"event\":\"doorButton\"", "\"action\":\"giljotinOn\""}},
        {"the coconut split", {"\"event\":\"guillotine\"", "\"coconut\":\"split\""}},
        {"the safe key taken", {"\"event\":\"pickUp\"", "\"item\":\"safekey\""}},
        {"the safe key turned", {"\"row\":\"safeKey\"", "\"used\":true"}},
        {"the safe opened", {"\"event\":\"doorButton\"", "\"action\":\"safeDoorOpen\""}},
        {"the fuse taken", {"\"event\":\"pickUp\"", "\"item\":\"gatefuse\""}},
        {"the fuse in its box", {"\"row\":\"fuse\"", "\"used\":true"}},
        {"the monitor pressed", {"\"event\":\"monitor\""}},
    });
    // Both pedestals went down before the disc turned on to 250.
    const int disc = r.find({"\"event\":\"disc\"", "\"angle\":250.0"});
    EXPECT_LT(r.find({"\"event\":\"pedestal\"", "\"name\":\"Pedistal2\"", "\"state\":\"down\""}), disc);
    // The monitor: the gate ajar (the door button can open it now) and the lamp green.
    const int monitor = r.find({"\"event\":\"monitor\""});
    ASSERT_GE(monitor, 0);
    EXPECT_NE(r.lines[monitor].find("\"gate\":\"gateclosed\""), std::string::npos) << r.lines[monitor];
    EXPECT_GT(RunTrace::number(r.lines[monitor], "lampG"), 0.8);
    EXPECT_LT(RunTrace::number(r.lines[monitor], "lampR"), 0.2);
    // No place ever answered with its hint: every item was the right one.
    EXPECT_EQ(r.find({"\"event\":\"placeUse\"", "\"used\":false"}), -1);
}

TEST(HouseMachinery, TheCoconutSplitUnderTheGuillotineGivesTheSafeKey) {
    RunTrace r = play("coconut_route.txt", 85, 3);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    expectInOrder(r, {
        {"the lockpick taken", {"\"event\":\"pickUp\"", "\"item\":\"lockpick\""}},
        {"the coconut taken", {"\"event\":\"pickUp\"", "\"item\":\"coconut\"", "\"object\":\"Coconut\""}},
        {"the cellar door picked with the coconut in the hand", {"\"event\":\"lockPicked\""}},
        {"the cellar door opened", {"\"door\":\"CellarDoor\"", "\"step\":\"opened\""}},
        {"down in the cellar", {"\"event\":\"walk\"", "\"result\":\"arrived\"", "\"y\":-5.0"}},
        {"the coconut under the blade", {"\"row\":\"coconut\"", "\"used\":true"}},
        {"the lever pulled", {"\"event\":\"doorButton\"", "\"action\":\"giljotinOn\""}},
        {"the coconut split", {"\"event\":\"guillotine\"", "\"coconut\":\"split\""}},
        {"the key taken from it", {"\"event\":\"pickUp\"", "\"item\":\"safekey\"", "\"object\":\"safeKey_Coconut\""}},
        {"the safe key turned", {"\"row\":\"safeKey\"", "\"used\":true"}},
        {"the safe opened", {"\"event\":\"doorButton\"", "\"action\":\"safeDoorOpen\""}},
        {"the fuse taken", {"\"event\":\"pickUp\"", "\"item\":\"gatefuse\""}},
    });
    // The drop is heard: the old woman's marker lies under the guillotine.
    const int marker = r.find({"\"event\":\"noise-marker\""}, r.find({"\"event\":\"guillotine\""}));
    EXPECT_GE(marker, 0);
}

// The two code locks worked as a player does, with the codes this seed draws: the note's code on the
// safe's keypad (after a wrong one that opens nothing), and the chalkboard's dots on the board.
TEST(HouseMachinery, TheCodesOfTheNoteAndTheChalkboardOpenTheSafeAndMoveTheBoard) {
    RunTrace r = play("code_locks.txt", 30, 6);
    ASSERT_EQ(r.code, 0) << r.err;
    const int safe = r.find({"\"event\":\"safeCode\""});
    const int board = r.find({"\"event\":\"dotCode\""});
    ASSERT_GE(safe, 0);
    ASSERT_GE(board, 0);
    ASSERT_EQ(RunTrace::number(r.lines[safe], "code"), 1312) << "the script presses the code this seed draws";
    ASSERT_EQ(RunTrace::number(r.lines[board], "code"), 232);
    // The keypad shows only in front of the safe; the wrong code opens nothing, the right one opens it
    // on its fourth digit.
    const int wrongLast = r.find({"\"event\":\"click\"", "\"name\":\"setNum4\""});
    const int rightLast = r.find({"\"event\":\"click\"", "\"name\":\"setNum2\""});
    const int opened = r.find({"\"event\":\"codeSafe\"", "\"state\":\"open\""});
    ASSERT_GE(wrongLast, 0) << "the keypad was not there to press";
    ASSERT_GT(rightLast, wrongLast);
    EXPECT_EQ(opened, rightLast + 1) << "opened at the fourth right digit, not before";
    EXPECT_EQ(r.count({"\"event\":\"codeSafe\""}), 1);
    // Three presses of the door button, one per row; the board moves at the third.
    EXPECT_EQ(r.count({"\"event\":\"doorButton\"", "\"action\":\"dotButton\""}), 3);
    const int solved = r.find({"\"event\":\"dotBoard\"", "\"state\":\"solved\""});
    ASSERT_GE(solved, 0);
    const int second = r.find({"\"action\":\"dotButton\"", "\"target\":\"MittButt3\""});
    const int third = r.find({"\"action\":\"dotButton\"", "\"target\":\"NerButt2\""});
    EXPECT_GT(solved, second) << "not before the last row was set";
    EXPECT_LT(solved, third) << "solved by the third press itself";
}

}  // namespace
}  // namespace moat::test

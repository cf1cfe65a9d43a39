// Scripted runs of the game scene through the program itself (headless, a script of inputs, the
// trace read back): the way out of the start bedroom on day 1 and the walk from there into the cellar.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/script.h"
#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_runs/";

// Day 1 with the intro off, in Practice so the old people cannot end the run early.
RunTrace play(const std::string& script, double seconds) {
    return playHouse(kRuns + script, seconds, {});
}

void expectEveryWalkArrived(const RunTrace& r, int walks) {
    EXPECT_EQ(r.count({"\"event\":\"walk\"", "\"result\":\"arrived\""}), walks);
    for (int i = r.find({"\"event\":\"walk\"", "\"result\""}); i >= 0; i = r.find({"\"event\":\"walk\"", "\"result\""}, i + 1))
        EXPECT_NE(r.lines[i].find("arrived"), std::string::npos) << r.lines[i];
}

// The door button opens the front door for the player facing it.
void expectTheFrontDoorOpenedByItsButton(const RunTrace& r) {
    const int press = r.find({"\"event\":\"click\"", "\"name\":\"openDoorButton\""});
    ASSERT_GE(press, 0);
    EXPECT_GT(r.find({"\"door\":\"door1\"", "\"step\":\"opened\""}, press), press);
}

int footsteps(const RunTrace& r, const std::string& kind) {
    return r.count({"\"clip\":\"footstep_" + kind + "_", "\"object\":\"Main Camera\""});
}

TEST(HouseRuns, DayOneTheWayOutOfTheBedroomIsTheVentThenTheStairToTheFrontDoorAndOut) {
    RunTrace r = play("wake_and_vent.txt", 90);
    ASSERT_EQ(r.code, 0) << r.err;
    expectEveryWalkArrived(r, 10);

    // The title card, then the rise from the bed, then the player's first step.
    const int card = r.find({"\"event\":\"titleCard\"", "\"day\":1"});
    const int rise = r.find({"\"clip\":\"PlayerRise\"", "\"object\":\"Main Camera\""});
    const int firstStep = r.find({"\"clip\":\"footstep_", "\"object\":\"Main Camera\""});
    ASSERT_GE(card, 0);
    ASSERT_GT(rise, card);
    ASSERT_GT(firstStep, rise);

    // Down on all fours before the duct, hidden (and her eyes dark) inside it, up again in the hall.
    const int duck = r.find({"\"event\":\"crouch\""});
    const int hidden = r.find({"\"event\":\"crawlHiding\"", "\"hiding\":true"}, duck);
    const int blind = r.find({"\"event\":\"hide\"", "\"name\":\"BrimlaEyes\""}, duck);
    const int out = r.find({"\"event\":\"crawlHiding\"", "\"hiding\":false"}, hidden);
    const int eyes = r.find({"\"event\":\"show\"", "\"name\":\"BrimlaEyes\""}, blind);
    const int stand = r.find({"\"event\":\"stand\""}, out);
    ASSERT_GT(duck, firstStep);
    EXPECT_GT(hidden, duck);
    EXPECT_GT(blind, duck);
    EXPECT_GT(out, hidden);
    EXPECT_GT(eyes, blind);
    ASSERT_GT(stand, out);
    // The duct's way into the hall is the only one: the hall's first-entry volume fires after it.
    EXPECT_GT(r.find({"\"event\":\"firstDayTrigger\""}), hidden);
    const int inHall = r.find({"\"event\":\"walk\"", "\"result\""}, out);
    ASSERT_GE(inHall, 0);
    EXPECT_GT(RunTrace::number(r.lines[inHall], "x"), 15.2f) << "east of the bedroom's wall";
    EXPECT_GT(RunTrace::number(r.lines[inHall], "y"), 7) << "on the upper floor";

    expectTheFrontDoorOpenedByItsButton(r);
    // Boards indoors, gravel in the yard.
    EXPECT_GT(footsteps(r, "boards"), 10);
    EXPECT_GT(footsteps(r, "gravel"), 0);
    const int last = r.find({"\"event\":\"walk\"", "\"z\":-5."});
    EXPECT_GE(last, 0) << "in the yard, outside the front door";
}

TEST(HouseRuns, FromTheSpawnDownToTheHallOutToTheYardAndDownIntoTheCellar) {
    RunTrace r = play("spawn_to_cellar.txt", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    expectEveryWalkArrived(r, 16);
    expectTheFrontDoorOpenedByItsButton(r);
    // The locked cellar door is picked with the lockpick from the pump's lock box, then opened with
    // the door button: the stair is reached only through it.
    const int lockpick = r.find({"\"event\":\"pickUp\"", "\"item\":\"lockpick\""});
    const int picked = r.find({"\"event\":\"lockPicked\"", "\"lock\":\"lockpickCollider1\""}, lockpick);
    const int opened = r.find({"\"door\":\"CellarDoor\"", "\"step\":\"opened\""}, picked);
    ASSERT_GT(lockpick, 0);
    ASSERT_GT(picked, lockpick);
    ASSERT_GT(opened, picked);
    EXPECT_GT(r.find({"\"event\":\"walk\"", "\"y\":-5.0"}, opened), opened) << "down the stair after the door opened";
    const int yard = r.find({"\"event\":\"walk\"", "\"z\":-5."});
    ASSERT_GE(yard, 0);
    EXPECT_NEAR(RunTrace::number(r.lines[yard], "y"), 1.49f, 0.1f) << "on the yard's ground";
    EXPECT_GT(r.find({"\"clip\":\"footstep_gravel_"}), 0);
    // The last walk ends at the foot of the cellar stair, a storey below the hall.
    int end = -1;
    for (int i = r.find({"\"event\":\"walk\"", "\"result\""}); i >= 0; i = r.find({"\"event\":\"walk\"", "\"result\""}, i + 1))
        end = i;
    ASSERT_GE(end, 0);
    EXPECT_LT(RunTrace::number(r.lines[end], "y"), -4.5f) << r.lines[end];
    EXPECT_LT(RunTrace::number(r.lines[end], "z"), 10) << "past the stair foot";
}

// The cellar stair's top ends in the hall's doorway: a player coming up walks on into the hall rather
// than stopping against the foot of the wall under the doorway.
TEST(HouseRuns, BackUpTheCellarStairIntoTheHall) {
    RunTrace r = play("cellar_stair_up.txt", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    expectEveryWalkArrived(r, 18);
    int end = -1;
    for (int i = r.find({"\"event\":\"walk\"", "\"result\""}); i >= 0; i = r.find({"\"event\":\"walk\"", "\"result\""}, i + 1))
        end = i;
    ASSERT_GE(end, 0);
    EXPECT_NEAR(RunTrace::number(r.lines[end], "y"), 1.49f, 0.1f) << "on the hall's floor: " << r.lines[end];
    EXPECT_GT(RunTrace::number(r.lines[end], "z"), 23.5f) << "north of the cellar door";
}

TEST(HouseRuns, UpTheAtticLadderWithTheClimbButton) {
    RunTrace r = play("attic_ladder.txt", 60);
    ASSERT_EQ(r.code, 0) << r.err;
    expectEveryWalkArrived(r, 6);
    // At its foot, facing the rails, the climb button takes the crouch button's place.
    const int offered = r.find({"\"event\":\"show\"", "\"name\":\"climbButton\""});
    const int climb = r.find({"\"event\":\"click\"", "\"name\":\"climbButton\""}, offered);
    ASSERT_GE(offered, 0);
    ASSERT_GT(climb, offered);
    EXPECT_GT(r.find({"\"event\":\"show\"", "\"name\":\"climbSound\""}, climb), climb);
    const int top = r.find({"\"event\":\"hide\"", "\"name\":\"climbSound\""}, climb);
    ASSERT_GT(top, climb) << "the climb ends";
    // The last walk starts on the attic landing and ends there, a storey up.
    const int landing = r.find({"\"event\":\"walk\"", "\"z\":22."}, top);
    ASSERT_GE(landing, 0);
    EXPECT_NEAR(RunTrace::number(r.lines[landing], "y"), 13 + 1.49f, 0.1f) << r.lines[landing];
}

// The two actions scripts have for runs like these, and their mistakes.
TEST(HouseRuns, WalkAndTurnLinesAndTheirMistakes) {
    struct Case {
        std::string text, reason;
    } bad[] = {
        {"1 walk Player 3\n", "run.txt:1: 'walk' takes an object name, x z and optionally how near"},
        {"1 walk Player a 3\n", "run.txt:1: 'walk' needs x and z as numbers"},
        {"1 walk Player 1 3 0\n", "run.txt:1: walk nearness must be above 0"},
        {"1 turn door1\n", "run.txt:1: 'turn' takes an object name and degrees"},
        {"1 turn door1 wide\n", "run.txt:1: 'turn' needs the degrees as a number"},
        {"1 carry Player 1 2 3\n", "run.txt:1: 'carry' takes an object name, x y z and the yaw"},
        {"1 carry Player 1 2 3 east\n", "run.txt:1: 'carry' needs x y z and the yaw as numbers"},
        {"1 aim Pump Lid\n", "run.txt:1: 'aim' takes an object name, or x y z"},
        {"1 aim 1 up 3\n", "run.txt:1: 'aim' needs x y z as numbers"},
    };
    for (const Case& c : bad) {
        std::vector<ScriptEvent> ev;
        std::string err;
        EXPECT_FALSE(parseScript(c.text, "run.txt", ev, err)) << c.text;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    std::vector<ScriptEvent> ev;
    std::string err;
    ASSERT_TRUE(parseScript("2 walk Player 20 -6\n1 turn door1 -100\n3 walk Player 1 2 0.8\n", "ok.txt", ev, err)) << err;
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, ScriptEvent::Kind::Turn);
    EXPECT_FLOAT_EQ(ev[0].x, -100);
    EXPECT_EQ(ev[1].kind, ScriptEvent::Kind::Walk);
    EXPECT_EQ(ev[1].target, "Player");
    EXPECT_FLOAT_EQ(ev[1].x, 20);
    EXPECT_FLOAT_EQ(ev[1].z, -6);
    EXPECT_DOUBLE_EQ(ev[1].duration, 0.4);
    EXPECT_DOUBLE_EQ(ev[2].duration, 0.8);
}

}  // namespace
}  // namespace moat::test

// The car in the garage: what it needs to start, getting in and out, and the drive back and forth
// between the tyre stack and the arch, with the shutter rolled up and down, through the house's own
// clips and sensor volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/items/places_of_use.h"
#include "game/props/wood_box.h"
#include "game/run/escapes.h"
#include "game/world/car.h"
#include "tests/game/escapes/escapes_fixture.h"

namespace moat::test {
namespace {

// Plays the garage car in the fully loaded house, from fitting its parts to breaking out through
// the wall. One group of tests sets the repair state directly, clicks the scene's own buttons and
// lets the drives run; the other earns that state by pressing the hand button at the places of
// use. Both meet in the checkTheCar component on GameController, which holds the repair flags,
// while the front sensor keeps the counts of what the car hits. The house has to be loaded before
// any lookup, and a drive needs the car repaired, started and backed up before it goes forward.
class Car : public HouseEscapes {
protected:
    checkTheCar* car() { return on<checkTheCar>("GameController"); }
    // Sets the finished repair straight on the component, without items or places of use. The
    // screw count has to be exactly 6, since both 5 and 7 keep the car from starting.
    void repair(bool key = true) {
        checkTheCar* c = car();
        c->batteryOK = c->topplockOK = c->sparkplugOK = c->fuelOK = true;
        c->topplocksskruvar = 6;
        c->playerHaveCarKey = key;
    }
    void getIn() { on<insideCarButton>("insideCarButton")->click(); }
    // A drive button pressed, and the run it starts let finish.
    void reverse() {
        on<reverseCar>("ReverseButton")->click();
        run(2.2);
    }
    // The length can be cut short so that a test can look at the scene soon after an impact and
    // then follow the car further itself.
    void forward(double seconds = 2.2) {
        on<forwardCar>("forwardButton")->click();
        run(seconds);
    }
    carFrontSensor* front() { return on<carFrontSensor>("carFrontSensor"); }
    float carZ() { return find("Car")->transform().position().z; }
};

TEST_F(Car, WhatTheStartButtonSaysForEachStateOfTheRepair) {
    load();
    // Each part is taken away in a row of its own, so a check dropped from the start condition
    // fails exactly one row. The row with 5 screws and no key fixes the order of the answers: an
    // unfinished repair is reported before a missing key.
    struct Case {
        bool battery, cover, plug, fuel;
        float screws;
        bool key;
        const char* result;  // "started", "needKey" or "wontStart"
    } cases[] = {
        {true, true, true, true, 6, true, "started"},
        {true, true, true, true, 6, false, "needKey"},
        {true, true, true, true, 5, true, "wontStart"},
        {true, true, true, true, 5, false, "wontStart"},
        {true, true, true, true, 7, true, "wontStart"},
        {false, true, true, true, 6, true, "wontStart"},
        {true, false, true, true, 6, true, "wontStart"},
        {true, true, false, true, 6, true, "wontStart"},
        {true, true, true, false, 6, true, "wontStart"},
        {false, false, false, false, 0, false, "wontStart"},
    };
    for (const Case& c : cases) {
        checkTheCar* k = car();
        k->batteryOK = c.battery;
        k->topplockOK = c.cover;
        k->sparkplugOK = c.plug;
        k->fuelOK = c.fuel;
        k->topplocksskruvar = c.screws;
        k->playerHaveCarKey = c.key;
        // All rows share one loaded house, so what the row before left behind is undone first. A
        // successful start leaves the engine on and hides the start button, which would spoil the
        // next row.
        k->engineOn = false;
        find("startButton")->setActive(true);
        find("canNotStartCarText")->setActive(false);
        find("needCarKeyText")->setActive(false);
        k->startCar();
        // Made a std::string so that the comparisons below look at the text and not at pointer
        // values.
        const std::string r = c.result;
        EXPECT_EQ(k->engineOn, r == "started") << r << " " << c.screws;
        EXPECT_EQ(find("startButton")->activeSelf(), r != "started");
        EXPECT_EQ(find("needCarKeyText")->activeSelf(), r == "needKey");
        EXPECT_EQ(find("canNotStartCarText")->activeSelf(), r == "wontStart");
    }
    // A shown text goes 3 s later.
    run(2.9);
    // No frame runs inside the loop, so the texts of all rows were shown at the same moment. The
    // checks at 2.9 s and 3.1 s then close in on the 3 s from both sides.
    EXPECT_TRUE(find("canNotStartCarText")->activeSelf());
    run(0.2);
    EXPECT_FALSE(find("canNotStartCarText")->activeSelf());
}

TEST_F(Car, TheEngineRunsAfterTheStarterAndTheFirstDriveIsBackwards) {
    load();
    struct Case {
        bool reverseOK, forwardOK;
        const char* offered;
    } cases[] = {{false, false, "ReverseButton"}, {true, false, "ReverseButton"}, {false, true, "forwardButton"}};
    // Having reversed does not change the offer by itself; of these rows only the one with
    // forwardOK set gets the forward button.
    for (const Case& c : cases) {
        repair();
        car()->reverseOK = c.reverseOK;
        car()->forwardOK = c.forwardOK;
        find("ReverseButton")->setActive(false);
        find("forwardButton")->setActive(false);
        // Switched off again for each row, or the running sound left from the row before would
        // fail the check at 0.5 s.
        find("engineOnSound")->setActive(false);
        car()->startCar();
        EXPECT_TRUE(find("ReverseButton")->activeSelf() == (std::string(c.offered) == "ReverseButton"));
        EXPECT_TRUE(find("forwardButton")->activeSelf() == (std::string(c.offered) == "forwardButton"));
        EXPECT_TRUE(find("engineStartSound")->activeSelf());
        // The change from starter to running engine has to fall between 0.5 s and 0.7 s after the
        // start.
        run(0.5);
        EXPECT_FALSE(find("engineOnSound")->activeSelf());
        run(0.2);
        EXPECT_TRUE(find("engineOnSound")->activeSelf());
    }
}

TEST_F(Car, GettingInTradesThePlayControlsForTheStartButtonAndGettingOutStopsTheEngine) {
    load();
    run(16);  // the day has started: the controls are up
    ASSERT_TRUE(shown("JoystickParent"));
    getIn();
    EXPECT_FALSE(find("Player")->activeSelf());
    // shown() also asks whether the parents are active, so controls hidden through a parent count
    // as hidden. activeSelf() reads the object's own switch only, and find() returns inactive
    // objects too, which is why the hidden player can be asked.
    EXPECT_TRUE(shown("carCam"));
    EXPECT_TRUE(shown("startButton"));
    EXPECT_FALSE(shown("JoystickParent"));
    EXPECT_FALSE(shown("playerHukaKnappParent"));
    // The engine is brought to running first, so that getting out has something to stop and the
    // off sound has a reason to play.
    repair();
    car()->startCar();
    run(1);
    ASSERT_TRUE(car()->engineOn);
    getIn();  // the same button gets him out
    EXPECT_TRUE(find("Player")->activeSelf());
    EXPECT_NEAR(find("Player")->transform().position().x, 57.6f, 0.01f);
    EXPECT_FALSE(shown("carCam"));
    EXPECT_TRUE(shown("JoystickParent"));
    EXPECT_FALSE(find("startButton")->activeSelf());
    EXPECT_FALSE(find("ReverseButton")->activeSelf());
    EXPECT_FALSE(car()->engineOn);
    EXPECT_TRUE(find("engineOffSound")->activeSelf());
    EXPECT_FALSE(find("engineOnSound")->activeSelf());
}

TEST_F(Car, WithTheShutterDownEveryForwardRunBangsIntoItAndTheHintComesOnce) {
    load();
    getIn();
    repair();
    car()->startCar();
    // One second takes the car past the starter, which gives way to the running engine within 0.7
    // s.
    run(1);
    reverse();
    // The car shuttles between two resting places here: 48.5 after backing up and 55.1 where the
    // closed shutter stops it.
    EXPECT_NEAR(carZ(), 48.5f, 0.05f);
    EXPECT_TRUE(find("forwardButton")->activeSelf());
    EXPECT_FALSE(find("ReverseButton")->activeSelf());
    // The trailing underscore keeps the counter from hiding the fixture's run(), which is called
    // inside this loop.
    for (int run_ = 0; run_ < 3; run_++) {
        forward();
        EXPECT_NEAR(carZ(), 55.1f, 0.05f);
        // Two counts are kept apart: hits() goes up for these bangs into the shutter, while
        // hitGaragedoorCounter stays at 0 until the wall itself is struck.
        EXPECT_EQ(front()->hitGaragedoorCounter, 0) << "the wall is never reached";
        EXPECT_TRUE(find("crashSoundPort")->activeSelf());
        EXPECT_FALSE(find("crashSound")->activeSelf());
        EXPECT_TRUE(find("ReverseButton")->activeSelf());
        EXPECT_TRUE(find("insideCarButton")->activeSelf());
        EXPECT_EQ(find("shouldOpenDoorFirstText")->activeSelf(), run_ == 0) << run_;
        run(3);  // the hint has gone again
        reverse();
    }
    EXPECT_EQ(front()->hits(), 3) << "one hit per run, though the body and its hit volume both arrive";
    EXPECT_TRUE(find("BrickWall")->activeInHierarchy());
    EXPECT_FALSE(on<CheckExitDoors>("GameController")->playerWon);
}

TEST_F(Car, WithTheShutterUpTheThirdRunBreaksThroughAndStartsTheFilm) {
    load();
    run(0.5);
    getIn();
    repair();
    // The flag is set by hand in place of rolling the shutter up, and it is what lets the forward
    // runs count against the wall.
    front()->garagedoorOpen = true;
    car()->startCar();
    run(1);
    GameObject* lid = find("baklucka");
    ASSERT_NE(lid, nullptr);
    reverse();
    // The boot lid falls off the first time only.
    EXPECT_EQ(lid->transform().parent(), nullptr);
    EXPECT_EQ(lid->tag(), "Untagged");
    GameObject* wall = front()->brickWallStart.get();
    ASSERT_NE(wall, nullptr);
    // Keeps the undamaged texture, because matching brokenTextureMin alone would not show that the
    // wall's look changed at all.
    const ImagePtr plain = wall->getComponent<MeshRenderer>()->material().mainTexture;

    forward();
    EXPECT_EQ(front()->hitGaragedoorCounter, 1);
    EXPECT_TRUE(find("dust1")->activeSelf());
    EXPECT_EQ(wall->getComponent<MeshRenderer>()->material().mainTexture, front()->brokenTextureMin);
    EXPECT_NE(front()->brokenTextureMin, plain);
    EXPECT_FALSE(find("shouldOpenDoorFirstText")->activeSelf());
    reverse();
    forward();
    EXPECT_EQ(front()->hitGaragedoorCounter, 2);
    EXPECT_TRUE(find("dust2")->activeSelf());
    EXPECT_EQ(wall->getComponent<MeshRenderer>()->material().mainTexture, front()->brokenTextureMax);
    reverse();
    EXPECT_TRUE(find("forwardButton")->activeSelf());
    // Switched on by hand just before the last run, so that finding it inactive afterwards proves
    // the win turned it off.
    find("BrimlaParent")->setActive(true);
    EXPECT_FALSE(on<CheckExitDoors>("GameController")->playerWon);

    // Stops at 1.5 s, when the wall has given way and the film is on. The car is then followed for
    // 2 s more, past z 65, where the earlier runs ended at about 55.
    forward(1.5);
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_TRUE(find("brickWallBroken")->activeSelf());
    EXPECT_TRUE(find("escapeCamNoBrimla")->activeSelf()) << "Practice: the film without the old woman";
    EXPECT_FALSE(find("escapeCam")->activeSelf());
    EXPECT_FALSE(find("inCar")->activeSelf());
    EXPECT_TRUE(on<CheckExitDoors>("GameController")->playerWon);
    EXPECT_FALSE(find("BrimlaParent")->activeSelf()) << "the hunt is over";
    EXPECT_FALSE(find("forwardButton")->activeSelf());
    EXPECT_FALSE(find("optionButton")->activeSelf());
    // Exactly one line may carry both parts, so a win reported twice fails as surely as one not
    // reported.
    EXPECT_EQ(traced({"\"event\":\"playerWon\"", "\"way\":\"car\""}), 1);
    run(2);
    EXPECT_GT(carZ(), 65) << "out on the causeway";
    run(10);
    EXPECT_EQ(traced({"\"event\":\"toMainMenu\""}), 1);
}

TEST_F(Car, TheBumperFallsWhenThePlayerBrushesItAndTheOldPeopleDoNot) {
    load();
    auto* t = find("carbumberTrigger")->getComponent<carbumberTrigger>();
    ASSERT_NE(t, nullptr);
    GameObject* bumper = find("CarBumper");
    t->onTriggerEnter(visitor("BrimlaParent", "brimla"));
    EXPECT_NE(bumper->transform().parent(), nullptr);
    t->onTriggerEnter(visitor("Player", "Player"));
    EXPECT_EQ(bumper->transform().parent(), nullptr);
    // A body that is no longer kinematic is moved by the physics, so the bumper drops instead of
    // hanging where it came loose.
    EXPECT_FALSE(bumper->getComponent<Rigidbody>()->isKinematic());
}

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

// The car's places of use and the crate's, pressed with the hand button with an item in the hand.
class CarPlaces : public HouseEscapes {
protected:
    using Item = InventorySystem::Item;
    checkTheCar* car() { return on<checkTheCar>("GameController"); }
    InventorySystem* inv() { return on<InventorySystem>("GameController"); }
    // One press of the hand button aimed at `place`, holding `item` (or nothing).
    void use(const std::string& place, std::optional<Item> item) {
        // Every inventory flag is cleared through its member pointer before one is set, so at most
        // one item is held and nothing carries over from the previous press.
        for (const InventorySystem::Slot& s : InventorySystem::slots()) inv()->*s.flag = false;
        if (item) inv()->flag(*item) = true;
        auto* pick = on<PickUpSystem>("handHolder");
        auto* places = on<PlacesOfUse>("handHolder");
        GameObject* hit = find(place);
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // line.
        ASSERT_NE(hit, nullptr) << place;
        // Hints from earlier presses are hidden, so one that is active afterwards was shown by
        // this press.
        for (const char* h : {"NeedCarPartText", "NeedFuelText", "NeedCrowbarText"}) find(h)->setActive(false);
        // pickUp stands for the pressed button and is up only around the direct call, so no later
        // frame sees it as still pressed.
        pick->pickUp = true;
        places->test(*hit, *pick);
        pick->pickUp = false;
    }
};

TEST_F(CarPlaces, EachPartGoesInItsPlaceAndAWrongItemGetsTheHint) {
    load();
    struct Case {
        const char* place;
        std::optional<Item> held;
        const char* shown;  // the placed copy or the hint that shows
        bool consumed;
    } cases[] = {
        {"CarEngineBay", std::nullopt, "NeedCarPartText", false},
        {"CarEngineBay", Item::fuelcan, "NeedCarPartText", false},
        {"CarEngineBay", Item::carbattery, "batteryInPlace", true},
        {"CarEngineBay", Item::sparkplug, "sparkplugInPlace", true},
        {"CarFuelCap", Item::carbattery, "NeedFuelText", false},
        {"CarFuelCap", std::nullopt, "NeedFuelText", false},
        {"CarFuelCap", Item::fuelcan, "", true},
        {"CarEngineBay", Item::topplock, "topplockInPlace", true},
        {"WoodBox", Item::fuelcan, "NeedCrowbarText", false},
        {"WoodBox", Item::crowbar, "", false},
    };
    // The rows build on each other in one house: a part once fitted stays fitted, and the
    // wrong-item rows come while their place still lacks something. A refused item stays in the
    // hand, a fitted one is used up, and the crowbar works without being used up.
    for (const Case& c : cases) {
        use(c.place, c.held);
        if (*c.shown) {
            EXPECT_TRUE(find(c.shown)->activeSelf()) << c.place << " " << c.shown;
        }
        // With an empty hand there is no item to ask about, so only the hint is checked.
        if (c.held) {
            EXPECT_EQ(inv()->holding(*c.held), !c.consumed) << c.place << " " << c.shown;
        }
    }
    checkTheCar* k = car();
    // These four flags were earned through the presses above, and fitting the parts does not hand
    // over the key.
    EXPECT_TRUE(k->batteryOK && k->sparkplugOK && k->topplockOK && k->fuelOK);
    EXPECT_FALSE(k->playerHaveCarKey);
    // The crate: broken open to the battery, renamed, the crowbar still in the hand.
    EXPECT_EQ(find("WoodBox"), nullptr);
    // Opening the crate renames the object, so the old name finds nothing and later lookups need
    // the new one.
    ASSERT_NE(find("WoodBoxOpen"), nullptr);
    EXPECT_FALSE(find("WoodBoxOpen")->getComponent<WoodBoxControl>()->Box->getComponent<Collider>()->enabled());
    // A full bay and a full tank are places no longer.
    use("CarEngineBay", std::nullopt);
    // The same empty-handed press gave the hint in the first row, so its absence now comes from
    // the bay being full.
    EXPECT_FALSE(find("NeedCarPartText")->activeSelf());
    use("CarFuelCap", std::nullopt);
    EXPECT_FALSE(find("NeedFuelText")->activeSelf());
}

TEST_F(CarPlaces, TheCoverScrewsCountToSixOnceTheCoverIsOn) {
    load();
    use("CarCoverScrews", std::nullopt);
    EXPECT_EQ(car()->topplocksskruvar, 0) << "no cover, no screws";
    use("CarEngineBay", Item::topplock);
    // The seventh press goes one past the end: std::min(7, 6) keeps the expected count at 6, so a
    // counter that ran on would fail. It would also stop the car from starting, as 7 screws are
    // refused.
    for (int k = 1; k <= 7; k++) {
        use("CarCoverScrews", std::nullopt);
        const int expect = std::min(k, 6);
        EXPECT_EQ(car()->topplocksskruvar, expect) << k;
        // Screws appear in number order, one for each press: after the third, 1 to 3 are active
        // and 4 to 6 are not.
        for (int i = 1; i <= 6; i++)
            EXPECT_EQ(find("CarCoverScrew" + std::to_string(i))->activeSelf(), i <= expect) << k << "/" << i;
    }
    // use() hands the place over by name without aiming at it, so the switched-off collider has to
    // be checked separately.
    EXPECT_FALSE(find("CarCoverScrews")->getComponent<Collider>()->enabled());
    // Five screws would not have started it; six do once the rest is in and the key found.
    checkTheCar* k = car();
    // The cover and its screws come from the presses above and only the other parts are set by
    // hand. The key is not set here, so repaired() speaks for the parts and screws alone.
    k->batteryOK = k->sparkplugOK = k->fuelOK = true;
    EXPECT_TRUE(k->repaired());
}

}  // namespace
}  // namespace moat::test

// The food elevator in the game scene: its button, a ride to the storage room, and the platform
// that crushes a player caught beneath it on its way down.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "game/player/fps_controller.h"
#include "game/run/player_caught.h"
#include "game/world/food_elevator.h"
#include "tests/game/creatures/creature_fixture.h"

namespace moat {
namespace {

class FoodElevator : public test::CreatureHouse {
public:
    void SetUp() override {
        load();
        lift = on<MathissControls>("MathissPlatform");
        ASSERT_NE(lift, nullptr);
        clips = find("MathissPlatform")->getComponent<Animation>();
    }
    float top() { return find("MathissPlatform")->transform().position().y; }
    MathissControls* lift = nullptr;
    Animation* clips = nullptr;
};

// The button sends it to the other end; pressed while it moves, or with it lost between its ends,
// it does nothing.
TEST_F(FoodElevator, TheButtonSendsItToTheOtherEndOnly) {
    const float bottom = top();
    lift->pressHissButton();
    EXPECT_TRUE(clips->isPlaying("MathissUpp"));
    EXPECT_TRUE(lift->mathissMoving);
    EXPECT_TRUE(find("hissSound")->activeSelf());
    run(2);
    lift->pressHissButton();  // on its way: ignored
    EXPECT_TRUE(clips->isPlaying("MathissUpp"));
    EXPECT_FALSE(clips->isPlaying("MathissNer"));
    run(3.2);
    EXPECT_TRUE(lift->mathissUppe);
    EXPECT_FALSE(lift->mathissMoving);
    EXPECT_FALSE(find("hissSound")->activeSelf());
    EXPECT_NEAR(top() - bottom, 6.5f, 0.05f);
    lift->pressHissButton();
    EXPECT_TRUE(clips->isPlaying("MathissNer"));
    run(5.2);
    EXPECT_TRUE(lift->mathissNere);
    EXPECT_NEAR(top(), bottom, 0.05f);
    // Neither at the top nor at the bottom: the button has nothing to do.
    lift->mathissNere = lift->mathissUppe = false;
    lift->pressHissButton();
    EXPECT_FALSE(lift->mathissMoving);
}

// Standing on it he rides up with it, and the controller knows while he is on it.
TEST_F(FoodElevator, ThePlayerRidesItUpstairs) {
    putPlayer({38.1f, 0, 28.1f});
    run(0.5);
    auto* fps = on<FPSControllerNEW>("Player");
    EXPECT_TRUE(fps->onElevator);
    lift->pressHissButton();
    run(5.5);
    EXPECT_GT(find("Player")->transform().position().y, 6.5f) << "he was left behind";
    EXPECT_TRUE(fps->onElevator);
    putPlayer({38.1f, 6.5f, 24.5f});  // off it, in the storage room
    run(0.3);
    EXPECT_FALSE(fps->onElevator);
    EXPECT_FALSE(on<playerCaught>("Player")->anyRequest());
}

// A player standing in the empty shaft below: it crushes him on its way down (the day is lost) and
// goes on down 10 s later; at rest above him, or rising, it harms nobody.
TEST_F(FoodElevator, ItCrushesOnlyOnItsWayDown) {
    lift->pressHissButton();
    run(5.3);
    ASSERT_TRUE(lift->mathissUppe);
    putPlayer({38.1f, -0.3f, 28.1f});
    run(1);
    auto* caught = on<playerCaught>("Player");
    EXPECT_FALSE(caught->anyRequest() || caught->playerLostLife) << "crushed by a platform at rest";
    lift->pressHissButton();
    ASSERT_TRUE(runUntil([&] { return caught->anyRequest() || caught->playerLostLife; }, 6));
    EXPECT_TRUE(traced("foodElevatorCrush"));
    EXPECT_FALSE(clips->isPlaying("MathissNer"));
    const float stopped = top();
    EXPECT_GT(stopped, 3.0f) << "it came down through him";
    run(9.5);
    EXPECT_NEAR(top(), stopped, 0.01f);
    run(0.7);
    EXPECT_TRUE(clips->isPlaying("MathissNer"));
}

}  // namespace
}  // namespace moat

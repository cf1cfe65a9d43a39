// The controller in a small level: what each stick position does to the body, falls and landings,
// the surface underfoot and the room above a crouching player.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/player/player_fixture.h"

namespace moat::test {
namespace {

class Controller : public PlayerLevel {
protected:
    Controller() {
        slab("Floor", "floor", -200, 200, -200, 200);
        place({0, kRest, 0});
        run(0.3);  // settles on the floor: the first landing is behind it
    }

    // Horizontal speed over a second of holding the stick, measured after a short run-up.
    float speedWith(Vec2 s) {
        stick->inputDir = s;
        run(0.2);
        Vec3 a = at();
        run(1.0);
        Vec3 d = at() - a;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    float bobSpeed() const { return bob->getComponent<Animation>()->state("HeadBobAnimation")->speed(); }
};

// Stick positions and what they do. The dead zone holds still; each band edge belongs to the band
// above it; full travel moves at full speed.
struct BandCase {
    Vec2 stick;
    bool crouched;
    float speed;  // units per second
    float bob;    // < 0: no band, the bob speed is left alone
};

class StickBands : public Controller, public ::testing::WithParamInterface<BandCase> {};

TEST_P(StickBands, MoveAtTheBandSpeedAndBob) {
    const BandCase& c = GetParam();
    fps->playerCrouch = c.crouched;
    float v = speedWith(c.stick);
    EXPECT_NEAR(v, c.speed, 0.05f + c.speed * 0.02f) << c.stick.x << "," << c.stick.y;
    if (c.bob >= 0) {
        EXPECT_FLOAT_EQ(bobSpeed(), c.bob);
    }
    EXPECT_EQ(fps->playerMoving, c.speed > 0);
}

INSTANTIATE_TEST_SUITE_P(Table, StickBands,
                         ::testing::Values(BandCase{{0, 0}, false, 0, -1},             // released
                                           BandCase{{0.05f, 0.03f}, false, 0, -1},     // sideways dead zone
                                           BandCase{{0.1f, 0}, false, 0, -1},          // its edge
                                           BandCase{{0, 0.05f}, false, 0.3f, 0.4f},    // forward has no dead zone
                                           BandCase{{0, 0.3f}, false, 1.8f, 0.4f},
                                           BandCase{{0, 0.4f}, false, 2.4f, 0.6f},     // edge: upper band
                                           BandCase{{0, 0.8f}, false, 4.8f, 0.9f},     // edge: top band
                                           BandCase{{0, 0.9f}, false, 5.4f, 0.9f},
                                           BandCase{{0, 0.9f}, true, 5.4f, 0.6f},      // crouched bob
                                           BandCase{{0, 1.0f}, false, 6.0f, 0.9f},     // full forward
                                           BandCase{{0, -0.5f}, false, 2.0f, 0.6f},    // backward speed
                                           BandCase{{0, -0.3f}, false, 1.2f, 0.6f},    // edge: backward band
                                           BandCase{{0, -1.0f}, true, 4.0f, 0.5f},
                                           BandCase{{0.2f, 0}, false, 1.2f, 0.5f},
                                           BandCase{{-0.4f, 0}, false, 2.4f, 0.6f},    // edge
                                           BandCase{{1.0f, 0}, false, 6.0f, 0.7f},     // full sideways
                                           BandCase{{0.7071f, 0.7071f}, false, 4.24f, 0.6f}));  // the rim diagonal

TEST_F(Controller, StickMovesAlongTheBodysFacing) {
    bodyObj->transform().setRotation(euler(0, 90, 0));  // facing +x
    stick->inputDir = {0, 1};
    run(0.5);
    EXPECT_GT(at().x, 2.0f);
    EXPECT_NEAR(at().z, 0, 0.05f);
    stick->inputDir = {-1, 0};  // left of +x is +z
    Vec3 a = at();
    run(0.5);
    EXPECT_GT(at().z - a.z, 2.0f);
}

TEST_F(Controller, ZeroSpeedsHoldThePlayerWhateverTheStick) {
    fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
    for (Vec2 s : {Vec2(0, 1), Vec2(0.05f, 0.03f), Vec2(1, 0)}) {
        Vec3 a = at();
        stick->inputDir = s;
        run(0.5);
        EXPECT_LT(glm::length(Vec3(at().x - a.x, 0, at().z - a.z)), 0.01f) << s.x << "," << s.y;
    }
}

TEST_F(Controller, ReleasingTheStickStopsStepsAndSettlesTheView) {
    stick->inputDir = {0, 1};
    run(1.0);
    Animation* bobAnim = bob->getComponent<Animation>();
    EXPECT_TRUE(bobAnim->isPlaying("HeadBobAnimation"));
    EXPECT_GT(played("concrete_a") + played("concrete_b"), 0);  // footfalls came from the clip's events
    stick->inputDir = {0, 0};
    run(0.05);
    EXPECT_FALSE(fps->playerMoving);
    EXPECT_FALSE(steps->isWalking);
    EXPECT_FALSE(bobAnim->isPlaying("HeadBobAnimation"));
    EXPECT_TRUE(cam->getComponent<Animation>()->isPlaying("playerIdle"));
    int before = played("concrete_a") + played("concrete_b");
    run(1.0);
    EXPECT_EQ(played("concrete_a") + played("concrete_b"), before);
}

TEST_F(Controller, LimpsChooseTheirBobClip) {
    steps->hurt = true;
    stick->inputDir = {0, 1};
    run(0.3);
    Animation* a = bob->getComponent<Animation>();
    EXPECT_TRUE(a->isPlaying("HeadBobAnimation2"));
    EXPECT_FALSE(a->isPlaying("HeadBobAnimation"));
    stick->inputDir = {0, 0};
    run(0.05);
    EXPECT_FALSE(a->isPlaying("HeadBobAnimation2"));
}

// Falls from a height: the fall-sound holder shows after 0.3 s in the air and hides at the landing,
// the landing sounds once, and only a fall longer than fallHurtBad kills.
struct FallCase {
    float height;     // drop of the body's origin
    bool crouched;
    bool capture;     // a hunter is already taking the player
    bool holderShown; // seen shown during the fall
    bool landSound;
    bool dip;
    bool deadly;
};

class Falls : public Controller, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falls, LandSoftOrDeadly) {
    const FallCase& c = GetParam();
    fps->playerCrouch = c.crouched;
    captureRunning = c.capture;
    landSounds = 0;
    place({0, kRest + c.height, 0});
    bool shown = false, hiddenAfter = false, dipped = false;
    float air = 0;
    for (int i = 0; i < 400 && !(fps->PlayerIsGrounded && i > 2); i++) {
        step(0.02);
        shown = shown || fall->activeSelf();
        air = std::max(air, fps->timeInAir);
    }
    hiddenAfter = !fall->activeSelf();
    dipped = land->getComponent<Animation>()->isPlaying("playerLand");
    EXPECT_EQ(shown, c.holderShown) << c.height << " air " << air;
    EXPECT_TRUE(hiddenAfter);
    EXPECT_EQ(landSounds, c.landSound ? 1 : 0);
    EXPECT_EQ(dipped, c.dip);
    EXPECT_EQ(fps->playerCaught, c.deadly);
    EXPECT_EQ(fallDeads, c.deadly ? 1 : 0);
    EXPECT_EQ(standUps, c.deadly ? 1 : 0);
    EXPECT_EQ(huntOffs, c.deadly ? 1 : 0);
    EXPECT_EQ(engine.scene().findAll("PlayerRagdoll(Clone)").size(), c.deadly ? 1u : 0u);
    EXPECT_EQ(cam->activeSelf(), !c.deadly);
    if (c.deadly) {
        EXPECT_EQ(fps->forwardSpeed + fps->backwardSpeed + fps->sidestepSpeed, 0);
    } else {
        EXPECT_EQ(fps->forwardSpeed, 6);
    }
    EXPECT_EQ(glm::length(fps->velocity), 0);
}

// With gravity times 20 the body drops about 4 units in 0.2 s, 24 in 0.5 s and 35 in 0.6 s.
INSTANTIATE_TEST_SUITE_P(Table, Falls,
                         ::testing::Values(FallCase{2, false, false, false, false, false, false},    // a hop
                                           FallCase{25, false, false, true, true, true, false},      // about 0.5 s
                                           FallCase{25, true, false, true, true, false, false},      // crouched: no dip
                                           FallCase{80, false, false, true, true, false, true},      // deadly: a thud, no dip
                                           FallCase{80, false, true, true, true, true, false}));     // during a capture

TEST_F(Controller, TheWindOfALongFallStopsAtLandingAndBlowsAgainNextTime) {
    fps->fallHurtBad = 100;
    NullAudioDevice& dev = device();
    for (int fallNo = 1; fallNo <= 2; fallNo++) {
        place({0, kRest + 600, 0});
        bool blowing = false;
        for (int i = 0; i < 400 && !(fps->PlayerIsGrounded && i > 2); i++) {
            step(0.02);
            blowing = blowing || fall->getComponent<AudioSource>()->isPlaying();
        }
        EXPECT_TRUE(blowing) << fallNo;
        EXPECT_EQ(dev.playCount("fall_wind"), fallNo);
        EXPECT_FALSE(fall->getComponent<AudioSource>()->isPlaying()) << fallNo;
        EXPECT_FALSE(wind->soundPlaying);
        EXPECT_FALSE(fps->playerCaught);
    }
}

TEST_F(Controller, ACaughtPlayerIsFrozenAndHisControlsHiddenOnce) {
    stickObj->setActive(true);
    fps->playerCaught = true;
    stick->inputDir = {0, 1};
    Vec3 a = at();
    run(0.1);
    EXPECT_FALSE(stickObj->activeSelf());
    EXPECT_FALSE(crouch->activeSelf());
    EXPECT_TRUE(fps->playerRestart);
    stickObj->setActive(true);  // shown again by someone else during the same capture: left alone
    run(0.5);
    EXPECT_TRUE(stickObj->activeSelf());
    EXPECT_LT(glm::length(at() - a), 0.01f);
    fps->playerCaught = false;
    run(0.5);
    EXPECT_FALSE(fps->playerRestart);
    EXPECT_GT(at().z - a.z, 2.0f);
}

TEST_F(Controller, TempGravityLowersACaughtPlayerToTheFloor) {
    fps->playerCaught = true;
    fps->tempGravity = true;
    place({0, kRest + 3, 0});
    run(1.0);
    EXPECT_NEAR(at().y, kRest, 0.1f);
}

TEST_F(Controller, PlayerGetsCaughtMakesOneRagdoll) {
    fps->PlayerGetsCaught();
    fps->PlayerGetsCaught();
    step();
    EXPECT_TRUE(fps->playerCaught);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_EQ(engine.scene().findAll("PlayerRagdoll(Clone)").size(), 1u);
}

// The surface under the feet, by tag, as the player walks from slab to slab.
class Surfaces : public PlayerLevel {
protected:
    Surfaces() {
        slab("Start", "floor", -2, 2, -6, 2);
        slab("Gravel", "grus", -2, 2, 2, 10);
        slab("Moat", "vallgrav", -2, 2, 10, 18);
        slab("Roof", "tak", -2, 2, 18, 26);
        slab("Rug", "matta", -2, 2, 26, 34);
        slab("Moat2", "vallgrav", -2, 2, 34, 42);
        place({0, kRest, -4});
        run(0.3);
    }
    // Walks north until the body is over `z`.
    void walkTo(float z) {
        stick->inputDir = {0, 1};
        for (int i = 0; i < 600 && at().z < z; i++) step(0.02);
        ASSERT_GE(at().z, z);
    }
    std::string surface() const {
        return std::string(steps->walkConcrete ? "C" : "") + (steps->walkGrus ? "G" : "") + (steps->walkWater ? "W" : "");
    }
};

TEST_F(Surfaces, TagsSetTheFootstepsAndTheMoatSplashesOncePerVisit) {
    walkTo(-1);
    EXPECT_EQ(surface(), "C");
    walkTo(6);
    EXPECT_EQ(surface(), "G");
    EXPECT_GT(played("gravel"), 0);
    walkTo(14);
    EXPECT_EQ(surface(), "W");
    EXPECT_EQ(splashes, 1);
    EXPECT_GT(moatAlerts, 1);  // every moving step on the moat keeps them alerted
    EXPECT_GT(played("water"), 0);
    walkTo(22);
    EXPECT_EQ(surface(), "C");
    EXPECT_FALSE(fps->haveSplashed);
    walkTo(30);
    EXPECT_EQ(surface(), "C");  // the rug keeps what was underfoot
    walkTo(38);
    EXPECT_EQ(splashes, 2);  // back in the water after a dry floor: a new splash
}

TEST_F(Surfaces, ShallowWaterKeepsFloorAndGravelFromChangingTheSteps) {
    walkTo(14);
    fps->walkingWater = true;
    walkTo(22);
    EXPECT_EQ(surface(), "W");
    fps->walkingWater = false;
    walkTo(24);
    EXPECT_EQ(surface(), "C");
}

TEST_F(Surfaces, NightmareConcreteIsSticky) {
    engine.prefs().setInt(kNightMareOnOffKey, 1);
    walkTo(1);
    EXPECT_GT(played("sticky"), 0);
    EXPECT_EQ(played("concrete_a") + played("concrete_b"), 0);
}

TEST_F(Surfaces, AnEmptyListPlaysNothing) {
    steps->footstepConcrete.clear();
    walkTo(1);
    EXPECT_EQ(device().plays().size(), 0u);
}

// The room above a crouching player.
class Ceiling : public PlayerLevel {
protected:
    Ceiling() {
        slab("Floor", "floor", -3, 3, -3, 40);
        // A low roof over the start (3 above the body's origin), open sky beyond z 6.
        slab("LowRoof", "Untagged", -3, 3, -3, 6, kRest + 3.3f, 0.3f);
        place({0, kRest, 0});
        run(0.3);
    }
    void nudge(Vec2 s = {0, 0.05f}, double seconds = 0.1) {
        stick->inputDir = s;
        run(seconds);
    }
};

TEST_F(Ceiling, ACrouchedPlayerUnderALowRoofCannotStandUntilOutInTheOpen) {
    fps->playerCrouch = true;
    nudge();
    EXPECT_TRUE(fps->NotStand);
    EXPECT_FALSE(crouch->activeSelf());
    stick->inputDir = {0, 1};
    for (int i = 0; i < 300 && at().z < 9; i++) step(0.02);
    ASSERT_GE(at().z, 9.0f);
    EXPECT_FALSE(fps->NotStand);  // open sky: no hit at all
    EXPECT_TRUE(crouch->activeSelf());
}

TEST_F(Ceiling, StandingOrUnderWaterTheButtonStays) {
    nudge();
    EXPECT_FALSE(fps->NotStand);
    EXPECT_TRUE(crouch->activeSelf());
    engine.scene().find("LowRoof")->setName("WaterTrigger");
    fps->playerCrouch = true;
    nudge();
    EXPECT_FALSE(fps->NotStand);
    EXPECT_TRUE(crouch->activeSelf());
}

TEST_F(Ceiling, AStillPlayerCastsNoRays) {
    fps->playerCrouch = true;
    stick->inputDir = {0, 0};
    run(0.5);
    EXPECT_FALSE(fps->NotStand);
    EXPECT_TRUE(crouch->activeSelf());
}

TEST_F(Ceiling, TheDayResetLetsHimStand) {
    fps->playerCrouch = true;
    nudge();
    ASSERT_TRUE(fps->NotStand);
    fps->timeInAir = 1;
    fps->velocity = {0, -5, 0};
    stick->inputDir = {0.5f, 0.5f};
    fps->resetPlayerMovement();
    EXPECT_FALSE(fps->NotStand);
    EXPECT_EQ(fps->timeInAir, 0);
    EXPECT_EQ(glm::length(fps->velocity), 0);
    EXPECT_EQ(stick->inputDir, Vec2(0, 0));
}

}  // namespace
}  // namespace moat::test

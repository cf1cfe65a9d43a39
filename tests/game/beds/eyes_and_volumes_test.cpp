// The view under a bed turning to the face that found the player, and the volumes: the one that shows
// a hide button and the one the player counts as hidden in.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/colliders.h"
#include "game/core/names.h"
#include "game/player/camera_follow_example.h"
#include "game/run/bed_eyes.h"
#include "game/run/bed_trigger.h"
#include "game/run/hide_trigger.h"
#include "tests/game/beds/beds_fixture.h"

namespace moat::test {
namespace {

// Both directions are normalised first, so their lengths do not matter. The clamp is needed
// because rounding can push the dot product of two nearly equal directions just past 1, where acos
// returns NaN and every comparison in the tests would fail.
float degreesBetween(const Vec3& a, const Vec3& b) {
    const float c = dot(normalizeSafe(a), normalizeSafe(b));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

// One row of the table: two flags set on the bed's eyes and two on her AI. A turn needs the
// matching pair, so three of the five rows leave one half of a pair unset and expect no turn.
struct EyesCase {
    const char* name;
    bool lookAtBrimla, herLook, lookAtGranpa, granpaHasHim;
    int turnsTo;  // 0 nobody, 1 her, 2 him
};

class BedEyes : public BedsTest, public ::testing::WithParamInterface<EyesCase> {};

// The camera starts with both faces off to its sides, one step is measured against the speed
// limit, and then a longer run must end on the expected face.
TEST_P(BedEyes, TurnsOnlyToTheOneWhoHoldsThePlayerAndAtMostItsSpeed) {
    const EyesCase& c = GetParam();
    GameObject* herFace = make(names::kBrimlaEyes, brimla);
    // Her face stands at +x and his at -x, so a view along +z is about 90 degrees from either, and
    // a turn to the wrong one cannot pass the final check.
    herFace->transform().setPosition({3, 1, 0});
    GameObject* him = make(names::kGranpaParent);
    him->transform().setPosition({-3, 1, 0});
    holder->setActive(true);
    cam->transform().setPosition({0, 0.3f, 0});
    auto* look = cam->addComponent<CameraFollowExample>();
    auto* eyes = cam->addComponent<bedEyes>();
    eyes->cameraName = "BedCam1";
    eyes->brimla = herFace;
    eyes->granpa = him;
    eyes->speed = 1.5f;
    step();
    // Started: turned its own way and found its camera's look controller.
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 90, 0.01f);
    EXPECT_EQ(eyes->playerStop.get(), cam);
    EXPECT_EQ(eyes->playerStopscript.get(), look);

    // Looking away from both of them (along +z).
    cam->transform().setEulerAngles({0, 0, 0});
    eyes->lookAtBrimla = c.lookAtBrimla;
    eyes->lookAtGranpa = c.lookAtGranpa;
    ai->brimlaLookUnderBed = c.herLook;
    ai->granpaGetPlayer = c.granpaHasHim;
    const Vec3 before = cam->transform().forward();
    const double dt = 1.0 / 60.0;
    step(dt);
    const float turned = degreesBetween(before, cam->transform().forward());
    // With nobody to turn to, the view must stay still and the player's own look controller must
    // stay in charge.
    if (c.turnsTo == 0) {
        EXPECT_LT(turned, 1e-3f);
        EXPECT_TRUE(look->enabled());
        return;
    }
    // The speed is in radians per second: 1.5 / 60 is 0.025 rad, or about 1.43 degrees for this
    // step. The turn must lie between half of that and the whole, plus a small rounding allowance.
    EXPECT_GT(turned, 0.5f * eyes->speed * dt * 57.29578f);
    EXPECT_LE(turned, eyes->speed * dt * 57.29578f + 0.01f);
    EXPECT_FALSE(look->enabled());
    // A quarter turn is about 1.57 rad and needs a little over one second at this speed, so the
    // run leaves ample time to arrive.
    run(3);
    GameObject* face = c.turnsTo == 1 ? herFace : him;
    EXPECT_LT(degreesBetween(cam->transform().forward(), face->transform().position() - cam->transform().position()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BedEyes,
                         ::testing::Values(EyesCase{"her_flag_and_she_looks", true, true, false, false, 1},
                                           EyesCase{"her_flag_but_she_has_not_found_him", true, false, false, false, 0},
                                           EyesCase{"she_looks_but_another_bed_was_told", false, true, false, false, 0},
                                           EyesCase{"his_flag_and_he_has_him", false, false, true, true, 2},
                                           EyesCase{"his_flag_without_him", false, false, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BedsTest, TheBedVolumeShowsItsButtonAndKeepsItWhileThePlayerLiesHidden) {
    GameObject* volume = make("bedTrigger");
    auto* box = volume->addComponent<BoxCollider>();
    // The box reaches 2 units to each side of its centre, so x = 6 is outside it for both the
    // player and the other box.
    box->setSize({4, 4, 4});
    box->setIsTrigger(true);
    volume->addComponent<bedTrigger>()->button = buttonObj;
    GameObject* other = make("someBox");
    other->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    other->addComponent<Rigidbody>()->setIsKinematic(true);
    other->transform().setPosition({6, 1, 0});
    buttonObj->setActive(false);
    player->transform().setPosition({6, 1, 0});
    run(0.1);
    auto* mover = player->getComponent<CharacterController>();

    // Anything but the player passes unseen.
    other->transform().setPosition({0, 1, 0});
    run(0.1);
    EXPECT_FALSE(buttonObj->activeSelf());

    // From x = 6 to x = 0, into the middle of the volume.
    mover->move({-6, 0, 0});
    run(0.1);
    EXPECT_TRUE(buttonObj->activeSelf());
    // Under the bed: the body is hidden inside the volume and the button must stay to get out.
    player->setActive(false);
    run(0.5);
    EXPECT_TRUE(buttonObj->activeSelf());
    // Coming back inside the volume must not count as leaving it.
    player->setActive(true);
    run(0.1);
    EXPECT_TRUE(buttonObj->activeSelf());
    // From 0 to 8, well past the edge at 2, so this time he has really left.
    mover->move({8, 0, 0});
    run(0.1);
    EXPECT_FALSE(buttonObj->activeSelf());
}

TEST_F(BedsTest, HiddenOnlyWhileInsideTheHidingVolume) {
    GameObject* volume = make("hideTrigger");
    auto* box = volume->addComponent<BoxCollider>();
    // Only 1.5 units to each side in x: the player starts at 5, walks to 0 and later goes back to
    // 5.
    box->setSize({3, 4, 1});
    box->setIsTrigger(true);
    volume->addComponent<hideTrigger>()->brimla = brimla;
    player->transform().setPosition({5, 1, 0});
    run(0.1);
    auto* mover = player->getComponent<CharacterController>();
    mover->move({-5, 0, 0});
    // Raised before the volume has had a step to act, so the false expected below must come from
    // the volume and not from a default.
    ai->playerNearBrimla = true;
    run(0.1);
    EXPECT_TRUE(ai->playerHiding);
    EXPECT_FALSE(ai->playerNearBrimla);
    // Written every step while he stays: a sensor clearing it between steps loses.
    ai->playerNearBrimla = true;
    run(0.1);
    EXPECT_FALSE(ai->playerNearBrimla);
    mover->move({5, 0, 0});
    run(0.1);
    EXPECT_FALSE(ai->playerHiding);
}

}  // namespace
}  // namespace moat::test

// Feeling the player near: the proximity volume, how it meets her eyes, and the volume that wakes them.
#include <gtest/gtest.h>

#include "game/core/names.h"
#include "game/enemies/brimla_close_sensor.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/player_near.h"
#include "tests/game/senses/senses_fixture.h"

namespace moat::test {
namespace {

// Her at the origin facing north with a proximity sphere of radius 2 around her head, and a player
// body (tagged "Player") that the test walks about.
class ProximityTest : public SensesTest {
protected:
    void SetUp() override {
        her = makeBrimla();
        nearVolume = sphere("PlayerNearBrimla", {0, 2.1f, 0}, 2.0f, "Untagged", 2, true);
        kinematic(nearVolume);
        near = nearVolume->addComponent<PlayerNearBrimla>();
        player = sphere(names::kSightCentre, {0, 2.1f, -30}, 0.45f, "Player", 9);
        kinematic(player);
        step();
    }
    void walkTo(Vec3 p) {
        player->transform().setPosition(p);
        run(0.1);
    }

    EnemyAIBrimla* her = nullptr;
    GameObject* nearVolume = nullptr;
    PlayerNearBrimla* near = nullptr;
    GameObject* player = nullptr;
};

TEST_F(ProximityTest, FindsHerByNameAndFeelsThePlayerEveryStepWhileHeStays) {
    EXPECT_EQ(near->Brimla.get(), &her->gameObject());
    walkTo({0, 2.1f, -1.5f});
    EXPECT_TRUE(her->seePlayer);
    for (int i = 0; i < 3; i++) {
        her->seePlayer = false;  // as a blocked line of sight would
        run(0.03);               // at least one physics step
        EXPECT_TRUE(her->seePlayer);
    }
    walkTo({0, 2.1f, -10});
    her->seePlayer = false;
    run(0.2);
    EXPECT_FALSE(her->seePlayer);
}

TEST_F(ProximityTest, OnlyThePlayerIsFelt) {
    player->setTag("Untagged");
    walkTo({0, 2.1f, -1.5f});
    EXPECT_FALSE(her->seePlayer);
}

// With her eyes on: a player who sneaks up behind her, unseen, is felt and stays seen while he is there;
// once he steps out behind a wall her eyes lose him.
TEST_F(ProximityTest, BehindHerTheVolumeHoldsUntilTheEyesAreBlocked) {
    GameObject* eyeObj = make(names::kBrimlaEyes);
    eyeObj->transform().setPosition({0, 3.6f, 0});
    auto* eye = eyeObj->addComponent<EnemyEye>();
    eye->myTransform = eyeObj;
    eye->brimla = &her->gameObject();
    eye->target = player;
    // The side spheres ride on the player.
    for (auto [name, x] : {std::pair{"PlayerSightR", 0.5f}, std::pair{"PlayerSightL", -0.5f}}) {
        GameObject* side = sphere(name, {0, 0, 0}, 0.3f, "Player", 9);
        side->transform().setParent(&player->transform(), false);
        side->transform().setLocalPosition({x, -0.4f, 0});
        (x > 0 ? eye->targetR : eye->targetL) = side;
    }
    step();
    walkTo({0, 2.1f, -6});
    EXPECT_FALSE(her->seePlayer);  // behind her, never seen
    walkTo({0, 2.1f, -1.5f});
    run(0.2);
    EXPECT_TRUE(her->seePlayer);
    box("Wall", {0, 3, -4}, {10, 6, 0.3f});
    walkTo({0, 2.1f, -6});
    EXPECT_FALSE(her->seePlayer);
}

TEST_F(ProximityTest, CloseSensorWakesHerBodyAndEyesOnceThenGoes) {
    auto* body = her->gameObject().addComponent<CapsuleCollider>();
    body->setIsTrigger(true);
    body->setEnabled(false);
    GameObject* eyeObj = make(names::kBrimlaEyes);
    auto* eye = eyeObj->addComponent<EnemyEye>();
    eye->setEnabled(false);
    GameObject* sensorObj = box("BrimlaCloseSensor", {0, 2, -12}, {6, 4, 6}, "Untagged", 2, true);
    auto* sensor = sensorObj->addComponent<BrimlaCloseSensor>();
    sensor->brimla = &her->gameObject();
    sensor->brimlaEye = eyeObj;
    GameObject* rat = sphere("rat", {0, 0.5f, -30}, 0.3f, "rat");
    kinematic(rat);
    step();

    rat->transform().setPosition({0, 0.5f, -12});
    run(0.1);
    EXPECT_FALSE(body->enabled());
    EXPECT_TRUE(sensorObj->activeSelf());

    walkTo({0, 2, -12});
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(eye->enabled());
    EXPECT_FALSE(sensorObj->activeSelf());
}

}  // namespace
}  // namespace moat::test

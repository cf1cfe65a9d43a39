// Doors in her way, the teddy, shots and stones.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/run/player_dead.h"
#include "tests/game/brimla/brimla_fixture.h"

namespace moat::test {
namespace {

class Doors : public BrimlaTest {
protected:
    // She walks north from the origin toward a point 20 ahead; the door stands 2.5 ahead of her.
    GameObject* walkInto(const std::string& name, const std::string& tag, bool stuck = false, float goalZ = 20) {
        build();
        GameObject* goal = engine.scene().createObject("goal");
        goal->transform().setPosition({0, 0, goalZ});
        placeHer({0, 0, 0});
        her->transform().setRotation(kIdentity);
        ai->number = 0;
        ai->waypointStop = false;
        ai->target = goal;
        GameObject* door = doorAt(name, tag, {0, 2.5f, 2.8f}, stuck);
        return door;
    }
    bool clipPlays(GameObject* door, const char* clip) { return door->getComponent<Animation>()->isPlaying(clip); }
};

struct DoorCase {
    const char* name;
    const char* tag;
    const char* object;
    double opensAt;  // seconds in front of it; < 0: never opened
    bool rattles;
};

class DoorInTheWay : public Doors, public ::testing::WithParamInterface<DoorCase> {};

// A closed door opens after 2 s in front of it; a locked one rattles first and gives way at 4 s; the
// cellar doors and the shed door she never touches.
TEST_P(DoorInTheWay, SheStopsAndOpensItInTime) {
    const DoorCase c = GetParam();
    GameObject* door = walkInto(c.object, c.tag);
    step(engine.time().fixedDeltaTime());
    const double t0 = now();
    bool rattled = false;
    const bool opened = runUntil(6, [&] {
        rattled |= clipPlays(door, "HouseDoorLocked");
        if (c.opensAt > 0 && now() - t0 < c.opensAt - 0.1) {
            EXPECT_FLOAT_EQ(agentSpeed(), 0) << now() - t0;
        }
        return clipPlays(door, "HouseDoorOpen");
    });
    EXPECT_EQ(rattled, c.rattles);
    if (c.opensAt < 0) {
        EXPECT_FALSE(opened);
        EXPECT_FALSE(ai->brimlaSeeDoor || ai->brimlaSeeLockedDoor);
        return;
    }
    ASSERT_TRUE(opened);
    EXPECT_NEAR(now() - t0, c.opensAt, 0.05);
    EXPECT_FLOAT_EQ(agentSpeed(), ai->walkSpeed);
    // The leaf swings out of the way and she walks through.
    EXPECT_TRUE(runUntil(12, [&] { return her->transform().position().z > 5; }));
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorInTheWay,
                         ::testing::Values(DoorCase{"Closed", "innerdoorclosed", "door3", 2, false},
                                           DoorCase{"Locked", "innerdoorlocked", "door2", 4, true},
                                           DoorCase{"Cellar", "innerdoorlocked", "CellarDoor", -1, false},
                                           DoorCase{"Shed", "innerdoorlocked", "ShedDoorHolder", -1, false},
                                           DoorCase{"WardrobeNotChasing", "gardeclosed", "garderob1", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A locked door that will not open: after 10 s she gives up and takes another patrol point.
TEST_F(Doors, SheGivesUpOnALockedDoorThatStaysShut) {
    // A shelf holds it: its open clip moves nothing, and she stands before it with her way ending there.
    walkInto("door8", "innerdoorlocked", true, 1.0f);
    step(engine.time().fixedDeltaTime());
    const double t0 = now();
    ASSERT_TRUE(runUntil(11, [&] { return ai->stopSeeLockedDoor; }));
    EXPECT_NEAR(now() - t0, 10.0, 0.05);
    EXPECT_GE(ai->number, 1);
    EXPECT_EQ(ai->target.get(), ai->patrolPoint(ai->number));
    EXPECT_FLOAT_EQ(ai->seeClosedDoorTimer, 0);
    run(0.6);
    EXPECT_FALSE(ai->stopSeeLockedDoor) << "cleared half a second after the new choice";
}

// A door in the way of a chase holds her up for its two seconds, then the chase goes on at its own
// speed, not at her walk.
TEST_F(Doors, AfterADoorOpenedInAChaseSheGoesOnAtChaseSpeed) {
    GameObject* door = walkInto("door3", "innerdoorclosed");
    placePlayer({0, 0, 12});  // beyond the door, where she is going
    ai->seePlayer = true;
    step(engine.time().fixedDeltaTime());
    ASSERT_TRUE(ai->brimlaIsFollow);
    ai->seePlayer = false;  // the shut door hides him; the chase goes on for its time without sight
    const double t0 = now();
    ASSERT_TRUE(runUntil(4, [&] { return clipPlays(door, "HouseDoorOpen"); }));
    EXPECT_NEAR(now() - t0, 2.0, 0.1);
    ASSERT_TRUE(ai->brimlaIsFollow);
    EXPECT_FLOAT_EQ(agentSpeed(), ai->brimlasFollowSpeed);
    // Still at chase speed on the far side, as she passes through.
    EXPECT_TRUE(runUntil(6, [&] { return her->transform().position().z > 4; }));
    EXPECT_FLOAT_EQ(agentSpeed(), ai->brimlasFollowSpeed);
    EXPECT_GT(ai->brimlasFollowSpeed, ai->walkSpeed);
}

// A wardrobe is opened only for a chased player hiding inside, out of her sight.
TEST_F(Doors, SheOpensAWardrobeOnlyForAPlayerHidingInIt) {
    GameObject* door = walkInto("garderob1", "gardeclosed");
    ai->seePlayer = true;
    step(engine.time().fixedDeltaTime());
    ASSERT_TRUE(ai->brimlaIsFollow);
    ai->seePlayer = false;
    ai->playerHiding = true;
    ai->target = engine.scene().find("goal");
    const double t0 = now();
    ASSERT_TRUE(runUntil(4, [&] { return clipPlays(door, "openGardedoor"); }));
    EXPECT_NEAR(now() - t0, 2.0, 0.1);
    EXPECT_TRUE(ai->seePlayerTimer);
}

// The teddy: red eyes and a chase without sight while it is carried; grey again more than 7 s after.
TEST_F(BrimlaTest, TheTeddyTurnsHerEyesRedAndStartsAChase) {
    build();
    auto* eyes = ai->brimlaEyeColor->getComponent<MeshRenderer>();
    auto* hunt = ai->BrimlaHuntMusicHolder->getComponent<fadeUpDownBrimlaHunt>();
    auto* teddy = ai->teddyMusicHolder->getComponent<fadeUpDownTeddyMusic>();
    eyes->material().color = {0.8f, 0.8f, 0.8f, 1};
    eyes->material().emission = {0.4f, 0.4f, 0.4f};  // eyes that glow at half their colour
    ai->playerHaveTeddy = true;
    run(0.1);
    EXPECT_NEAR(eyes->material().color.r, EnemyAIBrimla::kEyeRed.x, 1e-5f);
    EXPECT_NEAR(eyes->material().color.g, 0, 1e-5f);
    EXPECT_NEAR(eyes->material().emission.r, EnemyAIBrimla::kEyeRed.x * 0.5f, 1e-4f) << "they glow red";
    EXPECT_NEAR(eyes->material().emission.g, 0, 1e-5f);
    EXPECT_TRUE(teddy->startFade);
    EXPECT_TRUE(hunt->brimlaHunting);
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_TRUE(ai->brimlaIsFollow) << "the teddy starts a chase she can lose again";
    EXPECT_EQ(ai->target.get(), playerBody);

    ai->playerHaveTeddy = false;
    run(6.9);
    EXPECT_NEAR(eyes->material().color.g, 0, 1e-5f);
    run(0.3);
    EXPECT_NEAR(eyes->material().color.g, EnemyAIBrimla::kEyeCalm.y, 1e-5f);
    EXPECT_NEAR(eyes->material().emission.g, EnemyAIBrimla::kEyeCalm.y * 0.5f, 1e-4f);
    EXPECT_FALSE(teddy->startFade);
    // The chase ends like any other, and a later sighting starts a new one.
    ASSERT_TRUE(runUntil(ai->howLongFollow + 1, [&] { return !ai->huntPlayer; }));
    ai->seePlayer = true;
    run(0.05);
    EXPECT_TRUE(ai->brimlaIsFollow);
}

TEST_F(BrimlaTest, InPracticeTheTeddyDoesNothing) {
    stored::write(engine.prefs(), stored::DifficultyData, stored::Practice);
    build();
    ai->playerHaveTeddy = true;
    run(0.2);
    EXPECT_FALSE(ai->huntPlayer);
    EXPECT_FALSE(ai->brimlaEyeColorTimerOn);
}

struct ShotCase {
    int difficulty;
    const char* text;  // null: none
};

class Shot : public BrimlaTest, public ::testing::WithParamInterface<ShotCase> {};

// Shot down she vanishes, her behaviour stops, and the text of the difficulty tells the player.
TEST_P(Shot, SheGoesDownWithTheDifficultysText) {
    const ShotCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    build();
    const char* names[] = {"brimlaGoneEasyShotText", "brimlaGoneNormalShotText", "brimlaGoneHardShotText",
                           "brimlaGoneExtremeShotText"};
    Ref<GameObject>* fields[] = {&ai->brimlaGoneEasyShotText, &ai->brimlaGoneNormalShotText,
                                 &ai->brimlaGoneHardShotText, &ai->brimlaGoneExtremeShotText};
    for (int i = 0; i < 4; i++) {
        GameObject* t = engine.scene().createObject(names[i]);
        t->setActive(false);
        *fields[i] = t;
    }
    GameObject* body = engine.scene().createObject("brimlaDisaper", &her->transform());
    ai->brimlaDisaper = body;
    int ragdolls = 0;
    ai->brimlaForceRagdoll = Prefab{"BrimlaRagdollShoot", [&ragdolls](Scene& s) {
                                        ragdolls++;
                                        return s.createObject("BrimlaRagdollShoot");
                                    }};
    ai->seePlayer = true;
    run(0.1);
    ai->hitByGun = true;
    run(0.1);
    EXPECT_EQ(ragdolls, 1);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(ai->huntPlayer);
    EXPECT_FLOAT_EQ(agentSpeed(), 0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(fields[i]->get()->activeSelf(), c.text && std::string(c.text) == names[i]);
    EXPECT_NE(engine.scene().find("BrimlaRagdollShoot(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Shot,
                         ::testing::Values(ShotCase{stored::Easy, "brimlaGoneEasyShotText"},
                                           ShotCase{stored::Normal, "brimlaGoneNormalShotText"},
                                           ShotCase{stored::Hard, "brimlaGoneHardShotText"},
                                           ShotCase{stored::Extreme, "brimlaGoneExtremeShotText"},
                                           ShotCase{stored::Practice, nullptr}),
                         [](const auto& info) { return "D" + std::to_string(info.param.difficulty); });

// During the game-over film a shot changes nothing.
TEST_F(BrimlaTest, AShotDuringTheGameOverFilmChangesNothing) {
    build();
    GameObject* gc = engine.scene().createObject(names::kGameController);
    gc->setActive(false);  // its film is not what is tested here
    gc->addComponent<playerDead>()->endSceneRunning = true;
    ai->gameController = gc;
    GameObject* body = engine.scene().createObject("brimlaDisaper", &her->transform());
    ai->brimlaDisaper = body;
    ai->hitByGun = true;
    run(0.1);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(ai->enabled());
}

// A stone stuns her: she stops where she is, dazed, and lets the chase go.
TEST_F(BrimlaTest, AStunStopsHerAndEndsTheChase) {
    build();
    ai->seePlayer = true;
    run(0.1);
    ai->getStunned = true;
    ai->seePlayer = false;
    run(0.5);
    EXPECT_FLOAT_EQ(agentSpeed(), 0);
    EXPECT_TRUE(playing("Stunned"));
    EXPECT_TRUE(ai->brimlaIsStunned);
    EXPECT_FALSE(ai->brimlaIsFollow);
    EXPECT_FALSE(ai->huntPlayer);
}

// Another enemy has the player: she stands idle and decides nothing.
TEST_F(BrimlaTest, SheWaitsWhileAnotherEnemyHasThePlayer) {
    build();
    ai->seePlayer = true;
    run(0.1);
    ai->monsterGetPlayer = true;
    run(0.5);
    EXPECT_FLOAT_EQ(agentSpeed(), 0);
    EXPECT_TRUE(playing("idle"));
    EXPECT_FALSE(ai->brimlaIsFollow);
    EXPECT_FALSE(ai->attackingPlayer);
    placePlayer(her->transform().position() + Vec3(0, 0, 1));
    run(1);
    EXPECT_FALSE(ai->playerGetCaught);
}

}  // namespace
}  // namespace moat::test

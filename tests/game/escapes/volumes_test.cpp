// Where the player is, in the house: the storey volumes, shallow water, the player's own volume (the
// catch volume under the world, water boxes, the moat), the start room and the landing spot.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_eye.h"
#include "game/player/floor_tracking.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "tests/game/escapes/escapes_fixture.h"

namespace moat::test {
namespace {

class Volumes : public HouseEscapes {
protected:
    PlayerFloorFlags* flags() { return on<PlayerFloorFlags>("GameController"); }
    // Four fixed places, cellar, first, second and third, with a dash for a clear flag. Comparing
    // the whole string also catches a flag left over from the storey before: cellar and first both
    // set would read "C1--", not "-1--".
    std::string flagsNow() {
        PlayerFloorFlags* f = flags();
        // The first piece must be a std::string: two plain literals cannot be joined with +.
        return std::string(f->playerOnCellarFloor ? "C" : "-") + (f->playerOnFirstFloor ? "1" : "-") +
               (f->playerOnSecondFloor ? "2" : "-") + (f->playerOnThirdFloor ? "3" : "-");
    }
    // Hands the collider to each behaviour on the object, so a test need not know which component
    // answers. The name must exist, since the result of find is used unchecked; the walk below
    // asserts it first.
    void enter(const std::string& volume, Collider& who) {
        for (Behaviour* b : find(volume)->getComponents<Behaviour>()) b->onTriggerEnter(who);
    }
};

// One continuous walk with no reset between steps, so the order of the table matters: each step
// starts from the flag the last one left. "CellarStairHead" expecting "-1--" straight after "C---"
// shows that the cellar flag was cleared as well as the first floor's set. "PlayerIsOnFourthFloor"
// clears all four, just as "BackDoorOutside" does.
TEST_F(Volumes, EachStoreyVolumeLeavesOnlyItsOwnFlagAndOutdoorsClearsThemAll) {
    load();
    ASSERT_NE(flags(), nullptr);
    Collider& player = visitor("PlayerStandIn", "Player");
    struct Step {
        const char* volume;
        const char* flags;
    } walk[] = {
        {"MainStairFoot", "-1--"}, {"PlayerIsOnCellarFloor", "C---"}, {"CellarStairHead", "-1--"},
        {"MainStairTop", "--2-"},  {"AtticLadderTop", "---3"},        {"UnderAtticHatch", "--2-"},
        {"LiftBottom", "-1--"},    {"LiftTop", "--2-"},               {"FrontDoorInside", "-1--"},
        {"PlayerIsOnFourthFloor", "----"}, {"BackDoorInside", "-1--"}, {"BackDoorOutside", "----"},
    };
    for (const Step& s : walk) {
        ASSERT_NE(find(s.volume), nullptr) << s.volume;
        enter(s.volume, player);
        EXPECT_EQ(flagsNow(), s.flags) << s.volume;
    }
    // Anything but the player changes nothing.
    enter("PlayerIsOnCellarFloor", visitor("BrimlaStandIn", "brimla"));
    // The walk ended outdoors with all flags clear, so a cellar flag set by the enemy would show
    // here as "C---".
    EXPECT_EQ(flagsNow(), "----");
}

// Counts the volumes by the storey they report, 19 in all, where the walk above enters only
// twelve. Adding, removing or reassigning a volume in the house means changing these numbers too.
TEST_F(Volumes, EveryStoreyEntranceOfTheHouseHasItsVolume) {
    load();
    int cellar = 0, first = 0, second = 0, third = 0, outdoors = 0;
    for (const auto& o : engine.scene().objects()) {
        for (PlayerStoreyVolume* v : o->getComponents<PlayerStoreyVolume>()) {
            switch (v->storey()) {
                case PlayerStoreyVolume::Storey::Cellar: cellar++; break;
                case PlayerStoreyVolume::Storey::First: first++; break;
                case PlayerStoreyVolume::Storey::Second: second++; break;
                case PlayerStoreyVolume::Storey::Third: third++; break;
                case PlayerStoreyVolume::Storey::Outdoors: outdoors++; break;
            }
        }
    }
    EXPECT_EQ(cellar, 3);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(outdoors, 5);
}

TEST_F(Volumes, ShallowWaterWadesThePlayerAlwaysAndTheOldWomanOnlyWithGuests) {
    for (int guests : {0, 1}) {
        // A fresh engine for each setting, with the prefs written before the scene loads, so that
        // nothing in the scene can start with the other value.
        Engine e;
        prepareHouseEngine(e);
        stored::write(e.prefs(), stored::DifficultyData, stored::Practice);
        stored::write(e.prefs(), stored::haveGuests, guests);
        ASSERT_TRUE(e.loadSceneNow("Scene"));
        e.frame(1.0 / 60.0);
        auto* w = e.scene().find("playerWalkingWater")->getComponent<playerWalkingWater>();
        ASSERT_NE(w, nullptr);
        auto* fps = e.scene().find("Player")->getComponent<FPSControllerNEW>();
        auto* her = e.scene().find("BrimlaParent")->getComponent<EnemyAIBrimla>();
        auto* steps = e.scene().find("Main Camera")->getComponent<Footsteps>();
        GameObject* p = e.scene().createObject("PlayerStandIn");
        p->setTag("Player");
        GameObject* b = e.scene().createObject("BrimlaStandIn");
        b->setTag("brimla");
        GameObject* g = e.scene().createObject("GranpaStandIn");
        g->setTag("granpa");
        auto* him = e.scene().find("GranpaParent")->getComponent<EnemyAIGrandpa>();
        ASSERT_NE(him, nullptr);
        Collider& pc = *p->addComponent<BoxCollider>();
        Collider& bc = *b->addComponent<BoxCollider>();
        Collider& gc = *g->addComponent<BoxCollider>();
        w->onTriggerEnter(pc);
        w->onTriggerEnter(bc);
        w->onTriggerEnter(gc);
        // The old man follows the same rule as the old woman: without guests, entering leaves his
        // flag clear.
        EXPECT_EQ(him->walkingWater, guests == 1);
        EXPECT_TRUE(fps->walkingWater);
        EXPECT_TRUE(steps->walkWater && !steps->walkConcrete && !steps->walkGrus) << "his steps splash";
        EXPECT_EQ(her->walkingWater, guests == 1);
        w->onTriggerExit(pc);
        w->onTriggerExit(bc);
        w->onTriggerExit(gc);
        // Leaving clears the flags in both passes; with no guests the enemies' flags were never
        // set, and the exit must not set them.
        EXPECT_FALSE(him->walkingWater);
        EXPECT_FALSE(fps->walkingWater);
        EXPECT_FALSE(her->walkingWater);
    }
}

TEST_F(Volumes, FallenBelowTheWorldThePlayerIsPutBackStandingAndSurvivesTheLanding) {
    load();
    run(16);
    GameObject* player = find("Player");
    auto* fps = player->getComponent<FPSControllerNEW>();
    // He drops off the map from high up and falls into the catch volume far below.
    player->transform().setPosition({60, -10, -60});
    run(0.9);
    // Still exactly one reset after a further 1.5 s below: he has landed in the yard and not
    // dropped into the catch volume again.
    EXPECT_EQ(traced({"\"event\":\"playerReset\""}), 1);
    run(1.5);
    const Vec3 at = player->transform().position();
    EXPECT_NEAR(at.x, 20, 0.6f);
    EXPECT_NEAR(at.z, -10, 0.6f);
    EXPECT_GT(at.y, 1.0f) << "standing in the yard";
    EXPECT_FALSE(fps->playerCaught) << "not killed by the fall that brought him there";
    EXPECT_EQ(traced({"\"event\":\"playerReset\""}), 1);
}

TEST_F(Volumes, TheMoatSplashesOnceARunAndWaterBoxesLetThePlayerThrough) {
    load();
    auto* own = on<playerResetFloor>("playerResetFloor");
    ASSERT_NE(own, nullptr);
    int hunts = 0;
    // A counter takes the place of the hunt callback. Both entries must reach it and both are
    // traced, so haveSplashed does not hold back the hunt.
    own->monsterHunts = [&] { hunts++; };
    // Here the volume belongs to the player, so the collider passed in is the thing he touches,
    // not the visitor as in the storey volumes.
    own->onTriggerEnter(visitor("MoatBed", "vallgrav"));
    own->onTriggerEnter(visitor("MoatBed", "vallgrav"));
    EXPECT_EQ(hunts, 2);
    EXPECT_TRUE(own->haveSplashed);
    EXPECT_EQ(traced({"\"event\":\"inTheMoat\""}), 2);
    auto* her = on<EnemyAIBrimla>("BrimlaParent");
    EXPECT_FALSE(her->monsterGetPlayer) << "stepping in the moat does not leave the old people idle";

    Collider& water = visitor("Water", "Untagged");
    own->onTriggerEnter(water);
    // The pair to ignore is the water and the player's CharacterController, the collider that
    // moves him, not the volume that noticed the water.
    auto* mover = find("Player")->getComponent<CharacterController>();
    EXPECT_TRUE(engine.findService<Physics>()->getIgnoreCollision(*mover, water));
}

TEST_F(Volumes, TheStartRoomSafetyByDoorTeddyAndWho) {
    load();
    auto* room = on<playerStartPosNotTouch>("playerStartPosNotTouch");
    ASSERT_NE(room, nullptr);
    auto* eye = on<EnemyEye>("BrimlaEyes");
    ASSERT_NE(eye, nullptr);
    GameObject* door = find("door2");
    auto* her = on<EnemyAIBrimla>("BrimlaParent");
    bool hisTeddy = false;
    // Captured by reference, so each case below changes the answer by setting hisTeddy.
    room->granpaHasTeddy = [&] { return hisTeddy; };
    struct Case {
        bool player, locked, herTeddy, himTeddy, before, after;
    } cases[] = {
        {true, true, false, false, false, true},   // safe in the locked room
        {true, false, false, false, true, false},  // the door open: no safety
        {false, true, false, false, false, false}, // an enemy in the locked room changes nothing
        {false, true, false, false, true, true},
        {true, true, true, true, true, false},     // both know he has the teddy
        {true, true, true, false, false, true},    // only one knows
    };
    for (const Case& c : cases) {
        // Each case sets its own starting value, because the same eye serves them all. The two
        // enemy rows start from false and from true, which shows that the flag is left alone
        // rather than written with a fixed value.
        eye->notTouchPlayer = c.before;
        // Only the locked tag gives safety; a door that is closed but not locked counts as open.
        door->setTag(c.locked ? "innerdoorlocked" : "innerdoorclosed");
        her->playerHaveTeddy = c.herTeddy;
        hisTeddy = c.himTeddy;
        room->onTriggerStay(visitor(c.player ? "Player" : "BrimlaParent", c.player ? "Player" : "brimla"));
        EXPECT_EQ(eye->notTouchPlayer, c.after) << c.player << c.locked << c.herTeddy << c.himTeddy << c.before;
    }
    // Set by hand so that the exit check does not depend on how the last row of the table ended.
    eye->notTouchPlayer = true;
    room->onTriggerExit(visitor("Player", "Player"));
    EXPECT_FALSE(eye->notTouchPlayer);
}

TEST_F(Volumes, TheTrapDoorLandingThudsOnceARun) {
    load();
    GameObject* spot = find("playerLandBR");
    auto* land = spot->getComponent<playerLandBR>();
    ASSERT_NE(land, nullptr);
    // An enemy must not use up the spot: it stays active until the player himself lands, and only
    // then switches off.
    land->onTriggerEnter(visitor("BrimlaStandIn", "brimla"));
    EXPECT_TRUE(spot->activeSelf());
    land->onTriggerEnter(visitor("Player", "Player"));
    EXPECT_FALSE(spot->activeSelf());
}

}  // namespace
}  // namespace moat::test

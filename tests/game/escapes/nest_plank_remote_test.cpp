// In the house: the crow on its nest (its landing, watching, attack, dodge, the hearth fire that
// smokes it out, a nest shot for good), the bats, the plank over the garage loft gap, the remote and
// its small door, and the crate the crowbar breaks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/crow.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/items/places_of_use.h"
#include "game/items/plank_remote.h"
#include "game/props/fireplace_timer.h"
#include "game/props/wood_box.h"
#include "game/run/end_day.h"
#include "game/run/start_new_day.h"
#include "game/world/open_doors_system.h"
#include "tests/game/escapes/escapes_fixture.h"

namespace moat::test {
namespace {

class Nest : public HouseEscapes {
protected:
    CrowControl* crow() { return on<CrowControl>("CrowParent"); }
    Animation* body() { return on<Animation>("CrowAnimHolder"); }
    float bodyYaw() { return find("CrowAnimHolder")->transform().eulerAngles().y; }
};

TEST_F(Nest, TheCrowLandsWatchesANearPlayerOnlyAndAttacksOncePerReach) {
    load();
    CrowControl* c = crow();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(body()->isPlaying("fly"));
    run(3.9);
    EXPECT_TRUE(body()->isPlaying("idle")) << "landed 3.8 s after it was shown";

    // The watch: only with the player in its volume, and only within 6.
    GameObject* target = c->target.get();
    ASSERT_NE(target, nullptr);
    GameObject* player = find("Player");
    struct Case {
        Vec3 playerAt;
        bool near;
        bool turns;
    } cases[] = {{{7, 13 + 1.35f, 13}, true, true}, {{7, 13 + 1.35f, 13}, false, false}, {{9.8f, 14.35f, 5}, true, false}};
    for (const Case& k : cases) {
        find("CrowAnimHolder")->transform().setRotation(euler(0, 90, 0));
        player->transform().setPosition(k.playerAt);
        c->playerNear = k.near;
        run(0.5);
        const float turned = std::fabs(bodyYaw() - 90);
        EXPECT_EQ(turned > 1, k.turns) << k.playerAt.x << " near " << k.near << " turned " << turned;
    }

    // Reaching into the nest: one 1.5 s attack, however often he reaches meanwhile.
    c->playerSteal = true;
    run(0.05);
    EXPECT_TRUE(c->isAttacking);
    EXPECT_TRUE(body()->isPlaying("attack"));
    c->playerSteal = true;
    run(1.3);
    EXPECT_TRUE(c->isAttacking);
    run(0.3);
    EXPECT_FALSE(c->isAttacking);
    EXPECT_FALSE(c->playerSteal);
    EXPECT_EQ(traced({"\"event\":\"crow\"", "\"step\":\"attack\""}), 1);
}

TEST_F(Nest, AStoneOnTheNestMakesItDodgeOnceAndAShotCrowDoesNothing) {
    load();
    run(4);
    CrowControl* c = crow();
    c->CrowShot();
    EXPECT_TRUE(c->crowGetShot);
    EXPECT_TRUE(find("crowShootSound")->activeSelf());
    EXPECT_TRUE(find("CrowParent")->getComponent<Animation>()->isPlaying("FlyShoot"));
    c->CrowShot();  // already dodging
    run(0.36);
    EXPECT_FALSE(c->crowGetShot);
    EXPECT_FALSE(find("crowShootSound")->activeSelf());
    EXPECT_EQ(traced({"\"event\":\"crow\"", "\"step\":\"dodge\""}), 1);

    c->crowDead = true;
    c->CrowShot();
    c->playerSteal = true;
    run(0.1);
    EXPECT_FALSE(c->crowGetShot);
    EXPECT_FALSE(c->isAttacking);
}

TEST_F(Nest, TheHearthFireSmokesTheCrowOutFor120SecondsAndTheNestIsOnlyANestMeanwhile) {
    load();
    run(16);  // the day has begun
    GameObject* bird = find("CrowParent");
    auto* fire = on<FireplaceTimer>("FireplaceHolder");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->Crow.get(), bird);
    auto* door = on<OpenDoorsSystem>("DoorHolder");
    ASSERT_NE(door, nullptr);
    // The matches in the hand, aimed at the laid firewood, and the hand button: the hearth's place
    // of use lights the fire, and the crow leaves its nest (and the crank in it) open.
    auto* places = on<PlacesOfUse>("handHolder");
    auto* pick = on<PickUpSystem>("handHolder");
    ASSERT_NE(places, nullptr);
    on<InventorySystem>("GameController")->handmatches = true;
    find("FirewoodInPlace")->setActive(true);
    pick->pickUp = true;
    places->test(*find("FirewoodInPlace"), *pick);
    EXPECT_TRUE(fire->fireIsStarted);
    EXPECT_FALSE(bird->activeSelf()) << "the crow has left the nest";
    ASSERT_TRUE(static_cast<bool>(door->links.crowGone));
    EXPECT_FALSE(door->links.crowGone());
    run(119.5);
    EXPECT_FALSE(bird->activeSelf());
    run(1);
    EXPECT_TRUE(bird->activeSelf()) << "back on the nest when the fire dies";

    // A crow shot off its nest stays away, the next day too.
    fire->crowDead = true;
    EXPECT_TRUE(door->links.crowGone());
    bird->setActive(false);
    on<EndDay>("GameController")->endDay();
    run(30);
    EXPECT_EQ(on<StartNewDay>("GameController")->DayCounter, 2);
    EXPECT_FALSE(bird->activeSelf());
}

TEST_F(Nest, ReachingIntoTheNestThroughTheDoorButtonSetsTheCrowOff) {
    load();
    run(4);
    auto* door = on<OpenDoorsSystem>("DoorHolder");
    ASSERT_TRUE(static_cast<bool>(door->links.crowPlayerSteal));
    door->links.crowPlayerSteal();
    run(0.05);
    EXPECT_TRUE(crow()->isAttacking);
}

TEST_F(Nest, TheBatsFlyTwoSecondsWhenThePlayerPassesTheArchAndTheTileFalls) {
    load();
    GameObject* arch = find("batsTrigger");
    auto* bt = arch->getComponent<batsTrigger>();
    ASSERT_NE(bt, nullptr);
    int chases = 0;
    bt->startChase = [&] { chases++; };
    GameObject* bats = find("bats");
    GameObject* tile = find("TriggerBats");
    EXPECT_FALSE(bats->activeSelf());
    EXPECT_FALSE(tile->activeSelf());
    bt->onTriggerEnter(visitor("Player", "Player"));
    EXPECT_EQ(chases, 1);
    EXPECT_FALSE(arch->activeSelf()) << "once";
    EXPECT_TRUE(bats->activeSelf());
    EXPECT_TRUE(tile->activeSelf());
    // The tile drops onto the attic floor (the bats are still out) and is gone.
    run(1.5);
    EXPECT_EQ(find("TriggerBats"), nullptr) << "the tile is gone once it has landed";
    run(0.6);
    EXPECT_FALSE(bats->activeSelf()) << "they fly for 2 s";
}

class Plank : public HouseEscapes {
protected:
    placePlanka* gap() { return on<placePlanka>("placePlanka"); }
    InventorySystem* inv() { return on<InventorySystem>("GameController"); }
};

TEST_F(Plank, ThePlaceButtonOffersItselfOnlyWithThePlankInHandAndLaysItForGood) {
    load();
    placePlanka* p = gap();
    ASSERT_NE(p, nullptr);
    Collider& player = visitor("Player", "Player");
    GameObject* laid = find("plankaInPlace");
    // Empty-handed: no button, a hint the first time.
    p->onTriggerEnter(player);
    EXPECT_FALSE(find("PlaceButton")->activeSelf());
    EXPECT_FALSE(p->readyToPlace);
    EXPECT_TRUE(find("somethingMissingHere")->activeSelf());
    p->placingPlanka();
    EXPECT_FALSE(laid->activeSelf());
    // Taking the plank inside the volume offers the button on the next step.
    inv()->handplanka = true;
    p->onTriggerStay(player);
    EXPECT_TRUE(find("PlaceButton")->activeSelf());
    EXPECT_TRUE(find("highlightPlanka")->activeSelf());
    // Stepping out takes the offer away; back in, it is there again.
    p->onTriggerExit(player);
    EXPECT_FALSE(find("PlaceButton")->activeSelf());
    p->onTriggerEnter(player);
    EXPECT_TRUE(p->readyToPlace);
    p->placingPlanka();
    EXPECT_TRUE(laid->activeSelf());
    EXPECT_FALSE(inv()->handplanka);
    EXPECT_FALSE(find("PlaceButton")->activeSelf());
    EXPECT_FALSE(find("highlightPlanka")->activeSelf());
    EXPECT_TRUE(p->plankaIsInPlace);
    // Laid for good: nothing offers it again.
    inv()->handplanka = true;
    p->onTriggerEnter(player);
    EXPECT_FALSE(find("PlaceButton")->activeSelf());
    EXPECT_EQ(traced({"\"event\":\"plankLaid\""}), 1);
}

TEST_F(Plank, ThePlanksFarEdgeLetsThePlayerThroughAndNothingElse) {
    load();
    GameObject* feel = find("plankaHitSpotFeel");
    ASSERT_NE(feel, nullptr);
    auto* spot = feel->getComponent<plankaHitSpot>();
    Collider* edge = find("plankaHitSpot")->getComponent<Collider>();
    ASSERT_NE(edge, nullptr);
    Collider& player = visitor("Player", "Player");
    Collider& box = visitor("Crate", "Untagged");
    auto* physics = engine.findService<Physics>();
    spot->onTriggerEnter(player);
    spot->onTriggerEnter(box);
    EXPECT_TRUE(physics->getIgnoreCollision(*edge, player));
    EXPECT_FALSE(physics->getIgnoreCollision(*edge, box));
}

// Walked with the stick by the body itself: on from the loft, along the plank, off at its far end,
// past the edge that stops anything else; with no plank laid he drops into the gap.
TEST_F(Plank, ThePlayerWalksOverTheLaidPlankToTheFarSideOfTheGap) {
    for (bool laid : {true, false}) {
        SCOPED_TRACE(laid ? "plank laid" : "no plank");
        load();
        run(16);  // the day has begun: the controls are up
        if (laid) find("plankaInPlace")->setActive(true);
        GameObject* player = find("Player");
        player->transform().setPosition({52, 6.49f, 46.3f});
        player->transform().setRotation(euler(0, 0, 0));
        run(0.3);
        Input& in = engine.service<Input>();
        in.scriptStick(0, 1);
        float lowest = player->transform().position().y;
        for (int frame = 0; frame < 240 && player->transform().position().z < 51.9f; frame++) {
            engine.frame(1.0 / 60);
            lowest = std::min(lowest, player->transform().position().y);
        }
        in.scriptStick(0, 0);
        const Vec3 at = player->transform().position();
        if (laid) {
            EXPECT_GT(at.z, 51.9f) << "stopped at z " << at.z;
            EXPECT_GT(lowest, 6.3f) << "he stays on the loft and the plank";
        } else {
            EXPECT_LT(lowest, 3.0f) << "down into the gap";
        }
    }
}

TEST_F(Plank, TheRemoteUnlocksTheSmallDoorOnlyNearItsLock) {
    load();
    auto* remote = on<UseRemote>("remoteButton");
    ASSERT_NE(remote, nullptr);
    auto* near = on<remoteLocktrigger>("remoteLocktrigger");
    GameObject* text = find("needToGetCloserText");
    GameObject* door = find("IceHouseDoor");
    ASSERT_EQ(door->tag(), "smalldoorLocked");
    // Far away: the hint for 3 s; a second press restarts the 3 s.
    remote->TaskOnClick();
    EXPECT_TRUE(text->activeSelf());
    run(2);
    remote->TaskOnClick();
    run(2);
    EXPECT_TRUE(text->activeSelf());
    run(1.1);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_EQ(door->tag(), "smalldoorLocked");
    // At the lock: unlocked once, the lamp green.
    near->onTriggerEnter(visitor("Player", "Player"));
    remote->TaskOnClick();
    EXPECT_EQ(door->tag(), "smalldoorClosed");
    EXPECT_TRUE(remote->doorUnlocked);
    EXPECT_TRUE(remote->doorLockOpen->activeSelf());
    EXPECT_FALSE(remote->doorLockClosed->activeSelf());
    EXPECT_FALSE(remote->doorLockCollider->activeSelf());
    EXPECT_TRUE(remote->lockSound->activeSelf());
    const Vec4 lamp = remote->lamp->getComponent<MeshRenderer>()->material().color;
    EXPECT_GT(lamp.g, 0.9f);
    EXPECT_LT(lamp.r, 0.1f);
    // Later presses, near or far, do nothing.
    door->setTag("smalldoorOpen");
    near->onTriggerExit(visitor("Player", "Player"));
    remote->TaskOnClick();
    EXPECT_EQ(door->tag(), "smalldoorOpen");
    EXPECT_FALSE(text->activeSelf());
}

TEST_F(Plank, TheCrowbarBreaksTheCrateOpenToTheBattery) {
    load();
    auto* box = on<WoodBoxControl>("WoodBox");
    ASSERT_NE(box, nullptr);
    GameObject* crate = find("WoodBox");
    box->DestroyBox();
    run(0.1);
    EXPECT_FALSE(crate->getComponent<Collider>()->enabled());
    EXPECT_FALSE(crate->getComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(find("BoxSides")->activeSelf());
    ASSERT_NE(find("BreakBox(Clone)"), nullptr);
    EXPECT_NEAR(find("BreakBox(Clone)")->transform().position().x, crate->transform().position().x, 0.01f);
    EXPECT_NE(find("CarBattery"), nullptr);
}

}  // namespace
}  // namespace moat::test

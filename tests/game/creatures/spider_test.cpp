// The great spider of the vault in the game scene: its hunt, its bite (which costs the day), its
// backing off and going home, its meal, its death, the hatch that shuts it away and the end of day.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animation.h"
#include "engine/physics/colliders.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/spider.h"
#include "game/run/end_day.h"
#include "game/run/player_caught.h"
#include "tests/game/creatures/creature_fixture.h"

namespace moat {
namespace {

class Spider : public test::CreatureHouse {
public:
    void SetUp() override { wire(); }
    void wire() {
        load();
        s = on<spiderControll>("spiderParent");
        ASSERT_NE(s, nullptr);
        hatch = on<shootSpiderButton>("shootSpiderButton");
        ASSERT_NE(hatch, nullptr);
    }
    Vec3 at() { return find("spiderParent")->transform().position(); }
    Vec3 point(const char* n) { return find(n)->transform().position(); }
    float flat(Vec3 a, Vec3 b) { return distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }
    // Into the vault through the arch, as a player walks in.
    void walkIn() {
        putPlayer({11.2f, -6.5f, 1});
        run(0.1);
        putPlayer({11.2f, -6.5f, -1});
        run(0.1);
        putPlayer({12.5f, -6.5f, -4});
        run(0.1);
    }
    // A thrown stone: a small body tagged like the slingshot's, flying into the target plate.
    void throwStone() {
        GameObject* stone = engine.scene().createObject("StoneShoot(Clone)");
        stone->setTag("arrow");
        auto* c = stone->addComponent<SphereCollider>();
        c->setRadius(0.1f);
        auto* rb = stone->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        stone->transform().setPosition({8, -3.5f, -6.5f});
        run(1.0 / 60);  // its body is made when it wakes
        rb->setVelocity({-10, 0, 0});
        run(0.5);
    }
    spiderControll* s = nullptr;
    shootSpiderButton* hatch = nullptr;
};

// Into the vault it comes at him; reaching him it bites: the day is lost (a capture request), the
// old woman stands, and 1 s and 8 s later it is put by him and back in its nest.
TEST_F(Spider, HuntsAndBitesAndTheBiteCostsTheDay) {
    ASSERT_TRUE(s->spiderInNest);
    walkIn();
    EXPECT_TRUE(s->huntPlayer);
    EXPECT_FALSE(s->spiderInNest);
    ASSERT_TRUE(runUntil([&] { return s->SpiderBitePlayer; }, 6));
    const double bit = now();
    EXPECT_LT(flat(at(), find("Player")->transform().position()), 2.0f) << "it bit from afar";
    auto* caught = on<playerCaught>("Player");
    run(0.05);
    EXPECT_TRUE(caught->playerIsShot || caught->playerLostLife);
    EXPECT_TRUE(on<EnemyAIBrimla>("BrimlaParent")->playerGetCaught);
    EXPECT_FALSE(s->huntPlayer);
    runUntil([&] { return flat(at(), point("spiderPlayerPosition")) < 0.01f; }, 2);
    EXPECT_NEAR(now() - bit, 1.0, 0.05);
    // While it holds the bite, the hunting area does not set it off again.
    on<spiderTrigger>("spiderTrigger")->onTriggerEnter(*find("Player")->getComponent<Collider>());
    EXPECT_FALSE(s->huntPlayer);
    EXPECT_EQ(caught->capturesStarted(), 1);
    EXPECT_TRUE(traced("spiderBites"));
}

// Where the player goes decides what it does; what it has done decides whether it listens.
TEST_F(Spider, LeavingTheVaultSendsItBackOnlyOnceItIsOut) {
    struct Case {
        const char* what;
        bool out, bitten, backsOff;
    };
    const Case cases[] = {
        {"out hunting: it backs off", true, false, true},
        {"still in its nest: nothing to back off from", false, false, false},
        {"it has bitten: it keeps to the bite", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wire();
        s->spiderInNest = !c.out;
        s->huntPlayer = c.out;
        s->SpiderBitePlayer = c.bitten;
        on<playerLeaveSpider>("playerLeaveSpider")->onTriggerEnter(*find("Player")->getComponent<Collider>());
        EXPECT_EQ(s->spiderResetNow, c.backsOff);
        EXPECT_EQ(find("SpiderBackoff")->activeSelf(), c.backsOff);
    }
}

// Left alone it backs off to its point, waits there 7 s and runs home to its nest.
TEST_F(Spider, BacksOffWaitsAndGoesHome) {
    walkIn();
    run(1.2);  // out of the nest, after him
    ASSERT_TRUE(s->huntPlayer);
    putPlayer({11.2f, -6.5f, 1.5f});  // back out beyond the arch
    run(0.1);
    EXPECT_TRUE(s->spiderResetNow);
    ASSERT_TRUE(runUntil([&] { return s->spiderBackoff; }, 6)) << s->state();
    EXPECT_LT(flat(at(), point("spiderNotHuntPosition")), 1.5f);
    const double arrived = now();
    ASSERT_TRUE(runUntil([&] { return s->spiderRunToNest; }, 9));
    EXPECT_NEAR(now() - arrived, 7.0, 0.05);
    ASSERT_TRUE(runUntil([&] { return s->spiderInNest && !s->spiderRunToNest; }, 8)) << s->state();
    EXPECT_LT(at().x, 4.0f) << "not back behind the hatch";
    EXPECT_LT(at().z, -6.0f) << "not back behind the hatch";
}

// Meat on the plate draws it out; it eats 10 s, the meat is gone and it goes home.
TEST_F(Spider, EatsFromItsPlateAndGoesHome) {
    find("meatOnPlate")->setActive(true);
    s->foodTime = true;
    ASSERT_TRUE(runUntil([&] { return s->spiderStartEat; }, 4)) << s->state();
    EXPECT_FALSE(s->foodTime);
    const double started = now();
    ASSERT_TRUE(runUntil([&] { return !s->spiderStartEat; }, 11));
    EXPECT_NEAR(now() - started, 10.0, 0.05);
    EXPECT_FALSE(find("meatOnPlate")->activeSelf());
    EXPECT_TRUE(s->spiderRunToNest);
    EXPECT_TRUE(runUntil([&] { return s->spiderInNest && !s->spiderRunToNest; }, 8)) << s->state();
}

// Dead, it ignores its clips' calls and is gone 8 s later.
TEST_F(Spider, ADeadSpiderIgnoresItsCallsAndIsRemoved) {
    auto* anim = find("spider2AnimHolder")->getComponent<Animator>();
    s->spiderIsDead();
    run(0.5);
    s->running();
    s->idle();
    s->attack();
    run(0.3);
    EXPECT_EQ(anim->isInTransition() ? anim->nextStateName() : anim->currentStateName(), "die");
    EXPECT_FALSE(s->SpiderBitePlayer);
    EXPECT_FALSE(on<playerCaught>("Player")->playerIsShot);
    run(6.9);
    EXPECT_TRUE(find("spiderParent")->activeSelf());
    run(0.4);
    EXPECT_FALSE(find("spiderParent")->activeSelf());
}

// The hatch, hit by a stone: what happens depends on where the spider is.
TEST_F(Spider, TheHatchShutsItAwayOrShutsItOut) {
    struct Case {
        const char* what;
        bool inNest, bitten, hitTwice;
        bool shot, spiderShown, hunts, nestMoved;
    };
    const Case cases[] = {
        {"in its nest: shut away for good", true, false, false, true, false, false, false},
        {"out of its nest: its nest is now in front of the hatch and it hunts", false, false, false, true, true, true, true},
        {"it has just bitten: nothing", false, true, false, false, true, false, false},
        {"a second hit: nothing more", true, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wire();
        const Vec3 nest = point("spiderNestPosition");
        s->spiderInNest = c.inNest;
        s->SpiderBitePlayer = c.bitten;
        throwStone();
        if (c.hitTwice) {
            hatch->buttonShot = true;
            s->spiderInNest = false;
            throwStone();
        }
        EXPECT_EQ(hatch->buttonShot, c.shot);
        EXPECT_EQ(find("luckaAnim")->getComponent<Animation>()->state("SpiderLuckaClose")->time() > 0, c.shot);
        EXPECT_EQ(find("spiderParent")->activeSelf(), c.spiderShown);
        EXPECT_EQ(s->huntPlayer, c.hunts);
        EXPECT_EQ(distance(point("spiderNestPosition"), nest) > 1, c.nestMoved);
        if (c.nestMoved) {
            EXPECT_NEAR(point("spiderNestPosition").x, 6.28f, 0.01f);
        }
    }
}

// Something else than a stone in the plate does nothing.
TEST_F(Spider, OnlyAStoneDropsTheHatch) {
    hatch->onTriggerEnter(*find("Player")->getComponent<Collider>());
    EXPECT_FALSE(hatch->buttonShot);
}

// A new day sends it home, whatever it was doing; a bite on day 1 and a stone on day 2 shut it
// away, and then the vault is safe.
TEST_F(Spider, TheNextDayItIsHomeAndTheHatchShutsItAway) {
    walkIn();
    ASSERT_TRUE(runUntil([&] { return s->SpiderBitePlayer; }, 6));
    auto* end = on<EndDay>("GameController");
    ASSERT_TRUE(runUntil([&] { return end->dayEnding() && !s->SpiderBitePlayer; }, 12));
    run(12);  // day 2
    EXPECT_TRUE(s->spiderInNest);
    EXPECT_FALSE(s->huntPlayer);
    EXPECT_LT(flat(at(), point("spiderStartPosition")), 0.01f);
    throwStone();
    EXPECT_TRUE(traced("spiderShutAway"));
    EXPECT_FALSE(find("spiderParent")->activeSelf());
    walkIn();
    run(3);
    EXPECT_FALSE(s->huntPlayer);
    EXPECT_EQ(on<playerCaught>("Player")->capturesStarted(), 1);
}

}  // namespace
}  // namespace moat

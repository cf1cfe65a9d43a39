// The moat monster in the game scene: what wakes it, its rise, its wade, its grab and its sinking,
// a shot's hold on it, the game-over films and the end of the day.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/moat_monster.h"
#include "game/player/fps_controller.h"
#include "game/run/end_day.h"
#include "game/run/player_caught.h"
#include "tests/game/creatures/creature_fixture.h"

namespace moat {
namespace {

class MoatMonster : public test::CreatureHouse {
public:
    void SetUp() override { wire(); }
    void wire(int difficulty = stored::Practice) {
        load(difficulty);
        m = on<MoatMonsterControls>("MoatMonster");
        ASSERT_NE(m, nullptr);
        agent = find("MoatMonster")->getComponent<NavMeshAgent>();
        riser = characters_part("StartanimationHolder")->getComponent<Animation>();
        body = characters_part("animationHolder")->getComponent<Animation>();
        caught = on<playerCaught>("Player");
    }
    GameObject* characters_part(const char* name) {
        for (GameObject* o : engine.scene().findAll(name))
            if (o->transform().isChildOf(find("MoatMonster")->transform())) return o;
        return nullptr;
    }
    Vec3 monsterAt() { return m->transform().position(); }

    MoatMonsterControls* m = nullptr;
    NavMeshAgent* agent = nullptr;
    Animation* riser = nullptr;
    Animation* body = nullptr;
    playerCaught* caught = nullptr;
};

// Only the player wakes it, by stepping into the water beside the jetty or by wading on the bed.
TEST_F(MoatMonster, WakesForThePlayerInTheWaterOnly) {
    struct Case {
        const char* what;
        void (*act)(MoatMonster&);
        bool wakes;
    };
    const Case cases[] = {
        {"the player enters the water beside the jetty",
         [](MoatMonster& t) { t.on<MonsterTrigger>("MonsterTrigger")->onTriggerEnter(*t.find("Player")->getComponent<Collider>()); },
         true},
        {"a thrown item enters the water",
         [](MoatMonster& t) {
             GameObject* stone = t.find("MoatMonster");  // any collider that is not the player's
             t.on<MonsterTrigger>("MonsterTrigger")->onTriggerEnter(*stone->getComponent<Collider>());
         },
         false},
        {"the player's step lands on the moat bed",
         [](MoatMonster& t) { t.on<FPSControllerNEW>("Player")->links.moatAlert(); },
         true},
        {"nothing", [](MoatMonster&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wire();
        putPlayer({30, 0, -10});  // far away in the front yard
        c.act(*this);
        run(0.5);
        EXPECT_EQ(m->huntPlayer, c.wakes);
        EXPECT_EQ(traced("monsterRises"), c.wakes);
        // Woken, it has a body; asleep, nothing can hit or bump into it.
        EXPECT_EQ(find("MoatMonster")->tag(), c.wakes ? "monster" : "Untagged");
        // Wading on the bed alone tells the old people nothing: they stand back only while it holds him.
        EXPECT_FALSE(on<EnemyAIBrimla>("BrimlaParent")->monsterGetPlayer);
        EXPECT_FALSE(on<EnemyAIGrandpa>("GranpaParent")->monsterGetPlayer);
    }
}

// Its day, on every difficulty (nothing of it depends on one): it rises at once, wades at its
// hunting speed 1.7 s later, takes the player once he is within 7 units, holds him, and sinks.
TEST_F(MoatMonster, RisesWadesTakesAndSinksOnEveryDifficulty) {
    for (int d : {stored::Easy, stored::Normal, stored::Hard, stored::Extreme, stored::Practice}) {
        SCOPED_TRACE(d);
        wire(d);
        putPlayer({72.5f, -2, 12});  // on the jetty, 18 units from where it rests
        m->huntPlayer = true;
        run(0.05);
        EXPECT_TRUE(riser->isPlaying("startAnim"));
        EXPECT_EQ(agent->speed(), 0);
        run(1.5);
        EXPECT_EQ(agent->speed(), 0) << "it wades before it has risen";
        run(0.3);
        EXPECT_FLOAT_EQ(agent->speed(), 4.5f);
        EXPECT_TRUE(body->isPlaying("walk"));
        EXPECT_FALSE(caught->monsterTakePlayer) << "taken from 18 units";

        // It comes on until it is within reach of him.
        ASSERT_TRUE(runUntil([&] { return m->playerDead; }, 15));
        const double took = now();
        const Vec3 p = find("Player")->transform().position();
        EXPECT_LT(distance(monsterAt(), p), MoatMonsterControls::kTakeDistance);
        EXPECT_GT(distance(monsterAt(), p), MoatMonsterControls::kTakeDistance - 1.5f) << "it took him late";
        run(0.05);
        EXPECT_TRUE(caught->monsterTakePlayer || caught->playerLostLife);
        EXPECT_EQ(agent->speed(), 0);
        EXPECT_TRUE(on<EnemyAIBrimla>("BrimlaParent")->monsterGetPlayer);
        EXPECT_TRUE(on<EnemyAIGrandpa>("GranpaParent")->monsterGetPlayer);
        runUntil([&] { return body->isPlaying("attack"); }, 1);
        EXPECT_NEAR(now() - took, 0.5, 0.05);
        EXPECT_TRUE(on<FPSControllerNEW>("Player")->playerCaught);
        runUntil([&] { return riser->isPlaying("endAnim"); }, 7);
        EXPECT_NEAR(now() - took, 5.5, 0.05);
        EXPECT_EQ(caught->capturesStarted(), 1);
    }
}

// A shot holds it 1.9 s, then it wades on at hunting speed; it never gives up.
TEST_F(MoatMonster, AShotHoldsItForAMomentOnly) {
    putPlayer({30, 0, -10});
    m->huntPlayer = true;
    run(2);
    ASSERT_FLOAT_EQ(agent->speed(), 4.5f);
    m->hitByGun = true;
    run(0.1);
    EXPECT_EQ(agent->speed(), 0);
    EXPECT_TRUE(body->isPlaying("hit"));
    run(1.7);
    EXPECT_EQ(agent->speed(), 0);
    run(0.2);
    EXPECT_FLOAT_EQ(agent->speed(), 4.5f);
    EXPECT_FALSE(m->hitByGun);
    EXPECT_TRUE(m->huntPlayer);
    // A second shot holds it again.
    m->hitByGun = true;
    run(0.1);
    EXPECT_EQ(agent->speed(), 0);
}

// The films stand it on the roof: its agent stays off and it hunts no more.
TEST_F(MoatMonster, AGameOverFilmSwitchesItsAgentOff) {
    m->huntPlayer = true;
    m->GameOverScenePlay = true;
    putPlayer({74, -5, 26});
    run(0.5);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(m->playerDead);
}

// The end of the day puts it back to sleep under the water where it rests, whether it took the
// player or only woke; the next day it does not rise until woken again.
TEST_F(MoatMonster, TheEndOfTheDayPutsItBackToSleep) {
    putPlayer({72.5f, -2, 12});
    m->huntPlayer = true;
    run(4);  // risen and wading toward the jetty
    ASSERT_TRUE(m->huntingPlayer);
    ASSERT_GT(distance(monsterAt(), find("nav1")->transform().position()), 3.0f);
    putPlayer({30, 0, -10});
    on<EndDay>("GameController")->endDay();
    run(12);
    EXPECT_FALSE(m->huntPlayer);
    EXPECT_FALSE(m->huntingPlayer);
    EXPECT_FALSE(m->playerDead);
    EXPECT_EQ(find("MoatMonster")->tag(), "Untagged");
    EXPECT_FALSE(find("MoatMonster")->getComponent<Collider>()->enabled());
    EXPECT_LT(distance(monsterAt(), find("nav1")->transform().position()), 0.5f);
    EXPECT_LT(characters_part("StartanimationHolder")->transform().localPosition().y, -3.5f) << "it stands risen";
    EXPECT_EQ(agent->speed(), 0);
    run(5);
    EXPECT_FALSE(riser->isPlaying("startAnim"));
}

// The jetty's end: the first visit a monster surfaces beside it for a look at him and is gone again
// 4 s later; it never comes up twice.
TEST_F(MoatMonster, TheScareAtTheJettySurfacesOnceAndGoes) {
    auto* scare = on<TriggerMonsterSplash>("TriggerMonsterSplash");
    Collider& body = *find("Player")->getComponent<Collider>();
    ASSERT_FALSE(find("MonsterSplash")->activeSelf());
    scare->onTriggerEnter(body);
    EXPECT_TRUE(find("MonsterSplash")->activeSelf());
    EXPECT_LT(distance(find("MonsterSplash")->transform().position(), find("MonsterPosition")->transform().position()), 0.01f);
    run(3.9);
    EXPECT_TRUE(find("MonsterSplash")->activeSelf());
    run(0.2);
    EXPECT_FALSE(find("MonsterSplash")->activeSelf());
    scare->onTriggerEnter(body);
    run(0.1);
    EXPECT_FALSE(find("MonsterSplash")->activeSelf());
    EXPECT_FALSE(m->huntPlayer) << "the scare woke the hunter";
}

}  // namespace
}  // namespace moat

// Her hunt: the chase by difficulty, losing the player, noises and their markers, and the capture.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"
#include "game/player/player_crawl.h"
#include "game/run/player_caught.h"
#include "tests/game/brimla/brimla_fixture.h"

namespace moat::test {
namespace {

struct ChaseCase {
    int difficulty;
    int who;
    float speed, clipSpeed, follow;
    bool avoidance;
};

class Chase : public BrimlaTest, public ::testing::WithParamInterface<ChaseCase> {};

// The chase speed, the walk clip's speed and how long she keeps on after losing sight come from the
// difficulty; when she gives up she stands and searches.
TEST_P(Chase, SpeedAndGiveUpTimeFollowTheDifficulty) {
    const ChaseCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    stored::write(engine.prefs(), stored::brimlagrampsboth, c.who);
    build();
    EXPECT_FLOAT_EQ(ai->brimlasFollowSpeed, c.speed);
    EXPECT_FLOAT_EQ(ai->brimlasAnimFollowSpeed, c.clipSpeed);
    EXPECT_FLOAT_EQ(ai->howLongFollow, c.follow);
    EXPECT_FLOAT_EQ(ai->walkAnimSpeed, ai->walkSpeed * 0.5f);
    EXPECT_EQ(agent->obstacleAvoidance(), c.avoidance);

    ai->seePlayer = true;
    step(engine.time().fixedDeltaTime());
    EXPECT_TRUE(ai->brimlaIsFollow);
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_EQ(ai->target.get(), playerBody);
    EXPECT_FLOAT_EQ(agentSpeed(), c.speed);
    EXPECT_FLOAT_EQ(clips->state("Walk")->speed(), c.clipSpeed);

    ai->seePlayer = false;
    const double lost = now();
    ASSERT_TRUE(runUntil(c.follow + 1, [&] { return !ai->brimlaIsFollow; }));
    EXPECT_NEAR(now() - lost, c.follow, 0.05);
    EXPECT_TRUE(ai->BrimlaSearching);
    EXPECT_FALSE(ai->huntPlayer);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Chase,
                         ::testing::Values(ChaseCase{stored::Easy, 0, 2.5f, 1.25f, 6, true},
                                           ChaseCase{stored::Normal, 0, 3.8f, 1.9f, 8, true},
                                           ChaseCase{stored::Hard, 0, 5, 2.5f, 10, true},
                                           ChaseCase{stored::Extreme, 0, 8.5f, 4.25f, 12, true},
                                           ChaseCase{stored::Practice, 0, 4, 2, 8, false},  // the scene's value
                                           ChaseCase{stored::Hard, stored::OnlyOldMan, 4, 2, 10, false}),
                         [](const auto& info) {
                             return "D" + std::to_string(info.param.difficulty) + "W" + std::to_string(info.param.who);
                         });

// Seen again before the time is up, the lost-sight clock starts over.
TEST_F(BrimlaTest, SeeingThePlayerAgainKeepsTheChaseGoing) {
    build();
    ai->seePlayer = true;
    run(0.1);
    ai->seePlayer = false;
    run(ai->howLongFollow - 1);
    ai->seePlayer = true;
    run(0.1);
    ai->seePlayer = false;
    run(ai->howLongFollow - 1);
    EXPECT_TRUE(ai->brimlaIsFollow);
    run(1.2);
    EXPECT_FALSE(ai->brimlaIsFollow);
}

class Noise : public BrimlaTest {
protected:
    // A landing noise where the contract puts it: flags on her, a marker at the spot.
    GameObject* makeNoise(const Vec3& at) {
        Ref<GameObject> cache;
        EXPECT_TRUE(noise::alertBrimla(engine, cache, noise::kFullSet));
        noise::MarkerStep m = noise::placeMarker(engine, markerTemplate(), at, kIdentity, noise::kContract);
        return m.created;
    }
};

// She runs to the marker at chase speed, searches there for 8 s, says something and walks her patrol
// again; the marker is cleared away.
TEST_F(Noise, SheRunsToTheMarkerSearchesAndReturnsToPatrol) {
    build();
    placeHer({0, 0, 0});
    ai->number = 3;
    ai->waypointStop = false;  // between two points: a noise is not lost to a wait
    ai->waypointStart = true;
    ai->newNav();
    run(0.5);
    GameObject* marker = makeNoise({10, 0, 12});
    ASSERT_NE(marker, nullptr);
    step(engine.time().fixedDeltaTime());
    EXPECT_EQ(ai->target.get(), marker);
    EXPECT_FLOAT_EQ(agentSpeed(), ai->brimlasFollowSpeed);
    EXPECT_FLOAT_EQ(clips->state("Walk")->speed(), ai->brimlasAnimFollowSpeed);

    ASSERT_TRUE(runUntil(15, [&] { return ai->BrimlaSearching; }));
    EXPECT_LT(glm::length(her->transform().position() - Vec3(10, 0, 12)), 2.3f);
    const double searchStart = now();
    const Vec3 searchSpot = her->transform().position();
    run(0.5);
    EXPECT_TRUE(playing("Look"));
    run(6);
    EXPECT_LT(glm::length(her->transform().position() - searchSpot), 0.05f) << "she searches where she stands";
    ASSERT_TRUE(runUntil(9, [&] { return !ai->BrimlaSearching; }));
    EXPECT_NEAR(now() - searchStart, 8.0, 0.1);
    EXPECT_FALSE(ai->brimlaHearObject);
    EXPECT_FLOAT_EQ(agentSpeed(), ai->walkSpeed);
    EXPECT_EQ(ai->target.get(), ai->patrolPoint(ai->number));
    run(0.1);
    EXPECT_EQ(engine.scene().find("TempNavObjects(Clone)"), nullptr) << "the patrol choice clears her markers";
}

// Where she runs depends on which markers stand: the current one, nav9 for a lone old one, and her
// own course (at chase speed) for none.
TEST_F(Noise, TheTargetFollowsTheMarkersThatStand) {
    build();
    struct Case {
        bool current, old;
        const char* expected;  // name of the target
    };
    for (const Case c : {Case{true, true, "TempNavObjects(Clone)"}, Case{false, true, "brimlaNav9"},
                         Case{true, false, "TempNavObjects(Clone)"}, Case{false, false, "brimlaNav4"}}) {
        for (GameObject* g : engine.scene().findAllWithTag("noiseobject")) engine.scene().destroy(g);
        ai->brimlaHearObject = false;
        ai->number = 7;  // nav4
        ai->newNav();
        run(0.1);
        auto add = [&](const char* name) {
            GameObject* g = engine.scene().createObject(name);
            g->setTag("noiseobject");
            g->transform().setPosition({5, 0, 5});
        };
        if (c.current) add("TempNavObjects(Clone)");
        if (c.old) add("TempNavObjects(Clone)Old");
        ai->brimlaHearObject = true;
        ai->resetSafeTimer = false;
        ai->safeTimer = 30;
        step(engine.time().fixedDeltaTime());
        ASSERT_TRUE(ai->target);
        EXPECT_EQ(ai->target->name(), c.expected) << c.current << c.old;
        EXPECT_FLOAT_EQ(agentSpeed(), ai->brimlasFollowSpeed);
        EXPECT_LT(ai->safeTimer, 0.1f) << "each new noise resets the watchdog once";
    }
}

// A noise while she chases changes nothing: she stays on the player and the flag is dropped.
TEST_F(Noise, ANoiseDuringAChaseChangesNothing) {
    build();
    ai->seePlayer = true;
    run(0.2);
    ASSERT_TRUE(ai->brimlaIsFollow);
    makeNoise({20, 0, 20});
    run(0.2);
    EXPECT_EQ(ai->target.get(), playerBody);
    EXPECT_TRUE(ai->brimlaIsFollow);
    EXPECT_FALSE(ai->brimlaHearObject);
    EXPECT_FLOAT_EQ(agentSpeed(), ai->brimlasFollowSpeed);
}

// Her patrol choice clears her own markers only; the old man's carry the same tag.
TEST_F(Noise, APatrolChoiceLeavesTheOldMansMarkers) {
    build();
    for (const char* n : {"TempNavObjects(Clone)", "TempNavObjects(Clone)Old", "TempNavObjectsGranpa(Clone)"}) {
        engine.scene().createObject(n)->setTag("noiseobject");
    }
    ai->newNav();
    run(0.05);
    EXPECT_EQ(engine.scene().find("TempNavObjects(Clone)"), nullptr);
    EXPECT_EQ(engine.scene().find("TempNavObjects(Clone)Old"), nullptr);
    EXPECT_NE(engine.scene().find("TempNavObjectsGranpa(Clone)"), nullptr);
}

// A source that cancels the search clock but not the searching flag must not stop her arriving
// anywhere ever after.
TEST_F(Noise, AHalfCancelledSearchDoesNotBlockArrival) {
    build();
    ai->startTimerSearch = false;
    ai->BrimlaSearching = true;
    ai->number = 3;
    placeHer(pointPos(2) + Vec3(2, 0, 0));
    ai->waypointStop = false;
    ai->waypointStart = true;
    ai->newNav();
    EXPECT_TRUE(runUntil(10, [&] { return ai->waypointStop; }));
}

struct ReachCase {
    const char* name;
    bool crouch, hiding, notTouch;
    float reach;  // attackDistance while she chases
    bool caught;  // standing 3.8 from her eye, seen
};

class Reach : public BrimlaTest, public ::testing::WithParamInterface<ReachCase> {};

// The reach is 3.5, 4 for a crouching or hiding player; a player where she may not touch him is safe.
TEST_P(Reach, CaptureNeedsTheReachAndAFifthOfASecond) {
    const ReachCase c = GetParam();
    build();
    placeHer({0, 0, 0});
    her->transform().setRotation(kIdentity);
    placePlayer({0, 0, 3.7f});  // the eyes 3.8 apart (hers 0.2 ahead of her, 1.5 higher)
    if (c.crouch) engine.scene().find("crouchButton")->getComponent<playerCrawl>()->PlayerHukarSig = true;
    ai->playerHiding = c.hiding;
    ai->playerHidingNotTouch = c.notTouch;
    agent->setIsStopped(true);  // she stays where she is: only the reach decides
    ai->seePlayer = true;
    step(engine.time().fixedDeltaTime());  // she takes the player for her target
    step(engine.time().fixedDeltaTime());
    EXPECT_FLOAT_EQ(ai->attackDistance, c.reach);
    run(0.1);
    EXPECT_FALSE(ai->playerGetCaught) << "not before 0.2 s in reach";
    run(0.2);
    EXPECT_EQ(ai->playerGetCaught, c.caught);
    EXPECT_EQ(ai->attackingPlayer, c.caught);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach,
                         ::testing::Values(ReachCase{"Standing", false, false, false, 3.5f, false},
                                           ReachCase{"Crouching", true, false, false, 4, true},
                                           ReachCase{"Hiding", false, true, false, 4, true},
                                           ReachCase{"NotTouch", false, true, true, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A gap in the sighting starts the fifth of a second over.
TEST_F(BrimlaTest, TheReachTimeStartsOverWhenSightBreaks) {
    build();
    placeHer({0, 0, 0});
    placePlayer({0, 0, 2});
    for (int i = 0; i < 5; i++) {
        ai->seePlayer = true;
        run(0.15);
        ai->seePlayer = false;
        step(engine.time().fixedDeltaTime());
    }
    EXPECT_FALSE(ai->playerGetCaught);
    ai->seePlayer = true;
    run(0.3);
    EXPECT_TRUE(ai->playerGetCaught);
    // Once she has him she decides nothing more: no chase step moves her target.
    ai->seePlayer = false;
    run(ai->howLongFollow + 1);
    EXPECT_TRUE(ai->brimlaIsFollow);
    EXPECT_FALSE(ai->BrimlaSearching);
}

// In reach she hands the player to his capture sequence: the request, the zoom on her, the player on
// his feet with the crouch button gone, and she stops.
TEST_F(BrimlaTest, TheCaptureHandsThePlayerToHisCaptureSequence) {
    build();
    auto* caught = playerBody->addComponent<playerCaught>();
    auto* crawl = engine.scene().find("crouchButton")->getComponent<playerCrawl>();
    crawl->PlayerHukarSig = true;
    placeHer({0, 0, 0});
    placePlayer({0, 0, 2.5f});
    ai->seePlayer = true;
    ASSERT_TRUE(runUntil(1, [&] { return ai->playerGetCaught; }));
    EXPECT_TRUE(caught->brimlaTakePlayer || caught->capturesStarted() == 1);
    EXPECT_TRUE(caught->startFOV || caught->stopFOV);
    EXPECT_FALSE(crawl->PlayerHukarSig);
    EXPECT_FALSE(engine.scene().find("crouchButtonParent")->activeSelf());
    EXPECT_FLOAT_EQ(agentSpeed(), 0);
    // She faces him.
    const Vec3 to = normalizeSafe(playerBody->transform().position() - her->transform().position());
    EXPECT_GT(glm::dot(her->transform().forward(), to), 0.99f);
    run(0.5);
    EXPECT_EQ(caught->capturesStarted(), 1);
}

// The blow (a scene that asks for it): she strikes, the player is caught by his controller's flag,
// and 0.9 s later she walks on to one of the first nine points.
TEST_F(BrimlaTest, TheBlowVariantStrikesAndWalksOn) {
    build();
    auto* caught = playerBody->addComponent<playerCaught>();
    ai->playerCaughtLastTime = true;
    placeHer({0, 0, 0});
    placePlayer({0, 0, 2.5f});
    ai->seePlayer = true;
    ASSERT_TRUE(runUntil(1, [&] { return ai->playerGetCaught; }));
    EXPECT_TRUE(playing("Hit") || clips->isPlaying("Hit"));
    EXPECT_TRUE(caught->brimlaTakePlayer || caught->capturesStarted() == 1);
    ai->playerGetCaught = false;  // the capture's own end would clear it with the day
    run(1.0);
    EXPECT_GE(ai->number, 1);
    EXPECT_LE(ai->number, 18);
    EXPECT_FALSE(ai->brimlaIsFollow);
}

// After a search she drops a trap 11 s later, unless she has the player by then.
TEST_F(BrimlaTest, ATrapDropIsCancelledByACapture) {
    build();
    int traps = 0;
    ai->bearTrap = Prefab{"BearTrap", [&traps](Scene& s) {
                              traps++;
                              return s.createObject("BearTrap");
                          }};
    for (bool capture : {false, true}) {
        traps = 0;
        ai->playerGetCaught = false;
        ai->startTimerSearch = true;
        ai->BrimlaSearching = true;
        ai->timerSearch = 7.99f;
        run(0.1);
        ASSERT_FALSE(ai->startTimerSearch);
        run(10.5);
        if (capture) ai->playerGetCaught = true;
        run(1);
        EXPECT_EQ(traps, capture ? 0 : 1) << capture;
        EXPECT_EQ(ai->droppingBeartrap, !capture) << capture;
        run(5);
        EXPECT_FALSE(ai->droppingBeartrap);
    }
}

}  // namespace
}  // namespace moat::test

// The attic's follower in the game scene: its rounds, a chase shown to it from outside, the long
// look that keeps the chase alive, the hiding that cuts it short, its blow, and the volumes that send
// it away.
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "game/enemies/follower.h"
#include "game/run/player_caught.h"
#include "tests/game/creatures/creature_fixture.h"

namespace moat {
namespace {

constexpr float kA = 13;  // the attic floor

class Follower : public test::CreatureHouse {
public:
    void SetUp() override {
        load();
        f = on<AIfollow>("NOS");
        ASSERT_NE(f, nullptr);
        agent = find("NOS")->getComponent<NavMeshAgent>();
        caught = on<playerCaught>("Player");
    }
    Vec3 at() { return find("NOS")->transform().position(); }
    // It at Nav2 in the west attic, the player at Nav1 6 units on, facing it.
    void standOff() {
        find("NOS")->transform().setPosition(find("Nav2")->transform().position());
        putPlayer({10, kA, 21}, 210);
        run(0.1);
    }
    // The bats' way of starting a chase: its two flags and nothing else.
    void batsShowHim() {
        f->seePlayer = true;
        f->FollowPlayer = true;
    }
    AIfollow* f = nullptr;
    NavMeshAgent* agent = nullptr;
    playerCaught* caught = nullptr;
};

// The patrol numbers name the points two by two, the last three all the last point.
TEST_F(Follower, PatrolNumbersNameItsPoints) {
    const std::pair<float, const char*> cases[] = {{1, "Nav1"}, {2, "Nav1"}, {3, "Nav2"}, {14, "Nav7"},
                                                   {37, "Nav19"}, {38, "Nav19"}, {39, "Nav19"}};
    for (auto [n, name] : cases) EXPECT_EQ(f->patrolPoint(n), find(name)) << n;
    EXPECT_EQ(f->patrolPoint(0), nullptr);
    EXPECT_EQ(f->patrolPoint(40), nullptr);
}

// Without the scare it only walks its rounds, whatever the player does in front of it.
TEST_F(Follower, WithoutTheScareItOnlyPatrols) {
    const Vec3 start = at();
    float walked = 0;
    for (int i = 0; i < 25; i++) {
        putPlayer(at() + find("NOS")->transform().forward() * 3.0f);  // right before its eyes
        run(1);
        walked = std::max(walked, distance(at(), start));
        EXPECT_FALSE(f->seePlayer);
    }
    EXPECT_GT(walked, 3.0f) << "it stood still";
    EXPECT_LE(agent->speed(), AIfollow::kPatrolSpeed);
    EXPECT_FALSE(caught->anyRequest() || caught->playerLostLife);
}

// Shown the player by its flags alone, it chases at once and keeps at it while it sees him; once
// he is out of its sight it loses him 10 s later, stands 5 s, and 10 s after that walks its rounds.
TEST_F(Follower, AChaseShownToItRunsUntilItLosesHim) {
    standOff();
    batsShowHim();
    run(0.1);
    ASSERT_TRUE(f->seePlayer) << "the chase was lost in its first frame";
    EXPECT_TRUE(traced("followerChase"));
    EXPECT_FLOAT_EQ(agent->speed(), AIfollow::kChaseSpeed);
    putPlayer({20, 0, 10});  // gone downstairs, out of its sight
    const double gone = now();
    ASSERT_TRUE(runUntil([&] { return !f->seePlayer; }, 12));
    EXPECT_NEAR(now() - gone, 10.0, 0.3);
    EXPECT_TRUE(f->stopFollow);
    EXPECT_EQ(agent->speed(), 0);
    EXPECT_TRUE(traced("followerGivesUp"));
    run(14.8);
    EXPECT_EQ(agent->speed(), 0) << "it walked off before its waits were over";
    run(0.4);
    EXPECT_FLOAT_EQ(agent->speed(), AIfollow::kPatrolSpeed);
}

// In sight in the open it runs at him at chase speed and strikes within reach: the day is lost.
TEST_F(Follower, ItRunsHimDownAndStrikes) {
    standOff();
    batsShowHim();
    run(0.5);
    EXPECT_FLOAT_EQ(agent->speed(), AIfollow::kChaseSpeed);
    EXPECT_LT(agent->stoppingDistance(), f->attackRange) << "it would stop short of its reach";
    ASSERT_TRUE(runUntil([&] { return f->attackingPlayer; }, 8)) << "it never reached him";
    const double reached = now();
    ASSERT_TRUE(runUntil([&] { return caught->anyRequest() || caught->playerLostLife; }, 2));
    EXPECT_NEAR(now() - reached, AIfollow::kStrikeDelay, 0.05);
    EXPECT_TRUE(traced("followerStrikes"));
    run(0.1);
    EXPECT_EQ(caught->capturesStarted(), 1);
}

// Hiding (the wardrobe tells it) cuts what is left of the chase to at most 4 s, once per hiding;
// it strikes no hidden player it cannot see.
TEST_F(Follower, HidingCutsTheChaseShort) {
    standOff();
    putPlayer({20, 0, 10});
    batsShowHim();
    run(1);
    ASSERT_GT(f->playerVisibleTimer, 8.5f);
    f->playerHiding = true;
    run(0.05);
    EXPECT_LE(f->playerVisibleTimer, 4.0f);
    EXPECT_TRUE(f->reduseraTimerHiding);
    f->playerVisibleTimer = 6;  // a look at him meanwhile: the cut is not made again in this hiding
    run(0.05);
    EXPECT_GT(f->playerVisibleTimer, 5.0f);
    f->playerVisibleTimer = 3;
    const double hid = now();
    ASSERT_TRUE(runUntil([&] { return !f->seePlayer; }, 5));
    EXPECT_NEAR(now() - hid, 3.0, 0.1);
    EXPECT_FALSE(caught->anyRequest() || caught->playerLostLife);
}

// The soot door's volume makes it vanish for good, unless it is after him.
TEST_F(Follower, TheNestVolumeSendsItAwayOnlyWhenItIsNotChasing) {
    Collider& body = *find("Player")->getComponent<Collider>();
    f->seePlayer = true;
    on<TeleportMonster>("TeleportMonster")->onTriggerEnter(body);
    EXPECT_TRUE(find("NOS")->activeSelf());
    f->seePlayer = false;
    on<TeleportMonster>("TeleportMonster")->onTriggerEnter(body);
    EXPECT_FALSE(find("NOS")->activeSelf());
}

// Wherever it walks, its rounds stay in the attic's west part, the landing and the gallery.
TEST_F(Follower, ItsRoundsStayOnItsMesh) {
    for (int i = 0; i < 60; i++) {
        run(1);
        const Vec3 p = at();
        ASSERT_NEAR(p.y, kA, 0.6f);
        ASSERT_TRUE(p.x > 0 && p.x < 26 && p.z > 6 && p.z < 24) << p.x << " " << p.z;
    }
}

}  // namespace
}  // namespace moat

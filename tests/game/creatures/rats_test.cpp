// The cellar rats in the game scene: they scurry from spot to spot on their own mesh, sit a while at
// each, and bite a player who steps on them, which the old woman hears.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/rats.h"
#include "tests/game/creatures/creature_fixture.h"

namespace moat {
namespace {

class Rats : public test::CreatureHouse {
public:
    void SetUp() override {
        load();
        rat = on<ratController>("Rat1Body");
        ASSERT_NE(rat, nullptr);
        bite = find("Rat1Body")->transform().find("ratBiteVolume")->gameObject().getComponent<ratBite>();
        ASSERT_NE(bite, nullptr);
        agent = find("Rat1Body")->getComponent<NavMeshAgent>();
    }
    Vec3 at() { return find("Rat1Body")->transform().position(); }
    ratController* rat = nullptr;
    ratBite* bite = nullptr;
    NavMeshAgent* agent = nullptr;
};

// It gets somewhere: a spot is picked, it sits 3 s, runs there, arrives and sits again, and so on.
TEST_F(Rats, ScurriesFromSpotToSpotAndSitsBetween) {
    const Vec3 start = at();
    int arrivals = 0;
    bool wasRunning = false;
    float farthest = 0;
    for (int i = 0; i < 60 * 40; i++) {
        engine.frame(1.0 / 60.0);
        if (rat->ratR) wasRunning = true;
        if (wasRunning && rat->ratS) {
            arrivals++;
            wasRunning = false;
        }
        farthest = std::max(farthest, distance(at(), start));
        if (rat->wait) {
            EXPECT_EQ(agent->speed(), 0) << "it runs while it should sit";
        }
    }
    EXPECT_GE(rat->destinationsPicked(), 3);
    EXPECT_GE(arrivals, 2) << "it never got where it was going";
    EXPECT_GT(farthest, 2.0f);
    EXPECT_LT(at().y, -5.5f) << "it left the cellar";
}

// What touches its bite volume decides what it does.
TEST_F(Rats, BitesThePlayerAndFleesStonesAndTheOldWoman) {
    struct Case {
        const char* tag;
        bool bites, flees;
    };
    const Case cases[] = {{"Player", true, true}, {"arrow", false, true}, {"brimla", false, true}, {"Untagged", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        SetUp();
        GameObject* who = engine.scene().createObject("toucher");
        who->setTag(c.tag);
        auto* col = who->addComponent<SphereCollider>();
        run(0.05);
        rat->Waittimer = 0;
        bite->onTriggerEnter(*col);
        run(0.05);
        EXPECT_EQ(bite->bites(), c.bites ? 1 : 0);
        EXPECT_EQ(find("CameraShakeAnim")->getComponent<Animation>()->isPlaying("playerHurt"), c.bites);
        EXPECT_EQ(rat->Waittimer >= 100 || (c.flees && !rat->wait), c.flees);
        // Its yelp is a noise she hears where it lands.
        run(1.0);
        EXPECT_EQ(on<EnemyAIBrimla>("BrimlaParent")->brimlaHearObject, c.bites);
        EXPECT_EQ(find("TempNavObjects(Clone)") != nullptr, c.bites);
    }
}

}  // namespace
}  // namespace moat

// The low places: under the stairs, the crawl holes and the vent. What each does to the old woman,
// her eyes and the crouch button while the player is inside and once he has left, however he left.
#include <gtest/gtest.h>

#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/player/crawl_volumes.h"
#include "tests/game/crawl/crawl_fixture.h"

namespace moat::test {
namespace {

enum class Kind { UnderStairs, CrawlHole, Vent };

struct VolumeCase {
    const char* name;
    Kind kind;
    bool hidesHim, blindsHer;
};

class Volumes : public CrawlLevel, public testing::WithParamInterface<VolumeCase> {
protected:
    void SetUp() override {
        slab("floor", "floor", -20, 20, -20, 20);
        Scene::BuildScope scope(engine.scene());
        brimlaObj = make(names::kBrimlaParent);
        brimla = brimlaObj->addComponent<EnemyAIBrimla>();
        brimla->setEnabled(false);  // only her fields are looked at
        eyes = make(names::kBrimlaEyes, brimlaObj);
        place({0, kRest, -10});
        run(0.2);
    }

    // A volume 4 wide around the origin.
    GameObject* volume(Kind kind) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("volume");
        o->transform().setPosition({0, 1, 0});
        auto* c = o->addComponent<BoxCollider>();
        c->setSize({4, 4, 4});
        c->setIsTrigger(true);
        switch (kind) {
            case Kind::UnderStairs: o->addComponent<hideCrouchButton>()->crouchButton = crouch; break;
            case Kind::CrawlHole: {
                auto* h = o->addComponent<crawlHoleTrigger>();
                h->brimla = brimlaObj;
                h->brimlaEyes = eyes;
                h->crouchButton = crouch;
                break;
            }
            case Kind::Vent: {
                auto* v = o->addComponent<crawlVentilTrumma>();
                v->brimla = brimlaObj;
                v->brimlaEyes = eyes;
                v->crouchButton = crouch;
                break;
            }
        }
        return o;
    }

    GameObject *brimlaObj, *eyes;
    EnemyAIBrimla* brimla;
};

TEST_P(Volumes, InsideHeIsKeptLowAndHiddenOutsideAllIsAsBefore) {
    const VolumeCase& c = GetParam();
    volume(c.kind);
    // Standing outside and seen.
    brimla->seePlayer = true;
    step();
    EXPECT_TRUE(crouch->activeSelf());

    // In. She has just seen him at the mouth of the hole.
    place({0, kRest, 0});
    brimla->seePlayer = true;
    run(0.2);
    EXPECT_FALSE(crouch->activeSelf());
    EXPECT_EQ(brimla->playerHiding, c.hidesHim);
    EXPECT_EQ(brimla->seePlayer, !c.hidesHim);
    EXPECT_EQ(eyes->activeSelf(), !c.blindsHer);
    // The tilt ray sees nothing ahead and the ceiling is no worry to it: the volume's reason stands.
    for (int i = 0; i < 5; i++) {
        step();
        EXPECT_FALSE(crouch->activeSelf());
    }

    // Out.
    place({0, kRest, 10});
    run(0.2);
    EXPECT_TRUE(crouch->activeSelf());
    EXPECT_FALSE(brimla->playerHiding);
    EXPECT_TRUE(eyes->activeSelf());
}

// The end of a day hides the player, moves him to his bed and shows him again: the volume must
// still let him go.
TEST_P(Volumes, ATeleportOutWhileHiddenStillLetsHimGo) {
    const VolumeCase& c = GetParam();
    volume(c.kind);
    place({0, kRest, 0});
    run(0.2);
    ASSERT_FALSE(crouch->activeSelf());
    bodyObj->setActive(false);
    place({0, kRest, 12});
    step();
    bodyObj->setActive(true);
    run(0.2);
    EXPECT_TRUE(crouch->activeSelf());
    EXPECT_FALSE(brimla->playerHiding);
    EXPECT_TRUE(eyes->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Each, Volumes,
                         testing::Values(VolumeCase{"UnderStairs", Kind::UnderStairs, false, false},
                                         VolumeCase{"CrawlHole", Kind::CrawlHole, true, false},
                                         VolumeCase{"Vent", Kind::Vent, true, true}),
                         [](const testing::TestParamInfo<VolumeCase>& i) { return std::string(i.param.name); });

// The duct runs into a low cupboard: leaving one of two volumes leaves the button hidden.
TEST_F(Volumes, OverlappingVolumesEachKeepTheButtonHidden) {
    volume(Kind::Vent);
    GameObject* second = volume(Kind::UnderStairs);
    second->transform().setPosition({0, 1, 3});
    place({0, kRest, 1});
    run(0.2);
    EXPECT_FALSE(crouch->activeSelf());
    place({0, kRest, 4.5f});  // out of the duct, still under the stairs
    run(0.2);
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_FALSE(brimla->playerHiding);
    EXPECT_FALSE(crouch->activeSelf());
    place({0, kRest, 10});
    run(0.2);
    EXPECT_TRUE(crouch->activeSelf());
}

}  // namespace
}  // namespace moat::test

// The crouch button: the tap's toggle (speeds, eye, clips, sounds, face), the trap that keeps the
// speeds, the forced stand-up, and the reasons that keep the button hidden.
#include <gtest/gtest.h>

#include "tests/game/crawl/crawl_fixture.h"

namespace moat::test {
namespace {

class Crouch : public CrawlLevel {
protected:
    void SetUp() override {
        slab("floor", "floor", -5, 5, -5, 5);
        place({0, kRest, 0});
        run(0.3);
    }
    float headY() const { return head->transform().localPosition().y; }
    float height() const { return bodyObj->getComponent<CharacterController>()->height(); }
};

TEST_F(Crouch, TheTapTogglesSpeedsEyeFlagsFaceAndSoundUnlessATrapHoldsHim) {
    struct Case {
        bool crouched, stuck;
        float forward, backward, sideways;  // after the tap
        bool nowCrouched;
        const char* sound;
    } cases[] = {
        {false, false, 2.5f, 2.5f, 2.5f, true, "duck"},
        {true, false, 6, 4, 6, false, "rise"},
        {false, true, 0, 0, 0, true, "duck"},  // the trap's zero speeds stay
        {true, true, 0, 0, 0, false, "rise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crouched " << c.crouched << " stuck " << c.stuck);
        if (crawl->PlayerHukarSig != c.crouched) button->click();
        run(0.3);
        crawl->playerIsStuck = c.stuck;
        if (c.stuck) fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
        int before = plays(c.sound);
        ASSERT_TRUE(button->click());
        EXPECT_EQ(fps->forwardSpeed, c.forward);
        EXPECT_EQ(fps->backwardSpeed, c.backward);
        EXPECT_EQ(fps->sidestepSpeed, c.sideways);
        EXPECT_EQ(crawl->PlayerHukarSig, c.nowCrouched);
        EXPECT_EQ(fps->playerCrouch, c.nowCrouched);
        EXPECT_FLOAT_EQ(headY(), c.nowCrouched ? playerCrawl::kHeadCrouchY : playerCrawl::kHeadStandY);
        EXPECT_EQ(image->sprite, c.nowCrouched ? crouchFace : standFace);
        run(0.3);
        EXPECT_EQ(plays(c.sound), before + 1);
        // The body's clip has taken the capsule to the other height (the head moves, the trap or not).
        EXPECT_FLOAT_EQ(height(), c.nowCrouched ? 1.3f : 2.0f);
        crawl->playerIsStuck = false;
        fps->forwardSpeed = 6, fps->backwardSpeed = 4, fps->sidestepSpeed = 6;
    }
}

TEST_F(Crouch, ALandingTimerIsResetOnlyOnTheGround) {
    for (bool grounded : {true, false}) {
        SCOPED_TRACE(grounded);
        // Set between frames: what the controller last decided is what the tap reads.
        fps->PlayerIsGrounded = grounded;
        fps->timeInAir = 0.5f;
        button->click();
        EXPECT_FLOAT_EQ(fps->timeInAir, grounded ? 0.0f : 0.5f);
    }
}

TEST_F(Crouch, TheForcedStandUpLeavesEverySpeedAtZero) {
    for (bool crouched : {true, false}) {
        SCOPED_TRACE(crouched);
        if (crawl->PlayerHukarSig != crouched) button->click();
        run(0.3);
        int rises = plays("rise");
        crawl->standUp();
        EXPECT_EQ(fps->forwardSpeed, 0);
        EXPECT_EQ(fps->backwardSpeed, 0);
        EXPECT_EQ(fps->sidestepSpeed, 0);
        EXPECT_FALSE(crawl->PlayerHukarSig);
        EXPECT_FALSE(fps->playerCrouch);
        EXPECT_FLOAT_EQ(headY(), playerCrawl::kHeadStandY);
        EXPECT_EQ(image->sprite, standFace);
        run(0.3);
        EXPECT_EQ(plays("rise"), rises + 1);
        EXPECT_FLOAT_EQ(height(), 2.0f);
        fps->forwardSpeed = 6, fps->backwardSpeed = 4, fps->sidestepSpeed = 6;
    }
    // A standing player pushed forward with the speeds at 0 stays where he is.
    Vec3 from = at();
    stick->inputDir = {0, 1};
    fps->forwardSpeed = fps->backwardSpeed = fps->sidestepSpeed = 0;
    run(0.5);
    EXPECT_NEAR(glm::length(at() - from), 0, 1e-3);
}

TEST_F(Crouch, ABehaviourSwitchedOffAndOnStillTogglesOncePerTap) {
    crawl->setEnabled(false);
    step();
    crawl->setEnabled(true);
    step();
    button->click();
    EXPECT_TRUE(crawl->PlayerHukarSig);
    button->click();
    EXPECT_FALSE(crawl->PlayerHukarSig);
}

// Every reason holds the button on its own: it comes back only once the last one has ended.
TEST_F(Crouch, TheButtonComesBackOnlyWhenTheLastReasonToHideItEnds) {
    GameObject* holders = make("holders");  // stand-ins for two volumes
    auto* ra = holders->addComponent<Recorder>();
    auto* rb = holders->addComponent<Recorder>();
    playerCrawl::showFor(crouch, ra, false);
    playerCrawl::showFor(crouch, rb, false);
    EXPECT_FALSE(crouch->activeSelf());
    playerCrawl::showFor(crouch, ra, true);
    EXPECT_FALSE(crouch->activeSelf()) << "the other reason still stands";
    playerCrawl::showFor(crouch, ra, true);
    EXPECT_FALSE(crouch->activeSelf()) << "a second release of the same reason changes nothing";
    playerCrawl::showFor(crouch, rb, true);
    EXPECT_TRUE(crouch->activeSelf());
    // A reason whose owner is gone no longer counts.
    playerCrawl::showFor(crouch, ra, false);
    engine.scene().destroy(holders);
    step();
    EXPECT_FALSE(crawl->held());
}

}  // namespace
}  // namespace moat::test

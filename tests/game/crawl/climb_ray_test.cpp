// The tilt-wall ray: what the body's mover may climb and whether the crouch button shows, by what
// is ahead and whether he crouches.
#include <gtest/gtest.h>

#include "tests/game/crawl/crawl_fixture.h"

namespace moat::test {
namespace {

struct TiltCase {
    const char* ahead;  // board tag, or null for none
    float dist;         // how far ahead of the body the board stands
    bool crouched, notStand, shownBefore;
    float slope, stepOffset;
    bool shownAfter;
};

class TiltRay : public CrawlLevel, public testing::WithParamInterface<TiltCase> {};

TEST_P(TiltRay, SetsTheMoversLimitsAndTheCrouchButton) {
    const TiltCase& c = GetParam();
    slab("floor", "floor", -5, 5, -5, 5);
    place({0, kRest, 0});
    if (c.ahead) board(c.ahead, c.dist);
    step();
    auto* cc = bodyObj->getComponent<CharacterController>();
    // Limits no case of the table gives, so that "no change" shows.
    cc->setSlopeLimit(33);
    cc->setStepOffset(0.33f);
    fps->playerCrouch = c.crouched;
    fps->NotStand = c.notStand;
    crouch->setActive(c.shownBefore);
    // One frame's update: the fixed steps of the controller (its ceiling ray) do not run at 0 s.
    tilt->update();
    EXPECT_FLOAT_EQ(cc->slopeLimit(), c.slope);
    EXPECT_FLOAT_EQ(cc->stepOffset(), c.stepOffset);
    EXPECT_EQ(crouch->activeSelf(), c.shownAfter);
}

// The ray starts at the body's centre here and reaches 0.6: a board 0.5 ahead is hit, 0.7 is not.
INSTANTIATE_TEST_SUITE_P(Table, TiltRay,
                         testing::Values(TiltCase{"tiltwall", 0.5f, false, false, true, 90, 2.54f, false},
                                         TiltCase{"tiltwall", 0.5f, true, false, true, 33, 0.33f, true},  // crouched: no change
                                         TiltCase{"tiltwall", 0.7f, false, false, false, 50, 0.09f, true},  // out of reach
                                         TiltCase{"Untagged", 0.5f, false, false, false, 50, 0.09f, false},
                                         TiltCase{"ladder", 0.5f, false, false, false, 33, 0.33f, false},  // others: no change
                                         TiltCase{nullptr, 0, false, false, false, 50, 0.09f, true},
                                         TiltCase{nullptr, 0, true, true, false, 50, 0.09f, false}));  // no room to stand

}  // namespace
}  // namespace moat::test

// Crouched in the body's real surroundings: under open sky with the eye's own solids just above the
// head, and through an opening barely higher than the crouched body.
#include <gtest/gtest.h>

#include "game/core/names.h"
#include "tests/game/crawl/crawl_fixture.h"

namespace moat::test {
namespace {

class LowPlaces : public CrawlLevel {
protected:
    void SetUp() override {
        slab("floor", "floor", -10, 10, -10, 10);
        place({0, kRest, -5});
        run(0.3);
    }
    void crouchDown() {
        button->click();
        run(0.5);
        ASSERT_TRUE(fps->playerCrouch);
    }
    void box(const std::string& name, Vec3 center, Vec3 size) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->transform().setPosition(center);
        o->addComponent<BoxCollider>()->setSize(size);
    }
};

// The sight points around the eye are solids on a layer of their own; crouched, the eye comes down
// to within the ceiling check's reach. They are part of him, not a roof.
TEST_F(LowPlaces, TheBodysOwnSolidsAboveItAreNoCeiling) {
    GameObject* sight = make(names::kSightCentre, cam);
    sight->setLayer(9);
    sight->transform().setLocalPosition({0, 0.6f, 0});
    sight->addComponent<SphereCollider>()->setRadius(0.3f);
    // A roof ahead, low enough to crawl under.
    box("roof", {0, 3.0f, 2}, {4, 0.2f, 4});
    crouchDown();
    // The check looks up only while he moves.
    stick->inputDir = {0, 1};
    run(0.3);
    EXPECT_LT(at().z, -3);
    EXPECT_FALSE(fps->NotStand);
    EXPECT_TRUE(crouch->activeSelf());
    run(2.0);
    ASSERT_GT(at().z, 0.5f);
    EXPECT_TRUE(fps->NotStand);
    EXPECT_FALSE(crouch->activeSelf());
}

// The crouched capsule (1.3 high, with the skin 1.4 over the floor) fits under a lintel at 1.45,
// which the step it takes over small ledges (0.09, the tilt ray's plain value) would raise it into.
TEST_F(LowPlaces, ACrouchedBodyPassesAnOpeningBarelyHigherThanItself) {
    box("wallLeft", {-1.75f, 1.5f, 0}, {2.5f, 3, 0.3f});
    box("wallRight", {1.75f, 1.5f, 0}, {2.5f, 3, 0.3f});
    box("lintel", {0, 2.225f, 0}, {1, 1.55f, 0.3f});
    crouchDown();
    stick->inputDir = {0, 1};
    run(3);
    EXPECT_GT(at().z, 1.0f) << "through the opening";
}

}  // namespace
}  // namespace moat::test

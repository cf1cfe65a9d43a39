// The plain creature walkers: the one that goes for the player only while he is near but not on it,
// and the roamer that is left alone by an empty list of points.
#include <gtest/gtest.h>

#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/time/time.h"
#include "game/enemies/creature_walkers.h"
#include "tests/support/fixture.h"

namespace moat {
namespace {

class CreatureWalkers : public test::EngineTest {
public:
    CreatureWalkers() { addStandardServices(engine); }
};

TEST_F(CreatureWalkers, GoesForThePlayerOnlyWithinItsAggroAndOutsideItsReach) {
    struct Case {
        float playerAt;
        bool moves;
    };
    const Case cases[] = {{1.5f, false}, {5, true}, {9.5f, true}, {14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerAt);
        GameObject* player = make("Player");
        player->setTag("Player");
        player->transform().setPosition({0, 0, c.playerAt});
        GameObject* beast = make("beast");
        auto* rb = beast->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        beast->addComponent<SphereCollider>()->setRadius(0.2f);
        auto* walker = beast->addComponent<CreatureMovement>();
        walker->moveSpeed = 2;
        step();
        const Vec3 before = beast->transform().position();
        run(0.5);
        const float moved = distance(beast->transform().position(), before);
        if (c.moves) {
            EXPECT_GT(moved, 0.5f);
        } else {
            EXPECT_LT(moved, 0.01f) << "it was pushed at him from outside its aggro or on top of him";
        }
        engine.scene().destroy(player);
        engine.scene().destroy(beast);
        step();
    }
}

TEST_F(CreatureWalkers, ARoamerWithNoPointsStaysPut) {
    GameObject* beast = make("roamer");
    beast->transform().setPosition({3, 0, 3});
    beast->addComponent<CreatureMovementNM>();
    run(0.5);
    EXPECT_LT(distance(beast->transform().position(), Vec3(3, 0, 3)), 0.01f);
}

}  // namespace
}  // namespace moat

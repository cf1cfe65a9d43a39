// The hiding volumes with real bodies: the player's capsule goes into a dark corner or the priest hole
// and leaves again in each way the game moves him (walking, a teleport by the day's end, being hidden
// and moved while hidden). Whatever the way out, the old woman's flags and sight come back.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/colliders.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_eye.h"
#include "game/props/bastu_trigger.h"
#include "game/props/hide_darkness.h"
#include "game/props/hide_not_touch_trigger.h"
#include "tests/game/hints/hints_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

// Moves a player's capsule into a trigger volume and out again, then checks that the state the
// volume set on the enemy has been undone. The constructor builds the floor, the enemy parts, the
// one volume named by the case, and the player outside it. Pusher turns a velocity into controller
// moves, walkTo steers it, and hidden reads whichever state that volume changes. Each test first
// proves the player counts as hidden, and only then takes the way out.
class Pusher : public Behaviour {
public:
    Vec3 velocity{0};
    void fixedUpdate() override {
        // The constant downward part holds the capsule on the floor, since the velocity set by
        // walkTo is purely horizontal.
        if (auto* cc = getComponent<CharacterController>()) cc->move((velocity + Vec3(0, -2, 0)) * time().deltaTime());
    }
};

// Walk crosses the volume's edge, Teleport jumps over it in one go, and HiddenMovedShown is
// switched off inside and switched on again outside.
enum class Way { Walk, Teleport, HiddenMovedShown };

struct WalkCase {
    const char* label;
    const char* volume;
    Way way;
};

class HidingWalk : public test::HintsTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    HidingWalk() {
        GameObject* floor = make("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({40, 1, 40});

        GameObject* brimla = make(names::kBrimlaParent);
        ai = brimla->addComponent<EnemyAIBrimla>();
        // The AI and the eye are disabled so that their own updates do not run and alter the
        // values the volume writes.
        ai->setEnabled(false);
        GameObject* eyes = make(names::kBrimlaEyes);
        eye = eyes->addComponent<EnemyEye>();
        eye->setEnabled(false);

        GameObject* v = make(GetParam().volume);
        v->setLayer(2);
        // With its size of 4 the box spans -2 to 2 in x and z and rests on the floor's top at
        // height 0. The player starts at z -8, well outside.
        v->transform().setPosition({0, 2, 0});
        auto* box = v->addComponent<BoxCollider>();
        box->setSize({4, 4, 4});
        box->setIsTrigger(true);
        // The darkness works on the eye's object, the other two on the AI's. A name that matches
        // neither comparison gets hideNotTouchTrigger.
        if (std::string(GetParam().volume) == "HideDarkness") v->addComponent<HideDarkness>()->brimlaEye = eyes;
        else if (std::string(GetParam().volume) == "BastuTrigger") v->addComponent<BastuTrigger>()->brimla = brimla;
        else v->addComponent<hideNotTouchTrigger>()->brimla = brimla;

        player = test::makePlayer(engine.scene(), {.at = {0, 1.1f, -8}, .mover = true, .height = 2, .radius = 0.4f});
        pusher = player->addComponent<Pusher>();
        run(0.3);
    }
    bool hidden() const {
        if (std::string(GetParam().volume) == "HideDarkness") return eye->seeRange == EnemyEye::kSeeRangeShadow;
        return ai->playerHiding;
    }
    // The direction is chosen once, from the side the player starts on. At 4 units per second a
    // frame of 1/60 s covers about 0.07, too little to jump the 0.2 wide window around the target.
    // The step limit ends the loop if he gets stuck, and the caller's checks then have to notice.
    void walkTo(float z) {
        pusher->velocity = {0, 0, z > player->transform().position().z ? 4.0f : -4.0f};
        for (int i = 0; i < 600 && std::abs(player->transform().position().z - z) > 0.1f; i++) step();
        pusher->velocity = {0, 0, 0};
    }

    EnemyAIBrimla* ai;
    EnemyEye* eye;
    GameObject* player;
    Pusher* pusher;
};

TEST_P(HidingWalk, EveryWayOutEndsTheHiding) {
    walkTo(0);
    run(0.2);
    // Without this the test would pass for a volume that never hid him at all.
    ASSERT_TRUE(hidden()) << "inside";
    switch (GetParam().way) {
        case Way::Walk: walkTo(8); break;
        case Way::Teleport: player->transform().setPosition({10, 1.1f, 10}); break;
        case Way::HiddenMovedShown:
            player->setActive(false);
            run(0.2);
            // The move happens while he is inactive, so he never leaves the volume as an active
            // body. The point is outside the box but still over the floor, which reaches 20 units
            // each way.
            player->transform().setPosition({10, 1.1f, 10});
            player->setActive(true);
            break;
    }
    run(0.1);
    EXPECT_FALSE(hidden());
    // This volume has a second flag, which must be cleared along with playerHiding.
    if (std::string(GetParam().volume) == "hideNotTouchTrigger") {
        EXPECT_FALSE(ai->playerHidingNotTouch);
    }
}

// Three volumes by three ways out. The volume string names the object and also selects the
// component and the state to read, so it must match the fixture's comparisons exactly.
INSTANTIATE_TEST_SUITE_P(Ways, HidingWalk,
                         ::testing::Values(WalkCase{"darkWalk", "HideDarkness", Way::Walk},
                                           WalkCase{"darkTeleport", "HideDarkness", Way::Teleport},
                                           WalkCase{"darkHiddenMoved", "HideDarkness", Way::HiddenMovedShown},
                                           WalkCase{"holeWalk", "hideNotTouchTrigger", Way::Walk},
                                           WalkCase{"holeTeleport", "hideNotTouchTrigger", Way::Teleport},
                                           WalkCase{"holeHiddenMoved", "hideNotTouchTrigger", Way::HiddenMovedShown},
                                           WalkCase{"saunaWalk", "BastuTrigger", Way::Walk},
                                           WalkCase{"saunaTeleport", "BastuTrigger", Way::Teleport},
                                           WalkCase{"saunaHiddenMoved", "BastuTrigger", Way::HiddenMovedShown}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace moat

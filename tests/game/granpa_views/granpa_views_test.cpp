// The old man and the ragdolls, looked at through a real window: him down the ground-floor hall with
// the gun at his shoulder, and the old woman shot down, lying on the hall floor. With
// MOAT_SCREENSHOT_DIR set the pictures are kept there as old_man_aiming.png and ragdoll_on_floor.png
// (docs/screenshots holds the committed ones).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/characters/characters.h"
#include "content/characters/old_man.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

// The mean difference of two pictures over a box of the picture (fractions of its size).
double differs(const test::Shot& a, const test::Shot& b, float x0, float x1, float y0, float y1) {
    double diff = 0;
    int n = 0;
    for (int y = int(a.height * y0); y < int(a.height * y1); y++)
        for (int x = int(a.width * x0); x < int(a.width * x1); x++) {
            const test::Pixel p = a.at(x, y), q = b.at(x, y);
            diff += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++n;
        }
    return n ? diff / n : 0;
}

TEST(GranpaView, HeAimsDownTheHall) {
    if (!test::hasDisplay()) GTEST_SKIP() << test::kNoDisplay;
    Window window;
    ASSERT_TRUE(test::openTestWindow(window, "moathouse old man", 960, 540));
    test::TempDir tmp;
    const std::string dir = test::screenshotDir(tmp);
    test::HouseView view(window, 960, 540);
    ASSERT_TRUE(view.loaded);
    Engine& engine = view.engine;
    auto frames = [&](int n) {
        for (int i = 0; i < n; i++) {
            engine.frame(1.0 / 60);
            window.swap();
        }
    };
    GameObject* man = engine.scene().find("GranpaParent");
    ASSERT_NE(man, nullptr);
    // Seven paces up the hall from the eye, facing it; his behaviour left out, the clip held where the
    // gun is at his shoulder.
    view.eye->transform().setPositionAndRotation({20.5f, 3.4f, 16}, euler(4, 180, 0));
    man->setActive(false);
    frames(3);
    const test::Shot empty = test::shootFrame(engine, *view.renderer, window, tmp.path() + "/hall.png");
    man->transform().setPositionAndRotation({20.3f, 0, 9}, euler(0, 0, 0));
    man->setActive(true);
    man->getComponent<EnemyAIGrandpa>()->setEnabled(false);
    Animation* a = characters::part(man, "animationHolder")->getComponent<Animation>();
    ASSERT_TRUE(a->play("shootGun"));
    AnimationState* st = a->state("shootGun");
    st->setTime(0.7f);
    st->setSpeed(0);
    a->sample();
    frames(3);
    const test::Shot aiming = test::shootFrame(engine, *view.renderer, window, dir + "/old_man_aiming.png");
    ASSERT_FALSE(aiming.empty());
    EXPECT_GT(differs(aiming, empty, 0.35f, 0.65f, 0.15f, 0.85f), 4.0) << "he stands in the middle of the picture";
}

TEST(GranpaView, TheShotOldWomanLiesOnTheFloor) {
    if (!test::hasDisplay()) GTEST_SKIP() << test::kNoDisplay;
    Window window;
    ASSERT_TRUE(test::openTestWindow(window, "moathouse ragdoll", 960, 540));
    test::TempDir tmp;
    const std::string dir = test::screenshotDir(tmp);
    test::HouseView view(window, 960, 540);
    ASSERT_TRUE(view.loaded);
    Engine& engine = view.engine;
    auto frames = [&](int n) {
        for (int i = 0; i < n; i++) {
            engine.frame(1.0 / 60);
            window.swap();
        }
    };
    GameObject* woman = engine.scene().find("BrimlaParent");
    ASSERT_NE(woman, nullptr);
    frames(3);  // the run's opening has put the old people away for the intro
    woman->transform().setPositionAndRotation({20.5f, 0, 12}, euler(0, 180, 0));
    woman->setActive(true);
    auto* ai = woman->getComponent<EnemyAIBrimla>();
    ai->setEnabled(true);
    frames(2);
    ai->hitByGun = true;
    frames(180);
    GameObject* body = engine.scene().find("BrimlaRagdollShoot(Clone)");
    ASSERT_NE(body, nullptr) << "no ragdoll";
    GameObject* chest = characters::ragdollChest(body);
    const Vec3 at = chest->transform().position();
    EXPECT_LT(at.y, 1.2f) << "she lies on the floor";
    // Standing over her, looking down at her.
    const Vec3 from = at + Vec3(0.8f, 3.2f, -3.2f);
    const Vec3 d = at - from;
    view.eye->transform().setPositionAndRotation(
        from, euler(glm::degrees(std::atan2(-d.y, glm::length(Vec2(d.x, d.z)))), glm::degrees(std::atan2(d.x, d.z)), 0));
    frames(3);
    const test::Shot lying = test::shootFrame(engine, *view.renderer, window, dir + "/ragdoll_on_floor.png");
    ASSERT_FALSE(lying.empty());
    body->setActive(false);
    frames(3);
    const test::Shot bare = test::shootFrame(engine, *view.renderer, window, tmp.path() + "/floor.png");
    EXPECT_GT(differs(lying, bare, 0.3f, 0.7f, 0.3f, 0.7f), 4.0) << "her body is in the middle of the picture";
}

}  // namespace
}  // namespace moat

// A door half-open, looked at, through a real window: the bedroom door swung halfway by its own
// clip changes what the player sees through the doorway. With MOAT_SCREENSHOT_DIR set, the picture
// is kept there as door_half_open.png (docs/screenshots holds the committed one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/content.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/world/doors.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

TEST(DoorView, TheBedroomDoorHalfOpenShowsTheRoomBehindIt) {
    if (!test::hasDisplay()) GTEST_SKIP() << test::kNoDisplay;
    Window window;
    ASSERT_TRUE(test::openTestWindow(window, "moathouse door", 960, 540));
    test::TempDir tmp;
    const std::string dir = test::screenshotDir(tmp);
    {
        test::HouseView view(window, 960, 540);
        ASSERT_TRUE(view.loaded);
        Engine& engine = view.engine;
        Renderer& renderer = *view.renderer;
        GameObject* eye = view.eye;
        // In the upper hall, a step from the master bedroom's door, looking at it.
        GameObject* door = engine.scene().find("door9");
        ASSERT_NE(door, nullptr);
        const Vec3 hinge = door->transform().position();
        const float closedYaw = door->transform().localEulerAngles().y;
        eye->transform().setPositionAndRotation(hinge + Vec3(-6.0f, 3.43f, 0.6f), euler(5, 90, 0));
        auto frames = [&](int n) {
            for (int i = 0; i < n; i++) {
                engine.frame(1.0 / 60);
                window.swap();
            }
        };
        frames(3);
        const test::Shot closed = test::shootFrame(engine, renderer, window, tmp.path() + "/door_closed.png");
        ASSERT_FALSE(closed.empty());

        // Halfway through its opening clip, held there.
        Animation* a = doorAnimation(*door);
        ASSERT_TRUE(a->play(doorclip::kHouseOpen));
        AnimationState* st = a->state(doorclip::kHouseOpen);
        st->setTime(st->length() * 0.5f);
        st->setSpeed(0);
        a->sample();
        frames(3);
        const test::Shot half = test::shootFrame(engine, renderer, window, dir + "/door_half_open.png");
        ASSERT_FALSE(half.empty());
        float yaw = door->transform().localEulerAngles().y;
        EXPECT_NEAR(std::fabs(std::remainder(yaw - closedYaw, 360.0f)), 47.5f, 10.0f) << "the leaf is halfway";

        ASSERT_EQ(half.width, closed.width);
        ASSERT_EQ(half.height, closed.height);
        // The middle third of the picture, where the doorway is: the swung leaf and the room behind
        // it make it differ clearly from the closed door.
        double diff = 0;
        int n = 0;
        for (int y = half.height / 3; y < 2 * half.height / 3; y++) {
            for (int x = half.width / 3; x < 2 * half.width / 3; x++) {
                test::Pixel p = half.at(x, y), q = closed.at(x, y);
                diff += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                ++n;
            }
        }
        EXPECT_GT(diff / n, 3.0);
    }
}

}  // namespace
}  // namespace moat

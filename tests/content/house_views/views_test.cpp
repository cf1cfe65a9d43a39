// Looks at six places of the house through a real window: each must show a lit room with visible
// structure, not a black void. With MOAT_SCREENSHOT_DIR set, the pictures are kept there
// (docs/screenshots holds the committed ones).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

struct View {
    const char* file;
    Vec3 eye;
    float pitch, yaw;
};

// Eye heights are floor + 3.43, the standing player's.
const View kViews[] = {
    {"bedroom-waking.png", {5.5f, 9.93f, 4.0f}, 8, 90},
    {"upper-hall.png", {20.0f, 9.93f, 2.5f}, 6, 0},
    {"ground-floor-hall.png", {20.0f, 3.43f, 2.5f}, 6, 0},
    {"cellar.png", {23.0f, -3.07f, 20.0f}, 10, 200},
    {"yard-and-gate.png", {20.0f, 3.43f, -22.0f}, 2, 180},
    {"garage.png", {54.0f, 3.43f, 43.0f}, 8, 40},
};

TEST(HouseViews, EveryPlaceReadsAsALitRoom) {
    if (!test::hasDisplay()) GTEST_SKIP() << test::kNoDisplay;
    Window window;
    ASSERT_TRUE(test::openTestWindow(window, "moathouse views", 960, 540));
    test::TempDir tmp;
    const std::string dir = test::screenshotDir(tmp);
    {
        test::HouseView view(window, 960, 540);
        ASSERT_TRUE(view.loaded);
        Engine& engine = view.engine;
        Renderer& renderer = *view.renderer;
        GameObject* eye = view.eye;
        for (const View& v : kViews) {
            SCOPED_TRACE(v.file);
            eye->transform().setPositionAndRotation(v.eye, euler(v.pitch, v.yaw, 0));
            for (int i = 0; i < 3; i++) {
                engine.frame(1.0 / 60);
                window.swap();
            }
            const test::Shot shot = test::shootFrame(engine, renderer, window, dir + "/" + v.file);
            ASSERT_FALSE(shot.empty());
            const unsigned char* px = shot.rgb.data();
            const int w = shot.width, h = shot.height;
            // Brightness spread: a lit room has floor, walls and lamp light; a void is one flat colour.
            double sum = 0, sq = 0;
            int lit = 0;
            const int count = w * h;
            for (int i = 0; i < count; i++) {
                double l = 0.299 * px[i * 3] + 0.587 * px[i * 3 + 1] + 0.114 * px[i * 3 + 2];
                sum += l;
                sq += l * l;
                lit += l > 20 ? 1 : 0;
            }
            double mean = sum / count, spread = std::sqrt(std::max(0.0, sq / count - mean * mean));
            EXPECT_GT(mean, 6.0);
            EXPECT_GT(spread, 4.0);
            EXPECT_GT(lit, count / 100) << "at least a hundredth of the picture is more than near-black";
        }
    }
}

}  // namespace
}  // namespace moat

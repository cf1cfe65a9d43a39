// A real mouse click, sent by xdotool to the game's window, reaches a UI button through SDL, the
// input service and the UI event system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

constexpr int kW = 640, kH = 360;

TEST(RealWindow, AnXdotoolClickOnAButtonFiresItsHandler) {
    if (!test::hasDisplay()) GTEST_SKIP() << test::kNoDisplay;
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_FAIL() << "xdotool is missing (scripts/setup)";
    Window window;
    ASSERT_TRUE(test::openTestWindow(window, "moathouse click test", kW, kH));
    {
        Engine engine(test::windowedConfig());
        engine.app().setScreenSize(kW, kH);
        test::addRendererAndUI(engine, window);
        Renderer& renderer = engine.service<Renderer>();
        Input& input = engine.addService<Input>();
        engine.scene().createObject("cam")->addComponent<Camera>();

        // A button in the top-left quarter of the 1280x720 reference canvas.
        GameObject* canvas = createCanvas(engine.scene(), "Canvas");
        GameObject* b = createUIObject(engine.scene(), "HandButton", canvas);
        auto* rt = b->getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {320, -180};
        rt->sizeDelta = {200, 120};
        b->addComponent<UIImage>();
        int clicks = 0;
        b->addComponent<Button>()->onClick.addListener([&] { clicks++; });
        // Elsewhere on screen, so a click that lands anywhere does not count.
        GameObject* other = createUIObject(engine.scene(), "Other", canvas);
        other->getComponent<RectTransform>()->anchoredPosition = {300, 0};
        other->addComponent<UIImage>();
        int wrong = 0;
        other->addComponent<Button>()->onClick.addListener([&] { wrong++; });

        // The button's centre is at a quarter of the window from the top left.
        std::string cmd = "(sleep 0.6; xdotool search --sync --name 'moathouse click test' "
                          "mousemove --window %1 " +
                          std::to_string(kW / 4) + " " + std::to_string(kH / 4) + " click 1) >/dev/null 2>&1 &";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        RunOptions ro;
        ro.onEvent = [&input](const SDL_Event& e) { input.handleEvent(e); };
        ro.maxSeconds = 3.0;
        engine.app().setTargetFrameRate(60);
        struct StopWhenClicked : Behaviour {
            int* clicks = nullptr;
            void update() override {
                if (*clicks > 0) app().quit();
            }
        };
        engine.scene().createObject("watch")->addComponent<StopWhenClicked>()->clicks = &clicks;
        runWindowed(engine, window, &renderer, ro);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace moat

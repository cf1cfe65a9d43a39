/*
 * Opens real windows, renders engine frames into them and reads the pictures back as pixels. A
 * suite shares one window through static members, while each test's SetUp makes a new engine and
 * renderer on it. shootFrame ties the parts together: it requests a picture, steps one frame and
 * loads the file.
 */
#include "tests/support/window_fixture.h"

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "content/content.h"
#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"

namespace moat::test {

// Checks just that the variable is set, so opening a window can still fail afterwards.
bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

::testing::AssertionResult openTestWindow(Window& window, const char* title, int width, int height) {
    std::string error;
    if (window.open({title, width, height, false, false}, error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

EngineConfig windowedConfig() {
    EngineConfig cfg;
    cfg.headless = false;
    return cfg;
}

std::string screenshotDir(const TempDir& tmp) {
    // With the variable set, pictures go outside the temporary folder and outlive the fixture.
    const char* keep = std::getenv("MOAT_SCREENSHOT_DIR");
    std::string dir = keep ? keep : tmp.path();
    std::filesystem::create_directories(dir);
    return dir;
}

HouseView::HouseView(Window& window, int width, int height) : engine(windowedConfig()) {
    engine.app().setScreenSize(width, height);
    ServiceOptions so;
    so.window = &window;
    addStandardServices(engine, so);
    renderer = &engine.service<Renderer>();
    registerContent(engine);
    loaded = engine.loadSceneNow("Scene");
    EXPECT_TRUE(loaded) << "the game scene did not load";
    // A constructor cannot use the fatal ASSERT macros, so it records the failure and returns
    // before touching the scene.
    if (!loaded) return;
    // The rooms themselves: the touch controls and the black start screen stay out of the picture.
    if (GameObject* hud = engine.scene().find("HUDCanvas")) hud->setActive(false);
    eye = engine.scene().createObject("ViewCamera");
    eye->addComponent<Camera>()->depth = 100;  // over any camera the scene has
}

UI& addRendererAndUI(Engine& engine, Window& window) {
    Renderer& renderer = engine.addService<Renderer>(&window);
    UI& ui = engine.addService<UI>();
    // The lambda holds the UI by reference and asks for its draw list on each call, so the UI
    // service must outlive any use of the overlay.
    renderer.setOverlay([&ui]() -> const UIDrawList* { return ui.drawList(); });
    return ui;
}

Pixel Shot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || empty()) return {-1, -1, -1};
    // Rows are packed with three bytes a pixel: at width 4, pixel (1, 2) starts at (2 * 4 + 1) * 3
    // = 27.
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

Shot loadPng(const std::string& path) {
    Shot shot;
    int w = 0, h = 0, n = 0;
    // The final 3 forces RGB whatever the file holds, which is why the copy below counts three
    // bytes a pixel and ignores n.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return shot;
    shot.width = w;
    shot.height = h;
    shot.rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    return shot;
}

Shot shootFrame(Engine& engine, Renderer& renderer, Window& window, const std::string& path) {
    // An old picture at this path would otherwise pass for the new one if nothing was written.
    std::filesystem::remove(path);
    EXPECT_TRUE(renderer.requestScreenshot(path)) << path;
    engine.frame(1.0 / 60);
    window.swap();
    Shot shot = loadPng(path);
    EXPECT_FALSE(shot.empty()) << "no screenshot at " << path;
    return shot;
}

std::unique_ptr<Window> RealWindowTest::s_window;
std::string RealWindowTest::s_error;
int RealWindowTest::s_width = 0;
int RealWindowTest::s_height = 0;

void RealWindowTest::openWindow(const char* title, int width, int height) {
    s_window.reset();
    s_error.clear();
    s_width = width;
    s_height = height;
    // Leaves the window null and the error empty; SetUp tests for the display first and skips.
    if (!hasDisplay()) return;
    s_window = std::make_unique<Window>();
    std::string error;
    if (!s_window->open({title, width, height, false, false}, error)) {
        s_error = error;
        s_window.reset();
    } else {
        s_window->setVSync(0);
    }
}

void RealWindowTest::SetUp() {
    if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
    // Both this and the skip above return from SetUp, and the test body then does not run.
    if (!s_window) GTEST_FAIL() << "a display is set but no window could be opened: " << s_error;
    engine = std::make_unique<Engine>(windowedConfig());
    engine->app().setScreenSize(s_width, s_height);
    addServices(*engine);
    renderer = &engine->addService<Renderer>(s_window.get());
    ASSERT_TRUE(renderer->hasContext());
}

}  // namespace moat::test

#pragma once
// Real-window test helpers: skipping without a display, one window per suite, and screenshots read
// back as pixels. scripts/test runs these tests under a virtual display (Xvfb).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"
#include "tests/support/fixture.h"

namespace moat::test {

// Why a real-window test is skipped.
inline constexpr const char* kNoDisplay = "no DISPLAY: real-window tests run under xvfb-run (scripts/test)";
bool hasDisplay();

// Opens a plain window of the given size (no fullscreen, no resizing); the failure carries the reason.
::testing::AssertionResult openTestWindow(Window& window, const char* title, int width, int height);

// Settings for an engine that draws into a real window.
EngineConfig windowedConfig();

// Adds a renderer drawing into the window and the UI, drawn over the scene; returns the UI.
UI& addRendererAndUI(Engine& engine, Window& window);

struct Pixel {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// A picture as RGB bytes, top row first (as the PNG stores it).
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool empty() const { return rgb.empty(); }
    // Outside the picture (or in an empty one) every channel reads -1.
    Pixel at(int x, int y) const;
};

// Reads a PNG as RGB; an empty shot when it cannot.
Shot loadPng(const std::string& path);

// Asks for a screenshot at `path`, draws one frame, shows it and reads the file back. A refused
// request or a missing file is a (non-fatal) test failure and gives an empty shot.
Shot shootFrame(Engine& engine, Renderer& renderer, Window& window, const std::string& path);

// Where a real-window test keeps its pictures: MOAT_SCREENSHOT_DIR when it is set (to keep them),
// `tmp` otherwise. The folder exists afterwards.
std::string screenshotDir(const TempDir& tmp);

// The game scene loaded into a windowed engine of the window's size with every standard service, the
// touch controls hidden, and a camera of its own (`eye`) drawn over the scene's to look from.
struct HouseView {
    HouseView(Window& window, int width, int height);
    Engine engine;
    Renderer* renderer = nullptr;
    GameObject* eye = nullptr;
    bool loaded = false;  // false: the scene did not load (a test failure has been recorded)
};

// One real window per suite (call openWindow from SetUpTestSuite) and, for each test, a fresh windowed
// engine of the window's size with a renderer drawing into it. A derived SetUp calls this one first
// and returns when it skipped or failed (IsSkipped() || HasFatalFailure()).
class RealWindowTest : public ::testing::Test {
protected:
    static void openWindow(const char* title, int width, int height);
    static void TearDownTestSuite() { s_window.reset(); }

    void SetUp() override;
    // The renderer frees its GPU objects while the context is still current.
    void TearDown() override { engine.reset(); }
    // Services to add before the renderer (none here).
    virtual void addServices(Engine&) {}

    Shot screenshot(const std::string& path) { return shootFrame(*engine, *renderer, *s_window, path); }

    static std::unique_ptr<Window> s_window;
    static std::string s_error;
    static int s_width, s_height;
    TempDir tmp;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

}  // namespace moat::test

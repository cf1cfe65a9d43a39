#include <cmath>
// Drawing in a real window: small scenes rendered, written to PNG and read back. These need a display;
// scripts/test runs them under a virtual one (Xvfb) when there is none.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

constexpr int kW = 320, kH = 240;

using test::Pixel;

class WindowScene : public test::RealWindowTest {
protected:
    static void SetUpTestSuite() { openWindow("moathouse test", kW, kH); }

    void SetUp() override {
        RealWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject* cam = engine->scene().createObject("cam");
        camera = cam->addComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        renderer->settings().ambientLight = {0, 0, 0};
    }

    GameObject* box(Vec3 pos, Vec3 scale, MaterialPtr mat, const char* mesh = "box") {
        GameObject* o = engine->scene().createObject("box");
        o->transform().setPosition(pos);
        o->transform().setLocalScale(scale);
        o->addComponent<MeshRenderer>(meshes::get(mesh), std::move(mat));
        return o;
    }
    // Draws a frame, writes it to PNG through the screenshot path, and loads it back.
    void shoot() { shot = screenshot(tmp.path() + "/shot.png"); }
    Pixel at(int x, int y) const { return shot.at(x, y); }

    Camera* camera = nullptr;
    test::Shot shot;
};

void expectNear(Pixel p, Pixel want, int tol) {
    EXPECT_NEAR(p.r, want.r, tol);
    EXPECT_NEAR(p.g, want.g, tol);
    EXPECT_NEAR(p.b, want.b, tol);
}

TEST_F(WindowScene, FarWallTakesTheFogColourAndANearOneKeepsItsOwn) {
    RenderSettings& rs = renderer->settings();
    rs.fog = true;
    rs.fogColor = {0.6f, 0.2f, 0.8f, 1};
    rs.fogStartDistance = 2;
    rs.fogEndDistance = 20;
    box({0, 0, 40}, {100, 100, 1}, Material::make("unlit", {0, 1, 0, 1}));   // far wall, past the fog's end
    box({-1.5f, 0, 3}, {1, 1, 1}, Material::make("unlit", {0, 1, 0, 1}));    // near, hardly fogged
    shoot();
    ASSERT_EQ(shot.width, kW);
    expectNear(at(kW / 2, kH / 2), {153, 51, 204}, 3);
    Pixel nearBox = at(kW / 2 - 100, kH / 2);
    EXPECT_GT(nearBox.g, 200);
    EXPECT_LT(nearBox.r, 60);  // a touch of fog, mixed in linear light
    // Fog off: the far wall is its own green again.
    rs.fog = false;
    shoot();
    expectNear(at(kW / 2, kH / 2), {0, 255, 0}, 2);
}

// The player's brightness lifts the dark greys of the scene, but black stays black (no grey veil over
// the night) and white stays white; the UI is not touched.
TEST_F(WindowScene, BrightnessLiftsTheDarkButKeepsBlackAndWhite) {
    box({-1.2f, 0, 5}, {1, 2, 1}, Material::make("unlit", {0.2f, 0.2f, 0.2f, 1}));  // a dark grey wall
    box({1.2f, 0, 5}, {1, 2, 1}, Material::make("unlit", {1, 1, 1, 1}));
    struct Case {
        float brightness;
        int grey;  // expected on the grey box, 0..255
    };
    for (Case c : {Case{1.0f, 51}, Case{2.0f, 114}, Case{0.5f, 10}}) {
        SCOPED_TRACE(c.brightness);
        renderer->settings().brightness = c.brightness;
        shoot();
        ASSERT_EQ(shot.width, kW);
        EXPECT_NEAR(at(kW / 2 - 75, kH / 2).r, c.grey, 4);
        expectNear(at(kW / 2 + 75, kH / 2), {255, 255, 255}, 2);
        expectNear(at(kW / 2, 5), {0, 0, 0}, 1);  // the black behind, between and above them
    }
    renderer->settings().brightness = 1.0f;
}

TEST_F(WindowScene, ALitBoxIsBrighterThanOneOutOfTheLight) {
    auto grey = Material::make("lit", {0.8f, 0.8f, 0.8f, 1});
    box({-1.2f, 0, 5}, {1, 1, 1}, grey);
    box({1.2f, 0, 5}, {1, 1, 1}, grey);
    GameObject* lamp = engine->scene().createObject("lamp");
    lamp->transform().setPosition({-1.2f, 0, 3});
    Light* l = lamp->addComponent<Light>();
    l->range = 2.5f;  // reaches the left box only
    l->intensity = 1.5f;
    renderer->settings().ambientLight = {0.1f, 0.1f, 0.1f};
    shoot();
    Pixel lit = at(kW / 2 - 50, kH / 2), dark = at(kW / 2 + 50, kH / 2);
    EXPECT_GT(lit.sum(), dark.sum() + 200);
    // Ambient only: 0.8 in linear light times 0.1, encoded for the screen again.
    const int ambientOnly = static_cast<int>(std::lround(255 * std::sqrt(0.8 * 0.8 * 0.1)));
    expectNear(dark, {ambientOnly, ambientOnly, ambientOnly}, 3);
    // The light's intensity is what lights it.
    ASSERT_TRUE(l->setFloatProperty("Light.intensity", 0));
    shoot();
    expectNear(at(kW / 2 - 50, kH / 2), {ambientOnly, ambientOnly, ambientOnly}, 3);
}

TEST_F(WindowScene, SpotLightsOnlyLightTheirCone) {
    box({0, 0, 6}, {20, 20, 1}, Material::make("lit", {1, 1, 1, 1}));
    GameObject* lamp = engine->scene().createObject("spot");
    lamp->transform().setPosition({0, 0, 1});
    Light* l = lamp->addComponent<Light>();
    l->type = LightType::Spot;
    l->spotAngle = 20;
    l->range = 20;
    shoot();
    EXPECT_GT(at(kW / 2, kH / 2).sum(), 300);
    EXPECT_LT(at(10, 10).sum(), 10);
}

TEST_F(WindowScene, TransparentQuadBlendsOverWhatIsBehind) {
    box({0, 0, 10}, {50, 50, 1}, Material::make("unlit", {1, 0, 0, 1}));
    GameObject* q = box({0, 0, 4}, {2, 2, 1}, Material::make("fade", {0, 0, 1, 0.5f}), "quad");
    (void)q;
    shoot();
    expectNear(at(kW / 2, kH / 2), {128, 0, 128}, 3);
    expectNear(at(5, 5), {255, 0, 0}, 2);
    // Fading it out through the renderer's animatable colour.
    q->getComponent<MeshRenderer>()->setFloatProperty("Material.color.a", 0);
    shoot();
    expectNear(at(kW / 2, kH / 2), {255, 0, 0}, 2);
}

TEST_F(WindowScene, BlendedThingsDrawBackToFront) {
    box({0, 0, 10}, {50, 50, 1}, Material::make("unlit", {0, 0, 0, 1}));
    // Added in the wrong order on purpose: the near one first.
    box({0, 0, 3}, {2, 2, 1}, Material::make("fade", {0, 1, 0, 0.5f}), "quad");
    box({0, 0, 5}, {4, 4, 1}, Material::make("fade", {1, 0, 0, 0.5f}), "quad");
    shoot();
    // Red over black gives 128 red; green over that halves it: (64, 128, 0).
    expectNear(at(kW / 2, kH / 2), {64, 128, 0}, 3);
}

TEST_F(WindowScene, UiImageDrawsOnTopOfTheScene) {
    box({0, 0, 5}, {50, 50, 1}, Material::make("unlit", {1, 0, 0, 1}));
    auto img = std::make_shared<Image>();
    img->width = 2;
    img->height = 2;
    img->rgba = {0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};  // green row over blue
    img->smooth = false;
    img->repeat = false;
    UIDrawList list;
    list.quads.push_back({{100, 50}, {200, 150}, {0, 0}, {1, 1}, {1, 1, 1, 1}, img.get(), {0, 0, 0, 0}});
    list.quads.push_back({{0, 200}, {320, 240}, {0, 0}, {1, 1}, {1, 1, 1, 0.5f}, nullptr, {0, 0, 160, 240}});
    renderer->setOverlay([&] { return &list; });
    shoot();
    expectNear(at(150, 70), {0, 255, 0}, 1);   // the image's top row at the top
    expectNear(at(150, 130), {0, 0, 255}, 1);  // its bottom row below
    expectNear(at(20, 20), {255, 0, 0}, 1);    // the scene around it
    expectNear(at(50, 220), {255, 128, 128}, 3);  // half-transparent white, clipped to the left half
    expectNear(at(250, 220), {255, 0, 0}, 1);
    // New pixels reach the screen once the version says they changed.
    img->rgba[1] = 0;
    img->rgba[0] = 255;
    img->rgba[5] = 0;
    img->rgba[4] = 255;
    img->version++;
    shoot();
    expectNear(at(150, 70), {255, 0, 0}, 1);
}

TEST_F(WindowScene, HigherDepthCamerasDrawOnTop) {
    box({0, 0, 5}, {1, 1, 1}, Material::make("unlit", {1, 1, 1, 1}));
    GameObject* o = engine->scene().createObject("top");
    Camera* top = o->addComponent<Camera>();
    top->depth = 1;
    top->clearFlags = CameraClear::SolidColor;
    top->backgroundColor = {0, 0, 1, 1};
    shoot();
    expectNear(at(kW / 2, kH / 2), {255, 255, 255}, 1);  // the top camera sees the box too
    expectNear(at(5, 5), {0, 0, 255}, 1);
    o->transform().setPosition({0, 100, 0});  // looks at nothing now
    top->clearFlags = CameraClear::DepthOnly;
    shoot();
    expectNear(at(kW / 2, kH / 2), {255, 255, 255}, 1);  // the camera below shows through
    expectNear(at(5, 5), {0, 0, 0}, 1);
    top->depth = -1;
    top->clearFlags = CameraClear::SolidColor;
    shoot();  // now below: the main camera clears over it
    expectNear(at(5, 5), {0, 0, 0}, 1);
}

TEST_F(WindowScene, LowQualityStillDrawsTheWholeFrame) {
    renderer->setQualityLevel(0);
    box({0, 0, 5}, {50, 50, 1}, Material::make("unlit", {0, 0.5f, 1, 1}));
    shoot();
    ASSERT_EQ(shot.width, kW);
    expectNear(at(1, 1), {0, 128, 255}, 2);
    expectNear(at(kW - 2, kH - 2), {0, 128, 255}, 2);
}

TEST_F(WindowScene, ParticlesAndLinesShow) {
    GameObject* fx = engine->scene().createObject("fx");
    fx->transform().setPosition({-1, 0, 5});
    ParticleSystem* ps = fx->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->additive = true;
    ps->startColor = {1, 0.5f, 0, 1};
    GameObject* beam = engine->scene().createObject("laser");
    LineRenderer* line = beam->addComponent<LineRenderer>();
    line->positions = {{1, -2, 5}, {1, 2, 5}};
    line->setWidth(0.3f);
    line->setColor({0, 1, 0, 1});
    engine->frame(1.0 / 60);
    ps->emit(1);
    shoot();
    Pixel glow = at(kW / 2 - static_cast<int>(kH / 2 / std::tan(30 * kDeg2Rad) / 5), kH / 2);
    EXPECT_GT(glow.r, 100);
    EXPECT_GT(glow.r, glow.b + 80);
    Pixel laser = at(kW / 2 + static_cast<int>(kH / 2 / std::tan(30 * kDeg2Rad) / 5), kH / 2);
    expectNear(laser, {0, 255, 0}, 2);
}

TEST_F(WindowScene, ScheduledScreenshotsAreWrittenOnceTheirTimeComes) {
    std::string path = tmp.path() + "/later.png";
    renderer->scheduleScreenshot(0.1, path);
    std::vector<std::string> written;
    renderer->setScreenshotListener([&](const std::string& p, bool ok, const std::string&) {
        if (ok) written.push_back(p);
    });
    engine->frame(1.0 / 60);
    EXPECT_FALSE(std::filesystem::exists(path));
    for (int i = 0; i < 10; i++) engine->frame(1.0 / 60);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(written, std::vector<std::string>{path});
    EXPECT_EQ(renderer->pendingScreenshots(), 0u);
    // An unwritable path is reported, not fatal.
    std::string bad = tmp.path() + "/no/such/folder/x.png";
    renderer->requestScreenshot(bad);
    bool failed = false;
    renderer->setScreenshotListener([&](const std::string&, bool ok, const std::string&) { failed = !ok; });
    engine->frame(1.0 / 60);
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace moat

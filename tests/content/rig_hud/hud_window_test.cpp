// The HUD drawn in a real window over a dark room, as a phone in landscape would show it. Needs a
// display (scripts/test runs it under Xvfb). Set MOAT_HUD_SHOT to a file path to keep the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "content/assets/fonts/fonts.h"
#include "engine/render/primitives.h"
#include "content/prefabs/hud.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "tests/support/window_fixture.h"

namespace moat::test {
namespace {

constexpr int kW = 1280, kH = 720;

TEST(HudWindow, ReadsOverADarkRoom) {
    if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
    // The window outlives the engine, so the renderer frees its GPU objects while the context exists.
    Window window;
    ASSERT_TRUE(openTestWindow(window, "moathouse hud", kW, kH));
    window.setVSync(0);
    TempDir tmp;
    {
        Engine engine(windowedConfig());
        engine.app().setScreenSize(kW, kH);
        UI& ui = addRendererAndUI(engine, window);
        Renderer& renderer = engine.service<Renderer>();
        ASSERT_TRUE(installUIFont(ui));

        // A dim room: a floor and a wall lit by a low ambient light.
        Scene& scene = engine.scene();
        GameObject* cam = scene.createObject("cam");
        cam->transform().setPosition({0, 3.4f, -4});
        auto* camera = cam->addComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0.02f, 0.02f, 0.03f, 1};
        renderer.settings().ambientLight = {0.25f, 0.22f, 0.2f};
        GameObject* floor = scene.createObject("floor");
        floor->transform().setLocalScale({30, 0.1f, 30});
        floor->addComponent<MeshRenderer>(meshes::box(), Material::make("lit", {0.25f, 0.2f, 0.16f, 1}));
        GameObject* wall = scene.createObject("wall");
        wall->transform().setPosition({0, 3, 6});
        wall->transform().setLocalScale({30, 6, 0.3f});
        wall->addComponent<MeshRenderer>(meshes::box(), Material::make("lit", {0.35f, 0.3f, 0.27f, 1}));

        GameObject* canvas = buildHud(scene);
        ASSERT_NE(canvas, nullptr);
        // Mid-day: the controls the day start shows, an item in view with its name, a hint, the
        // shotgun in hand, the covers faded out.
        for (const char* n : {"JoystickParent", "ScreenSwipe", "playerHukaKnappParent", "optionButton", "mittPrick",
                              "PickUpHolder", "DoorHolder", "lockpickButtonHolder", "pickUpButton", "mittenRing",
                              "openDoorButton", "gatefuseText", "NeedFuseText", "dropButton", "gunButton", "ammo1Pic",
                              "ammo2Pic", "LockpickImage"})
            scene.find(n)->setActive(true);
        scene.find("blackScreenTexture")->getComponent<Graphic>()->setFadeAlpha(0);
        scene.find("blackScreenStartTexture")->getComponent<Graphic>()->setFadeAlpha(0);

        // Draws a frame into `name` (kept in the MOAT_HUD_SHOT folder when set) and reads it back.
        const char* keep = std::getenv("MOAT_HUD_SHOT");
        Shot shot;
        auto shoot = [&](const std::string& name) {
            engine.frame(1.0 / 60);
            shot = shootFrame(engine, renderer, window, (keep ? std::string(keep) : tmp.path()) + "/" + name);
        };
        auto lum = [&](Vec2 p) {  // p in window pixels, origin bottom left
            const Pixel q = shot.at(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
            return q.sum() / 3;
        };
        auto brightestIn = [&](const char* name) {
            UIRect r = scene.find(name)->getComponent<RectTransform>()->screenRect();
            int best = 0;
            for (int y = static_cast<int>(r.min.y) + 2; y < r.max.y - 2; y += 2)
                for (int x = static_cast<int>(r.min.x) + 2; x < r.max.x - 2; x += 2)
                    best = std::max(best, lum({static_cast<float>(x), static_cast<float>(y)}));
            return best;
        };

        shoot("hud_play.png");
        ASSERT_EQ(shot.width, kW);
        // Every shown button has white ink somewhere on its face; the room between them stays dark.
        for (const char* name : {"pickUpButton", "openDoorButton", "dropButton", "gunButton", "optionButton",
                                 "PlayerHukarSigButton", "JoystickParent", "NeedFuseText", "gatefuseText"})
            EXPECT_GT(brightestIn(name), 200) << name;
        EXPECT_LT(lum({640, 560}), 90);   // above the hint band: the room
        EXPECT_GT(lum({640, 360}), 200);  // the centre dot

        // Paused: the options cover the controls.
        scene.find("OptionMenu")->setActive(true);
        shoot("hud_options.png");
        EXPECT_GT(brightestIn("closeOptionButton"), 200);
        EXPECT_LT(lum({100, 200}), 40);  // the joystick is under the panel
        scene.find("OptionMenu")->setActive(false);

        // A day's title card over the black screen.
        scene.find("blackScreenTexture")->getComponent<Graphic>()->setFadeAlpha(1);
        scene.find("day2")->getComponent<Graphic>()->setFadeAlpha(1);
        shoot("hud_day.png");
        EXPECT_GT(brightestIn("day2"), 200);
        EXPECT_LT(lum({100, 100}), 10);
    }
}

}  // namespace
}  // namespace moat::test

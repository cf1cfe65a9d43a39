// How the enemies read at night: each figure drawn in a real window under a warm lamp, the house's
// ambient and fog, and compared with the same view without it. These need a display; scripts/test
// runs them under a virtual one (Xvfb). Set MOAT_CHARACTER_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/render/primitives.h"
#include "content/assets/textures/textures.h"
#include "content/characters/characters.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

// Lights a small night scene, puts one figure in it and judges the figure by the difference
// between two pictures, one with it active and one with it switched off. SetUp makes the fog,
// floor, wall, lights and camera, so look() and shoot() can be used only after it has run to its
// end. The compared pictures must share one view and one scene, and nothing but the figure's
// active flag may change between them. The case table at the end brings the builders, the views
// and the limits that the single test body applies.
constexpr int kW = 480, kH = 360;

class NightLook : public test::RealWindowTest {
protected:
    static void SetUpTestSuite() { openWindow("moathouse characters", kW, kH); }

    void addServices(Engine& e) override {
        e.addService<Physics>();
        e.addService<Navigation>();
        e.addService<AnimationSystem>();
        e.addService<Audio>(AudioMode::None);
    }
    void SetUp() override {
        RealWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // must stop by itself before it touches the renderer and the engine.
        if (IsSkipped() || HasFatalFailure()) return;
        // The house at night: near-black ambient, fog, moonlight and one warm lamp.
        RenderSettings& s = renderer->settings();
        s.fog = true;
        s.fogColor = {0.09f, 0.10f, 0.12f, 1};
        s.fogStartDistance = 8;
        s.fogEndDistance = 45;
        s.ambientLight = {0.03f, 0.03f, 0.035f};
        Scene& scene = engine->scene();
        GameObject* floor = scene.createObject("floor");
        floor->transform().setPosition({0, -0.25f, 0});
        floor->transform().setLocalScale({30, 0.5f, 30});
        auto floorMat = Material::make("lit", {0.55f, 0.40f, 0.28f, 1});
        floorMat->mainTexture = textures::get("planks");
        floorMat->mainTextureScale = {8, 8};
        floor->addComponent<MeshRenderer>(meshes::box(), floorMat);
        GameObject* wall = scene.createObject("wall");
        wall->transform().setPosition({0, 3, -3});
        wall->transform().setLocalScale({30, 6, 0.3f});
        auto wallMat = Material::make("lit", {0.55f, 0.45f, 0.40f, 1});
        wallMat->mainTexture = textures::get("wallpaper");
        wallMat->mainTextureScale = {8, 2};
        wall->addComponent<MeshRenderer>(meshes::box(), wallMat);
        GameObject* moon = scene.createObject("moon");
        moon->transform().setRotation(euler(35, -45, 0));
        auto* ml = moon->addComponent<Light>();
        ml->type = LightType::Directional;
        ml->color = {0.30f, 0.33f, 0.42f};
        ml->intensity = 0.35f;
        GameObject* lamp = scene.createObject("lamp");
        // The lamp hangs on the camera's side of the figures and about 5 from the point the old
        // people are viewed at, well within its range of 9, so it lights the side the picture
        // shows.
        lamp->transform().setPosition({-2.5f, 5.2f, 3.0f});
        auto* l = lamp->addComponent<Light>();
        l->type = LightType::Point;
        l->color = {0.9f, 0.75f, 0.5f};
        l->intensity = 0.8f;
        l->range = 9.0f;
        GameObject* cam = scene.createObject("cam");
        camera = cam->addComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = s.fogColor;
    }

    void look(Vec3 eye, Vec3 at) {
        camera->transform().setPosition(eye);
        camera->transform().setRotation(lookRotation(at - eye));
    }
    std::vector<unsigned char> shoot(const std::string& name) {
        const char* keep = std::getenv("MOAT_CHARACTER_SHOTS");
        return screenshot((keep ? std::string(keep) : tmp.path()) + "/" + name + ".png").rgb;
    }

    Camera* camera = nullptr;
};

// The table is made when the tests are registered, before any scene exists, so a case carries a
// function that builds its figure later and not the figure itself.
struct LookCase {
    const char* label;
    std::function<GameObject*(Scene&)> build;
    Vec3 eye, at;
    float minCover;   // share of the picture the figure changes
    int minBrightest;  // its lightest pixel (a pale face should catch the lamp)
};

// GoogleTest finds this through the namespace of LookCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.label; }

class FigureAtNight : public NightLook, public ::testing::WithParamInterface<LookCase> {};

TEST_P(FigureAtNight, StandsOutOfTheDarkUnderALamp) {
    const LookCase& c = GetParam();
    GameObject* fig = nullptr;
    {
        Scene::BuildScope scope(engine->scene());
        fig = c.build(engine->scene());
    }
    look(c.eye, c.at);
    for (int i = 0; i < 20; i++) engine->frame(1.0 / 60);  // the idle clips settle into a pose
    std::vector<unsigned char> with = shoot(std::string(c.label));
    // A close look too, kept for whoever checks the pictures.
    look(c.at + (c.eye - c.at) * 0.5f, c.at + Vec3(0, 0.6f, 0));
    EXPECT_FALSE(shoot(std::string(c.label) + "_close").empty());
    // Back to the first view: any shift of the camera would change pixels all over the picture and
    // count as cover.
    look(c.eye, c.at);
    fig->setActive(false);
    std::vector<unsigned char> without = shoot(std::string(c.label) + "_empty");
    // One index walks both pictures below, so their sizes must match first.
    ASSERT_EQ(with.size(), without.size());
    ASSERT_FALSE(with.empty());
    int changed = 0, brightest = 0;
    for (size_t i = 0; i < with.size(); i += 3) {
        // The bytes widen to int before the subtraction, so a darker pixel gives a negative number
        // for abs and does not wrap. Changes of 4, 4 and 6 add up to 14 and count; 4, 4 and 4 make
        // 12 and do not.
        int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) + std::abs(with[i + 2] - without[i + 2]);
        if (d > 12) {
            changed++;
            brightest = std::max(brightest, (with[i] + with[i + 1] + with[i + 2]) / 3);
        }
    }
    // The window has 172800 pixels, so a minCover of 0.02 asks for more than 3456 changed ones and
    // 0.06 for more than 10368.
    const float cover = static_cast<float>(changed) / (kW * kH);
    EXPECT_GT(cover, c.minCover) << c.label;
    EXPECT_GT(brightest, c.minBrightest) << c.label;
}

const Vec3 kEye{0.6f, 3.43f, 7.0f};

// A label serves as test name and as picture file name, so keep each one unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Enemies, FigureAtNight,
    ::testing::Values(
        LookCase{"OldWoman", [](Scene& s) { return characters::buildOldWoman(s, {0, 0, 0}, 0, false); }, kEye,
                 {0, 2.1f, 0}, 0.02f, 110},
        LookCase{"OldMan", [](Scene& s) { return characters::buildOldMan(s, {0, 0, 0}, 20, false); }, kEye,
                 {0, 2.1f, 0}, 0.02f, 110},
        LookCase{"Vorthessa", [](Scene& s) { return characters::buildVorthessa(s, {0, 0, 0}, 0, false); }, kEye,
                 {0, 2.6f, 0}, 0.012f, 140},
        LookCase{"MoatMonster",
                 [](Scene& s) {
                     GameObject* m = characters::buildMoatMonster(s, {0, 0, 0}, 340);
                     characters::part(m, "StartanimationHolder")->transform().setLocalPosition({0, 0, 0});
                     return m;
                 },
                 Vec3{1.0f, 3.4f, 10.0f}, Vec3{0, 3.0f, 0}, 0.06f, 40}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace moat

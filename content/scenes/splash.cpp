// The splash: a dark screen with the title, the start-up work of the application (ad service, frame
// rate, sound), then the main menu.
#include "content/scenes/frontend.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/frontend/startup.h"

namespace moat {

namespace {

// With centred pivots the title at 60, 160 high, ends at -20, and the line at -60, 60 high, begins
// at -30, which leaves 10 units between them.
Text* words(Scene& s, const char* name, GameObject* parent, const char* text, int size, Vec2 pos, Vec2 box, Vec4 color) {
    GameObject* o = createUIObject(s, name, parent);
    auto* rt = o->getComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = box;
    auto* t = o->addComponent<Text>();
    t->setText(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->setColor(color);
    return t;
}

// Lays the scene out and leaves the running of it to the components on AppStart. The order under
// the canvas is background, words, skip button.
void buildSplash(Engine& e) {
    Scene& s = e.scene();
    GameObject* eye = s.createObject("SplashCamera");
    auto* cam = eye->addComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};

    GameObject* canvas = createCanvas(s, "SplashCanvas");
    GameObject* back = createUIObject(s, "SplashBackground", canvas);
    back->getComponent<RectTransform>()->stretch();
    back->addComponent<UIImage>()->setColor({0.02f, 0.02f, 0.025f, 1});

    GameObject* text = createUIObject(s, "SplashText", canvas);
    text->getComponent<RectTransform>()->stretch();
    words(s, "SplashTitle", text, "MOATHOUSE", 120, {0, 60}, {1200, 160}, {0.78f, 0.10f, 0.08f, 1});
    words(s, "SplashLine", text, "Play with headphones, in the dark", 34, {0, -60}, {1100, 60}, {0.80f, 0.78f, 0.74f, 1});
    words(s, "SplashNote", text, "The house remembers every sound", 26, {0, -120}, {1100, 50}, {0.55f, 0.53f, 0.50f, 1});
    // Hidden at first; splashScreenStart is handed this parent, so switching it on brings up all
    // three texts together.
    text->setActive(false);

    // After the first launch a tap anywhere goes on to the menu.
    GameObject* skip = createUIObject(s, "SplashSkip", canvas);
    skip->getComponent<RectTransform>()->stretch();
    // Alpha zero keeps it unseen, while the stretched image still gives the button a surface
    // covering the whole screen.
    skip->addComponent<UIImage>()->setColor({0, 0, 0, 0});
    auto* skipButton = skip->addComponent<Button>();

    GameObject* start = s.createObject("AppStart");
    auto* splash = start->addComponent<splashScreenStart>();
    splash->text = text;
    splash->skipButton = skipButton;
    start->addComponent<MyAppStart>();
    start->addComponent<SetTargetFramerate>();
    start->addComponent<LoadVideos>();
    // An object of its own with no parent, so its life is tied to neither the canvas nor AppStart.
    GameObject* kept = s.createObject("BetweenScenesValues");
    kept->addComponent<BetweenScenesValues>();
}

}  // namespace

// Registering only stores the builder; the lambda captures nothing and works on the engine handed
// to it when it is called.
void registerSplashScene(Engine& engine) { engine.app().registerScene("Splash", [](Engine& e) { buildSplash(e); }); }

}  // namespace moat

#pragma once
// A whole launch of the game's front end in a test: an engine with every service, the game's scenes
// registered, an ad service that records what it is told, and the stored settings in a folder that a
// second launch can share.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/player/controls.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

struct Launch {
    std::unique_ptr<Engine> engine;
    ScriptedAdService* ads = nullptr;

    explicit Launch(const std::string& prefsFolder, const std::string& scene) {
        EngineConfig c;
        c.seed = 5;
        c.prefsFolder = prefsFolder;
        engine = std::make_unique<Engine>(c);
        addStandardServices(*engine);
        engine->service<Input>().setConfig(houseControls());  // the game's keys, as the program sets them
        ads = &addAdService<ScriptedAdService>(*engine);
        registerContent(*engine);
        engine->loadSceneNow(scene);
        step();
    }
    void step(double dt = 1.0 / 60.0) { engine->frame(dt); }
    void run(double seconds) { engine->runFor(seconds, 1.0 / 60.0); }
    Scene& scene() { return engine->scene(); }
    Prefs& prefs() { return engine->prefs(); }
    GameObject* find(const std::string& name) {
        GameObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    bool shown(const std::string& name) { return test::shown(scene(), name); }
    int32_t stored(const stored::Key& k) { return stored::read(prefs(), k); }
    // A real press and release on the control, delivered in the next frame like a tap.
    void tap(const std::string& name) {
        GameObject* o = find(name);
        if (!o) return;
        const Vec2 at = o->getComponent<RectTransform>()->screenCenter();
        UI& ui = engine->service<UI>();
        ui.pointerDownOn(1, o, at);
        ui.pointerUp(1, at);
        step();
    }
    template <class T>
    T* get(const std::string& name) {
        GameObject* o = find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace moat::test

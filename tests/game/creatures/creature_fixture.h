#pragma once
// The game scene loaded for the creatures' tests: day 1 under way (Practice unless asked, so the
// old people keep out of it), the player placed where a test wants him, frames run until something
// happens.
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/stored_settings.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

class CreatureHouse : public ::testing::Test {
public:
    CreatureHouse() {
        prepareHouseEngine(engine);
        engine.trace().captureInMemory(true);
    }
    // Loads the scene afresh on that difficulty.
    void load(int difficulty = stored::Practice) {
        stored::write(engine.prefs(), stored::DifficultyData, difficulty);
        traceFrom = engine.trace().lines().size();
        ASSERT_TRUE(engine.loadSceneNow("Scene"));
        run(6);  // the first day's title card is over, the controls are his
    }
    GameObject* find(const std::string& n) { return test::find(engine.scene(), n); }
    template <class T>
    T* on(const std::string& n) {
        GameObject* o = find(n);
        return o ? o->getComponent<T>() : nullptr;
    }
    void run(double seconds) { engine.runFor(seconds, 1.0 / 60.0); }
    template <class F>
    bool runUntil(F done, double limit) {
        const double stop = engine.time().frameTime() + limit;
        while (!done() && engine.time().frameTime() < stop) engine.frame(1.0 / 60.0);
        return done();
    }
    double now() { return engine.time().frameTime(); }
    // The player standing with his feet at `feet`, facing `yaw`.
    void putPlayer(Vec3 feet, float yaw = 0) {
        find("Player")->transform().setPositionAndRotation(feet + Vec3(0, rig::restingOriginAboveFloor(), 0),
                                                           euler(0, yaw, 0));
    }
    // Whether the trace of this load holds the game event.
    bool traced(const std::string& event) {
        const auto& lines = engine.trace().lines();
        for (size_t i = traceFrom; i < lines.size(); i++)
            if (lines[i].find("\"event\":\"" + event + "\"") != std::string::npos) return true;
        return false;
    }

    Engine engine;
    size_t traceFrom = 0;
};

}  // namespace moat::test

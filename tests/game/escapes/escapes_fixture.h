#pragma once
// The game scene as the player gets it, for the ways out and what lies on them: the house loaded with
// the stored settings a test picks, and small helpers to reach its objects and behaviours.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "tests/support/house_fixture.h"

namespace moat::test {

class HouseEscapes : public ::testing::Test {
protected:
    HouseEscapes() {
        prepareHouseEngine(engine);
        engine.trace().captureInMemory(true);
    }

    // Loads the house with a difficulty and a choice of enemies (Practice and both by default).
    void load(int difficulty = stored::Practice, int choice = stored::BothEnemies) {
        stored::write(engine.prefs(), stored::DifficultyData, difficulty);
        stored::write(engine.prefs(), stored::brimlagrampsboth, choice);
        ASSERT_TRUE(engine.loadSceneNow("Scene"));
        // The ways out are looked at here, not the third enemy: she keeps away from a player who
        // stands about for minutes.
        if (auto* third = on<EnemyAIVorthessa>("Vorthessa")) third->vorthessaPassive = true;
        engine.frame(1.0 / 60.0);
    }

    GameObject* find(const std::string& n) { return engine.scene().find(n); }
    bool shown(const std::string& n) {
        GameObject* o = find(n);
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* on(const std::string& n) {
        GameObject* o = find(n);
        return o ? o->getComponent<T>() : nullptr;
    }
    void run(double seconds) { engine.runFor(seconds); }
    double now() { return engine.time().frameTime(); }

    // A stand-in collider with a tag and a name, to hand to a volume's trigger hooks.
    Collider& visitor(const std::string& name, const std::string& tag) {
        GameObject* o = engine.scene().createObject(name);
        o->setTag(tag);
        return *o->addComponent<BoxCollider>();
    }

    // How many trace lines of a category carry every one of `parts`.
    int traced(std::initializer_list<std::string> parts, const std::string& cat = "game") {
        int n = 0;
        for (const std::string& line : engine.trace().lines()) {
            bool all = line.find("\"cat\":\"" + cat + "\"") != std::string::npos;
            for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }

    Engine engine;
};

}  // namespace moat::test

#pragma once
// Small scene fixtures for engine and game tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace moat::test {

// An engine with settings in memory and the trace captured, plus helpers to step it.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(makeConfig()) { engine.trace().captureInMemory(true); }
    static EngineConfig makeConfig() {
        EngineConfig c;
        c.seed = 7;
        return c;
    }
    // One frame of 1/60 s (or the given length).
    void step(double dt = 1.0 / 60.0) { engine.frame(dt); }
    void run(double seconds, double dt = 1.0 / 60.0) { engine.runFor(seconds, dt); }
    GameObject* make(const std::string& name, GameObject* parent = nullptr) {
        return engine.scene().createObject(name, parent ? &parent->transform() : nullptr);
    }

    // Declared before the engine so that hooks run while the engine is torn down can still log.
    std::vector<std::string> log;
    Engine engine;
};

// Writes every hook it receives into a shared log as "<name>.<hook>".
class Recorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::string name = "r";
    bool logUpdates = true;

    void awake() override { put("awake"); }
    void onEnable() override { put("onEnable"); }
    void start() override { put("start"); }
    void update() override {
        if (logUpdates) put("update");
    }
    void fixedUpdate() override {
        if (logUpdates) put("fixedUpdate");
    }
    void lateUpdate() override {
        if (logUpdates) put("lateUpdate");
    }
    void onDisable() override { put("onDisable"); }
    void onDestroy() override { put("onDestroy"); }

private:
    void put(const char* hook) {
        if (log) log->push_back(name + "." + hook);
    }
};

// A temporary folder removed with the fixture.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace moat::test

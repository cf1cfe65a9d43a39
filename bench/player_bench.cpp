// One physics step of the player's controller while he walks: the stick bands, gravity, the mover's
// move, the surface ray at the feet and the ceiling ray. In a bare room, and in the game scene's upper
// hall among the whole house's colliders. Goal: under 5 us per step in a release build.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/player/fps_controller.h"
#include "game/player/new_joystick_script.h"

namespace moat {
namespace {

// Walks the controller for `state`'s iterations, turning round every 100 steps (12 units of walking)
// so that he stays in the same stretch of floor.
void walk(benchmark::State& state, Engine& engine, FPSControllerNEW& fps, NewJoystickScript& stick) {
    Time& time = engine.time();
    int n = 0;
    stick.inputDir = {0, 1};
    for (auto _ : state) {
        if (++n % 100 == 0) fps.transform().rotate({0, 180, 0});
        time.enterFixedStep();
        fps.fixedUpdate();
        time.exitFixedStep();
    }
    benchmark::DoNotOptimize(fps.transform().position());
}

void BM_ControllerStepInARoom(benchmark::State& state) {
    Engine engine;
    addStandardServices(engine);
    GameObject* body;
    FPSControllerNEW* fps;
    NewJoystickScript* stick;
    {
        Scene& s = engine.scene();
        Scene::BuildScope scope(s);
        GameObject* floor = s.createObject("Floor");
        floor->setTag("floor");
        floor->transform().setPosition({0, -0.25f, 0});
        floor->addComponent<BoxCollider>()->setSize({200, 0.5f, 200});
        GameObject* roof = s.createObject("Roof");
        roof->transform().setPosition({0, 5.25f, 0});
        roof->addComponent<BoxCollider>()->setSize({200, 0.5f, 200});
        body = s.createObject("Player");
        body->setLayer(8);
        body->transform().setPosition({0, 1.05f, 0});
        auto* cc = body->addComponent<CharacterController>();
        cc->setHeight(2);
        cc->setRadius(0.3f);
        cc->setSkinWidth(0.05f);
        GameObject* feet = s.createObject("checkGround", &body->transform());
        feet->transform().setLocalPosition({0, -0.6f, 0});
        stick = s.createObject("JoystickParent")->addComponent<NewJoystickScript>();
        fps = body->addComponent<FPSControllerNEW>();
        fps->joystick = stick;
        fps->forwardSpeed = 6;
        fps->backwardSpeed = 4;
        fps->sidestepSpeed = 6;
        fps->checkGround = feet;
    }
    engine.runFor(0.5);
    if (state.range(0) == 0) {
        walk(state, engine, *fps, *stick);
        return;
    }
    // The mover's move of the same walking step alone.
    auto* cc = body->getComponent<CharacterController>();
    int n = 0;
    float dir = 1;
    for (auto _ : state) {
        if (++n % 100 == 0) dir = -dir;
        cc->move(Vec3(0, -0.2f, 0.12f * dir));
    }
}
BENCHMARK(BM_ControllerStepInARoom)->Arg(0)->Arg(1)->ArgNames({"moverOnly"});

void BM_ControllerStepInTheUpperHall(benchmark::State& state) {
    Engine engine;
    addStandardServices(engine);
    registerContent(engine);
    if (!engine.loadSceneNow("Scene")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    engine.runFor(0.5);
    GameObject* body = engine.scene().find("Player");
    body->transform().setPosition({20, 7.85f, 8});
    body->transform().setRotation(kIdentity);  // north along the hall
    engine.runFor(0.2);
    auto* fps = body->getComponent<FPSControllerNEW>();
    walk(state, engine, *fps, *fps->joystick);
}
BENCHMARK(BM_ControllerStepInTheUpperHall);

// The parts of that step on their own, to tell the controller's share from the mover's: the two rays
// from a player standing in the hall, and the mover's move of a walking step.
struct Hall {
    Engine engine;
    GameObject* body = nullptr;
    Hall() {
        addStandardServices(engine);
        registerContent(engine);
        if (!engine.loadSceneNow("Scene")) return;
        engine.runFor(0.5);
        body = engine.scene().find("Player");
        body->transform().setPosition({20, 7.85f, 8});
        engine.runFor(0.2);
    }
};

void BM_HallRaysOnly(benchmark::State& state) {
    Hall h;
    if (!h.body) return state.SkipWithError("the game scene did not load");
    Physics& ph = h.engine.service<Physics>();
    Vec3 feet = h.engine.scene().find("checkGround")->transform().position();
    Vec3 origin = h.body->transform().position();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ph.raycast(feet, vec3::down, 5.0f, kAllLayers));
        benchmark::DoNotOptimize(ph.raycast(origin, vec3::up, kInfinity, static_cast<LayerMask>(-257)));
    }
}
BENCHMARK(BM_HallRaysOnly);

void BM_HallMoverMoveOnly(benchmark::State& state) {
    Hall h;
    if (!h.body) return state.SkipWithError("the game scene did not load");
    auto* cc = h.body->getComponent<CharacterController>();
    int n = 0;
    float dir = 1;
    for (auto _ : state) {
        if (++n % 100 == 0) dir = -dir;
        cc->move(Vec3(0, -0.2f, 0.12f * dir));
    }
}
BENCHMARK(BM_HallMoverMoveOnly);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

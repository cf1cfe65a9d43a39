// The door family's per-frame cost: 120 doors watching their clips while nothing moves (the usual
// frame), and while a dozen of them swing at once with their waits running; plus the door button's
// aim and dispatch over a hall of doors. Goal: the idle watch well under 0.05 ms per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/world/doors.h"
#include "game/world/open_doors_system.h"

namespace moat {
namespace {

constexpr int kDoors = 120;

struct Hall {
    Engine engine;
    std::vector<DoorMember*> doors;
    OpenDoorsSystem* button = nullptr;
    Hall() {
        addStandardServices(engine);
        ClipPtr open = ClipBuilder("HouseDoorOpen", 0.4f).once().rotation("", {{0, {0, 0, 0}}, {0.4f, {0, 95, 0}}});
        ClipPtr close = ClipBuilder("HouseDoorClose", 0.4f).once().rotation("", {{0, {0, 95, 0}}, {0.4f, {0, 0, 0}}});
        for (int i = 0; i < kDoors; i++) {
            GameObject* g = engine.scene().createObject("door" + std::to_string(i));
            g->transform().setPosition({float(i % 12) * 4.0f, 0, float(i / 12) * 4.0f + 2});
            auto* a = g->addComponent<Animation>();
            a->addClip(open);
            a->addClip(close);
            g->addComponent<AudioSource>();
            g->addComponent<BoxCollider>()->setSize({2, 4, 0.2f});
            g->setTag("innerdoorclosed");
            doors.push_back(g->addComponent<OpenCloseDoors>());
        }
        GameObject* holder = engine.scene().createObject("DoorHolder");
        holder->addComponent<AudioSource>();
        button = holder->addComponent<OpenDoorsSystem>();
        GameObject* ray = engine.scene().createObject("doorRay");
        button->doorRay = ray;
        button->openDoorButton = engine.scene().createObject("openDoorButton");
        engine.frame(1.0 / 60.0);
    }
};

void BM_DoorWatchIdle(benchmark::State& state) {
    Hall h;
    h.button->gameObject().setActive(false);
    for (auto _ : state) h.engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_DoorWatchIdle)->Unit(benchmark::kMicrosecond);

// Every 30 frames a dozen doors open or close: sounds, retags, waits.
void BM_DoorWatchSwinging(benchmark::State& state) {
    Hall h;
    h.button->gameObject().setActive(false);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            for (int i = 0; i < 12; i++) {
                DoorMember* d = h.doors[(frame / 30 * 12 + i) % kDoors];
                d->gameObject().getComponent<Animation>()->play(d->DoorOpen ? "HouseDoorClose" : "HouseDoorOpen");
            }
        }
        h.engine.frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_DoorWatchSwinging)->Unit(benchmark::kMicrosecond);

// The button's aim resting on a door with a press every frame (opening and closing it).
void BM_DoorButtonAimAndPress(benchmark::State& state) {
    Hall h;
    h.button->doorRay->transform().lookAt(h.doors[0]->transform().position() + Vec3(0.5f, 1, 0));
    int motions = 0;
    for (auto _ : state) {
        h.button->press();
        h.engine.frame(1.0 / 60.0);
        motions += h.doors[0]->DoorMoving ? 1 : 0;
    }
    state.counters["movingFrames"] = motions;
}
BENCHMARK(BM_DoorButtonAimAndPress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat
BENCHMARK_MAIN();

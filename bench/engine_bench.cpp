// One frame of the engine core with 2,000 behaviours that have update hooks and 500 waiting sequences.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace moat {
namespace {

struct Ticker : Behaviour {
    float acc = 0;
    void update() override { acc += time().deltaTime(); }
    void fixedUpdate() override { acc -= 0.001f; }
};

struct Waiter : Behaviour {
    Sequence loop() {
        // A wait of 1000 at 1/60 per frame lasts about 60,000 frames, so nearly every frame finds
        // the sequence still waiting; the loop begins another when one ends.
        for (;;) co_await wait(1000.0);
    }
    void start() override { startSequence(loop()); }
};

void BM_Frame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 2000; i++) {
        GameObject* o = engine.scene().createObject("Ticker" + std::to_string(i));
        o->addComponent<Ticker>();
        // Objects 0 to 499 carry both, making 2,500 behaviours on 2,000 objects.
        if (i < 500) o->addComponent<Waiter>();
    }
    // Runs untimed, keeping first-frame work out of the figure.
    engine.frame(1.0 / 60.0);
    for (auto _ : state) {
        engine.frame(1.0 / 60.0);
    }
    state.counters["sequences"] = static_cast<double>(engine.scheduler().runningCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

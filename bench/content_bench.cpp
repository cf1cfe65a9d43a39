// Building the game scene "Scene" and baking its navigation mesh, as a load does.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "engine/app/engine.h"
#include "engine/app/services.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace moat {
namespace {

void BM_LoadScene(benchmark::State& state) {
    Engine engine;
    addStandardServices(engine);
    Navigation& nav = engine.service<Navigation>();
    registerContent(engine);
    for (auto _ : state) {
        engine.loadSceneNow("Scene");
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.counters["bake_ms"] = nav.lastBake().milliseconds;
    state.counters["polygons"] = nav.lastBake().polygons;
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

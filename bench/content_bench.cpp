// Building the game scene "Scene" and baking its navigation mesh, as a load does: a reload in a warm
// process, and the first load in a fresh one (where the procedural textures and meshes are made too).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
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

// The first load as a player meets it: each iteration forks a fresh process, which sets the engine up
// and loads the house once; only the load is timed.
void BM_FirstLoadInAFreshProcess(benchmark::State& state) {
    for (auto _ : state) {
        int fd[2];
        if (pipe(fd) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fd[0]);
            Engine engine;
            addStandardServices(engine);
            registerContent(engine);
            const auto t0 = std::chrono::steady_clock::now();
            engine.loadSceneNow("Scene");
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            (void)!write(fd[1], &ms, sizeof ms);
            _exit(0);
        }
        close(fd[1]);
        double ms = -1;
        const bool got = read(fd[0], &ms, sizeof ms) == sizeof ms;
        close(fd[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got) {
            state.SkipWithError("the fresh process did not report");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_FirstLoadInAFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

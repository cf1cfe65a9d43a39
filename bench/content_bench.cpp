// Building the game scene "Scene" and baking its navigation mesh, as a load does: a reload in a warm
// process, and the first load in a fresh one (where the sounds, the procedural textures and meshes are
// made too, or read from the disk cache).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <filesystem>

#include "content/assets/asset_cache.h"
#include "content/assets/sounds/sound_bank.h"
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

struct Report {
    double total, sounds;
};

// The child's side of a fresh launch: sets the engine up, makes (or reads) the sound bank and loads the
// house once, as the game does at launch, and reports the times through the pipe `fd`.
int freshLaunch(int fd, const char* folder) {
    assetcache::setFolder(folder);
    Engine engine;
    addStandardServices(engine);
    registerContent(engine);
    const auto t0 = std::chrono::steady_clock::now();
    sounds::bank();
    const auto t1 = std::chrono::steady_clock::now();
    engine.loadSceneNow("Scene");
    const auto t2 = std::chrono::steady_clock::now();
    const Report out{std::chrono::duration<double, std::milli>(t2 - t0).count(),
                     std::chrono::duration<double, std::milli>(t1 - t0).count()};
    return write(fd, &out, sizeof out) == sizeof out ? 0 : 1;
}

// The first load as a player meets it: each iteration starts this program afresh (fork and exec, so
// nothing this process has made is inherited) and times the sound bank and the house's load in it.
// Argument 0: no disk cache (everything made); 1: a warm cache in the data folder (a second launch).
void BM_FirstLoadInAFreshProcess(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    char folder[] = "/tmp/moat-bench-cacheXXXXXX";
    if (cached && !mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto launch = [&](Report& r) {
        int fd[2];
        if (pipe(fd) != 0) return false;
        const pid_t child = fork();
        if (child == 0) {
            close(fd[0]);
            const std::string fdArg = std::to_string(fd[1]);
            execl("/proc/self/exe", "content_bench", "--fresh-launch", fdArg.c_str(), cached ? folder : "",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fd[1]);
        const bool got = read(fd[0], &r, sizeof r) == sizeof r;
        close(fd[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return got;
    };
    Report warm{};
    if (cached && !launch(warm)) {  // the launch that fills the cache
        state.SkipWithError("the fresh process did not report");
        return;
    }
    double sounds = 0;
    for (auto _ : state) {
        Report r{};
        if (!launch(r)) {
            state.SkipWithError("the fresh process did not report");
            break;
        }
        sounds += r.sounds;
        state.SetIterationTime(r.total / 1000.0);
    }
    state.counters["sounds_ms"] = sounds / static_cast<double>(state.iterations());
    if (cached) std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FirstLoadInAFreshProcess)->ArgName("cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace moat

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--fresh-launch") return moat::freshLaunch(std::atoi(argv[2]), argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

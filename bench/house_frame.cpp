// The whole house per 60 Hz frame of simulation (everything but drawing): the game scene on Normal with
// every hunter and creature the house holds awake, a player walking out of the start room through the
// vent, along the upper hall, down the main stair, through the ground-floor hall and back up and down.
// Measured back to back and paced (a 16 ms sleep between frames, as a game at 60 Hz runs, so caches
// are cold between frames as they are in play). Goal: under 100 us a frame. Run by hand:
//   build/release/house_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"

namespace moat {
namespace {

// Day 1 from its start: out of the start room by the vent, the upper hall, the stair, the hall, and
// back and forth between the hall and the upper hall while the old people hunt.
constexpr const char* kWalk = R"(
17      walk     Player 13.5 9.5
17      press    PlayerHukarSigButton
18      walk     Player 13.5 14.2 0.3
18      walk     Player 17.5 14.2
18.5    press    PlayerHukarSigButton
19      walk     Player 20 22.5
19      walk     Player 23.3 22.5
19      walk     Player 23.3 19.5
19      walk     Player 23.3 8.5
19      walk     Player 20 7
19      walk     Player 20 3.5
20      walk     Player 23.3 8.5
20      walk     Player 23.3 19.5
20      walk     Player 23.3 22.5
20      walk     Player 20 22.5
21      walk     Player 23.3 22.5
21      walk     Player 23.3 8.5
21      walk     Player 20 3.5
)";

void frames(benchmark::State& state, bool paced) {
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        addStandardServices(*engine);
        addAdService<HouseAdService>(*engine);
        registerContent(*engine);
        stored::write(engine->prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(engine->prefs(), stored::DifficultyData, stored::Normal);
        std::vector<ScriptEvent> events;
        std::string error;
        if (!parseScript(kWalk, "house_frame", events, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine->addService<ScriptPlayer>(std::move(events)).setSink(&engine->service<Input>());
        if (!engine->loadSceneNow("Scene")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        engine->runFor(17.0, 1.0 / 60.0);  // the day has started, the controls are back
        std::vector<double> us;
        for (int f = 0; f < 60 * 40; f++) {
            if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(16));
            const auto t0 = std::chrono::steady_clock::now();
            engine->frame(1.0 / 60.0);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        double sum = 0;
        for (double u : us) sum += u;
        std::sort(us.begin(), us.end());
        state.SetIterationTime(sum * 1e-6 / static_cast<double>(us.size()));
        state.counters["mean_us"] = sum / static_cast<double>(us.size());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["objects"] = static_cast<double>(engine->scene().objectCount());
    }
}

void BM_HouseFrame(benchmark::State& state) { frames(state, state.range(0) != 0); }
BENCHMARK(BM_HouseFrame)->ArgName("paced")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

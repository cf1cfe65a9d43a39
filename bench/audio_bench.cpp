// The sound bank's load cost and the audio service's frame cost.
#include <benchmark/benchmark.h>

#include "content/assets/sounds/sound_bank.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace {

// Every sound of the game, as made at load (on the machine's threads).
void BM_MakeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        auto all = moat::sounds::makeAll();
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on one thread: the cost on a single-core phone.
void BM_MakeAllSoundsOneThread(benchmark::State& state) {
    for (auto _ : state) {
        for (auto& info : moat::sounds::catalogue()) benchmark::DoNotOptimize(moat::sounds::make(info.name));
    }
}
BENCHMARK(BM_MakeAllSoundsOneThread)->Unit(benchmark::kMillisecond);

// A frame with 200 sounding 3D sources whose objects all move, and a moving listener (null device).
void BM_AudioFrame200MovingSources(benchmark::State& state) {
    moat::Engine engine;
    engine.addService<moat::Audio>(moat::AudioMode::None);
    auto clip = moat::sounds::get("ambience_inside");
    moat::GameObject* cam = engine.scene().createObject("Main Camera");
    cam->addComponent<moat::AudioListener>();
    std::vector<moat::GameObject*> objs;
    for (int i = 0; i < 200; i++) {
        auto* go = engine.scene().createObject("src");
        auto* s = go->addComponent<moat::AudioSource>();
        s->setClip(clip);
        s->setLoop(true);
        s->setSpatialBlend(1);
        s->playOnAwake = true;
        objs.push_back(go);
    }
    engine.frame(1.0 / 60);
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (auto* go : objs) go->transform().setPosition(moat::Vec3(t, 0, 0));
        cam->transform().setPosition(moat::Vec3(0, 0, t));
        engine.frame(1.0 / 60);
    }
}
BENCHMARK(BM_AudioFrame200MovingSources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

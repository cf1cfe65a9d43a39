// 300 characters, each cross-fading between two clips of 4 curves (two positions, two rotations on
// child bones), one engine frame at a time. Goal: under 0.15 ms per frame in a release build.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"

namespace moat {
namespace {

constexpr int kObjects = 300;

ClipPtr walkClip(const char* name, float phase) {
    return ClipBuilder(name, 1.0f)
        .loop()
        .position("Body", {{0, {0, 1, 0}}, {0.25f, {0, 1.05f + phase, 0}}, {0.5f, {0, 1, 0}}, {0.75f, {0, 1.05f, 0}},
                           {1, {0, 1, 0}}})
        .rotation("Body", {{0, {0, -5, 0}}, {0.5f, {0, 5, 0}}, {1, {0, -5, 0}}})
        .rotation("Body/Head", {{0, {-3, 0, 0}}, {0.5f, {3 + phase * 10, 0, 0}}, {1, {-3, 0, 0}}})
        .position("Body/Arm", {{0, {0.3f, 0, -0.1f}}, {0.5f, {0.3f, 0, 0.1f + phase}}, {1, {0.3f, 0, -0.1f}}})
        .event(0.5f, "step");
}

struct World {
    Engine engine;
    std::vector<Animation*> anims;
    World() {
        engine.addService<AnimationSystem>();
        ClipPtr walk = walkClip("Walk", 0), run = walkClip("Run", 0.2f);
        for (int i = 0; i < kObjects; i++) {
            GameObject* root = engine.scene().createObject("Enemy" + std::to_string(i));
            GameObject* body = engine.scene().createObject("Body", &root->transform());
            engine.scene().createObject("Head", &body->transform());
            engine.scene().createObject("Arm", &body->transform());
            auto* a = root->addComponent<Animation>();
            a->addClip(walk);
            a->addClip(run);
            a->state("Run")->setSpeed(1.3f);
            a->play("Walk");
            anims.push_back(a);
        }
        engine.frame(1.0 / 60.0);
    }
};

// Both clips blended every frame: the fade is long enough never to end while measuring.
void BM_CrossFade300(benchmark::State& state) {
    World w;
    for (Animation* a : w.anims) a->crossFade("Run", 1e6f);
    for (auto _ : state) w.engine.frame(1.0 / 60.0);
    state.counters["blending"] = static_cast<double>(
        std::count_if(w.anims.begin(), w.anims.end(), [](Animation* a) { return a->isPlaying("Walk") && a->isPlaying("Run"); }));
}
BENCHMARK(BM_CrossFade300)->Unit(benchmark::kMicrosecond);

// Fades of 0.25 s started back and forth every half second: fades end, clips stop and start.
void BM_CrossFadeBackAndForth300(benchmark::State& state) {
    World w;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            const char* to = (frame / 30) % 2 ? "Run" : "Walk";
            for (Animation* a : w.anims) a->crossFade(to, 0.25f);
        }
        w.engine.frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_CrossFadeBackAndForth300)->Unit(benchmark::kMicrosecond);

// The engine frame alone with the same objects standing still, to tell the animation's share.
void BM_Idle300(benchmark::State& state) {
    World w;
    for (Animation* a : w.anims) a->stop();
    for (auto _ : state) w.engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_Idle300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

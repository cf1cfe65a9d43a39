// One fixed step of a house-sized scene: 2,000 static boxes, 50 ray casts, 10 line casts and one move of
// the character mover, then the simulation step with its events.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"

namespace {
using namespace moat;

// engine is declared before physics because members are built in declaration order, and the
// reference is bound to the service that engine creates.
struct BenchScene {
    Engine engine;
    Physics& physics;
    CharacterController* mover = nullptr;
    BenchScene() : physics(engine.addService<Physics>()) {
        Scene::BuildScope scope(engine.scene());
        GameObject* floor = engine.scene().createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({400, 1, 400});
        // A grid of wall pieces and furniture: 2,000 static boxes over 200 x 200 units.
        for (int i = 0; i < 1999; i++) {
            GameObject* o = engine.scene().createObject("Box");
            // 45 columns 4.4 apart run from -99 to 44 * 4.4 - 99 = 94.6, and 1998 / 45 = 44 gives
            // z the same span. With the floor, the 1,999 boxes make 2,000.
            const float x = static_cast<float>(i % 45) * 4.4f - 99.0f;
            const float z = static_cast<float>(i / 45) * 4.4f - 99.0f;
            o->transform().setPosition({x, 1.0f + static_cast<float>(i % 3) * 0.5f, z});
            o->transform().setEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
            o->addComponent<BoxCollider>()->setSize({1.5f, 2, 0.4f + static_cast<float>(i % 4) * 0.3f});
            // Indices 0, 50 and so on up to 1950 become triggers, 40 in all.
            if (i % 50 == 0) o->getComponent<BoxCollider>()->setIsTrigger(true);
        }
        GameObject* p = engine.scene().createObject("Player");
        p->transform().setPosition({1.2f, 1.1f, 1.2f});
        p->setLayer(8);
        mover = p->addComponent<CharacterController>();
    }
};

void BM_FixedStep(benchmark::State& state) {
    BenchScene s;
    // This first step runs before the timed loop, so its cost stays out of the figure.
    s.physics.step(0.02f);
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) * 0.02f;
        const Vec3 eye = s.mover->transform().position() + Vec3(0, 0.8f, 0);
        for (int r = 0; r < 50; r++) {
            // 50 steps of 0.1256 come to 6.28 radians, so the rays fan out over a full circle,
            // which turns slowly with t.
            const float a = t + static_cast<float>(r) * 0.1256f;
            // The mask clears bit 8, the player's own layer, because the ray starts at his eye.
            auto h = s.physics.raycast(eye, {std::cos(a), -0.05f, std::sin(a)}, 30.0f, ~(1u << 8));
            benchmark::DoNotOptimize(h);
        }
        for (int l = 0; l < 10; l++) {
            const float a = t + static_cast<float>(l) * 0.628f;
            // 8192 is 1 << 13, so only layer 13 is left out here and layer 8 stays in.
            auto h = s.physics.linecast(eye, eye + Vec3(std::cos(a) * 25, 0.5f, std::sin(a) * 25), ~8192u);
            benchmark::DoNotOptimize(h);
        }
        // The sine and cosine keep the requested path bounded: in x it swings about 0.08 / 0.02 =
        // 4 units either side of the start.
        s.mover->move({std::cos(t) * 0.08f, -0.02f, std::sin(t * 0.7f) * 0.08f});
        s.physics.step(0.02f);
    }
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

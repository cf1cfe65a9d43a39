// Two workloads written so that another engine can run exactly the same ones, for a side-by-side figure.
//
// W1: 2,000 static unit boxes at seeded random places (x, z in -50..50, y in 0..10); per fixed step
//     50 ray casts of length 30 from random origins in random directions and 10 line casts at y 2
//     between random points. Figure: microseconds of query work per step, the mean of 300 steps after
//     30 warm-up steps.
// W2: a 100 x 100 floor mesh at y 0, a 50 x 50 grid of 2 x 2 cells with 200 random cells removed; six
//     agents ask for a path to a target that circles the floor, every step, and move 0.1 along it.
//     Figure: microseconds per step.
//
// Each runs back to back, and paced: a 16 ms sleep between steps, as a game at 60 Hz runs, so caches
// are cold between frames as they are in play. Run by hand in the release build:
//   build/release/peer_workload
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"

namespace moat {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmup = 30;
constexpr int kMeasured = 300;
constexpr auto kPace = std::chrono::milliseconds(16);

struct RayScene {
    Engine engine;
    Physics& physics;
    std::mt19937 rng{20260101};
    RayScene() : physics(engine.addService<Physics>()) {
        Scene::BuildScope scope(engine.scene());
        std::uniform_real_distribution<float> xz(-50, 50), y(0, 10);
        for (int i = 0; i < 2000; i++) {
            GameObject* o = engine.scene().createObject("Box");
            o->transform().setPosition({xz(rng), y(rng), xz(rng)});
            o->addComponent<BoxCollider>()->setSize({1, 1, 1});
        }
        physics.step(0.02f);
    }
    // One step's queries; returns their microseconds.
    double queries() {
        std::uniform_real_distribution<float> xz(-50, 50), y(0, 10), unit(-1, 1);
        const auto t0 = Clock::now();
        for (int r = 0; r < 50; r++) {
            Vec3 d{unit(rng), unit(rng), unit(rng)};
            if (glm::length(d) < 1e-3f) d = {1, 0, 0};
            auto h = physics.raycast({xz(rng), y(rng), xz(rng)}, glm::normalize(d), 30.0f);
            benchmark::DoNotOptimize(h);
        }
        for (int l = 0; l < 10; l++) {
            auto h = physics.linecast({xz(rng), 2, xz(rng)}, {xz(rng), 2, xz(rng)});
            benchmark::DoNotOptimize(h);
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
};

struct PathScene {
    Engine engine;
    Navigation& nav;
    std::vector<Vec3> agents;
    float angle = 0;
    PathScene() : nav(engine.addService<Navigation>()) {
        Scene::BuildScope scope(engine.scene());
        std::mt19937 rng(20260102);
        std::vector<bool> removed(50 * 50, false);
        for (int n = 0; n < 200;) {
            const int c = static_cast<int>(rng() % (50 * 50));
            if (!removed[static_cast<size_t>(c)]) removed[static_cast<size_t>(c)] = true, n++;
        }
        std::vector<Vec3> verts;
        std::vector<int> tris;
        for (int z = 0; z < 50; z++)
            for (int x = 0; x < 50; x++) {
                if (removed[static_cast<size_t>(z * 50 + x)]) continue;
                const int b = static_cast<int>(verts.size());
                const float x0 = -50.0f + 2.0f * x, z0 = -50.0f + 2.0f * z;
                verts.insert(verts.end(), {{x0, 0, z0}, {x0 + 2, 0, z0}, {x0 + 2, 0, z0 + 2}, {x0, 0, z0 + 2}});
                tris.insert(tris.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
            }
        GameObject* floor = engine.scene().createObject("Floor");
        floor->addComponent<NavGeometry>()->setMesh(std::move(verts), std::move(tris));
        engine.frame(0.02);
        nav.bake();
        std::uniform_real_distribution<float> xz(-45, 45);
        while (agents.size() < 6) {
            Vec3 at;
            if (nav.samplePosition({xz(rng), 0, xz(rng)}, 1.0f, at)) agents.push_back(at);
        }
    }
    double step() {
        const auto t0 = Clock::now();
        angle += 0.02f;
        const Vec3 target{std::cos(angle) * 40, 0, std::sin(angle) * 40};
        for (Vec3& a : agents) {
            const NavPath p = nav.calculatePath(a, target);
            // 0.1 along the path, round its corners.
            float left = 0.1f;
            for (size_t i = 1; i < p.corners.size() && left > 0; i++) {
                const Vec3 d = p.corners[i] - a;
                const float len = glm::length(d);
                if (len <= left) {
                    a = p.corners[i];
                    left -= len;
                } else {
                    a += d * (left / len);
                    left = 0;
                }
            }
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
};

template <class S, class Step>
void runWorkload(benchmark::State& state, bool paced, Step step) {
    for (auto _ : state) {
        S scene;
        for (int i = 0; i < kWarmup; i++) step(scene);
        double total = 0;
        for (int i = 0; i < kMeasured; i++) {
            if (paced) std::this_thread::sleep_for(kPace);
            total += step(scene);
        }
        state.SetIterationTime(total * 1e-6 / kMeasured);
        state.counters["us_per_step"] = total / kMeasured;
    }
}

void BM_W1_Rays(benchmark::State& state) {
    runWorkload<RayScene>(state, state.range(0) != 0, [](RayScene& s) {
        const double us = s.queries();
        s.physics.step(0.02f);
        return us;
    });
}
BENCHMARK(BM_W1_Rays)->ArgName("paced")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_W2_Paths(benchmark::State& state) {
    runWorkload<PathScene>(state, state.range(0) != 0, [](PathScene& s) { return s.step(); });
}
BENCHMARK(BM_W2_Paths)->ArgName("paced")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

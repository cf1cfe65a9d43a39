// Navigation costs: baking a four-storey house of 2,000 boxes, six agents re-pathing every fixed
// step, and a door switching its carving. Run by hand in the release build.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/navigation.h"
#include "engine/scene/gameobject.h"

namespace moat {
namespace {

constexpr float kFloors[4] = {-6.5f, 0.0f, 6.5f, 13.0f};
constexpr int kBoxes = 2000;

struct HouseBuilder {
    Scene& scene;
    int count = 0;
    uint32_t rng = 12345;

    float rand01() {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
    }
    void box(const Vec3& pos, const Vec3& size, NavArea area, float rollDeg = 0) {
        GameObject* o = scene.createObject("Box");
        o->transform().setPosition(pos);
        o->transform().setEulerAngles({0, 0, rollDeg});
        auto* g = o->addComponent<NavGeometry>();
        g->setBox({0, 0, 0}, size);
        g->setArea(area);
        count++;
    }
    // Slab from x0..x1, z0..z1 with its top at y.
    void slab(float x0, float x1, float z0, float z1, float y) {
        box({(x0 + x1) / 2, y - 0.15f, (z0 + z1) / 2}, {x1 - x0, 0.3f, z1 - z0}, NavArea::Walkable);
    }
    // A ramp along x in the stair strip (z 12..15) from (xLow, yLow) up to (xHigh, yLow + 6.5).
    void ramp(float xLow, float xHigh, float yLow) {
        const float run = xLow - xHigh, rise = 6.5f;
        const float angle = std::atan2(rise, run);
        const Vec3 top((xLow + xHigh) / 2, yLow + rise / 2, 13.5f);
        const Vec3 normal(std::sin(angle), std::cos(angle), 0);
        box(top - normal * 0.15f, {std::sqrt(run * run + rise * rise) + 0.6f, 0.3f, 3.0f}, NavArea::Walkable,
            -angle * kRad2Deg);
    }

    void build() {
        // Stair strips alternate between the west and the east of the strip z 12..15.
        const float stairX[2][2] = {{-18, -3}, {2, 17}};
        for (int k = 0; k < 4; k++) {
            const float y = kFloors[k];
            slab(-20, 20, -15, 12, y);
            if (k == 0) {
                slab(-20, 20, 12, 15, y);
            } else {
                const float* hole = stairX[(k - 1) % 2];  // the ramp from below arrives here
                slab(-20, hole[0], 12, 15, y);
                slab(hole[1], 20, 12, 15, y);
            }
            if (k < 3) {
                const float* s = stairX[k % 2];
                ramp(s[1], s[0], y);
            }
            // Rooms of 5 x 4.5 m: wall segments with 2 m doorways.
            for (int i = 0; i <= 8; i++) {
                const float x = -20 + 5.0f * static_cast<float>(i);
                for (int j = 0; j < 6; j++) {
                    const float z0 = -15 + 4.5f * static_cast<float>(j), z1 = z0 + 4.5f;
                    box({x, y + 1.5f, z0 + 0.625f}, {0.2f, 3, 1.25f}, NavArea::Blocking);
                    box({x, y + 1.5f, z1 - 0.625f}, {0.2f, 3, 1.25f}, NavArea::Blocking);
                }
            }
            for (int j = 0; j <= 6; j++) {
                const float z = -15 + 4.5f * static_cast<float>(j);
                for (int i = 0; i < 8; i++) {
                    const float x0 = -20 + 5.0f * static_cast<float>(i), x1 = x0 + 5;
                    box({x0 + 0.75f, y + 1.5f, z}, {1.5f, 3, 0.2f}, NavArea::Blocking);
                    box({x1 - 0.75f, y + 1.5f, z}, {1.5f, 3, 0.2f}, NavArea::Blocking);
                }
            }
            // Furniture up to this storey's share of the boxes, stacked in the rooms' corners so the
            // doorways in the middle of each wall stay open.
            const int share = kBoxes * (k + 1) / 4;
            while (count < share) {
                const int room = static_cast<int>(rand01() * 48) % 48;
                const int corner = static_cast<int>(rand01() * 4) % 4;
                const float x0 = -20 + 5.0f * static_cast<float>(room % 8), z0 = -15 + 4.5f * static_cast<float>(room / 8);
                const float cx = (corner & 1) ? x0 + 5 - 0.6f : x0 + 0.6f;
                const float cz = (corner & 2) ? z0 + 4.5f - 0.6f : z0 + 0.6f;
                const Vec3 size(0.4f + rand01() * 0.4f, 0.5f + rand01() * 1.5f, 0.4f + rand01() * 0.4f);
                box({cx, y + size.y / 2, cz}, size, rand01() < 0.2f ? NavArea::Walkable : NavArea::Blocking);
            }
        }
    }
};

struct House {
    std::unique_ptr<Engine> engine;
    Navigation* nav = nullptr;
    House() {
        engine = std::make_unique<Engine>();
        nav = &engine->addService<Navigation>();
        engine->app().registerScene("House", [](Engine& e) {
            HouseBuilder b{e.scene()};
            b.build();
        });
        engine->loadSceneNow("House");
    }
};

void BM_BakeHouse(benchmark::State& state) {
    House h;
    h.nav->setBakeThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) h.nav->bake();
    const NavBakeStats& s = h.nav->lastBake();
    state.counters["triangles"] = s.triangles;
    state.counters["tiles"] = s.tiles;
    state.counters["layers"] = s.layers;
    state.counters["polygons"] = s.polygons;
}
// Argument: bake threads (0: as many as the machine offers, up to 8).
BENCHMARK(BM_BakeHouse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// Sets its agent's destination every fixed step: sliding after a walking target (a chase), or
// jumping between far points (a fresh plan each step).
class Repath : public Behaviour {
public:
    NavMeshAgent* agent = nullptr;
    bool jump = false;
    float phase = 0;
    int n = 0;
    void fixedUpdate() override {
        n++;
        const float t = static_cast<float>(n) * 0.02f + phase;
        Vec3 target;
        if (jump)
            target = (n % 2) ? Vec3(-17.5f + phase, 0, -13) : Vec3(17.5f - phase, 0, 10);
        else
            target = Vec3(7.5f + 6.0f * std::sin(t * 0.5f), 0, -1.5f + 4.0f * std::cos(t * 0.4f));
        agent->setDestination(target);
    }
};

void agents(benchmark::State& state, bool jump) {
    House h;
    Engine& e = *h.engine;
    std::vector<NavMeshAgent*> list;
    for (int i = 0; i < 6; i++) {
        GameObject* o = e.scene().createObject("Walker");
        Vec3 start;
        h.nav->samplePosition({-17.5f + 5.0f * static_cast<float>(i), 0, -12.75f + 4.5f * static_cast<float>(i % 3)}, 3.0f, start);
        o->transform().setPosition(start);
        auto* a = o->addComponent<NavMeshAgent>();
        auto* r = o->addComponent<Repath>();
        r->agent = a;
        r->jump = jump;
        r->phase = static_cast<float>(i);
        list.push_back(a);
    }
    for (int i = 0; i < 120; i++) e.frame(1.0 / 60.0);
    int onMesh = 0;
    for (auto* a : list) onMesh += a->isOnNavMesh();
    int pendingFrames = 0, frames = 0;
    double travelled = 0;
    for (auto _ : state) {
        const Vec3 before = list[0]->nextPosition();
        e.frame(1.0 / 60.0);
        travelled += glm::length(list[0]->nextPosition() - before);
        pendingFrames += list[0]->pathPending();
        frames++;
    }
    state.counters["onMesh"] = onMesh;
    state.counters["pendingShare"] = static_cast<double>(pendingFrames) / frames;
    state.counters["speed"] = travelled / (frames / 60.0);
}
void BM_SixAgentsChasing(benchmark::State& state) { agents(state, false); }
void BM_SixAgentsReplanning(benchmark::State& state) { agents(state, true); }
BENCHMARK(BM_SixAgentsChasing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixAgentsReplanning)->Unit(benchmark::kMicrosecond);

// An engine frame with nothing but the navigation service and no agents: the floor under the above.
void BM_EmptyFrame(benchmark::State& state) {
    House h;
    for (auto _ : state) h.engine->frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A door opening or closing: the tiles under it are rebuilt within the frame.
void BM_DoorToggle(benchmark::State& state) {
    House h;
    Engine& e = *h.engine;
    GameObject* o = e.scene().createObject("Door");
    o->transform().setPosition({-20 + 5.0f, 1.0f, -15 + 2.25f});
    auto* d = o->addComponent<NavMeshObstacle>();
    d->setSize({0.2f, 2, 2.2f});
    e.frame(1.0 / 60.0);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        d->setCarving(on);
        e.frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_DoorToggle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

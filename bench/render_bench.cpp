// Drawing cost on software GL: 3,000 static meshes of a house-like block (floors, walls, furniture),
// 8 point lights and linear fog at 1280x720, the camera turning on the spot. Run it on a display, or
// under a virtual one:  xvfb-run -a -s "-screen 0 1280x720x24" build/release/render_bench
// The game scene's own views follow (renderGameScene); MOAT_BENCH_SHOT=path/prefix keeps a picture of each.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/render/primitives.h"
#include "content/assets/textures/textures.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

using namespace moat;

namespace {

// Each call makes a new material. buildHouse calls it once per surface and lets all meshes of that
// surface share the result.
MaterialPtr look(const char* texture, Vec4 tint, float units) {
    auto m = Material::make("lit", tint);
    m->mainTexture = textures::get(texture);
    m->worldUVUnits = units;
    return m;
}

// Builds the block; returns the number of meshes.
int buildHouse(Engine& e) {
    Scene& s = e.scene();
    Scene::BuildScope scope(s);
    auto floor = look("planks", {0.55f, 0.40f, 0.28f, 1}, 3);
    auto wall = look("wallpaper", {0.55f, 0.45f, 0.40f, 1}, 3);
    auto plaster = look("plaster", {0.78f, 0.74f, 0.66f, 1}, 4);
    auto wood = look("wood", {0.45f, 0.30f, 0.20f, 1}, 1);
    auto fabric = look("fabric", {0.45f, 0.20f, 0.20f, 1}, 1);
    int count = 0;
    // Places one mesh and counts it. The furniture loop below ends on this count, so meshes have
    // to be added through here.
    auto put = [&](MeshPtr mesh, const MaterialPtr& mat, Vec3 pos, Vec3 scale, float yaw = 0) {
        GameObject* o = s.createObject("m");
        o->transform().setPosition(pos);
        o->transform().setEulerAngles({0, yaw, 0});
        o->transform().setLocalScale(scale);
        o->addComponent<MeshRenderer>(std::move(mesh), mat);
        count++;
    };
    // 30 x 30 floor tiles of 2 m: 900.
    for (int z = 0; z < 30; z++)
        for (int x = 0; x < 30; x++) put(meshes::box(), floor, {x * 2.0f - 30, -0.1f, z * 2.0f - 30}, {2, 0.2f, 2});
    // Walls every 6 m in both directions, in 2 m pieces with a door gap now and then: 600.
    int walls = 0;
    // Even lines skip 10 of their 30 places and lay 40 pieces, odd lines lay 60. Ten lines come to
    // 500, so the loops run out before the cap of 600.
    for (int line = 0; line < 10 && walls < 600; line++) {
        for (int k = 0; k < 30 && walls < 600; k++) {
            if (k % 3 == 1 && line % 2 == 0) continue;  // doorways
            // a is the line's fixed coordinate, from -27 to 27, and b runs along it from -29 to
            // 29. The two calls swap them, which gives one wall in each direction.
            float a = line * 6.0f - 27, b = k * 2.0f - 29;
            put(meshes::box(), line % 2 ? wall : plaster, {a, 1.5f, b}, {0.2f, 3, 2});
            put(meshes::box(), line % 2 ? plaster : wall, {b, 1.5f, a}, {2, 3, 0.2f});
            walls += 2;
        }
    }
    // Furniture until 3,000: chests, table legs, stools, round knobs.
    uint32_t h = 12345;
    // A xorshift generator with a fixed seed, so every run builds the same house. The low 16 bits
    // are scaled to 0 to 1, both ends included.
    auto rnd = [&] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return (h & 0xFFFF) / 65535.0f;
    };
    while (count < 3000) {
        Vec3 p{rnd() * 58 - 29, 0, rnd() * 58 - 29};
        float r = rnd();
        // One draw picks the kind: 40% chests, 30% legs, 20% fabric boxes, 10% knobs. The cylinder
        // mesh is 2 units high, so a y scale of 0.35 makes it 0.7 high and y = 0.35 stands it on
        // the floor.
        if (r < 0.4f) put(meshes::box(), wood, p + Vec3(0, 0.4f, 0), {0.8f, 0.8f, 0.5f}, rnd() * 360);
        else if (r < 0.7f) put(meshes::cylinder(), wood, p + Vec3(0, 0.35f, 0), {0.1f, 0.35f, 0.1f});
        else if (r < 0.9f) put(meshes::box(), fabric, p + Vec3(0, 0.25f, 0), {0.9f, 0.5f, 1.8f}, rnd() * 360);
        else put(meshes::sphere(), wood, p + Vec3(0, 0.9f, 0), {0.25f, 0.25f, 0.25f});
    }
    // Two rows of four lamps 6 units apart. The integer division i / 4 picks the row: i = 5 lands
    // at x = -3, z = 3.
    for (int i = 0; i < 8; i++) {
        GameObject* o = s.createObject("lamp");
        o->transform().setPosition({(i % 4) * 6.0f - 9, 2.4f, (i / 4) * 6.0f - 3});
        Light* l = o->addComponent<Light>();
        l->color = {1.0f, 0.8f, 0.55f};
        l->intensity = 1.2f;
        l->range = 9;
    }
    GameObject* cam = s.createObject("Main Camera");
    cam->transform().setPosition({0.5f, 1.6f, 0.5f});
    Camera* c = cam->addComponent<Camera>();
    // The camera stands near the middle and the farthest floor corner is about 45 units away, so
    // the far plane cuts nothing off the block.
    c->farClipPlane = 60;
    return count;
}

// Times whole frames, drawing included. The window is declared before the engine because the
// renderer is given its address: locals are destroyed in reverse order, so the window goes last.
void renderHouse(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    Window window;
    std::string error;
    if (!window.open({"render_bench", 1280, 720, false, false}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    EngineConfig cfg;
    cfg.headless = false;
    Engine engine(cfg);
    Renderer& r = engine.addService<Renderer>(&window);
    r.setQualityLevel(static_cast<int>(state.range(0)));
    RenderSettings& rs = r.settings();
    rs.fog = true;
    rs.fogColor = {0.04f, 0.04f, 0.05f, 1};
    rs.fogStartDistance = 2;
    rs.fogEndDistance = 25;
    const int meshes = buildHouse(engine);
    // With vsync on, swap could wait for the display, and the loop would measure the refresh rate.
    window.setVSync(0);
    Transform& cam = engine.scene().find("Main Camera")->transform();
    float yaw = 0;
    // Five untimed frames take the one-off work of the first draws out of the result.
    for (int i = 0; i < 5; i++) {
        engine.frame(1.0 / 60);
        window.swap();
    }
    for (auto _ : state) {
        yaw += 1.5f;
        cam.setEulerAngles({5, yaw, 0});
        engine.frame(1.0 / 60);
        // GL may only queue commands. Waiting for them here charges each frame's drawing to its
        // own iteration.
        glFinish();
        window.swap();
    }
    // kIsRate divides the count by the elapsed time: 300 iterations in 3 seconds read as 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = meshes;
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["batches"] = r.stats().staticBatches;
    state.counters["culled"] = r.stats().culled;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
}
// Wall time is the right measure, as GL can work on threads that the main thread's CPU time leaves
// out.
BENCHMARK(renderHouse)->ArgName("quality")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The game scene itself as a player sees it on high quality at 1280x720: the house loaded with every
// standard service, then one view drawn again and again (turning a little each frame) from where a
// player stands in the ground-floor hall (view 0) or in the yard by the gate (view 1). The eye is the
// player camera's own lens; the scene's other cameras and the touch controls are off, and the game is
// not stepped while measuring, so the figure is the drawing alone.
struct Spot {
    Vec3 eye;
    float pitch, yaw;
};
const Spot kSpots[] = {{{20.0f, 3.43f, 2.5f}, 6, 0}, {{20.0f, 3.43f, -22.0f}, 2, 180}};

// One frame drawn and finished: a function of its own, so that callgrind can count a frame's
// instructions, the figure that a busy machine does not change (LP_NUM_THREADS=0 keeps llvmpipe's
// rasterising in this thread; the load runs uninstrumented, so it takes a minute, not ten):
//   LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x720x24" valgrind --tool=callgrind --instr-atstart=no
//     --collect-atstart=no --toggle-collect='*drawAndFinish*' build/release/render_bench
//     --benchmark_filter=GameScene/view:0 --benchmark_min_time=0.1
// and divide the instructions of drawAndFinish (callgrind_annotate --inclusive=yes) by the frames the
// bench says it counted (the benchmark runs its loop more than once when a frame is quick).
[[gnu::noinline]] void drawAndFinish(Renderer& r) {
    r.onDraw();
    glFinish();
}

void renderGameScene(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    Window window;
    std::string error;
    if (!window.open({"render_bench", 1280, 720, false, false}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    EngineConfig cfg;
    cfg.headless = false;
    Engine engine(cfg);
    engine.app().setScreenSize(1280, 720);
    ServiceOptions so;
    so.window = &window;
    so.audio = AudioMode::None;
    addStandardServices(engine, so);
    Renderer& r = engine.service<Renderer>();
    registerContent(engine);
    if (!engine.loadSceneNow("Scene")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    r.setQualityLevel(1);
    window.setVSync(0);
    GameObject* main = engine.scene().find("Main Camera");
    if (!main || !main->getComponent<Camera>()) {
        state.SkipWithError("no Main Camera");
        return;
    }
    const Camera& lens = *main->getComponent<Camera>();
    for (int i = 0; i < Renderer::kSettleFrames + 10; i++) {  // started, and the still furniture batched
        engine.frame(1.0 / 60);
        window.swap();
    }
    if (GameObject* hud = engine.scene().find("HUDCanvas")) hud->setActive(false);
    GameObject* eyeObject = engine.scene().createObject("BenchEye");
    Camera* eye = eyeObject->addComponent<Camera>();
    eye->fieldOfView = lens.fieldOfView;
    eye->nearClipPlane = lens.nearClipPlane;
    eye->farClipPlane = lens.farClipPlane;
    eye->clearFlags = lens.clearFlags;
    eye->backgroundColor = lens.backgroundColor;
    eye->cullingMask = lens.cullingMask;
    for (int i = 0; i < 2; i++) engine.frame(1.0 / 60);  // the eye wakes
    for (const auto& o : engine.scene().objects())
        for (Camera* c : o->getComponents<Camera>())
            if (c != eye) c->setEnabled(false);
    const Spot& spot = kSpots[state.range(0)];
    float yaw = spot.yaw;
    const char* shot = std::getenv("MOAT_BENCH_SHOT");
    // A few frames from the spot first: what comes into view is uploaded, and the driver compiles the
    // shader variants it needs, before anything is counted.
    eyeObject->transform().setPositionAndRotation(spot.eye, euler(spot.pitch, spot.yaw, 0));
    for (int i = 0; i < 3; i++) {
        drawAndFinish(r);
        window.swap();
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        yaw += 0.5f;
        if (yaw > spot.yaw + 20) yaw = spot.yaw - 20;
        eyeObject->transform().setPositionAndRotation(spot.eye, euler(spot.pitch, yaw, 0));
        drawAndFinish(r);
        window.swap();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    static long counted = 0;
    counted += static_cast<long>(state.iterations());
    std::fprintf(stderr, "render_bench: %ld frames of view %d counted so far\n", counted, static_cast<int>(state.range(0)));
    if (shot) {
        // The view itself, looked at to check a change kept the picture.
        eyeObject->transform().setPositionAndRotation(spot.eye, euler(spot.pitch, spot.yaw, 0));
        r.requestScreenshot(std::string(shot) + (state.range(0) == 0 ? "-hall.png" : "-yard.png"));
        r.onDraw();
        window.swap();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["culled"] = r.stats().culled;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    // How many lights the lit draws of the view add up per fragment, on average.
    const FramePlan plan = r.plan(*eye, 1280.0f / 720.0f);
    double lights = 0, lit = 0;
    for (const DrawItem& it : plan.items) {
        if (it.kind == DrawItem::Kind::Particles || it.kind == DrawItem::Kind::Line) continue;
        lights += it.lightCount;
        lit += 1;
    }
    state.counters["lightsPerDraw"] = lit > 0 ? lights / lit : 0;
}
BENCHMARK(renderGameScene)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The CPU half alone (moved-object scan, batches, culling, light picking, sorting), no GL.
void planHouse(benchmark::State& state) {
    Engine engine;
    // The renderer gets no window here. The timed loop covers engine.frame as well as plan.
    Renderer& r = engine.addService<Renderer>();
    buildHouse(engine);
    engine.frame(1.0 / 60);
    Camera* cam = engine.scene().find("Main Camera")->getComponent<Camera>();
    float yaw = 0;
    for (auto _ : state) {
        yaw += 1.5f;
        cam->transform().setEulerAngles({5, yaw, 0});
        engine.frame(1.0 / 60);
        // The same 16:9 shape as the 1280x720 window above.
        FramePlan p = r.plan(*cam, 16.0f / 9.0f);
        benchmark::DoNotOptimize(p.items.data());
    }
}
BENCHMARK(planHouse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

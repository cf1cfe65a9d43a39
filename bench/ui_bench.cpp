// The UI's per-frame work on a busy game screen: laying out and building the draw list of a canvas of
// controls and hint texts, and hit-testing pointers against it.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"

namespace {

using namespace moat;

// Building a Screen does all the setup, so each benchmark makes one before its loop and times only
// the UI call. engine must stay declared before ui, which refers to a service that engine creates.
struct Screen {
    Engine engine;
    UI& ui;
    Screen() : ui(engine.addService<UI>()) {
        engine.app().setScreenSize(1280, 720);
        Scene& s = engine.scene();
        GameObject* canvas = createCanvas(s, "Canvas");
        // 12 panels of 20 buttons with a label each, and 40 hint texts.
        for (int p = 0; p < 12; p++) {
            GameObject* panel = createUIObject(s, std::string("Panel").append(std::to_string(p)), canvas);
            auto* prt = panel->getComponent<RectTransform>();
            prt->stretch();
            panel->addComponent<UIImage>()->setColor({0, 0, 0, 0.2f});
            for (int b = 0; b < 20; b++) {
                GameObject* btn = createUIObject(s, "Button", panel);
                auto* rt = btn->getComponent<RectTransform>();
                // With both anchors on the same point the rect doesn't stretch with its parent, so
                // sizeDelta is the button's actual size.
                rt->anchorMin = rt->anchorMax = {0, 0};
                // Columns run from 60 to 60 + 60 * 19 = 1200 and rows from 60 to 60 + 50 * 11 =
                // 610. Pitches of 60 and 50 leave a gap of 10 between buttons of 50 by 40.
                rt->anchoredPosition = {60.0f + 60 * b, 60.0f + 50 * p};
                rt->sizeDelta = {50, 40};
                btn->addComponent<UIImage>();
                btn->addComponent<Button>();
                GameObject* label = createUIObject(s, "Label", btn);
                label->getComponent<RectTransform>()->stretch();
                auto* t = label->addComponent<Text>();
                t->setText(std::string("B").append(std::to_string(b)));
                t->fontSize = 18;
                t->alignment = TextAnchor::MiddleCenter;
            }
        }
        // No position is set for the hints, so all 40 lie on top of one another.
        for (int h = 0; h < 40; h++) {
            GameObject* hint = createUIObject(s, "Hint", canvas);
            hint->getComponent<RectTransform>()->sizeDelta = {600, 80};
            auto* t = hint->addComponent<Text>();
            t->setText("You need something to cut the rope with");
            t->fontSize = 28;
        }
        // One whole frame runs here, so the new objects have been through it before anything is
        // measured.
        engine.frame(1.0 / 60);
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.ui.buildDrawList();
        benchmark::DoNotOptimize(screen.ui.drawList()->quads.size());
    }
    // Read once after the loop, this is the size of the last list built, not a sum over the
    // iterations.
    state.counters["quads"] = static_cast<double>(screen.ui.drawList()->quads.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Screen screen;
    float x = 0;
    for (auto _ : state) {
        // The pointer moves 7 units a call along one line at height 300. It reaches 183 * 7 =
        // 1281, goes back to 0 and starts over, so the time averages 184 positions.
        x = x > 1280 ? 0 : x + 7;
        benchmark::DoNotOptimize(screen.ui.raycast({x, 300}));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

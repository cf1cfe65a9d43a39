#include "content/scenes/demo.h"

#include <cstdio>

#include "engine/app/engine.h"

namespace moat {

namespace {

class DemoLamp : public Behaviour {
public:
    Ref<GameObject> bulb;
    int flickers = 0;

    void start() override { startSequence(flicker(), "flicker"); }

    Sequence flicker() {
        for (int i = 0; i < 3; i++) {
            co_await wait(1.0);
            bulb->setActive(true);
            std::printf("demo: %.2f s  the lamp comes on\n", time().time());
            co_await wait(0.5);
            bulb->setActive(false);
            flickers++;
            std::printf("demo: %.2f s  the lamp goes out (%d)\n", time().time(), flickers);
        }
    }
};

class DemoVisits : public Behaviour {
public:
    void start() override {
        int visits = prefs().getInt("DemoVisits") + 1;
        prefs().setInt("DemoVisits", visits);
        std::printf("demo: this is visit %d to the demo room (stored setting DemoVisits)\n", visits);
    }
};

class DemoClock : public Behaviour {
public:
    int frames = 0;
    void update() override { frames++; }
    void onDestroy() override { std::printf("demo: the clock saw %d frames\n", frames); }
    void start() override {
        invokeRepeating("tick", 2.0, 2.0, [this] {
            int draw = random().range(1, 6);
            trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "tick").field("draw", draw); });
            std::printf("demo: %.2f s  tick (random draw %d)\n", time().time(), draw);
        });
    }
};

}  // namespace

void registerDemoScene(Engine& engine) {
    engine.app().registerScene("Demo", [](Engine& e) {
        Scene& s = e.scene();
        GameObject* room = s.createObject("DemoRoom");
        GameObject* lamp = s.createObject("Lamp", &room->transform());
        GameObject* bulb = s.createObject("Bulb", &lamp->transform());
        bulb->setActive(false);
        lamp->addComponent<DemoLamp>()->bulb = bulb;
        room->addComponent<DemoVisits>();
        room->addComponent<DemoClock>();
    });
}

}  // namespace moat

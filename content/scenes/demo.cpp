/*
 * Registers the "Demo" scene, whose builder makes a small room with a camera and a lamp and
 * attaches three behaviours. One drives the lamp by a timed sequence, one counts visits in the
 * stored settings, and one counts frames and ticks on a repeating call. They share no state, and
 * each reports on standard output.
 */
#include "content/scenes/demo.h"
#include "content/scenes/room_kit.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace moat {

namespace {

class DemoLamp : public Behaviour {
public:
    Ref<GameObject> bulb;
    int flickers = 0;

    void start() override { startSequence(flicker(), "flicker"); }

    // Each round is 1 s dark and 0.5 s lit: counted from start(), the lamp comes on at about 1.0,
    // 2.5 and 4.0 s, goes out at 1.5, 3.0 and 4.5, then stays dark.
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
        // The first tick comes after 2 s, then one every 2 s. The callback holds a bare `this`, so
        // it must not outlive the component.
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
        // A small dark room: planks underfoot, wallpaper round, a lamp overhead.
        GameObject* room = s.createObject("DemoRoom");
        // The floor's top is at y 0 and the ceiling's underside at 6, which the walls, 6 high and
        // centred at 3, just fill. The south side stays open behind the camera, which looks toward
        // +z.
        texturedBox(s, room, "Floor", {0, -0.05f, 0}, {10, 0.1f, 10}, "planks", {0.6f, 0.45f, 0.32f, 1});
        texturedBox(s, room, "Ceiling", {0, 6.05f, 0}, {10, 0.1f, 10}, "plaster", {0.7f, 0.68f, 0.6f, 1});
        texturedBox(s, room, "NorthWall", {0, 3, 5}, {10, 6, 0.2f}, "wallpaper", {0.5f, 0.42f, 0.38f, 1});
        texturedBox(s, room, "WestWall", {-5, 3, 0}, {0.2f, 6, 10}, "wallpaper", {0.5f, 0.42f, 0.38f, 1});
        texturedBox(s, room, "EastWall", {5, 3, 0}, {0.2f, 6, 10}, "wallpaper", {0.5f, 0.42f, 0.38f, 1});
        texturedBox(s, room, "Table", {0, 1, 2}, {3, 2, 1.6f}, "wood", {0.45f, 0.3f, 0.2f, 1});
        GameObject* eye = s.createObject("DemoCamera");
        eye->transform().setPositionAndRotation({0, 3.4f, -4}, euler(10, 0, 0));
        eye->addComponent<Camera>();
        GameObject* lamp = s.createObject("Lamp", &room->transform());
        lamp->transform().setLocalPosition({0, 5.2f, 1.5f});
        GameObject* bulb = s.createObject("Bulb", &lamp->transform());
        Light* light = bulb->addComponent<Light>();
        light->color = {0.9f, 0.75f, 0.5f};
        light->intensity = 1.2f;
        light->range = 12;
        bulb->setActive(false);
        // The behaviour sits on the lamp, not the bulb, so putting the bulb out does not
        // deactivate the object that runs the sequence.
        lamp->addComponent<DemoLamp>()->bulb = bulb;
        room->addComponent<DemoVisits>();
        room->addComponent<DemoClock>();
    });
}

}  // namespace moat

// The hand's cost per frame: the pick-up controller's aim in a room of 200 items and walls (one ray,
// the item rows, the texts), and a drop of a copy that lands and alarms. Goal: the aim under 5 us.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/items/hand_object_falls.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"

namespace moat {
namespace {

const char* const kTags[] = {"gatefuse", "teddy", "matches", "firewood", "vas", "vas2", "safekey", "coconut"};

struct Room {
    Engine engine;
    GameObject* cam = nullptr;
    PickUpSystem* pick = nullptr;
    InventorySystem* inv = nullptr;

    Room() {
        addStandardServices(engine);
        Scene& s = engine.scene();
        Scene::BuildScope scope(s);
        GameObject* floor = s.createObject("Floor");
        floor->setTag("floor");
        floor->transform().setPosition({0, -0.1f, 0});
        floor->addComponent<BoxCollider>()->setSize({200, 0.2f, 200});
        // Items and walls on a ring round the eye, so every bearing aims at one of them.
        for (int i = 0; i < 200; i++) {
            GameObject* o = s.createObject(i % 2 ? "Thing" : "PL2_InnerwallPL2");
            o->setTag(i % 2 ? kTags[(i / 2) % 8] : "Untagged");
            const float a = static_cast<float>(i) * 1.8f;
            o->transform().setPosition(Vec3(0, 1.5f, 0) + euler(0, a, 0) * vec3::forward * 3.0f);
            o->addComponent<BoxCollider>()->setSize({0.2f, 0.4f, 0.2f});
        }
        cam = s.createObject("Main Camera");
        cam->transform().setPosition({0, 1.5f, 0});
        GameObject* ray = s.createObject("SeeRay", &cam->transform());
        GameObject* drop = s.createObject("dropPoint", &cam->transform());
        drop->transform().setLocalPosition({0, -0.6f, 1.2f});
        GameObject* gc = s.createObject("GameController");
        inv = gc->addComponent<InventorySystem>();
        inv->dropPoint = drop;
        inv->dropForce = 100;
        inv->newvas = Prefab{"Vase1", [](Scene& sc) {
                                 Scene::BuildScope in(sc);
                                 GameObject* o = sc.createObject("Vase1");
                                 o->setTag("vas");
                                 o->addComponent<Rigidbody>()->setMass(1);
                                 o->addComponent<BoxCollider>()->setSize({0.3f, 0.5f, 0.3f});
                                 GameObject* ear = sc.createObject("FallTrigger", &o->transform());
                                 ear->setLayer(kIgnoreRaycastLayer);
                                 auto* t = ear->addComponent<BoxCollider>();
                                 t->setSize({0.5f, 0.7f, 0.5f});
                                 t->setIsTrigger(true);
                                 ear->addComponent<HandObjectFalls>()->ParentObject = o;
                                 return o;
                             }};
        GameObject* holder = s.createObject("handHolder", &cam->transform());
        holder->addComponent<AudioSource>();
        pick = holder->addComponent<PickUpSystem>();
        pick->gameController = gc;
        pick->SeeRay = ray;
        for (const char* n : {"pickUpButton", "dropButton", "mittenRing"}) s.createObject(n)->setActive(false);
        pick->pickUpButton = s.find("pickUpButton");
        pick->dropObjectButton = s.find("dropButton");
        pick->mittenRing = s.find("mittenRing");
        pick->vasText = s.createObject("vasText");
        pick->teddyText = s.createObject("teddyText");
    }
};

// One aim a call, sweeping the bearing so the ray meets items, walls and gaps in turn.
void BM_AimAmongItems(benchmark::State& state) {
    Room r;
    r.engine.frame(1.0 / 60.0);
    float bearing = 0;
    for (auto _ : state) {
        bearing += 0.7f;
        r.cam->transform().setRotation(euler(0, bearing, 0));
        r.pick->update();
    }
}
BENCHMARK(BM_AimAmongItems)->Unit(benchmark::kMicrosecond);

// A drop and its second of flight and landing, frame by frame: the copy, its push, the landing and
// the alarm (no listener here, so the alarm writes nothing).
void BM_DropAndLand(benchmark::State& state) {
    Room r;
    r.engine.frame(1.0 / 60.0);
    for (auto _ : state) {
        r.inv->handvas = true;
        r.inv->CheckInventory();
        for (int i = 0; i < 60; i++) r.engine.frame(1.0 / 60.0);
        state.PauseTiming();
        r.engine.scene().destroy(r.inv->dropObject.get());
        r.engine.frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropAndLand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moat
BENCHMARK_MAIN();

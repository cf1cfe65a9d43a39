// The slingshot and its stones: the stone in flight and the stone to take, the spawn areas of the
// yard and the attic, the slingshot's controller on "GameController" with the HUD's fire button,
// ready lamps and stone icons, the slingshot's pull and fit in the hand, and the motion detector that
// a stone breaks.
#include "content/scenes/house/wire_slingshot.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/props/destroy_mot_dec.h"
#include "game/weapons/slingshot.h"
#include "game/world/machinery.h"

namespace moat::house {

namespace {

// A fired stone covers 0.6 a physics step: it reaches the far targets of the gallery in a third of a
// second, straight, and is gone 90 units out.
constexpr float kStoneSpeed = 30;
// The first stone of an area 5 s after it is shown, then one a minute.
constexpr float kSpawnStart = 5;
constexpr float kSpawnEvery = 60;
// Where the stone leaves the eye: on the line of the aim, a hand's breadth ahead, still inside the
// player's own room (his capsule keeps walls further off than that), so that a stone fired with the
// face to a wall strikes the wall instead of starting behind it. The stone strikes nothing of the
// player's own.
constexpr float kShootAhead = 0.15f;

constexpr Vec4 kStoneGrey{0.52f, 0.50f, 0.46f, 1};

}  // namespace

Prefab stoneHitTemplate() {
    return Prefab{"stoneHit", [](Scene& s) {
                      GameObject* o = s.createObject("stoneHit");
                      GameObject* puff = s.createObject("dust", &o->transform());
                      puff->transform().setLocalScale(Vec3(0.12f));
                      puff->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("fade", {0.55f, 0.52f, 0.46f, 0.6f}));
                      auto* a = puff->addComponent<Animation>();
                      a->addClip(ClipBuilder("dust", 0.5f)
                                     .once()
                                     .linear()
                                     .property("Material.color.a", {{0, 0.6f}, {0.5f, 0.0f}})
                                     .scale("", {{0, Vec3(0.12f)}, {0.5f, Vec3(0.5f)}}));
                      a->playAutomatically = true;
                      auto* knock = o->addComponent<AudioSource>();
                      knock->setClip(sounds::get("thud_soft"));
                      knock->setSpatialBlend(1.0f);
                      knock->setMinDistance(2.0f);
                      knock->setMaxDistance(25.0f);
                      knock->setVolume(0.7f);
                      knock->playOnAwake = true;
                      return o;
                  }};
}

// Tagged "arrow": what the targets, plates, traps, the crow and the rats react to. Its only collider
// is its trigger, on the layer the rays pass over.
Prefab firedStoneTemplate(Prefab hit) {
    return Prefab{"StoneShoot", [hit](Scene& s) {
                      GameObject* o = s.createObject("StoneShoot");
                      o->setTag("arrow");
                      o->setLayer(kIgnoreRaycastLayer);
                      o->addComponent<Rigidbody>()->setIsKinematic(true);
                      auto* c = o->addComponent<CapsuleCollider>();
                      c->setIsTrigger(true);
                      c->setRadius(StoneProjectileMoves::kRadius);
                      c->setDirection(2);
                      c->setHeight(2 * StoneProjectileMoves::kRadius);
                      GameObject* look = s.createObject("StoneShootModel", &o->transform());
                      look->transform().setLocalScale({0.13f, 0.10f, 0.12f});
                      look->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("lit", kStoneGrey));
                      auto* m = o->addComponent<StoneProjectileMoves>();
                      m->speed = kStoneSpeed;
                      m->hitPrefab = hit;
                      o->addComponent<StoneHitTrigger>();
                      return o;
                  }};
}

namespace {

// A stone to take: a flat pebble that drops where it appears and lies still (it does not roll).
Prefab lyingStoneTemplate(const std::string& name) {
    return Prefab{name, [name](Scene& s) {
                      GameObject* o = s.createObject(name);
                      o->setTag("stone");
                      auto* body = o->addComponent<Rigidbody>();
                      body->setMass(0.3f);
                      body->setDrag(0.5f);
                      body->setAngularDrag(5.0f);
                      // A little larger than the pebble, so that the aim finds it on the ground.
                      o->addComponent<BoxCollider>()->setSize({0.3f, 0.14f, 0.26f});
                      GameObject* look = s.createObject(name + "Model", &o->transform());
                      look->transform().setLocalScale({0.22f, 0.12f, 0.18f});
                      look->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("lit", kStoneGrey));
                      return o;
                  }};
}

// The slingshot in the hand: held up before the aim, its fork standing, a little left of where the
// other items ride so that the fire button does not cover it.
constexpr Vec3 kHeldShift{-0.32f, 0.16f, 0.0f};  // world units, from the hand's slot
constexpr Vec3 kHeldTurn{-80, 0, 0};             // the fork up, the band facing the eye

// Pulled back and let go; a stone fitted (a small dip and back).
void handClips(GameObject* held) {
    held->transform().setLocalPosition(held->transform().localPosition() + kHeldShift / rig::kBodyScale);
    held->transform().setLocalRotation(eulerToQuat(kHeldTurn));
    Animation* a = animationOn(held);
    const Vec3 rest = held->transform().localPosition();
    const Vec3 e = kHeldTurn;
    a->addClip(ClipBuilder("slingshotShoot", 0.35f)
                   .once()
                   .position("", {{0, rest}, {0.04f, rest + Vec3(0, 0.02f, 0.10f)}, {0.35f, rest}})
                   .rotation("", {{0, e}, {0.04f, e + Vec3(-10, 0, 0)}, {0.35f, e}}));
    a->addClip(ClipBuilder("slingshotReload", 0.4f)
                   .once()
                   .position("", {{0, rest}, {0.15f, rest + Vec3(0, -0.06f, -0.04f)}, {0.4f, rest}})
                   .rotation("", {{0, e}, {0.15f, e + Vec3(12, 0, 0)}, {0.4f, e}}));
}

void wireSpawners(Scene& scene) {
    Wiring w(scene);
    for (const char* area : {"SS1", "SS2", "SS3"}) {
        GameObject* o = w.need(area, "stone spawn area");
        if (!o) continue;
        auto* sp = o->addComponent<StoneSpawner>();
        const std::string name = std::string(area) + "Stone";
        if (!scene.prefab(name)) scene.addPrefab(lyingStoneTemplate(name));
        sp->stone = *scene.prefab(name);
        sp->center = o->transform().position();
        if (const Shape* shape = o->getComponent<Shape>()) sp->size = shape->size;
        sp->timerStart = kSpawnStart;
        sp->timer = kSpawnEvery;
    }
}

// A stone that breaks the motion detector on the cellar's east wall.
void wireDetector(Scene& scene) {
    Wiring w(scene);
    GameObject* md = w.need("MD1", "motion detector");
    if (!md) return;
    Ref<DestroyMotDec> broken = md->getComponent<DestroyMotDec>();
    // The stone's volume rides on the whole detector, so that the broken one no longer takes stones.
    if (Transform* call = md->transform().find("Dec/stoneHitCall"))
        call->gameObject().addComponent<stoneHitCall>()->call = [broken] {
            DestroyMotDec* d = broken.get();
            if (!d) return;
            d->destroyDec();
            d->trace().emit(TraceCat::Game, [] { return TraceData().field("event", "motionDetector").field("state", "broken"); });
        };
}

}  // namespace

void wireSlingshot(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    Scene::BuildScope scope(scene);
    GameObject* gc = w.need("GameController", "GameController");
    GameObject* camera = w.need("Main Camera", "camera");
    if (!gc || !camera) return;

    if (!scene.prefab("stoneHit")) scene.addPrefab(stoneHitTemplate());
    if (!scene.prefab("StoneShoot")) scene.addPrefab(firedStoneTemplate(*scene.prefab("stoneHit")));

    // Stones leave along the line of the view, from just in front of the eye.
    GameObject* point = scene.createObject("slingshotShootPoint", &camera->transform());
    point->setLayer(camera->layer());
    point->transform().setLocalPosition({0, 0, kShootAhead / rig::kBodyScale});

    auto* s = gc->addComponent<CheckSlingshot>();
    s->GameController = gc;
    s->stone1Pic = w.need("stone1Pic", "stone1Pic");
    s->stone2Pic = w.need("stone2Pic", "stone2Pic");
    s->stone3Pic = w.need("stone3Pic", "stone3Pic");
    s->SlingshotReady = w.need("SlingshotReady", "SlingshotReady");
    s->SlingshotNotReady = w.need("SlingshotNotReady", "SlingshotNotReady");
    s->soundHolder = w.need("soundHolder", "soundHolder");
    s->shootPoint = point;
    s->stone = *scene.prefab("StoneShoot");
    if (GameObject* held = w.need("slingshotHand", "slingshotAnim")) {
        handClips(held);
        s->slingshotAnim = held;
    }
    if (GameObject* button = w.need("shootButton", "shootButton")) {
        s->shootButton = button;
        auto* b = button->addComponent<shootSlingshotButton>();
        b->shootHolder = gc;
        b->btn1 = button;
        if (auto* inv = gc->getComponent<InventorySystem>()) inv->slingshotButton = button;
        if (auto* pick = scene.findComponent<PickUpSystem>(true)) pick->slingshotButton = button;
    }

    wireSpawners(scene);
    wireDetector(scene);
}

}  // namespace moat::house

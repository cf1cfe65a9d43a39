// The trailer shot, a scene of its own ("Trailer", run with --scene Trailer): the old woman comes
// down the upper hall towards a low camera in slow motion while the old man waits at the far end;
// then the clock runs at full speed from a high camera behind, the title shows, and the menu follows.
#include <memory>

#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/scenes/frontend.h"
#include "content/scenes/room_kit.h"
#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/frontend/start_trailer.h"

namespace moat {

namespace {

constexpr Vec3 kHerStart{0, 0, 20};
constexpr float kWalkSpeed = 2.0f;  // her "Walk" covers 2 units per second of clip
constexpr double kWalkFor = 11.0;   // game seconds: the slow shot and the fast one

// Puts the title up a while after the second camera takes over, then ends on the menu.
class TrailerCut : public Behaviour {
public:
    Ref<GameObject> Cam2, title;
    double titleAfter = 2.5, menuAfter = 6.0;

    void start() override { startSequence(cut(), "TrailerCut"); }

private:
    Sequence cut() {
        co_await until([this] { return !Cam2 || Cam2->activeSelf(); });
        co_await wait(titleAfter);
        if (GameObject* t = title.get()) t->setActive(true);
        co_await wait(menuAfter - titleAfter);
        app().loadScene("Menu");
    }
};

GameObject* camera(Scene& s, const char* name, Vec3 pos, Vec3 angles, float fov) {
    GameObject* o = s.createObject(name);
    o->transform().setPositionAndRotation(pos, euler(angles.x, angles.y, angles.z));
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = fov;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.01f, 0.01f, 0.012f, 1};
    return o;
}

Light* lamp(Scene& s, const char* name, Vec3 pos, Vec3 color, float intensity, float range) {
    GameObject* o = s.createObject(name);
    o->transform().setPosition(pos);
    Light* l = o->addComponent<Light>();
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
}

void buildHall(Scene& s) {
    GameObject* hall = s.createObject("TrailerHall");
    const Vec4 paper{0.34f, 0.27f, 0.30f, 1}, wood{0.30f, 0.20f, 0.14f, 1};
    texturedBox(s, hall, "Floor", {0, -0.05f, 9}, {8, 0.1f, 40}, "planks", {0.42f, 0.32f, 0.24f, 1});
    texturedBox(s, hall, "Ceiling", {0, 7.05f, 9}, {8, 0.1f, 40}, "plaster", {0.45f, 0.43f, 0.40f, 1});
    texturedBox(s, hall, "LeftWall", {-4.1f, 3.5f, 9}, {0.2f, 7, 40}, "wallpaper", paper);
    texturedBox(s, hall, "RightWall", {4.1f, 3.5f, 9}, {0.2f, 7, 40}, "wallpaper", paper);
    texturedBox(s, hall, "EndWall", {0, 3.5f, 29}, {8, 7, 0.2f}, "wallpaper", paper);
    texturedBox(s, hall, "LeftWainscot", {-3.95f, 0.8f, 9}, {0.1f, 1.6f, 40}, "wood", wood);
    texturedBox(s, hall, "RightWainscot", {3.95f, 0.8f, 9}, {0.1f, 1.6f, 40}, "wood", wood);
    // Doors along both sides, one left ajar into the dark.
    for (float z : {4.0f, 12.0f, 20.0f}) {
        texturedBox(s, hall, "LeftDoor", {-3.95f, 2.45f, z}, {0.12f, 4.9f, 2.3f}, "wood", {0.26f, 0.17f, 0.12f, 1});
        texturedBox(s, hall, "RightDoor", {3.95f, 2.45f, z + 3}, {0.12f, 4.9f, 2.3f}, "wood", {0.26f, 0.17f, 0.12f, 1});
    }
    GameObject* ajar = texturedBox(s, hall, "AjarDoor", {-3.2f, 2.45f, 12.9f}, {0.12f, 4.9f, 2.3f}, "wood",
                                   {0.26f, 0.17f, 0.12f, 1});
    ajar->transform().setLocalRotation(euler(0, -35, 0));
    texturedBox(s, hall, "HallTable", {3.2f, 1.1f, 8}, {1.1f, 2.2f, 2.4f}, "wood", wood);
    texturedBox(s, hall, "Painting", {3.95f, 4.4f, 16}, {0.08f, 1.8f, 1.4f}, "wood", {0.20f, 0.16f, 0.12f, 1});

    // Weak bulbs down the hall, warmest near the camera, and a cold spill at the far end.
    lamp(s, "HallLamp1", {0, 6.3f, 2}, {1.0f, 0.70f, 0.42f}, 1.3f, 10);
    lamp(s, "HallLamp2", {0, 6.3f, 13}, {1.0f, 0.66f, 0.38f}, 1.0f, 10);
    lamp(s, "HallLamp3", {0, 6.3f, 24}, {0.50f, 0.56f, 0.80f}, 0.9f, 11);
}

void buildTrailer(Engine& e) {
    Scene& s = e.scene();
    if (Renderer* r = e.findService<Renderer>()) {
        RenderSettings& rs = r->settings();
        rs.ambientLight = {0.045f, 0.04f, 0.045f};
        rs.fog = true;
        rs.fogColor = {0.02f, 0.02f, 0.025f, 1};
        rs.fogStartDistance = 8;
        rs.fogEndDistance = 34;
        rs.skyColor = rs.fogColor;
        rs.exposure = 1.9f;
    }
    if (Navigation* n = e.findService<Navigation>()) n->setAgentTypes(characters::agentTypes());
    buildHall(s);

    // The old woman walks the length of the hall at her walking pace, feet matching the floor.
    GameObject* her = characters::buildOldWoman(s, kHerStart, 180, false);
    // Her path is a clip here, not the navigation's.
    if (auto* agent = her->getComponent<NavMeshAgent>()) agent->setEnabled(false);
    const Vec3 herEnd = kHerStart - Vec3(0, 0, kWalkSpeed * static_cast<float>(kWalkFor));
    auto* path = her->addComponent<Animation>();
    path->addClip(ClipBuilder("trailerApproach", static_cast<float>(kWalkFor))
                      .once()
                      .linear()
                      .position("", {{0, kHerStart}, {static_cast<float>(kWalkFor), herEnd}}));
    path->playAutomatically = true;
    path->defaultClip = "trailerApproach";
    path->play("trailerApproach");
    if (GameObject* h = characters::part(her, "animationHolder"))
        if (auto* a = h->getComponent<Animation>()) {
            a->defaultClip = "Walk";
            a->playAutomatically = true;
            a->play("Walk");
        }
    // The old man waits at the far end; the third one stands in the open doorway.
    GameObject* him = characters::buildOldMan(s, {1.6f, 0, 25.5f}, 190, false);
    if (GameObject* h = characters::part(him, "animationHolder"))
        if (auto* a = h->getComponent<Animation>()) a->play("idle");
    GameObject* third = characters::buildVorthessa(s, {-3.3f, 0, 14.2f}, 120, false);
    if (GameObject* body = characters::part(third, "Vorthessa"))
        if (auto* rb = body->getComponent<Rigidbody>()) rb->setIsKinematic(true);

    // Low and close, looking up at her as she comes; then high and behind, down the whole hall.
    GameObject* cam1 = camera(s, "Cam1", {0.4f, 1.5f, 1.5f}, {-7, 0, 0}, 50);
    auto* dolly = cam1->addComponent<Animation>();
    dolly->addClip(ClipBuilder("dolly", static_cast<float>(StartTrailer::kSlowFor))
                       .once()
                       .linear()
                       .position("", {{0, {0.4f, 1.5f, 1.5f}}, {static_cast<float>(StartTrailer::kSlowFor), {0.4f, 1.4f, 0.6f}}}));
    dolly->playAutomatically = true;
    dolly->defaultClip = "dolly";
    dolly->play("dolly");
    GameObject* cam2 = camera(s, "Cam2", {2.2f, 5.6f, -9.5f}, {13, -5, 0}, 58);
    cam2->setActive(false);
    GameObject* ears = s.createObject("TrailerListener");
    ears->transform().setPosition({0, 3, 0});
    ears->addComponent<AudioListener>();
    GameObject* music = s.createObject("TrailerMusic");
    auto* src = music->addComponent<AudioSource>();
    src->setClip(sounds::get("music_hunt"));
    src->setLoop(true);
    src->setVolume(0.6f);
    src->setSpatialBlend(0);
    src->playOnAwake = true;

    GameObject* canvas = createCanvas(s, "TrailerCanvas");
    GameObject* title = createUIObject(s, "TrailerTitle", canvas);
    title->getComponent<RectTransform>()->stretch();
    auto* words = title->addComponent<Text>();
    words->setText("MOATHOUSE");
    words->fontSize = 132;
    words->alignment = TextAnchor::MiddleCenter;
    words->setColor({0.78f, 0.10f, 0.08f, 1});
    title->setActive(false);

    GameObject* director = s.createObject("TrailerDirector");
    auto* slow = director->addComponent<StartTrailer>();
    slow->Cam1 = cam1;
    slow->Cam2 = cam2;
    auto* cut = director->addComponent<TrailerCut>();
    cut->Cam2 = cam2;
    cut->title = title;
}

}  // namespace

void registerTrailerScene(Engine& engine) {
    engine.app().registerScene("Trailer", [](Engine& e) { buildTrailer(e); });
}

}  // namespace moat

#include "content/scenes/gameover/game_over_films.h"

#include <string>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/scenes/house/house.h"
#include "content/scenes/wiring.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/run/end_day.h"
#include "game/run/player_dead.h"
#include "game/run/start_new_day.h"

namespace moat::gameover {

namespace {

using characters::part;
using characters::detail::glowing;
using characters::detail::lit;
using characters::detail::PoseClip;

GameObject* object(Scene& s, const std::string& name, GameObject* parent, Vec3 world = Vec3(0)) {
    GameObject* o = s.createObject(name, parent ? &parent->transform() : nullptr);
    o->transform().setPosition(world);
    return o;
}

GameObject* point(Scene& s, const std::string& name, GameObject* parent, Vec3 at, float yaw) {
    GameObject* o = object(s, name, parent, at);
    o->transform().setRotation(euler(0, yaw, 0));
    return o;
}

// A film camera on `o`, looking toward `lookAt`, over the player's own camera.
GameObject* camera(Scene&, GameObject* o, Vec3 lookAt, float fov) {
    o->transform().lookAt(lookAt);
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = fov;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 200;
    cam->depth = 2;
    return o;
}

Light* lamp(Scene& s, const std::string& name, GameObject* parent, Vec3 at, Vec3 color, float intensity, float range) {
    auto* l = object(s, name, parent, at)->addComponent<Light>();
    l->type = LightType::Point;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
}

AudioSource* sound(GameObject* o, const char* clip, bool loop, float volume, float pitch) {
    auto* src = o->addComponent<AudioSource>();
    src->setClip(sounds::get(clip));
    src->setLoop(loop);
    src->setVolume(volume);
    src->setPitch(pitch);
    src->setSpatialBlend(0);
    src->playOnAwake = true;  // sounds each time the film shows it
    return src;
}

// ---- The clips of the films -------------------------------------------------------------------------

// She lifts the stick over the car roof, holds it out, and lets it go (the film shows the stick at
// 7.5 s and drops it at 13 s: the clip's arm is up by then and opens at the release).
void womanClips(GameObject* woman) {
    GameObject* holder = part(woman, "animationHolder");
    if (!holder) return;
    Animation* a = animationOn(holder);
    if (a->getClip("dropDynamite")) return;
    PoseClip c(holder, "dropDynamite", 14.0f);
    c.once()
        .turn(part(woman, "Bip01 Spine"), {{0, {0, 0, 0}}, {3, {-8, 0, 0}}, {14, {-8, 0, 0}}})
        .turn(part(woman, "Bip01 R UpperArm"), {{0, {0, 0, 0}}, {5, {-150, 0, 10}}, {12.8f, {-150, 0, 10}}, {14, {-120, 0, 20}}})
        .turn(part(woman, "Bip01 R Forearm"), {{0, {0, 0, 0}}, {5, {-20, 0, 0}}, {12.8f, {-20, 0, 0}}, {14, {0, 0, 0}}})
        .turn(part(woman, "Bip01 Head"), {{0, {0, 0, 0}}, {4, {-18, 0, 0}}, {14, {-22, 0, 0}}});
    c.builder().clampForever();
    a->addClip(c.build());
}

// He bends to the window and peers in; and, on the roof, brings the gun up and fires.
void manClips(GameObject* man) {
    GameObject* holder = part(man, "animationHolder");
    if (!holder) return;
    Animation* a = animationOn(holder);
    if (!a->getClip("LookInCar")) {
        PoseClip c(holder, "LookInCar", 4.0f);
        c.once()
            .turn(part(man, "granpaSpine"), {{0, {0, 0, 0}}, {2, {28, 0, 0}}, {4, {30, 0, 0}}})
            .turn(part(man, "granpaHead"), {{0, {0, 0, 0}}, {2, {10, 0, 0}}, {3, {10, 15, 0}}, {4, {10, -10, 0}}})
            .turn(part(man, "granpaUpperArmL"), {{0, {0, 0, 0}}, {2, {-50, 0, -10}}, {4, {-50, 0, -10}}});
        c.builder().clampForever();
        a->addClip(c.build());
    }
    if (!a->getClip("shootGun")) {
        PoseClip c(holder, "shootGun", 1.6f);
        c.once()
            .turn(part(man, "granpaUpperArmR"), {{0, {0, 0, 0}}, {0.8f, {-85, 0, 0}}, {1.1f, {-100, 0, 0}}, {1.6f, {-85, 0, 0}}})
            .turn(part(man, "granpaUpperArmL"), {{0, {0, 0, 0}}, {0.8f, {-75, 0, -20}}, {1.6f, {-75, 0, -20}}});
        c.builder().clampForever();
        a->addClip(c.build());
    }
}

// The monster rears and throws its arms forward over the old people.
void monsterClips(GameObject* monster) {
    GameObject* holder = part(monster, "animationHolder");
    if (!holder) return;
    Animation* a = animationOn(holder);
    if (a->getClip("attack")) return;
    PoseClip c(holder, "attack", 1.5f);
    c.once()
        .turn(part(monster, "monsterSpine"), {{0, {0, 0, 0}}, {0.6f, {-25, 0, 0}}, {1.0f, {30, 0, 0}}, {1.5f, {30, 0, 0}}})
        .turn(part(monster, "monsterArmL"), {{0, {0, 0, 0}}, {0.6f, {-140, 0, -20}}, {1.0f, {-60, 0, 0}}, {1.5f, {-60, 0, 0}}})
        .turn(part(monster, "monsterArmR"), {{0, {0, 0, 0}}, {0.6f, {-140, 0, 20}}, {1.0f, {-60, 0, 0}}, {1.5f, {-60, 0, 0}}})
        .turn(part(monster, "monsterJaw"), {{0, {0, 0, 0}}, {0.6f, {30, 0, 0}}, {1.5f, {30, 0, 0}}});
    c.builder().clampForever();
    a->addClip(c.build());
}

// ---- The sceneries ---------------------------------------------------------------------------------

// In the garage, the player sits in the car: the eye in the driver's seat, a camera by the door for
// the blast, the dynamite over the roof, and lamps that keep the two figures readable by night.
void carScene(Scene& s, GameObject* gc) {
    Wiring w(s);
    GameObject* film = object(s, "GameOverSceneCarScene", gc);
    // The garage keeps the film's points; they join the scenery, which shows and hides them.
    if (GameObject* points = w.need("GameOverSceneCarScenePoints", "points")) {
        while (points->transform().childCount() > 0) points->transform().child(0)->setParent(&film->transform(), true);
        s.destroy(points);
    }
    auto adopt = [&](const char* name, Vec3 at, float yaw) {
        GameObject* o = part(film, name);
        return o ? o : point(s, name, film, at, yaw);
    };
    adopt("brimlaStandPoint", {57.5f, 0, 48}, 90);
    adopt("granpaStandPoint", {64.5f, 0, 48}, 270);
    // From the driver's seat, up through the side window at her and the stick in her raised hand.
    camera(s, adopt("playerEyeCam", {60, 2.6f, 49.5f}, 0), {57.5f, 3.25f, 48.3f}, 75);
    GameObject* outside = camera(s, adopt("CamOutsideCar", {61, 5, 42}, 0), {61, 2, 49}, 60);
    outside->setActive(false);
    // A cold work lamp hanging over the car and a warm one by the door: faces and hands lit from two sides.
    lamp(s, "carFilmLamp", film, {61, 6.5f, 48}, {0.75f, 0.80f, 0.95f}, 1.6f, 14);
    lamp(s, "carFilmLampDoor", film, {56, 3.5f, 46}, {0.95f, 0.70f, 0.45f}, 1.1f, 10);

    GameObject* stick = adopt("dynamite", {61, 4.5f, 49}, 0);
    stick->transform().setRotation(euler(0, 0, 80));
    GameObject* look = object(s, "dynamiteStick", stick, {61, 4.5f, 49});
    look->transform().setLocalScale({0.12f, 0.45f, 0.12f});
    look->addComponent<MeshRenderer>(meshes::get("cylinder"), glowing({0.8f, 0.12f, 0.08f, 1}, {0.35f, 0.04f, 0.02f}));
    GameObject* fuse = object(s, "dynamiteFuse", stick, {61, 4.75f, 49});
    fuse->transform().setLocalScale(Vec3(0.06f));
    fuse->addComponent<MeshRenderer>(meshes::get("sphere"), glowing({1, 0.8f, 0.3f, 1}, {1.2f, 0.8f, 0.2f}));
    auto* body = stick->addComponent<Rigidbody>();
    body->setMass(0.5f);
    body->setIsKinematic(true);
    stick->addComponent<BoxCollider>()->setSize({0.12f, 0.45f, 0.12f});
    stick->setActive(false);

    // The blast: a fireball that swells and fades, a flash of light, the bang.
    GameObject* blast = object(s, "Explosion", film, {61, 3.2f, 49});
    GameObject* ball = object(s, "ExplosionFire", blast, {61, 3.2f, 49});
    ball->addComponent<MeshRenderer>(meshes::get("sphere"), glowing({1.0f, 0.55f, 0.15f, 1}, {2.5f, 1.2f, 0.3f}));
    auto* flash = blast->addComponent<Light>();
    flash->color = {1.0f, 0.6f, 0.3f};
    flash->intensity = 6;
    flash->range = 30;
    sound(blast, "shot", false, 1.0f, 0.35f);
    auto* boom = blast->addComponent<Animation>();
    boom->playAutomatically = true;
    boom->addClip(ClipBuilder("explode", 3.0f)
                      .clampForever()
                      .scale("ExplosionFire", {{0, Vec3(0.5f)}, {0.3f, Vec3(7)}, {1.5f, Vec3(9)}, {3.0f, Vec3(0.01f)}})
                      .build());
    boom->defaultClip = "explode";
    blast->setActive(false);
    film->setActive(false);
}

// On the roof: the three of them stand on the south slope; the camera looks up from the front yard.
void roofScene(Scene& s, GameObject* gc) {
    GameObject* film = object(s, "GameOverSceneRoofScene", gc);
    point(s, "brimlaStandPointRoof", film, {16, 23, 15}, 180);
    point(s, "granpaStandPointRoof", film, {24, 23, 15}, 180);
    point(s, "monsterStandPointRoof", film, {20, 22.1f, 13}, 180);
    point(s, "monsterBodyStandPointRoof", film, {20, 22.1f, 13}, 180);
    camera(s, object(s, "roofFilmCamera", film, {20, 8, -20}), {20, 23.5f, 14}, 17);
    // Moonlight on the slope and a glow from below: three figures against the night sky.
    lamp(s, "roofFilmMoon", film, {20, 34, 4}, {0.65f, 0.72f, 0.95f}, 2.2f, 30);
    lamp(s, "roofFilmGlow", film, {20, 24, 9}, {0.85f, 0.60f, 0.45f}, 1.6f, 12);
    GameObject* roar = object(s, "monsterSound", film, {20, 24, 13});
    sound(roar, "splash_big", false, 1.0f, 0.4f);
    roar->setActive(false);
    film->setActive(false);
}

Prefab ragdoll(const char* name, Vec4 clothes) {
    return Prefab{name, [name, clothes](Scene& scene) {
                      Scene::BuildScope scope(scene);
                      GameObject* root = scene.createObject(name);
                      auto* rb = root->addComponent<Rigidbody>();
                      rb->setMass(60);
                      auto* c = root->addComponent<CapsuleCollider>();
                      c->setRadius(0.4f);
                      c->setHeight(3.4f);
                      c->setCenter({0, 0.5f, 0});
                      // Thrown down: lying on its side where it stood.
                      GameObject* look = scene.createObject(std::string(name) + "Body", &root->transform());
                      look->transform().setLocalPosition({0, 0.5f, 0});
                      look->transform().setLocalRotation(euler(0, 0, 85));
                      look->transform().setLocalScale({0.8f, 1.7f, 0.6f});
                      look->addComponent<MeshRenderer>(meshes::get("capsule"), lit(clothes, "cloth", 2));
                      return root;
                  }};
}

Ref<Graphic> graphicOf(Scene& s, const char* name) {
    Wiring w(s);
    GameObject* o = w.need(name, name);
    return o ? o->getComponent<Graphic>() : nullptr;
}

}  // namespace

Prefab brimlaRagdoll() { return ragdoll("BrimlaRagdoll", {0.22f, 0.16f, 0.20f, 1}); }
Prefab granpaRagdoll() { return ragdoll("GranpaRagdoll", {0.20f, 0.19f, 0.17f, 1}); }

void buildGameOverFilms(Scene& s) {
    Wiring w(s);
    Scene::BuildScope scope(s);
    GameObject* gc = w.need("GameController", "gc");
    if (!gc) gc = s.createObject("GameController");
    carScene(s, gc);
    roofScene(s, gc);
    GameObject* music = object(s, "GameOverMusic", gc);
    sound(music, "music_hunt", true, 0.6f, 0.6f);
    music->setActive(false);
    if (GameObject* woman = w.need("BrimlaParent", "woman")) womanClips(woman);
    if (GameObject* man = w.need("GranpaParent", "man")) manClips(man);
    if (GameObject* monster = w.need("MoatMonster", "monster")) monsterClips(monster);
}

void wirePlayerDead(Scene& s, playerDead& d) {
    Wiring w(s);
    d.gameController = w.need("GameController", "gameController");
    // The day's own black cover: it is opaque when the last day has ended, so the films lift and
    // drop that one (a second cover over it would leave the films under the first).
    d.blackScreen = w.need("blackScreenTexture", "blackScreen");
    d.blackScreenFade = graphicOf(s, "blackScreenTexture");
    d.player = w.need("Player", "player");
    GameObject* woman = w.need("BrimlaParent", "woman");
    GameObject* man = w.need("GranpaParent", "man");
    GameObject* monster = w.need("MoatMonster", "monster");
    d.brimla = woman;
    d.granpa = man;
    if (woman) d.brimlaAnim = part(woman, "animationHolder");
    if (man) d.granpaAnim = part(man, "animationHolder");
    d.vorthessa = w.need("Vorthessa", "vorthessa");
    d.brimlaRagdoll = brimlaRagdoll();
    d.granpaRagdoll = granpaRagdoll();
    d.monster = monster;
    if (monster) {
        d.monsterBody = part(monster, "StartanimationHolder");
        d.monsterAnim = part(monster, "animationHolder");
    }
    d.GameOverText = w.need("GameOverText", "GameOverText");
    if (GameObject* text = w.need("GameOverTextFade", "text")) d.GameOverTextFade = text->getComponentInChildren<Graphic>(true);
    d.joystick = w.need("JoystickParent", "joystick");
    d.swipe = w.need("ScreenSwipe", "swipe");
    d.pickUpButton = w.need("PickUpHolder", "pickUpButton");
    d.openDoorButton = w.need("DoorHolder", "openDoorButton");
    d.optionButton = w.need("optionButton", "optionButton");
    d.crouchButton = w.need("playerHukaKnappParent", "crouchButton");
    d.gunButton = w.need("shootButtonHolder", "gunButton");
    d.stoneImages = w.need("stoneImages", "stoneImages");
    d.handObjects = w.need("handObjects", "handObjects");
    d.lockpickPic = w.need("lockpickButtonHolder", "lockpickPic");
    d.objectPlaces = w.need("objectPlaces", "objectPlaces");
    d.backgroundSoundInside = w.need("backgroundSoundInside", "backgroundSoundInside");
    d.backgroundSoundOutside = w.need("backgroundSoundOutside", "backgroundSoundOutside");
    d.MusicHolder = w.need("musicHolder", "MusicHolder");
    d.GameOverMusic = w.need("GameOverMusic", "GameOverMusic");
    // The film's own objects, inside its scenery (other places of the house share some of the names).
    GameObject* car = w.need("GameOverSceneCarScene", "car");
    d.GameOverSceneCarScene = car;
    if (car) {
        d.playerEyeCam = part(car, "playerEyeCam");
        d.CamOutsideCar = part(car, "CamOutsideCar");
        d.brimlaStandPoint = part(car, "brimlaStandPoint");
        d.granpaStandPoint = part(car, "granpaStandPoint");
        d.Explosion = part(car, "Explosion");
        d.dynamite = part(car, "dynamite");
    }
    d.GameOverSceneRoofScene = w.need("GameOverSceneRoofScene", "GameOverSceneRoofScene");
    d.brimlaStandPointRoof = w.need("brimlaStandPointRoof", "brimlaStandPointRoof");
    d.granpaStandPointRoof = w.need("granpaStandPointRoof", "granpaStandPointRoof");
    d.monsterStandPointRoof = w.need("monsterStandPointRoof", "monsterStandPointRoof");
    d.monsterBodyStandPointRoof = w.need("monsterBodyStandPointRoof", "monsterBodyStandPointRoof");
    d.monsterSound = w.need("monsterSound", "monsterSound");
}

namespace {

// A film behaves as after the fifth day: no day starts, no capture is taken, the covers are as the end
// of the day left them (black) and the film begins at the first frame.
class FilmPreview : public Behaviour {
public:
    playerDead::Film film = playerDead::Film::Car;
    void start() override {
        GameObject* gc = scene().find("GameController");
        if (!gc) return;
        if (auto* dead = gc->getComponent<playerDead>()) dead->playFilm(film);
    }
};

void prepareFilm(Engine& e, playerDead::Film film) {
    Scene& s = e.scene();
    Wiring w(s);
    Scene::BuildScope scope(s);
    GameObject* gc = w.need("GameController", "gc");
    if (!gc) return;
    if (auto* days = gc->getComponent<StartNewDay>()) days->setEnabled(false);
    if (auto* end = gc->getComponent<EndDay>()) end->beginDayEnding();
    if (Graphic* cover = graphicOf(s, "blackScreenStartTexture").get()) cover->setFadeAlpha(0);
    for (const char* who : {"BrimlaParent", "GranpaParent"})
        if (GameObject* o = w.need(who, who)) o->setActive(false);
    gc->addComponent<FilmPreview>()->film = film;
}

}  // namespace

void registerGameOverScenes(Engine& engine) {
    struct Preview {
        const char* scene;
        playerDead::Film film;
    };
    for (const Preview p : {Preview{"GameOverCar", playerDead::Film::Car}, Preview{"GameOverRoof", playerDead::Film::Roof},
                            Preview{"GameOverPractice", playerDead::Film::Practice}}) {
        engine.app().registerScene(p.scene, [film = p.film](Engine& e) {
            house::buildHouse(e);
            prepareFilm(e, film);
        });
    }
}

}  // namespace moat::gameover

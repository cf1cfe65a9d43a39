// The run controller on "GameController" and what it drives: the HUD's covers and title cards, the
// touch controls (through their holders), the six item layouts, the enemies, the gate and bridge with
// the clips the intro (or its skip) plays, and the three single-item placers.
#include "content/scenes/house/wire_run.h"

#include <cctype>
#include <string>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/player/fps_controller.h"
#include "game/run/intro_script.h"
#include "game/run/random_places.h"
#include "game/run/start_new_day.h"

namespace moat::house {

namespace {

constexpr float kGateSwing = 4.0f;     // seconds for the gate leaves to open or close
constexpr float kBridgeRise = 6.0f;    // seconds for the bridge to rise
constexpr float kBridgeUp = 85.0f;     // degrees about the hinge: nearly upright against the gatehouse
constexpr float kBridgeDown = -0.983f; // the film starts with the bridge resting a little below level

Graphic* graphicOf(Scene& s, const std::string& name) {
    Wiring w(s);
    GameObject* o = w.need(name, name);
    return o ? o->getComponent<Graphic>() : nullptr;
}

// The gate's leaves turn on their hinges into the yard (the left one clockwise seen from above).
void gateClips(GameObject* gate) {
    Animation* a = animationOn(gate);
    a->addClip(ClipBuilder("IntroGrindOpen", kGateSwing)
                   .once()
                   .rotation("GrindLeafL", {{0, {0, 0, 0}}, {kGateSwing, {0, -95, 0}}})
                   .rotation("GrindLeafR", {{0, {0, 0, 0}}, {kGateSwing, {0, 95, 0}}}));
    a->addClip(ClipBuilder("IntroGrindClose", kGateSwing)
                   .once()
                   .rotation("GrindLeafL", {{0, {0, -95, 0}}, {kGateSwing, {0, 0, 0}}})
                   .rotation("GrindLeafR", {{0, {0, 95, 0}}, {kGateSwing, {0, 0, 0}}}));
}

// The padlock drops onto the hasp and gives a small shake.
void lockClip(GameObject* lock) {
    const Vec3 at = lock->transform().localPosition();
    animationOn(lock)->addClip(ClipBuilder("GrindLocked", 1.0f)
                                   .once()
                                   .position("", {{0, at + Vec3(0, 0.5f, 0)}, {0.6f, at}, {1.0f, at}})
                                   .rotation("", {{0, {0, 0, 0}}, {0.6f, {0, 0, 12}}, {0.8f, {0, 0, -6}}, {1.0f, {0, 0, 0}}}));
}

// The deck lies along -z from its hinge; a positive turn about x lifts its far end.
void bridgeClip(GameObject* bridge) {
    animationOn(bridge)->addClip(ClipBuilder("BryggaUpp", kBridgeRise)
                                     .once()
                                     .rotation("", {{0, {kBridgeDown, 0, 0}}, {kBridgeRise, {kBridgeUp, 0, 0}}}));
}

// The view rising on waking: from lying back (low, looking up at the ceiling) to the standing eye,
// in the rig's local units. It rides on the camera itself; the look controller turns the head above.
void riseClip(GameObject* cam) {
    constexpr float kInv = 1.0f / rig::kBodyScale;
    const Vec3 lying{0, -1.1f * kInv, -0.4f * kInv};
    animationOn(cam)->addClip(ClipBuilder("PlayerRise", 3.5f)
                                  .once()
                                  .position("", {{0, lying}, {0.8f, lying}, {3.5f, {0, 0, 0}}})
                                  .rotation("", {{0, {-55, 0, 0}}, {0.8f, {-55, 0, 0}}, {3.5f, {0, 0, 0}}}));
}

void wirePlacers(Scene& s) {
    Wiring w(s);
    if (GameObject* g = w.need("RandomKeyPlace", "g")) {
        auto* p = g->addComponent<RandomKeyPlace>();
        p->keyPlace1 = w.need("keyPlace1", "keyPlace1");
        p->keyPlace2 = w.need("keyPlace2", "keyPlace2");
        p->keyPlace3 = w.need("keyPlace3", "keyPlace3");
    }
    if (GameObject* g = w.need("RandomDunkPlace", "g")) {
        auto* p = g->addComponent<RandomDunkPlace>();
        p->dunkPlace1 = w.need("dunkPlace1", "dunkPlace1");
        p->dunkPlace2 = w.need("dunkPlace2", "dunkPlace2");
        p->dunkPlace3 = w.need("dunkPlace3", "dunkPlace3");
        p->dunkPlace4 = w.need("dunkPlace4", "dunkPlace4");
    }
    if (GameObject* g = w.need("RandomKofotPlace", "g")) {
        auto* p = g->addComponent<RandomKofotPlace>();
        p->kofotPlace1 = w.need("kofotPlace1", "kofotPlace1");
        p->kofotPlace2 = w.need("kofotPlace2", "kofotPlace2");
        p->kofotPlace3 = w.need("kofotPlace3", "kofotPlace3");
    }
}

// ---- The intro film ------------------------------------------------------------------------------
//
// The player's walk in from the road, in film seconds (the film starts 2 s after load and the screen
// goes black at 68): along the road and over the bridge, through the gate as it opens, a look back as
// it shuts and the bridge rises, a few steps toward the house, the old man's scare from behind, his
// shot, and the shot player seen from above.
constexpr float kFilmLength = 70.0f;
constexpr float kEye = 2.1f;  // the player's eye above the ground
constexpr float kShotAt = 55.3f;

GameObject* child(Scene& s, const std::string& name, GameObject* parent, Vec3 world = Vec3(0)) {
    GameObject* o = s.createObject(name, &parent->transform());
    o->transform().setPosition(world);
    return o;
}

AudioSource* sound(GameObject* o, const char* clip, bool loop, float volume, float pitch = 1.0f) {
    auto* src = o->addComponent<AudioSource>();
    src->setClip(sounds::get(clip));
    src->setLoop(loop);
    src->setVolume(volume);
    src->setPitch(pitch);
    src->setSpatialBlend(0);
    src->playOnAwake = true;  // each sound plays when the film shows its object
    o->setActive(false);
    return src;
}

Camera* filmCamera(GameObject* o) {
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 200;
    cam->depth = 1;  // over the player's own camera while the film runs
    return cam;
}

// The film's old man is the enemy's own figure, worn by a second object of no behaviour: every shown
// part of the figure that carries a renderer is copied (same meshes, same cloth) with its pose, and
// nothing else comes along (no agent, no bodies, no trigger volumes), so the film's man is never seen,
// heard or hit by the run. The copies are named "Intro" + the part's name, so nothing the run finds by
// name lands on them; the body holder and the gun keep the film's names "IntroGranpaBody" and
// "IntroGranpaGun".
std::string filmPartName(const std::string& name) {
    if (name == "brimlaDisaper") return "IntroGranpaBody";
    if (name == "shotgunHand") return "IntroGranpaGun";
    std::string n = name;
    if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return "Intro" + n;
}

bool hasRenderer(const GameObject* o) {
    if (!o->activeSelf()) return false;
    if (o->getComponent<MeshRenderer>()) return true;
    for (const Transform* c : o->transform().children())
        if (hasRenderer(&c->gameObject())) return true;
    return false;
}

void copyFigure(Scene& s, const GameObject* from, GameObject* to) {
    for (const Transform* c : from->transform().children()) {
        const GameObject* part = &c->gameObject();
        if (!hasRenderer(part)) continue;
        GameObject* copy = s.createObject(filmPartName(part->name()), &to->transform());
        copy->transform().setLocalPositionAndRotation(c->localPosition(), c->localRotation());
        copy->transform().setLocalScale(c->localScale());
        if (auto* r = part->getComponent<MeshRenderer>()) {
            auto* mine = copy->addComponent<MeshRenderer>(r->mesh(), r->sharedMaterial());
            if (r->materialCount() > 1) mine->setSharedMaterials(r->sharedMaterials());
        }
        copyFigure(s, part, copy);
    }
}

// The path of `part` below `root` by names, as the clips address it.
std::string filmPath(const GameObject* root, const GameObject* part) {
    std::string path;
    for (const Transform* t = &part->transform(); t && &t->gameObject() != root; t = t->parent())
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    return path;
}

// The old man for the film, with "idle" (breathing, the gun lowered at the hip) and "shootGun" (the
// gun comes up level, fires, and recoils). He is built from the enemy of the house when there is one
// (still in its built pose: the scene is being built), otherwise from a figure of his own made for
// the purpose and thrown away.
GameObject* filmOldMan(Scene& s, GameObject* parent) {
    Wiring w(s);
    GameObject* man = child(s, "IntroGranpa", parent);
    GameObject* source = w.need("GranpaParent", "source");
    GameObject* spare = nullptr;
    if (!source) {
        spare = characters::buildOldMan(s, Vec3(0), 0, true);
        spare->setName("IntroGranpaTemplate");
        source = spare;
    }
    copyFigure(s, source, man);
    if (spare) s.destroy(spare);

    auto path = [&](const char* part) {
        GameObject* o = characters::part(man, filmPartName(part));
        return o ? filmPath(man, o) : std::string(filmPartName(part));
    };
    const std::string spine = path("granpaSpine"), head = path("granpaHead");
    const std::string arm = path("granpaUpperArmR"), forearm = path("granpaForearmR");
    auto rest = [&](const char* part) {
        const GameObject* o = characters::part(man, filmPartName(part));
        return o ? o->transform().localEulerAngles() : Vec3(0);
    };
    // The built carry holds the gun at the hip, its barrel down toward the ground ahead of him.
    const Vec3 armRest = rest("granpaUpperArmR"), spineRest = rest("granpaSpine"), headRest = rest("granpaHead");
    // Lowered while he waits; up for the shot, the upper arm lifts and swings the stock in and the
    // forearm levels the barrel at the player's eye, a few steps away.
    const Vec3 armDown = armRest + Vec3(8, 0, 0), armUp = armRest + Vec3(-10, -8, 0);
    constexpr Vec3 kLevel{-80, 0, 0}, kLowered{-62, 0, 0}, kKick{-96, 0, 0};

    Animation* a = man->addComponent<Animation>();
    a->addClip(ClipBuilder("idle", 4.0f)
                   .loop()
                   .rotation(spine, {{0, spineRest}, {2, spineRest + Vec3(2, 0, 0)}, {4, spineRest}})
                   .rotation(head, {{0, headRest}, {2, headRest + Vec3(3, 4, 0)}, {4, headRest}})
                   .rotation(arm, {{0, armDown}, {4, armDown}})
                   .rotation(forearm, {{0, kLowered}, {4, kLowered}}));
    a->addClip(ClipBuilder("shootGun", 1.6f)
                   .clampForever()
                   .rotation(arm, {{0, armDown}, {0.8f, armUp}, {1.6f, armUp}})
                   .rotation(forearm, {{0, kLowered}, {0.8f, kLevel}, {1.0f, kLevel}, {1.1f, kKick}, {1.6f, kLevel}}));
    man->setActive(false);
    return man;
}

void buildIntroFilm(Scene& s, GameObject* intro, GameObject* film, GameObject* gate, GameObject* lock,
                    GameObject* bridge) {
    Wiring w(s);
    GameObject* eye = child(s, "introCamera", film, {20, kEye, -58});
    filmCamera(eye);
    GameObject* above = child(s, "introDeathCamera", film, {23, 6, -27});
    filmCamera(above);
    above->setActive(false);

    auto* script = film->addComponent<IntroScript>();
    script->Grind = gate;
    script->GrindLock = lock;
    script->gateCloseSeconds = kGateSwing;
    script->Brygga = bridge;
    script->walkSound = child(s, "introWalkSound", film);
    sound(script->walkSound.get(), "footstep_gravel_1", true, 0.6f, 0.8f);
    script->introMusic = child(s, "introMusic", film);
    sound(script->introMusic.get(), "music_normal", true, 0.35f, 0.9f);
    script->openGrindSound = child(s, "openGrindSound", film, {20, 3, -40.5f});
    sound(script->openGrindSound.get(), "door_creak", false, 0.9f, 0.6f);
    script->closeGrindSound = child(s, "closeGrindSound", film, {20, 3, -40.5f});
    sound(script->closeGrindSound.get(), "door_close", false, 1.0f, 0.5f);
    script->bryggaSound = child(s, "bryggaSound", film, {20, 1, -41});
    sound(script->bryggaSound.get(), "door_creak", false, 1.0f, 0.35f);
    GameObject* shot = child(s, "introShotSound", film);
    sound(shot, "shot", false, 1.0f);
    script->granpa = filmOldMan(s, intro);
    script->granpaPos = w.need("granpaPos", "granpaPos");
    script->granpaJumpScareClip = sounds::get("sting_jumpscare");
    script->playerRagdollPos = w.need("playerRagdollPos", "playerRagdollPos");
    if (GameObject* body = w.need("Player", "body"))
        if (auto* fps = body->getComponent<FPSControllerNEW>()) script->playerRagdoll = fps->playerRagdoll;
    script->playerEyeCam = eye;

    // The walk: positions along the road, the bridge and into the yard; the view turns (yaw in
    // degrees, unwrapped so the turns go the short way round as written).
    auto at = [](float z, float x = 20) { return Vec3(x, kEye, z); };
    ClipPtr clip = ClipBuilder("IntroAnimation", kFilmLength)
                       .once()
                       .position("introCamera", {{0, at(-58)},
                                                 {2, at(-58)},
                                                 {14, at(-50)},
                                                 {20, at(-44)},
                                                 {27, at(-37)},
                                                 {28, at(-36)},
                                                 {42, at(-36)},
                                                 {48, at(-31)},
                                                 {kShotAt, at(-31)}})
                       .rotation("introCamera", {{0, {4, 0, 0}},
                                                 {20, {-6, 0, 0}},  // up at the gate
                                                 {28, {2, 0, 0}},
                                                 {31, {2, 180, 0}},
                                                 {41, {-8, 180, 0}},  // the bridge rising
                                                 {44, {2, 360, 0}},
                                                 {50.2f, {2, 360, 0}},
                                                 {51.4f, {-4, 540, 0}},  // whipped round to face him
                                                 {kShotAt, {-6, 540, 0}}})
                       .position("introDeathCamera", {{kShotAt, {23, 6, -27}}, {kFilmLength, {22, 4.5f, -29}}})
                       .rotation("introDeathCamera", {{kShotAt, {40, 210, 0}}, {kFilmLength, {35, 205, 0}}})
                       .step()
                       .active("introWalkSound", {{0, false}, {2.1f, true}, {28, false}, {42.5f, true}, {48, false}})
                       .active("introDeathCamera", {{0, false}, {kShotAt, true}})
                       .active("introShotSound", {{0, false}, {kShotAt - 0.1f, true}})
                       .event(2, "startWalkSound")
                       .event(15, "openGrind")
                       .event(31, "closeGrind")
                       .event(36, "bryggaUp")
                       .event(50, "granpaJumpScare")
                       .event(50, "granpaStandBehind")
                       .event(53.5f, "granpaShoot")
                       .event(kShotAt, "playerGetShot");
    animationOn(film)->addClip(clip);
}

}  // namespace

void wireRun(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    Scene::BuildScope scope(s);

    GameObject* gc = w.need("GameController", "gc");
    if (!gc) gc = s.createObject("GameController");
    auto* c = gc->addComponent<StartNewDay>();

    c->blackScreenStartTexture = graphicOf(s, "blackScreenStartTexture");
    c->blackScreenTexture = graphicOf(s, "blackScreenTexture");
    c->fadeTextSpeed = 1;
    c->day1 = graphicOf(s, "day1");
    c->day2 = graphicOf(s, "day2");
    c->day3 = graphicOf(s, "day3");
    c->day4 = graphicOf(s, "day4");
    c->day5 = graphicOf(s, "day5");
    c->day1Text = w.need("day1Text", "day1Text");
    c->day2Text = w.need("day2Text", "day2Text");
    c->day3Text = w.need("day3Text", "day3Text");
    c->day4Text = w.need("day4Text", "day4Text");
    c->day5Text = w.need("day5Text", "day5Text");
    c->bloodOnGround = w.need("bloodOnGround", "bloodOnGround");
    c->bloodDay4 = w.need("bloodDay4", "bloodDay4");
    c->savedValue = w.need("sensitivityHolder", "savedValue");

    c->Player = w.need("Player", "Player");
    c->PlayerCam = w.need("Main Camera", "PlayerCam");  // carries the footsteps and the rise clip
    if (GameObject* cam = c->PlayerCam.get()) riseClip(cam);
    c->PlayerSpawnPosition_1 = w.need("PlayerSpawnPosition_1", "PlayerSpawnPosition_1");

    // The rig's "soundHolder" is the sound bank, which must stay shown all day; the day start's own
    // sound (a slow heartbeat under the title card) gets a holder of its own.
    GameObject* daySound = s.createObject("daySoundHolder", &gc->transform());
    sound(daySound, "heartbeat", true, 0.5f);
    c->soundHolder = daySound;
    c->soundHolder2 = w.need("soundHolder2", "soundHolder2");
    c->backgroundSoundOutside = w.need("backgroundSoundOutside", "backgroundSoundOutside");
    c->backgroundSoundInside = w.need("backgroundSoundInside", "backgroundSoundInside");
    c->musicHolder = w.need("musicHolder", "musicHolder");
    c->NightmareMusicHolder = w.need("NightmareMusicHolder", "NightmareMusicHolder");
    c->FireplaceHolder = w.need("FireplaceHolder", "FireplaceHolder");
    c->fadeMusicHolder = w.need("BrimlaHuntMusicHolder", "fadeMusicHolder");

    // The enemies are their rig roots: the agent, the body volume and (later) the AI sit there.
    c->brimla = w.need("BrimlaParent", "brimla");
    c->granpa = w.need("GranpaParent", "granpa");
    c->brimlaSkin = w.need("brimlaSkin", "brimlaSkin");
    c->granpaSkin = w.need("granpaSkin", "granpaSkin");
    c->brimlaBone = w.need("brimlaBone", "brimlaBone");
    c->granpaBone = w.need("granpaBone", "granpaBone");
    c->brimlaStartPos1 = w.need("brimlaStartPos1", "brimlaStartPos1");
    c->brimlaStartPos2 = w.need("brimlaStartPos2", "brimlaStartPos2");
    c->brimlaStartPos3 = w.need("brimlaStartPos3", "brimlaStartPos3");
    c->granpaStartPos1 = w.need("granpaStartPos1", "granpaStartPos1");
    c->granpaStartPos2 = w.need("granpaStartPos2", "granpaStartPos2");
    c->granpaStartPos3 = w.need("granpaStartPos3", "granpaStartPos3");
    c->granpaStartPos4 = w.need("granpaStartPos4", "granpaStartPos4");
    c->Vorthessa = w.need("Vorthessa", "Vorthessa");
    c->Crow = w.need("CrowParent", "Crow");

    // The controls by their holders: the buttons inside are shown by whatever notices they can be
    // used (an item in reach, a door, a lock). The bear-trap button has no holder: it is shown only
    // while a trap holds the player, so the day start leaves it alone.
    c->joystick = w.need("JoystickParent", "joystick");
    c->joystickScript = w.need("JoystickParent", "joystickScript");
    c->swipeControl = w.need("ScreenSwipe", "swipeControl");
    c->crouchButtonParent = w.need("playerHukaKnappParent", "crouchButtonParent");
    c->crouchButton = w.need("PlayerHukarSigButton", "crouchButton");
    c->optionButton = w.need("optionButton", "optionButton");
    c->mittPrick = w.need("mittPrick", "mittPrick");
    c->pickUpButton = w.need("PickUpHolder", "pickUpButton");
    c->openDoorButton = w.need("DoorHolder", "openDoorButton");
    c->lockpickButton = w.need("lockpickButtonHolder", "lockpickButton");
    c->allBedButtons = w.need("allBedButtons", "allBedButtons");

    c->padlockKey_Vorthessa = w.need("padlockKey_Vorthessa", "padlockKey_Vorthessa");
    c->safeKey_Vorthessa = w.need("safeKey_Vorthessa", "safeKey_Vorthessa");
    c->weaponKey_Vorthessa = w.need("weaponKey_Vorthessa", "weaponKey_Vorthessa");
    c->safeKey_Coconut = w.need("safeKey_Coconut", "safeKey_Coconut");
    c->weaponKey_Coconut = w.need("weaponKey_Coconut", "weaponKey_Coconut");
    c->objectsPlace1 = w.need("objectsPlace1", "objectsPlace1");
    c->objectsPlace2 = w.need("objectsPlace2", "objectsPlace2");
    c->objectsPlace3 = w.need("objectsPlace3", "objectsPlace3");
    c->objectsPlace4 = w.need("objectsPlace4", "objectsPlace4");
    c->objectsPlace5 = w.need("objectsPlace5", "objectsPlace5");
    c->objectsPlace6 = w.need("objectsPlace6", "objectsPlace6");
    c->op1_1 = w.need("op1_1", "op1_1");
    c->op1_2 = w.need("op1_2", "op1_2");
    c->op2_1 = w.need("op2_1", "op2_1");
    c->op2_2 = w.need("op2_2", "op2_2");
    c->op3_1 = w.need("op3_1", "op3_1");
    c->op3_2 = w.need("op3_2", "op3_2");
    c->op3_3 = w.need("op3_3", "op3_3");
    c->op5_1 = w.need("op5_1", "op5_1");
    c->op6_1 = w.need("op6_1", "op6_1");

    c->AllStoneSpawnAreas = w.need("AllStoneSpawnAreas", "AllStoneSpawnAreas");
    c->pianoLucka = w.need("PianoLucka", "pianoLucka");

    GameObject* gate = w.need("Grind", "gate");
    GameObject* lock = w.need("GrindLock", "lock");
    GameObject* bridge = w.need("Brygga", "bridge");
    gateClips(gate);
    lockClip(lock);
    bridgeClip(bridge);
    c->Grind = gate;
    c->GrindLock = lock;
    c->Brygga = bridge;

    GameObject* intro = s.createObject("IntroScene");
    c->IntroScene = intro;
    GameObject* film = s.createObject("startIntroScene", &intro->transform());
    c->startIntroScene = film;
    buildIntroFilm(s, intro, film, gate, lock, bridge);

    if (GameObject* skip = w.need("SkipIntroButton", "skip")) {
        c->SkipIntroButton = skip;
        if (auto* button = skip->getComponent<Button>()) {
            Ref<StartNewDay> owner = c;
            button->onClick.addListener(c, [owner] {
                if (StartNewDay* r = owner.get()) r->skipIntro();
            });
        }
    }

    wirePlacers(s);
}

}  // namespace moat::house

#include "content/scenes/house/wire_capture.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/gameover/game_over_films.h"
#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/items/pick_up_system.h"
#include "game/player/fps_controller.h"
#include "game/run/end_day.h"
#include "game/run/player_caught.h"
#include "game/run/player_dead.h"
#include "game/run/reset_day.h"
#include "game/world/open_doors_system.h"

namespace moat::house {

namespace {

Ref<Graphic> graphicOf(Scene& s, const char* name) {
    GameObject* o = s.find(name);
    return o ? o->getComponent<Graphic>() : nullptr;
}

// The object that carries a controller of another part of the game, wherever its wire put it; the
// named object when none does (yet).
template <class T>
GameObject* carrier(Scene& s, const char* fallback) {
    if (T* t = s.findComponent<T>(true)) return &t->gameObject();
    return s.find(fallback);
}

void wireResetDay(Scene& s, resetDay& r) {
    auto find = [&](const std::string& name) { return s.find(name); };
    // Both cellar doors are named "CellarDoor": the hall's stands on the ground floor, the bulkhead's
    // at the foot of its stair in the cellar.
    for (GameObject* cd : s.findAll("CellarDoor")) (cd->transform().position().y > -1 ? r.cellardoor1 : r.cellardoor2) = cd;
    Ref<GameObject>* doors[] = {&r.door1, &r.door2, &r.door3, &r.door4,  &r.door5,  &r.door6,
                                &r.door7, &r.door8, &r.door9, &r.door10, &r.door11, &r.door12};
    for (int i = 0; i < 12; i++) *doors[i] = find("door" + std::to_string(i + 1));
    Ref<GameObject>* drawers[] = {&r.loda1, &r.loda2,  &r.loda3,  &r.loda4,  &r.loda5,  &r.loda6,  &r.loda7, &r.loda8,
                                  &r.loda9, &r.loda10, &r.loda11, &r.loda12, &r.loda13, &r.loda14, &r.loda15};
    for (int i = 0; i < 15; i++) *drawers[i] = find("loda" + std::to_string(i + 1));
    r.garderob1 = find("garderob1");
    r.garderob2 = find("garderob2");
    Ref<GameObject>* closets[] = {&r.closetDoor1, &r.closetDoor2, &r.closetDoor3, &r.closetDoor4,
                                  &r.closetDoor5, &r.closetDoor6, &r.closetDoor7, &r.closetDoor8,
                                  &r.closetDoor9, &r.closetDoor10, &r.closetDoor11};
    for (int i = 0; i < 11; i++) *closets[i] = find("closetDoor" + std::to_string(i + 1));
    r.lockpickCollider1 = find("lockpickCollider1");
    r.lockpickCollider3 = find("lockpickCollider3");
}

void wireEndDay(Scene& s, EndDay& e, GameObject* gc) {
    auto find = [&](const char* name) { return s.find(name); };
    // One red image for both the stare's pull and its tint, so that the tint's own fade back to clear
    // also undoes the pull's cross-fade to full colour.
    e.bloodScreenTexture = graphicOf(s, "bloodScreen");
    e.gameController = gc;
    e.boneControllerBrimla = find("BrimlaParent");
    e.boneControllerGranpa = find("GranpaParent");
    e.brimla = find("BrimlaParent");
    e.granpa = find("GranpaParent");
    e.monster = find("MoatMonster");
    e.vorthessa = find("Vorthessa");
    e.brimlaEye = find("BrimlaEyes");
    e.blackScreenTexture = graphicOf(s, "blackScreenTexture");
    e.daysCountHolder = gc;  // the day start lives on the controller
    e.Player = find("Player");
    e.ScreenSwipe = find("ScreenSwipe");
    e.brimlaStartPos1 = find("brimlaStartPos1");
    e.granpaStartPos1 = find("granpaStartPos1");
    e.monsterStartPos1 = find("monsterStartPos1");
    e.playerCam = find("Main Camera");
    e.playerHead = find("CameraShakeAnim");
    e.swipe = find("ScreenSwipe");
    e.PlayerSpawnPosition_1 = find("PlayerSpawnPosition_1");
    e.shootButtonHolder = find("shootButtonHolder");
    e.bobHuntMusicHolder = find("BrimlaHuntMusicHolder");
    e.backgroundSound = find("backgroundSoundInside");
    e.backgroundSoundOutside = find("backgroundSoundOutside");
    e.teddyMusicHolder = find("teddyMusicHolder");
    e.PickUpHolder = carrier<PickUpSystem>(s, "PickUpHolder");
    e.DoorHolder = carrier<OpenDoorsSystem>(s, "DoorHolder");
    e.playerHukarSigButton = find("PlayerHukarSigButton");
    e.FireplaceHolder = find("FireplaceHolder");
    e.Fire = find("Fire");
    e.Crow = find("Crow");
    e.bedButton1 = find("bedButton1");
    e.bedButton2 = find("bedButton2");
    e.bedButton3 = find("bedButton3");
    // The crouch clips and the traps compare the capsule with the rig's standing height.
    e.standingHeight = rig::kHeight;

    // The stare's sound: a low, slow heartbeat that swells while the third enemy stares.
    auto* stare = gc->addComponent<AudioSource>();
    stare->setClip(sounds::get("heartbeat"));
    stare->setLoop(true);
    stare->setVolume(0);
    stare->setPitch(0.6f);
    stare->setSpatialBlend(0);
    stare->playOnAwake = true;
}

void wirePlayerCaught(Scene& s, playerCaught& p, GameObject* gc) {
    auto find = [&](const char* name) { return s.find(name); };
    p.brimla = find("BrimlaParent");
    p.granpa = find("GranpaParent");
    p.brimlaEye = find("BrimlaEyes");
    p.granpaEye = find("GranpaEyes");
    p.monsterEye = find("monsterEye");
    p.vorthessaEye = find("vorthessaEyes");
    p.playerEye = find("Main Camera");
    p.PlayerNeck = find("PlayerNeck");
    p.speed = 4;
    p.speedTurnVorthessa = 2.5f;
    p.monster = find("MoatMonster");
    p.vorthessa = find("Vorthessa");
    p.joystick = find("JoystickParent");
    p.swipe = find("ScreenSwipe");
    p.duckaKnapp = find("playerHukaKnappParent");
    p.optionButton = find("optionButton");
    p.pickUpButton = find("pickUpButton");
    p.OpenDoorButton = find("openDoorButton");
    p.ShootButton = find("shootButtonHolder");
    p.mittenring = find("mittenRing");
    p.allBedButtons = find("allBedButtons");
    p.bedButton1 = find("bedButton1");
    p.bedButton2 = find("bedButton2");
    p.bedButton3 = find("bedButton3");
    p.lockpickButton = find("lockpickButtonHolder");
    p.beartrapButton = find("beartrapButton");
    p.footstepScriptHolder = find("Main Camera");
    p.player = find("Player");
    p.dooropener = carrier<OpenDoorsSystem>(s, "DoorHolder");
    p.seeHolder = carrier<PickUpSystem>(s, "PickUpHolder");
    p.soundHolder = find("soundHolder");
    p.gameController = gc;
    p.playerSeeVorthessaAnim = find("playerSeeVorthessaAnim");
    p.bloodScreenVorthessa = graphicOf(s, "bloodScreen");
    p.splashAttackSound = sounds::get("splash_attack");
}

}  // namespace

void wireCapture(Engine& engine) {
    Scene& s = engine.scene();
    Scene::BuildScope scope(s);
    GameObject* gc = s.find("GameController");
    if (!gc) gc = s.createObject("GameController");
    GameObject* body = s.find("Player");
    if (!body) return;

    gameover::buildGameOverFilms(s);

    wireResetDay(s, *gc->addComponent<resetDay>());
    wireEndDay(s, *gc->addComponent<EndDay>(), gc);
    gameover::wirePlayerDead(s, *gc->addComponent<playerDead>());

    auto* caught = body->addComponent<playerCaught>();
    wirePlayerCaught(s, *caught, gc);
    // The capture sound of the moat monster plays from the body.
    if (!body->getComponent<AudioSource>()) {
        auto* src = body->addComponent<AudioSource>();
        src->setSpatialBlend(0);
    }

    // The controller's deadly landing raises the fall request, and it holds still while a hunter has
    // the player.
    if (auto* fps = body->getComponent<FPSControllerNEW>()) {
        Ref<playerCaught> c = caught;
        fps->links.fallDead = [c] {
            if (playerCaught* p = c.get()) p->playerFallDead = true;
        };
        fps->links.captureRunning = [c] {
            const playerCaught* p = c.get();
            return p && (p->brimlaTakePlayer || p->granpaTakePlayer || p->monsterTakePlayer);
        };
    }
}

}  // namespace moat::house

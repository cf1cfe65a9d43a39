/*
 * Builds the controllers that run a capture and the end of a day, and connects them to the rest of
 * the scene. wireCapture puts resetDay, EndDay and playerDead on the GameController object and
 * playerCaught on the player's body, while the helpers fill their fields by scene name. EndDay and
 * playerCaught share the bloodScreen image and the objects that carry the item and door systems,
 * so those systems must be in place beforehand for their real carriers to be found. Last, the
 * player's movement controller gets two callbacks into playerCaught.
 */
#include "content/scenes/house/wire_capture.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/gameover/game_over_films.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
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

// Gives an empty reference both when the object is missing and when it has no Graphic, so a caller
// cannot tell the two apart.
Ref<Graphic> graphicOf(Scene& s, const char* name) {
    Wiring w(s);
    GameObject* o = w.need(name, name);
    return o ? o->getComponent<Graphic>() : nullptr;
}

// The object that carries a controller of another part of the game, wherever its wire put it; the
// named object when none does (yet).
template <class T>
GameObject* carrier(Scene& s, const char* fallback) {
    // The component decides, not the name: with a PickUpSystem sitting on some other object, that
    // object is returned and the fallback name is not looked up. The result therefore depends on
    // the order of wiring, since a system added later is not seen here.
    Wiring w(s);
    if (T* t = s.findComponent<T>(true)) return &t->gameObject();
    return w.need(fallback, fallback);
}

// Fills the numbered fields by looping over arrays of pointers to them, so the position in an
// array decides the scene name: index 0 gets number 1. The two cellar doors are told apart by
// height, with -1 as the border: one at y = 0 becomes cellardoor1, one at y = -3 cellardoor2. If
// two stood on the same side, the later one in the list would replace the earlier.
void wireResetDay(Scene& s, resetDay& r) {
    Wiring w(s);
    // The default argument is evaluated where find is called, so the location handed on is that of
    // the calling line and not of this lambda.
    auto find = [&](std::string_view name, SourceLocation at = SourceLocation::current()) { return w.need(name, name, at); };
    // Both cellar doors are named "CellarDoor": the hall's stands on the ground floor, the bulkhead's
    // at the foot of its stair in the cellar.
    for (GameObject* cd : s.findAll("CellarDoor")) (cd->transform().position().y > -1 ? r.cellardoor1 : r.cellardoor2) = cd;
    Ref<GameObject>* doors[] = {&r.door1, &r.door2, &r.door3, &r.door4,  &r.door5,  &r.door6,
                                &r.door7, &r.door8, &r.door9, &r.door10, &r.door11, &r.door12};
    // The loop bound and the array are written separately; adding a door means changing both, and
    // the new pointer must stand at its number minus one.
    for (int i = 0; i < 12; i++) *doors[i] = find("door" + std::to_string(i + 1));
    Ref<GameObject>* drawers[] = {&r.loda1, &r.loda2,  &r.loda3,  &r.loda4,  &r.loda5,  &r.loda6,  &r.loda7, &r.loda8,
                                  &r.loda9, &r.loda10, &r.loda11, &r.loda12, &r.loda13, &r.loda14, &r.loda15};
    for (int i = 0; i < 15; i++) *drawers[i] = find("loda" + std::to_string(i + 1));
    r.garderob1 = w.need("garderob1", "garderob1");
    r.garderob2 = w.need("garderob2", "garderob2");
    Ref<GameObject>* closets[] = {&r.closetDoor1, &r.closetDoor2, &r.closetDoor3, &r.closetDoor4,
                                  &r.closetDoor5, &r.closetDoor6, &r.closetDoor7, &r.closetDoor8,
                                  &r.closetDoor9, &r.closetDoor10, &r.closetDoor11};
    for (int i = 0; i < 11; i++) *closets[i] = find("closetDoor" + std::to_string(i + 1));
    r.lockpickCollider1 = w.need("lockpickCollider1", "lockpickCollider1");
    r.lockpickCollider3 = w.need("lockpickCollider3", "lockpickCollider3");
}

void wireEndDay(Scene& s, EndDay& e, GameObject* gc) {
    Wiring w(s);
    // One red image for both the stare's pull and its tint, so that the tint's own fade back to clear
    // also undoes the pull's cross-fade to full colour.
    e.bloodScreenTexture = graphicOf(s, "bloodScreen");
    e.gameController = gc;
    // BrimlaParent and GranpaParent each fill two fields: the bone controller and the character
    // itself are the same object.
    e.boneControllerBrimla = w.need("BrimlaParent", "boneControllerBrimla");
    e.boneControllerGranpa = w.need("GranpaParent", "boneControllerGranpa");
    e.brimla = w.need("BrimlaParent", "brimla");
    e.granpa = w.need("GranpaParent", "granpa");
    e.monster = w.need("MoatMonster", "monster");
    e.vorthessa = w.need("Vorthessa", "vorthessa");
    e.brimlaEye = w.need("BrimlaEyes", "brimlaEye");
    e.blackScreenTexture = graphicOf(s, "blackScreenTexture");
    e.daysCountHolder = gc;  // the day start lives on the controller
    e.Player = w.need("Player", "Player");
    e.ScreenSwipe = w.need("ScreenSwipe", "ScreenSwipe");
    e.brimlaStartPos1 = w.need("brimlaStartPos1", "brimlaStartPos1");
    e.granpaStartPos1 = w.need("granpaStartPos1", "granpaStartPos1");
    e.monsterStartPos1 = w.need("monsterStartPos1", "monsterStartPos1");
    e.playerCam = w.need("Main Camera", "playerCam");
    e.playerHead = w.need("CameraShakeAnim", "playerHead");
    e.swipe = w.need("ScreenSwipe", "swipe");
    e.PlayerSpawnPosition_1 = w.need("PlayerSpawnPosition_1", "PlayerSpawnPosition_1");
    e.shootButtonHolder = w.need("shootButtonHolder", "shootButtonHolder");
    e.bobHuntMusicHolder = w.need("BrimlaHuntMusicHolder", "bobHuntMusicHolder");
    e.backgroundSound = w.need("backgroundSoundInside", "backgroundSound");
    e.backgroundSoundOutside = w.need("backgroundSoundOutside", "backgroundSoundOutside");
    e.teddyMusicHolder = w.need("teddyMusicHolder", "teddyMusicHolder");
    e.PickUpHolder = carrier<PickUpSystem>(s, "PickUpHolder");
    e.DoorHolder = carrier<OpenDoorsSystem>(s, "DoorHolder");
    e.playerHukarSigButton = w.need("PlayerHukarSigButton", "playerHukarSigButton");
    e.FireplaceHolder = w.need("FireplaceHolder", "FireplaceHolder");
    e.Fire = w.need("Fire", "Fire");
    e.Crow = w.need("CrowParent", "Crow");
    e.bedButton1 = w.need("bedButton1", "bedButton1");
    e.bedButton2 = w.need("bedButton2", "bedButton2");
    e.bedButton3 = w.need("bedButton3", "bedButton3");
    // The crouch clips and the traps compare the capsule with the rig's standing height.
    e.standingHeight = rig::kHeight;

    // The stare's sound: a low, slow heartbeat that swells while the third enemy stares.
    auto* stare = gc->addComponent<AudioSource>();
    // Set to play on awake, looping and at volume 0, it runs unheard until something raises its
    // volume, so no separate start is needed. A spatial blend of 0 makes it equally loud wherever
    // the player stands.
    stare->setClip(sounds::get("heartbeat"));
    stare->setLoop(true);
    stare->setVolume(0);
    stare->setPitch(0.6f);
    stare->setSpatialBlend(0);
    stare->playOnAwake = true;
}

void wirePlayerCaught(Scene& s, playerCaught& p, GameObject* gc) {
    Wiring w(s);
    p.brimla = w.need("BrimlaParent", "brimla");
    p.granpa = w.need("GranpaParent", "granpa");
    p.brimlaEye = w.need("BrimlaEyes", "brimlaEye");
    p.granpaEye = w.need("GranpaEyes", "granpaEye");
    p.monsterEye = w.need("monsterEye", "monsterEye");
    p.vorthessaEye = w.need("vorthessaEyes", "vorthessaEye");
    p.playerEye = w.need("Main Camera", "playerEye");
    p.PlayerNeck = w.need("PlayerNeck", "PlayerNeck");
    p.speed = 4;
    p.speedTurnVorthessa = 2.5f;
    p.monster = w.need("MoatMonster", "monster");
    p.vorthessa = w.need("Vorthessa", "vorthessa");
    p.joystick = w.need("JoystickParent", "joystick");
    p.swipe = w.need("ScreenSwipe", "swipe");
    p.duckaKnapp = w.need("playerHukaKnappParent", "duckaKnapp");
    p.optionButton = w.need("optionButton", "optionButton");
    p.pickUpButton = w.need("pickUpButton", "pickUpButton");
    p.OpenDoorButton = w.need("openDoorButton", "OpenDoorButton");
    p.ShootButton = w.need("shootButtonHolder", "ShootButton");
    p.mittenring = w.need("mittenRing", "mittenring");
    p.allBedButtons = w.need("allBedButtons", "allBedButtons");
    p.bedButton1 = w.need("bedButton1", "bedButton1");
    p.bedButton2 = w.need("bedButton2", "bedButton2");
    p.bedButton3 = w.need("bedButton3", "bedButton3");
    p.lockpickButton = w.need("lockpickButtonHolder", "lockpickButton");
    p.beartrapButton = w.need("beartrapButton", "beartrapButton");
    p.footstepScriptHolder = w.need("Main Camera", "footstepScriptHolder");
    p.player = w.need("Player", "player");
    p.dooropener = carrier<OpenDoorsSystem>(s, "DoorHolder");
    p.seeHolder = carrier<PickUpSystem>(s, "PickUpHolder");
    p.soundHolder = w.need("soundHolder", "soundHolder");
    p.gameController = gc;
    p.playerSeeVorthessaAnim = w.need("playerSeeVorthessaAnim", "playerSeeVorthessaAnim");
    // The same image that wireEndDay puts into bloodScreenTexture, so a change made through either
    // controller shows in the other's.
    p.bloodScreenVorthessa = graphicOf(s, "bloodScreen");
    p.splashAttackSound = sounds::get("splash_attack");
}

}  // namespace

void wireCapture(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    Scene::BuildScope scope(s);
    GameObject* gc = w.need("GameController", "gc");
    // A missing controller object is created, but a missing player ends the wiring just below,
    // before any controller component has been added.
    if (!gc) gc = s.createObject("GameController");
    GameObject* body = w.need("Player", "body");
    if (!body) return;

    gameover::buildGameOverFilms(s);

    wireResetDay(s, *gc->addComponent<resetDay>());
    wireEndDay(s, *gc->addComponent<EndDay>(), gc);
    gameover::wirePlayerDead(s, *gc->addComponent<playerDead>());

    auto* caught = body->addComponent<playerCaught>();
    wirePlayerCaught(s, *caught, gc);
    // The capture sound of the moat monster plays from the body.
    if (!body->getComponent<AudioSource>()) {
        // An audio source already on the body is kept with its own settings; only a new one is set
        // to play without a position.
        auto* src = body->addComponent<AudioSource>();
        src->setSpatialBlend(0);
    }

    // The controller's deadly landing raises the fall request, and it holds still while a hunter has
    // the player.
    if (auto* fps = body->getComponent<FPSControllerNEW>()) {
        // The callbacks hold a Ref and ask it again on each call, so once playerCaught is gone a
        // landing does nothing and captureRunning answers false. A raw pointer would dangle.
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

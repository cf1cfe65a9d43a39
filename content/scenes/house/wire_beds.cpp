#include "content/scenes/house/wire_beds.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sprites/sprites.h"
#include "content/characters/characters.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/items/pick_up_system.h"
#include "game/player/camera_follow_example.h"
#include "game/run/bed_button.h"
#include "game/run/bed_eyes.h"
#include "game/run/bed_trigger.h"
#include "game/run/coffin_button.h"
#include "game/run/hide_trigger.h"
#include "game/run/player_caught_under_bed.h"
#include "game/run/sound_effects_beds.h"
#include "game/world/open_doors_system.h"

namespace moat::house {

namespace {

// How fast the view under a bed turns to the face that found the player (radians a second).
constexpr float kEyeTurn = 2.5f;
// The coffin lids' angles with the player inside and out.
constexpr float kLidShut = -80, kLidOpen = 0;

struct Common {
    Wiring& w;
    GameObject* player;
    GameObject* brimla;
    GameObject* granpa;
    ImagePtr hide = controlSprite("bed_hide");
    ImagePtr unhide = controlSprite("bed_unhide");

    GameObject* find(std::string_view name, SourceLocation at = SourceLocation::current()) const {
        return w.need(name, name, at);
    }
    GameObject* under(GameObject* root, const char* name) const { return root ? characters::part(root, name) : nullptr; }
    // Where the player stands up out of a hiding place. The level marks it on the floor; the body is
    // placed by its origin, so the point is raised to where the origin rests (otherwise the capsule
    // starts half in the floor and the mover throws it aside).
    GameObject* standPoint(GameObject* root) const {
        GameObject* p = under(root, "playerPosition");
        if (p) p->transform().setPosition(p->transform().position() + Vec3(0, rig::restingOriginAboveFloor(), 0));
        return p;
    }
    UIImage* image(GameObject* o) const { return o ? o->getComponent<UIImage>() : nullptr; }
    Button* button(GameObject* o) const { return o ? o->getComponent<Button>() : nullptr; }
};

// What every hiding-place button shares: who hides and who looks, the view, where he stands up, the
// controls it puts away and brings back, and its own picture.
template <class B>
void wireHidingButton(const Common& c, B* b, GameObject* root, GameObject* cam, GameObject* buttonObj) {
    Wiring& w = c.w;
    b->player = c.player;
    b->brimla = c.brimla;
    b->underBedCam = cam;
    b->playerPosition = c.standPoint(root);
    b->joystick = w.need("JoystickParent", "joystick");
    b->crouchButton = w.need("playerHukaKnappParent", "crouchButton");
    b->soundHolder = w.need("soundHolder", "soundHolder");
    b->dropButtonHolder = w.need("dropButtonHolder", "dropButtonHolder");
    b->shootButtonHolder = w.need("shootButtonHolder", "shootButtonHolder");
    b->pickupButton = w.need("pickUpButton", "pickupButton");
    b->openDoorButton = w.need("openDoorButton", "openDoorButton");
    b->mittenRing = w.need("mittenRing", "mittenRing");
    b->hideTexture = c.hide;
    b->UnhideTexture = c.unhide;
    b->button = c.image(buttonObj);
    b->btn1 = c.button(buttonObj);
}

// The view from a hiding place: a camera that draws over the (hidden) player's, and on the beds a
// look controller on the touch pad so the player can look about while lying there.
Camera* hidingView(const Common& c, GameObject* cam, bool lookAbout) {
    Wiring& w = c.w;
    auto* view = cam->addComponent<Camera>();
    view->fieldOfView = 70;
    view->nearClipPlane = 0.05f;
    view->depth = 1;
    if (lookAbout) {
        auto* look = cam->addComponent<CameraFollowExample>();
        GameObject* pad = w.need("ScreenSwipe", "pad");
        look->RotateJoystick = pad ? pad->getComponent<TouchPad>() : nullptr;
        look->player = cam;  // turns about its own up axis only
        look->senseHolder = w.need("sensitivityHolder", "senseHolder");
    }
    return view;
}

void showButtonIn(GameObject* volume, GameObject* button) {
    if (!volume || !button) return;
    volume->addComponent<bedTrigger>()->button = button;
}

struct KnownBed {
    int index;
    const char* group;
    const char* cam;
};
constexpr KnownBed kBeds[] = {{1, "Bed1", "BedCam1"}, {2, "Bed2", "BedCam2"}, {3, "Bed3", "BedCam3"}};

}  // namespace

void wireBeds(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    Scene::BuildScope scope(s);
    Common c{w, w.need("Player", "player"), w.need("BrimlaParent", "brimla"), w.need("GranpaParent", "granpa")};
    if (!c.player) return;
    GameObject* gc = w.need("GameController", "gc");
    if (!gc) gc = s.createObject("GameController");
    auto* ai = c.brimla ? c.brimla->getComponent<EnemyAIBrimla>() : nullptr;
    GameObject* brimlaFace = c.brimla ? characters::part(c.brimla, "BrimlaEyes") : nullptr;
    GameObject* granpaFace = c.granpa ? characters::part(c.granpa, "GranpaEyes") : nullptr;

    auto* under = gc->addComponent<playerCaughtUnderBed>();

    // ---- The three beds the enemies know of.
    for (const KnownBed& k : kBeds) {
        GameObject* bed = c.find(k.group);
        const std::string n = std::to_string(k.index);
        GameObject* holder = c.under(bed, "underBed");
        GameObject* cam = c.under(bed, k.cam);
        GameObject* buttonObj = c.find(("bedButton" + n).c_str());
        // The bed's own sound holder: another object of the rig shares the name "soundHolder2".
        GameObject* sound = c.under(bed, ("soundHolder" + n).c_str());
        if (!bed || !holder || !cam || !buttonObj) continue;

        hidingView(c, cam, true);
        auto* eyes = cam->addComponent<bedEyes>();
        eyes->cameraName = k.cam;
        eyes->brimla = brimlaFace ? brimlaFace : c.brimla;
        eyes->granpa = granpaFace ? granpaFace : c.granpa;
        eyes->speed = kEyeTurn;
        holder->setActive(false);

        if (sound) sound->addComponent<soundEffectsBeds>()->PCaught = sounds::get("sting_capture");

        auto* b = buttonObj->addComponent<bedButton>();
        wireHidingButton(c, b, bed, cam, buttonObj);
        b->bed = k.index;
        b->granpa = c.granpa;
        b->vorthessa = w.need("Vorthessa", "vorthessa");
        b->underBed = holder;
        b->joystickScript = w.need("JoystickParent", "joystickScript");
        b->optionButton = w.need("optionButton", "optionButton");
        showButtonIn(c.under(bed, "bedTrigger"), buttonObj);

        Ref<GameObject>* holders[] = {&under->bedCam1Holder, &under->bedCam2Holder, &under->bedCam3Holder};
        Ref<GameObject>* cams[] = {&under->bedCam1, &under->bedCam2, &under->bedCam3};
        Ref<GameObject>* buttons[] = {&under->bedButton1, &under->bedButton2, &under->bedButton3};
        *holders[k.index - 1] = holder;
        *cams[k.index - 1] = cam;
        *buttons[k.index - 1] = buttonObj;
        if (ai) {
            Ref<GameObject>* holders1[] = {&ai->soundHolder1, &ai->soundHolder2, &ai->soundHolder3};
            if (sound) *holders1[k.index - 1] = sound;
        }
    }

    // ---- The attic bed: nobody is told.
    if (GameObject* bed = w.need("Bed4", "bed")) {
        GameObject* holder = c.under(bed, "underBed4");
        GameObject* cam = c.under(bed, "BedCam3_2");
        GameObject* buttonObj = w.need("bedButton4", "buttonObj");
        if (holder && cam && buttonObj) {
            hidingView(c, cam, true);
            auto* eyes = cam->addComponent<bedEyes>();
            eyes->cameraName = "BedCam3_2";
            eyes->brimla = brimlaFace ? brimlaFace : c.brimla;
            eyes->granpa = granpaFace ? granpaFace : c.granpa;
            eyes->speed = kEyeTurn;
            holder->setActive(false);
            auto* b = buttonObj->addComponent<bedButton4>();
            wireHidingButton(c, b, bed, cam, buttonObj);
            b->granpa = c.granpa;
            b->underBed = holder;
            b->shootGunButtonHolder = w.need("shootGunButtonHolder", "shootGunButtonHolder");
            b->throwButtonHolder = w.need("throwButtonHolder", "throwButtonHolder");
            showButtonIn(c.under(bed, "bedTrigger"), buttonObj);
        }
    }

    // ---- The coffins: the cellar's, with its lid on a lock, and the graveyard's open sarcophagus.
    auto coffin = [&](GameObject* root, GameObject* holder, GameObject* cam, GameObject* lid, GameObject* volume,
                      const char* buttonName) {
        GameObject* buttonObj = c.find(buttonName);
        if (!root || !holder || !cam || !buttonObj) return;
        hidingView(c, cam, false);
        holder->setActive(false);
        auto* b = buttonObj->addComponent<coffinButton>();
        wireHidingButton(c, b, root, cam, buttonObj);
        b->inCoffin = holder;
        b->coffinLock = lid;
        b->shootGunButtonHolder = w.need("shootGunButtonHolder", "shootGunButtonHolder");
        b->sprayButtonHolder = w.need("sprayButtonHolder", "sprayButtonHolder");
        b->sprayButton = w.need("sprayButton", "sprayButton");
        b->lockRotXNer = kLidShut;
        b->lockRotXUpp = kLidOpen;
        showButtonIn(volume, buttonObj);
    };
    if (GameObject* cellar = w.need("Coffin", "cellar"))
        coffin(cellar, c.under(cellar, "inCoffin"), c.under(cellar, "CoffinCam"), c.under(cellar, "coffinLock"),
               c.under(cellar, "bedTrigger"), "coffinButton");
    if (GameObject* yard = w.need("BackyardCoffin", "yard")) {
        // The sarcophagus has no lid to close and its view point no holder: one is made around it.
        GameObject* cam = c.under(yard, "coffinCam");
        GameObject* holder = nullptr;
        if (cam) {
            holder = s.createObject("inCoffin", &yard->transform());
            holder->transform().setPosition(cam->transform().position());
            cam->transform().setParent(&holder->transform(), true);
        }
        coffin(yard, holder, cam, nullptr, c.find("coffinButtonBackyardTrigger"), "coffinButtonBackyard");
    }

    // ---- Behind the curtains and among the clothes.
    for (GameObject* volume : s.findAll("hideTrigger")) {
        auto* h = volume->addComponent<hideTrigger>();
        h->brimla = c.brimla;
        h->granpa = c.granpa;
    }

    // ---- Found under a bed.
    under->blackScreenTexture = [&]() -> Ref<Graphic> {
        GameObject* o = w.need("blackScreenTexture", "o");
        return o ? o->getComponent<Graphic>() : nullptr;
    }();
    under->daysCountHolder = gc;
    under->brimla = c.brimla;
    under->granpa = c.granpa;
    under->vorthessa = w.need("Vorthessa", "vorthessa");
    under->BrimlaStartPos = w.need("brimlaStartPos1", "BrimlaStartPos");
    under->GranpaStartPos = w.need("granpaStartPos1", "GranpaStartPos");
    under->Player = c.player;
    under->PlayerStartPos = w.need("PlayerSpawnPosition_1", "PlayerStartPos");
    under->PlayerSpawnPosition_1 = w.need("PlayerSpawnPosition_1", "PlayerSpawnPosition_1");
    under->playerCam = w.need("Main Camera", "playerCam");
    under->playerHead = w.need("CameraShakeAnim", "playerHead");
    under->ScreenSwipe = w.need("ScreenSwipe", "ScreenSwipe");
    under->playerHukarSigButton = w.need("PlayerHukarSigButton", "playerHukarSigButton");
    under->mittPrick = w.need("mittPrick", "mittPrick");
    under->joystick = w.need("JoystickParent", "joystick");
    under->crouchButton = w.need("playerHukaKnappParent", "crouchButton");
    under->optionButton = w.need("optionButton", "optionButton");
    under->dropButtonHolder = w.need("dropButtonHolder", "dropButtonHolder");
    under->dropButton = w.need("dropButton", "dropButton");
    under->shootButtonHolder = w.need("shootButtonHolder", "shootButtonHolder");
    under->teddyMusicHolder = w.need("teddyMusicHolder", "teddyMusicHolder");
    // The title card's ambience fader sits in the player's rig (a bed's sound holder has the same name).
    under->soundHolder2 = characters::part(c.player, "soundHolder2");
    under->brimlaHuntMusicHolder = w.need("BrimlaHuntMusicHolder", "brimlaHuntMusicHolder");
    // His gun (granpaWeapon) is his own wire's to give, once the beds are wired.
    under->FireplaceHolder = w.need("FireplaceHolder", "FireplaceHolder");
    under->Fire = w.need("Fire", "Fire");
    under->Crow = w.need("CrowParent", "Crow");
    under->backgroundSound = w.need("backgroundSoundInside", "backgroundSound");
    under->backgroundSoundOutside = w.need("backgroundSoundOutside", "backgroundSoundOutside");
    under->allBedButtons = w.need("allBedButtons", "allBedButtons");
    // The door and pick-up controllers: wherever their wires put them.
    if (auto* doors = s.findComponent<OpenDoorsSystem>(true)) under->DoorHolder = &doors->gameObject();
    if (auto* pick = s.findComponent<PickUpSystem>(true)) under->PickUpHolder = &pick->gameObject();
}

}  // namespace moat::house

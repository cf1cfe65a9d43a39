#include "content/prefabs/hud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/assets/sprites/sprites.h"
#include "content/prefabs/captions_hud.h"
#include "content/prefabs/settings_panel.h"
#include "engine/input/input.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/core/names.h"
#include "game/frontend/player_settings.h"

namespace moat {

namespace {

// Anchor points on the parent: the corners and edges of the screen.
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomRight{1, 0};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTopCenter{0.5f, 1};
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr Vec2 kBottomCenter{0.5f, 0};

// The right thumb's places, as centres measured from the bottom-right corner (canvas units). The hand
// button sits where the thumb rests; the others fan out around it, no two closer than their radii.
constexpr Vec2 kHandSpot{-170, 175};
constexpr Vec2 kShootSpot{-365, 105};
constexpr Vec2 kDoorSpot{-375, 290};
constexpr Vec2 kCrouchSpot{-110, 385};
constexpr Vec2 kDropSpot{-255, 415};
constexpr Vec2 kLockpickSpot{-565, 165};
constexpr Vec2 kBedSpot{-560, 350};
constexpr Vec2 kTrapSpot{-760, 150};
constexpr Vec2 kSpraySpot{-365, 470};
constexpr Vec2 kRemoteSpot{-760, 330};
// The joystick's centre from the bottom-left corner.
constexpr Vec2 kStickSpot{210, 200};

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kBlack{0, 0, 0, 1};
constexpr Vec4 kClear{0, 0, 0, 0};
constexpr Vec4 kBackdrop{0, 0, 0, 0.55f};
constexpr Vec4 kBlood{0.72f, 0.09f, 0.07f, 1};  // the menu's mark of a choice made
constexpr Vec4 kPanel{0.06f, 0.06f, 0.07f, 0.96f};
constexpr Vec4 kPanelButton{0.22f, 0.20f, 0.19f, 1};

struct HudBuilder {
    Scene& scene;
    Input* input;
    std::vector<std::string> boundRoles;

    GameObject* rect(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}) {
        return createUIRect(scene, name, parent, anchor, pos, size, pivot);
    }
    GameObject* fill(const std::string& name, GameObject* parent) {
        GameObject* o = createUIObject(scene, name, parent);
        o->getComponent<RectTransform>()->stretch();
        return o;
    }
    UIImage* image(GameObject* o, const std::string& sprite, Vec4 color = kWhite, bool raycast = true) {
        auto* img = o->addComponent<UIImage>();
        if (!sprite.empty()) img->sprite = controlSprite(sprite);
        img->setColor(color);
        img->raycastTarget = raycast;
        img->preserveAspect = !sprite.empty();
        return img;
    }
    // A round touch button with its sprite; `size` is its diameter.
    GameObject* button(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor, Vec2 pos,
                       float size, const std::string& role = {}) {
        GameObject* o = rect(name, parent, anchor, pos, {size, size});
        image(o, sprite);
        o->addComponent<Button>();
        bind(role, o);
        return o;
    }
    // A full-screen overlay that never takes a touch.
    UIImage* overlay(const std::string& name, GameObject* parent, Vec4 color, float startAlpha) {
        GameObject* o = fill(name, parent);
        UIImage* img = image(o, "", color, false);
        img->setFadeAlpha(startAlpha);
        return img;
    }
    Text* text(GameObject* o, const std::string& words, int size, TextAnchor align = TextAnchor::MiddleCenter) {
        auto* t = o->addComponent<Text>();
        t->setText(words);
        t->fontSize = size;
        t->alignment = align;
        return t;
    }
    // A hint or name text: a dark band sized to the words, the words on it. Hidden until the game
    // shows it.
    GameObject* hint(const std::string& name, GameObject* parent, const std::string& words, Vec2 anchor, Vec2 pos,
                     int size = 34) {
        const float width = std::min(1160.0f, size * 0.56f * static_cast<float>(words.size()) + 56);
        GameObject* o = rect(name, parent, anchor, pos, {width, size * 1.75f});
        image(o, "", kBackdrop, false);
        GameObject* label = fill(name + "Label", o);
        text(label, words, size);
        o->setActive(false);
        return o;
    }
    // A panel button of the options menu: a plain bar with its label.
    GameObject* panelButton(const std::string& name, GameObject* parent, const std::string& words, Vec2 pos,
                            const std::string& role = {}) {
        GameObject* o = rect(name, parent, kCenter, pos, {420, 84});
        image(o, "", kPanelButton);
        o->addComponent<Button>();
        text(fill(name + "Label", o), words, 36);
        bind(role, o);
        return o;
    }
    void bind(const std::string& role, GameObject* o) {
        if (role.empty() || !input) return;
        // A rebuilt scene binds afresh; the controls of the last one are gone anyway.
        bool seen = false;
        for (const auto& r : boundRoles) seen = seen || r == role;
        if (!seen) {
            input->unbindControl(role);
            boundRoles.push_back(role);
        }
        input->bindControl(role, o);
    }
};

struct Words {
    const char* name;
    const char* words;
};

// The hints the game shows for 3 s; names as the behaviours refer to them.
constexpr Words kHints[] = {
    {"nothingToUnlockText", "There is nothing here to unlock"},
    {"NeedBridgeCrankText", "A crank would turn this winch"},
    {"ItNotWorkText", "It does not work"},
    {"NeedFuseText", "A fuse is missing here"},
    {"NeedFirewoodText", "You need firewood"},
    {"NeedMatchesText", "You need matches to light it"},
    {"NeedSafekeyText", "The safe is locked. You need its key"},
    {"CantCarryMoreText", "You can't carry any more"},
    {"shotgunLoadedText", "The shotgun is already loaded"},
    {"needShotgunText", "You need a shotgun for these"},
    {"NeedShedKeyText", "The shed is locked. You need its key"},
    {"NeedPadlockKeyText", "The padlock needs a key"},
    {"someKindOfPedestal", "Some kind of pedestal..."},
    {"needsToBeHeavier", "It needs to be heavier"},
    {"somethingMissingHere", "Something is missing here"},
    {"cantStartGenYet", "The generator won't start yet"},
    {"YouCanCutThingsText", "You could cut things with this"},
    {"barrelFullWaterText", "The barrel is full of water"},
    {"VaseFullWaterText", "The vase is full of water"},
    {"NoElectricityText", "There is no electricity"},
    {"DisgustingWaterText", "The water is disgusting"},
    {"OldCribText", "An old crib"},
    {"NeedWeaponKeyText", "The weapon locker needs a key"},
    {"NeedWellCrankText", "The winch has no crank"},
    {"HoldToPickLockText", "Hold the button to pick the lock"},
    {"needToGetCloserText", "You need to get closer"},
    {"doorIsLockedText", "The door is locked"},
    {"ventHintText", "Locked in. The low vent by the floor leads out of the room"},
    {"YouCantLeaveYetText", "You can't leave yet"},
    {"canNotStartCarText", "The car won't start"},
    {"needCarKeyText", "You need the car key"},
    {"shouldOpenDoorFirstText", "You should open the garage door first"},
    {"needToGetOutText", "You need to get out of here"},
    {"NeedCarPartText", "A part of the car is missing here"},
    {"NeedFuelText", "The tank is empty. It needs fuel"},
    {"NeedCrowbarText", "It is nailed shut. Something could pry it open"},
    {"sprayEmptyText", "The spray is empty"},
    {"itsTooDangerous", "It's too dangerous to go into the moat"},
    {"somethingInsideCoconut", "There is something inside the coconut"},
    {"VorthessaGoneText", "She is gone... for now"},
    {"brimlaGoneEasyShotText", "Knocked out! Back in about 2 minutes"},
    {"brimlaGoneNormalShotText", "Knocked out! Back in about 90 seconds"},
    {"brimlaGoneHardShotText", "Knocked out! Back in about 1 minute"},
    {"brimlaGoneExtremeShotText", "Knocked out! Back soon"},
};

// The names of what the player looks at or holds.
constexpr Words kItemNames[] = {
    {"gatefuseText", "Fuse"},         {"shotgunText", "Shotgun"},        {"teddyText", "Teddy bear"},
    {"matchesText", "Matches"},       {"firewoodText", "Firewood"},      {"bridgecrankText", "Bridge crank"},
    {"plankaText", "Plank"},          {"safekeyText", "Safe key"},       {"slingshotText", "Slingshot"},
    {"stoneText", "Stone"},           {"ammoText", "Shotgun shells"},    {"vasText", "Vase"},
    {"shedkeyText", "Shed key"},      {"padlockkeyText", "Padlock key"}, {"gencableText", "Generator cable"},
    {"coconutText", "Coconut"},       {"weaponkeyText", "Weapon locker key"}, {"lockpickText", "Lockpick"},
    {"wellcrankText", "Well crank"},
    {"carbatteryText", "Car battery"},   {"topplockText", "Engine cover"}, {"sparkplugText", "Spark plug"},
    {"fuelcanText", "Fuel can"},         {"crowbarText", "Crowbar"},       {"CarKeyText", "Car key"},
};

}  // namespace

GameObject* buildHud(Scene& scene) {
    Scene::BuildScope scope(scene);
    GameObject* canvas = createCanvas(scene, "HUDCanvas", 0);
    HudBuilder b{scene, canvas->engine().findService<Input>(), {}};

    // Drawn bottom first: the look pad under everything, so every button over it takes its touch.
    GameObject* look = b.rect("ScreenSwipe", canvas, {0.5f, 0}, {0, 0}, {0, 0}, {0, 0});
    look->getComponent<RectTransform>()->setAnchors({0.5f, 0}, {1, 1});
    b.image(look, "", kClear);
    look->addComponent<TouchPad>();
    b.bind("look", look);
    look->setActive(false);

    // Tints over the view, under the controls.
    GameObject* blood = b.fill("bloodScreenTexture", canvas);
    b.overlay("bloodScreen", blood, {0.55f, 0, 0, 0.7f}, 0);
    GameObject* crowBlood = b.fill("CrowAttackBlood", canvas);
    b.overlay("CrowAttackBloodFlash", crowBlood, {0.6f, 0.02f, 0.02f, 0.45f}, 1);
    crowBlood->setActive(false);
    GameObject* hit = b.fill("bloodScreenHitTexture", canvas);
    b.overlay("bloodScreenHit", hit, {0.6f, 0.02f, 0.02f, 0.6f}, 0);
    GameObject* freeze = b.fill("FreezeScreenTexture", canvas);
    b.overlay("FreezeScreen", freeze, {0.70f, 0.85f, 1.0f, 0.5f}, 0);

    // Where the player aims: the dot always, the ring when something can be used there.
    GameObject* dot = b.rect("mittPrick", canvas, kCenter, {0, 0}, {7, 7});
    b.image(dot, "", {1, 1, 1, 0.9f}, false);
    dot->setActive(false);
    GameObject* ring = b.rect("mittenRing", canvas, kCenter, {0, 0}, {64, 64});
    b.image(ring, "joystick_knob", {1, 1, 1, 0.8f}, false);
    ring->setActive(false);

    // The joystick: the ring is the touch area, its first child the knob.
    GameObject* stick = b.rect(names::kJoystick, canvas, kBottomLeft, kStickSpot, {280, 280});
    b.image(stick, "joystick_ring", {1, 1, 1, 0.75f});
    b.image(b.rect("JoystickKnob", stick, kCenter, {0, 0}, {120, 120}), "joystick_knob", {1, 1, 1, 0.9f}, false);
    b.bind("joystick", stick);
    stick->setActive(false);

    // The right thumb's buttons. Holders are what the day cycle and the menus show and hide; the
    // buttons inside are shown by whatever notices they can be used.
    GameObject* pickHolder = b.fill("PickUpHolder", canvas);
    b.button("pickUpButton", pickHolder, "hand", kBottomRight, kHandSpot, 160, "hand")->setActive(false);
    pickHolder->setActive(false);

    GameObject* doorHolder = b.fill("DoorHolder", canvas);
    b.button("openDoorButton", doorHolder, "door", kBottomRight, kDoorSpot, 140, "door")->setActive(false);
    doorHolder->setActive(false);

    // Machinery and places that take the hand's press where the hand button would be. Their holder is
    // what the end films hide, so no place's button stays up over a film.
    GameObject* places = b.fill("objectPlaces", canvas);
    for (const char* name : {"PlaceButton", "pumpButton", "brunnsVevButton", "vevButton"})
        b.button(name, places, "hand", kBottomRight, kHandSpot, 160, "hand")->setActive(false);
    b.button("hitDoorButton", canvas, "door", kBottomRight, kDoorSpot, 140, "door")->setActive(false);
    b.button("remoteButton", canvas, "door", kBottomRight, kRemoteSpot, 120, "door")->setActive(false);
    // The small mechanisms' buttons, each shown beside its own: the revolving bookcase, the cog, the
    // screwed plates and the sliding tiles.
    for (const char* name : {"snurrDoorButton", "kuggButton", "skruvButton", "skruvButtonOutside", "plattaButton"})
        b.button(name, canvas, "door", kBottomRight, kDoorSpot, 140, "door")->setActive(false);

    GameObject* crouchParent = b.fill("playerHukaKnappParent", canvas);
    b.button("PlayerHukarSigButton", crouchParent, "crouch", kBottomRight, kCrouchSpot, 120, "crouch");
    // Inside a ladder volume the climb button takes the crouch button's place.
    b.button("climbButton", crouchParent, "stand", kBottomRight, kCrouchSpot, 120, "climb")->setActive(false);
    crouchParent->setActive(false);

    GameObject* dropHolder = b.fill("dropButtonHolder", canvas);
    b.button("dropButton", dropHolder, "drop", kBottomRight, kDropSpot, 110, "drop")->setActive(false);

    // Weapons: one is held at a time, so both fire buttons share a place; the loaded shells and
    // stones show beside them.
    GameObject* shootHolder = b.fill("shootButtonHolder", canvas);
    GameObject* gunHolder = b.fill("shootGunButtonHolder", shootHolder);
    b.button("gunButton", gunHolder, "shoot", kBottomRight, kShootSpot, 140, "shoot")->setActive(false);
    for (int i = 1; i <= 2; i++) {
        // A shell standing up: red case, brass head.
        GameObject* shell = b.rect("ammo" + std::to_string(i) + "Pic", gunHolder, kBottomRight,
                                   kShootSpot + Vec2(-82 - 24.0f * (i - 1), -20), {16, 44});
        b.image(shell, "", {0.80f, 0.12f, 0.08f, 1}, false);
        b.image(b.rect("ammo" + std::to_string(i) + "PicHead", shell, {0.5f, 0}, {0, 6}, {16, 12}), "",
                {0.85f, 0.70f, 0.30f, 1}, false);
        shell->setActive(false);
    }
    GameObject* throwHolder = b.fill("throwButtonHolder", shootHolder);
    b.button("shootButton", throwHolder, "shoot", kBottomRight, kShootSpot, 140, "shoot")->setActive(false);
    GameObject* slingReady = b.rect("SlingshotReady", throwHolder, kBottomRight, kShootSpot + Vec2(0, 88), {44, 14});
    b.image(slingReady, "", {0.35f, 0.85f, 0.35f, 1}, false);
    slingReady->setActive(false);
    GameObject* slingNotReady = b.rect("SlingshotNotReady", throwHolder, kBottomRight, kShootSpot + Vec2(0, 88), {44, 14});
    b.image(slingNotReady, "", {0.85f, 0.30f, 0.25f, 1}, false);
    slingNotReady->setActive(false);
    GameObject* stones = b.fill("stoneImages", canvas);
    for (int i = 1; i <= 3; i++) {
        GameObject* stone = b.rect("stone" + std::to_string(i) + "Pic", stones, kBottomRight,
                                   kShootSpot + Vec2(-86 - 30.0f * (i - 1), -25), {26, 26});
        b.image(stone, "joystick_knob", {0.65f, 0.65f, 0.62f, 1}, false);
        stone->setActive(false);
    }

    GameObject* sprayHolder = b.fill("sprayButtonHolder", canvas);
    b.button("sprayButton", sprayHolder, "shoot", kBottomRight, kSpraySpot, 110, "shoot")->setActive(false);

    // The lockpick: its icon once found, the button with its progress bar while a lock is aimed at.
    GameObject* lockHolder = b.fill(names::kLockpickButtonHolder, canvas);
    GameObject* lockIcon = b.rect(names::kLockpickImage, lockHolder, kBottomRight, kLockpickSpot, {110, 110});
    b.image(lockIcon, "lockpick", {1, 1, 1, 0.45f}, false);
    lockIcon->setActive(false);
    // The car key once found: a small key beside the lockpick's place.
    GameObject* carKey = b.rect("carKeyImage", canvas, kBottomRight, kLockpickSpot + Vec2(-110, 0), {70, 70});
    b.image(carKey, "lockpick", {0.85f, 0.75f, 0.35f, 0.6f}, false);
    carKey->setActive(false);
    GameObject* lockButton = b.button("lockpickButton", lockHolder, "lockpick", kBottomRight, kLockpickSpot, 140, "lockpick");
    b.rect("buttonAnim", lockButton, kCenter, {0, 0}, {140, 140});
    GameObject* barBack = b.rect("lockpickBarBackground", lockButton, {0.5f, 0}, {0, -22}, {150, 16});
    b.image(barBack, "", kBackdrop, false);
    UIImage* bar = b.image(b.fill("lockpickBar", barBack), "", {0.95f, 0.85f, 0.35f, 1}, false);
    bar->type = ImageType::Filled;
    bar->setFillAmount(0);
    lockButton->setActive(false);
    lockHolder->setActive(false);

    // Freeing a foot from a bear trap is held like the lockpick, and takes the same key.
    GameObject* trap = b.button("beartrapButton", canvas, "hand", kBottomRight, kTrapSpot, 140, "lockpick");
    trap->getComponent<UIImage>()->setColor({1.0f, 0.62f, 0.35f, 1});
    GameObject* trapBack = b.rect("removeBarBackground", trap, {0.5f, 0}, {0, -22}, {150, 16});
    b.image(trapBack, "", kBackdrop, false);
    UIImage* removeBar = b.image(b.fill("removeBar", trapBack), "", {1.0f, 0.62f, 0.35f, 1}, false);
    removeBar->type = ImageType::Filled;
    removeBar->setFillAmount(0);
    trap->setActive(false);

    // Hiding places: one button per bed and coffin, each shown beside its own.
    GameObject* beds = b.fill("allBedButtons", canvas);
    for (int i = 1; i <= 4; i++)
        b.button("bedButton" + std::to_string(i), beds, "bed_hide", kBottomRight, kBedSpot, 130, "bed")->setActive(false);
    beds->setActive(false);
    for (const char* name : {"coffinButton", "coffinButtonBackyard", "insideCarButton"})
        b.button(name, canvas, "bed_hide", kBottomRight, kBedSpot, 130, "hide")->setActive(false);

    // The car's controls once inside it.
    GameObject* car = b.fill("carButtons", canvas);
    b.button("startButton", car, "hand", kBottomRight, kHandSpot, 150, "hand")->setActive(false);
    b.button("forwardButton", car, "stand", kBottomRight, kDoorSpot, 130, "hand")->setActive(false);
    b.button("ReverseButton", car, "crouch", kBottomRight, kShootSpot, 130, "door")->setActive(false);
    b.button("outOffCarButton", car, "bed_unhide", kBottomRight, kBedSpot, 130, "hide")->setActive(false);

    GameObject* options = b.button("optionButton", canvas, "options", kTopRight, {-72, -72}, 96, "options");
    options->setActive(false);

    // Hints across the top, item names just under the aiming point.
    GameObject* hints = b.fill("hintTexts", canvas);
    for (const Words& w : kHints) b.hint(w.name, hints, w.words, kTopCenter, {0, -150});
    GameObject* names = b.fill("itemNameTexts", canvas);
    for (const Words& w : kItemNames) b.hint(w.name, names, w.words, kCenter, {0, -92}, 30);
    GameObject* countdown = b.rect("countdownText", canvas, kTopCenter, {0, -240}, {300, 90});
    b.text(countdown, "10", 72);
    countdown->setActive(false);

    // Captions over the view and the controls, under the options (which cover them while paused).
    buildCaptions(scene, canvas);

    // The in-game options, over the controls; the game pauses while they show.
    GameObject* menu = b.fill("OptionMenu", canvas);
    b.image(menu, "", kPanel);
    b.text(b.rect("OptionMenuTitle", menu, kCenter, {0, 275}, {800, 80}), "Paused", 56);
    // Which day of the run this is, and at what difficulty: filled in as the menu opens.
    b.text(b.rect("PauseRunText", menu, kCenter, {0, 215}, {800, 44}), "", 30)->setColor({0.75f, 0.70f, 0.62f, 1});
    b.panelButton("closeOptionButton", menu, "Resume", {0, 130}, "options");
    GameObject* musicRow = b.rect("musicToggle", menu, kCenter, {0, 40}, {420, 70});
    b.image(musicRow, "", kClear);
    auto* toggle = musicRow->addComponent<Toggle>();
    GameObject* box = b.rect("musicToggleBox", musicRow, {0, 0.5f}, {35, 0}, {50, 50});
    b.image(box, "", kPanelButton, false);
    UIImage* check = b.image(b.rect("musicToggleCheck", box, kCenter, {0, 0}, {28, 28}), "", kBlood, false);
    toggle->checkmark = check;
    toggle->targetGraphic = box->getComponent<UIImage>();
    toggle->setIsOnWithoutNotify(true);
    b.text(b.rect("musicToggleLabel", musicRow, {0, 0.5f}, {85, 0}, {320, 60}, {0, 0.5f}), "Music", 36,
           TextAnchor::MiddleLeft);
    b.text(b.rect("SensitivityLabel", menu, kCenter, {0, -25}, {600, 50}), "Look sensitivity", 32);
    GameObject* sliderObj = b.rect("SensitivitySlider", menu, kCenter, {0, -75}, {520, 28});
    b.image(sliderObj, "", kPanelButton);
    auto* slider = sliderObj->addComponent<Slider>();
    GameObject* sliderFill = b.fill("SensitivitySliderFill", sliderObj);
    b.image(sliderFill, "", {0.85f, 0.80f, 0.70f, 1}, false);
    GameObject* handle = b.rect("SensitivitySliderHandle", sliderObj, {0, 0.5f}, {0, 0}, {56, 56});
    b.image(handle, "joystick_knob", kWhite, false);
    slider->fillRect = sliderFill->getComponent<RectTransform>();
    slider->handleRect = handle->getComponent<RectTransform>();
    slider->wholeNumbers = true;
    slider->setRange(50, 300);
    slider->setValueWithoutNotify(150);
    GameObject* settings = b.panelButton("SettingsButton", menu, "Picture and sound", {0, -155});
    settings->getComponent<RectTransform>()->sizeDelta = {420, 70};
    b.panelButton("BackToMenuButton", menu, "Leave to menu", {0, -255});
    menu->setActive(false);
    connectSettingsButton(settings, buildSettingsPanel(scene, canvas), menu);
    canvas->addComponent<ApplyPlayerSettings>();

    GameObject* sure = b.fill("AreYouSureText", canvas);
    b.image(sure, "", kPanel);
    b.text(b.rect("AreYouSureQuestion", sure, kCenter, {0, 120}, {1000, 120}), "Leave the game and go back to the menu?",
           44);
    b.panelButton("AreYouSureYes", sure, "Yes, leave", {-230, -40});
    b.panelButton("AreYouSureNo", sure, "No, stay", {230, -40}, "options");
    sure->setActive(false);

    // Full-screen covers and cards, over everything they have to hide. The black screens start
    // opaque: the intro (or its skip) and the first day's wake-up fade them out.
    b.overlay("blackScreenTexture", canvas, kBlack, 1);
    GameObject* days = b.fill("daysCountHolder", canvas);
    for (int i = 1; i <= 5; i++) {
        const std::string n = std::to_string(i);
        GameObject* holder = b.fill("day" + n + "Text", days);
        b.text(b.fill("day" + n, holder), "Day " + n, 120)->setFadeAlpha(0);
    }
    b.overlay("blackScreenStartTexture", canvas, kBlack, 1);

    GameObject* endBlack = b.fill("blackScreen", canvas);
    b.overlay("blackScreenFade", endBlack, kBlack, 1);
    endBlack->setActive(false);
    GameObject* gameOver = b.fill("GameOverText", canvas);
    b.text(b.fill("GameOverTextFade", gameOver), "GAME OVER", 110)->setColor({0.75f, 0.05f, 0.05f, 1});
    gameOver->getComponentInChildren<Text>(true)->setFadeAlpha(0);
    gameOver->setActive(false);
    GameObject* congrats = b.fill("CongratulationsText", canvas);
    b.text(b.fill("CongratulationsTextFade", congrats), "You escaped!", 96)->setFadeAlpha(0);
    congrats->setActive(false);
    for (const Words& w : {Words{"theEndText", "The End"}, Words{"theEndText1", "The End"},
                           Words{"theEndText2", "...or is it?"}}) {
        GameObject* end = b.fill(w.name, canvas);
        b.text(end, w.words, 96);
        end->setActive(false);
    }

    GameObject* skip = b.rect("SkipIntroButton", canvas, kBottomCenter, {0, 70}, {260, 76});
    b.image(skip, "", kBackdrop);
    skip->addComponent<Button>();
    b.text(b.fill("SkipIntroButtonLabel", skip), "Skip intro", 34);
    b.bind("options", skip);
    skip->setActive(false);

    return canvas;
}

}  // namespace moat

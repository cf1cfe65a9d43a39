// The in-game options menu of the HUD ("optionButton", "OptionMenu", "AreYouSureText") and the
// game's own front-end settings (quality, music toggle).
#include "content/scenes/house/wire_frontend.h"

#include "content/assets/textures/textures.h"
#include "content/characters/characters.h"
#include "content/scenes/nightmare_textures.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/frontend/ingame_options.h"
#include "game/frontend/menu_toggles.h"
#include "game/frontend/nightmare_look.h"
#include "game/player/sensitivity.h"
#include "game/run/fetch_ads.h"
#include "game/run/start_new_day.h"

namespace moat::house {

namespace {

// The house in its nightmare look: papered walls turn to veined flesh, cloth (curtains, beds, sofas)
// to a dull dark red; the old woman's apron and the old man's shirt are soaked, their skin raw.
void wireNightmareLook(Scene& scene) {
    Wiring w(scene);
    // The test below compares image pointers, so a renderer counts as papered or clothed when its
    // shared material holds this very image; another image that merely looks the same is passed
    // over.
    const ImagePtr paper = textures::get("wallpaper");
    const ImagePtr cloth = textures::get("fabric");
    const ImagePtr nightPaper = nightmare::texture("wallpaper");
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>(true)) {
        const MaterialPtr& m = r->sharedMaterial();
        // Skips renderers without a material, which the test below would read through, and
        // untextured ones, which would match by accident if one of the images above were null.
        if (!m || !m->mainTexture) continue;
        GameObject& o = r->gameObject();
        if (m->mainTexture == paper) {
            auto* look = o.addComponent<changeTextureNightmare>();
            look->normalTexture = paper;
            look->nightmareTexture = nightPaper;
        } else if (m->mainTexture == cloth) {
            o.addComponent<ChangeToNightmareColorNoGloss>();
        }
    }
    // The nodes of one figure. The root is looked up in the scene and the other three beneath it,
    // so the same code serves both figures although their nodes are named differently.
    struct Person {
        const char* root;
        const char* torso;  // its second material: the apron, the shirt
        const char* head;
        const char* neck;
    };
    for (const Person& p : {Person{"BrimlaParent", "Bip01 Spine", "Bip01 Head", "Bip01 Neck"},
                            Person{"GranpaParent", "granpaSpine", "granpaHead", "granpaNeck"}}) {
        GameObject* root = w.need(p.root, p.root);
        if (!root) continue;
        if (GameObject* torso = characters::part(root, p.torso))
            if (auto* r = torso->getComponent<MeshRenderer>(); r && r->materialCount() >= 2) {
                auto* look = torso->addComponent<changeTextureNightmareSecond>();
                // The count checked above makes index 1 valid. The garment's texture is read here,
                // so the figure must be dressed before this runs; the nightmare texture is then
                // derived from that same image, which keeps the pair matched.
                look->normalTexture = r->sharedMaterials()[1]->mainTexture;
                look->nightmareTexture = nightmare::of(look->normalTexture);
            }
        for (const char* skin : {p.head, p.neck})
            if (GameObject* o = characters::part(root, skin)) o->addComponent<ChangeToNightmareColor>();
    }
}

}  // namespace

void wireFrontend(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    GameObject* optionButton = w.need("optionButton", "optionButton");
    GameObject* optionMenu = w.need("OptionMenu", "optionMenu");
    GameObject* sure = w.need("AreYouSureText", "sure");
    // Leaves before the first addComponent, so a HUD without one of these three objects gets none
    // of the menu wiring, not even the quality setting.
    if (!optionButton || !optionMenu || !sure) return;
    GameObject* controller = w.need("GameController", "controller");
    // The controller must exist from here on: it takes a component at once, and the Leave, Yes and
    // No handlers below keep a reference to it.
    if (!controller) controller = scene.createObject("GameController");
    controller->addComponent<setGameQuality>();

    // Stays null when the scene has no saveSensitivityData; Resume, Leave and Yes then get an
    // empty savedValue.
    GameObject* holder = nullptr;
    if (auto* s = scene.findComponent<saveSensitivityData>(true)) holder = &s->gameObject();
    // The holders, not the buttons: the day cycle shows and hides the buttons inside them as the
    // player's situation changes, and pausing must leave those choices alone.
    GameObject* joystick = w.need("JoystickParent", "joystick");
    GameObject* crouch = w.need("playerHukaKnappParent", "crouch");
    GameObject* pickUp = w.need("PickUpHolder", "pickUp");
    GameObject* door = w.need("DoorHolder", "door");

    // Made before the Resume handler, which needs it as its opener.
    auto* open = optionButton->addComponent<clickOptionButtonIG>();
    open->optionMenu = optionMenu;
    open->optionButton = optionButton;
    open->joystick = joystick;
    open->crouchButton = crouch;
    open->pickUpButton = pickUp;
    open->openDoorButton = door;
    if (GameObject* run = w.need("PauseRunText", "runText")) open->runText = run->getComponent<Text>();
    // Looks the day cycle up at each call instead of now, so the cycle may be added later and the
    // count is the current one. Without a StartNewDay the day is 0. The lambda keeps the scene's
    // address, so it must not outlive the scene.
    open->day = [s = &scene] {
        const auto* days = s->findComponent<StartNewDay>(true);
        return days ? static_cast<int>(days->DayCounter) : 0;
    };

    if (GameObject* resume = w.need("closeOptionButton", "resume")) {
        auto* close = resume->addComponent<closeOptionMenuIG>();
        close->opener = open;
        close->optionMenu = optionMenu;
        close->optionButton = optionButton;
        // Resume gets the same four holders as the options button, so both work on one set of
        // controls; a holder added to one belongs in the other too.
        close->joystick = joystick;
        close->joystickReset = joystick;
        close->crouchButton = crouch;
        close->pickUpButton = pickUp;
        close->openDoorButton = door;
        close->savedValue = holder;
    }
    if (GameObject* leave = w.need("BackToMenuButton", "leave")) {
        auto* back = leave->addComponent<BackToMenu>();
        back->savedValue = holder;
        back->gameController = controller;
        // Leave and No share the question and the menu, one to bring the question up and the other
        // to go back from it. Yes is given neither.
        back->AreYouSureText = sure;
        back->OptionMenu = optionMenu;
    }
    if (GameObject* yesButton = w.need("AreYouSureYes", "yesButton")) {
        auto* yes = yesButton->addComponent<AreYouSureYes>();
        yes->savedValue = holder;
        yes->gameController = controller;
    }
    if (GameObject* noButton = w.need("AreYouSureNo", "noButton")) {
        auto* no = noButton->addComponent<AreYouSureNo>();
        no->gameController = controller;
        no->AreYouSureText = sure;
        no->OptionMenu = optionMenu;
    }
    if (GameObject* musicRow = w.need("musicToggle", "musicRow")) {
        auto* music = musicRow->addComponent<musicOnOffInGame>();
        music->m_Toggle = musicRow->getComponent<Toggle>();
        music->musicHolder = w.need("musicHolder", "musicHolder");
        music->NightmareMusicHolder = w.need("NightmareMusicHolder", "NightmareMusicHolder");
    }
}

// Run this once per scene, when the figures stand: the nightmare pass visits the renderers present
// at the call, and it adds its components without looking for earlier ones, so a second call would
// double them.
void wireFrontendLate(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    GameObject* controller = w.need("GameController", "controller");
    if (!controller) controller = scene.createObject("GameController");
    // Takes over a FetchAds that is already on the controller, and then refills its links.
    auto* fetch = controller->getComponent<FetchAds>();
    if (!fetch) fetch = controller->addComponent<FetchAds>();
    fetch->blackScreen = w.need("blackScreen", "blackScreen");
    fetch->optionMenu = w.need("OptionMenu", "optionMenu");
    fetch->brimla = w.need("BrimlaParent", "brimla");
    fetch->granpa = w.need("GranpaParent", "granpa");
    fetch->vorthessa = w.need("Vorthessa", "vorthessa");

    wireNightmareLook(scene);
}

}  // namespace moat::house

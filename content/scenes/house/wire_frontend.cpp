// The in-game options menu of the HUD ("optionButton", "OptionMenu", "AreYouSureText") and the
// game's own front-end settings (quality, music toggle).
#include "content/scenes/house/wire_frontend.h"

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/frontend/ingame_options.h"
#include "game/frontend/menu_toggles.h"
#include "game/player/sensitivity.h"

namespace moat::house {

void wireFrontend(Engine& engine) {
    Scene& scene = engine.scene();
    GameObject* optionButton = scene.find("optionButton");
    GameObject* optionMenu = scene.find("OptionMenu");
    GameObject* sure = scene.find("AreYouSureText");
    if (!optionButton || !optionMenu || !sure) return;
    GameObject* controller = scene.find("GameController");
    if (!controller) controller = scene.createObject("GameController");
    controller->addComponent<setGameQuality>();

    GameObject* holder = nullptr;
    if (auto* s = scene.findComponent<saveSensitivityData>(true)) holder = &s->gameObject();
    // The holders, not the buttons: the day cycle shows and hides the buttons inside them as the
    // player's situation changes, and pausing must leave those choices alone.
    GameObject* joystick = scene.find("JoystickParent");
    GameObject* crouch = scene.find("playerHukaKnappParent");
    GameObject* pickUp = scene.find("PickUpHolder");
    GameObject* door = scene.find("DoorHolder");

    auto* open = optionButton->addComponent<clickOptionButtonIG>();
    open->optionMenu = optionMenu;
    open->optionButton = optionButton;
    open->joystick = joystick;
    open->crouchButton = crouch;
    open->pickUpButton = pickUp;
    open->openDoorButton = door;

    if (GameObject* resume = scene.find("closeOptionButton")) {
        auto* close = resume->addComponent<closeOptionMenuIG>();
        close->opener = open;
        close->optionMenu = optionMenu;
        close->optionButton = optionButton;
        close->joystick = joystick;
        close->joystickReset = joystick;
        close->crouchButton = crouch;
        close->pickUpButton = pickUp;
        close->openDoorButton = door;
        close->savedValue = holder;
    }
    if (GameObject* leave = scene.find("BackToMenuButton")) {
        auto* back = leave->addComponent<BackToMenu>();
        back->savedValue = holder;
        back->gameController = controller;
        back->AreYouSureText = sure;
        back->OptionMenu = optionMenu;
    }
    if (GameObject* yesButton = scene.find("AreYouSureYes")) {
        auto* yes = yesButton->addComponent<AreYouSureYes>();
        yes->savedValue = holder;
        yes->gameController = controller;
    }
    if (GameObject* noButton = scene.find("AreYouSureNo")) {
        auto* no = noButton->addComponent<AreYouSureNo>();
        no->gameController = controller;
        no->AreYouSureText = sure;
        no->OptionMenu = optionMenu;
    }
    if (GameObject* musicRow = scene.find("musicToggle")) {
        auto* music = musicRow->addComponent<musicOnOffInGame>();
        music->m_Toggle = musicRow->getComponent<Toggle>();
        music->musicHolder = scene.find("musicHolder");
        music->NightmareMusicHolder = scene.find("NightmareMusicHolder");
    }
}

}  // namespace moat::house

#pragma once
// The game's options menu: opening it pauses the game (time and sound), closing it resumes and puts
// back the controls as they were; "leave" asks first and then goes back to the main menu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;
class Text;
class Button;

// Pauses and resumes every sound (the pause menu's own clicks ignore the pause).
class StopAllSound : public Behaviour {
public:
    void stopSounds();
    void startSounds();
};

// What the options button hid and the time scale it stopped, so closing restores the player's
// situation (hidden under a bed, held in a trap, in the car) instead of showing every control.
struct PauseSnapshot {
    bool taken = false;
    float timeScale = 1;
    std::vector<std::pair<Ref<GameObject>, bool>> shown;
};

class clickOptionButtonIG : public Behaviour {
public:
    Ref<GameObject> optionMenu, optionButton, joystick, crouchButton, pickUpButton, openDoorButton;
    Ref<Button> btn1;
    PauseSnapshot snapshot;
    // The run's state under the title, written as the menu opens: "Day 3 of 5 - Hard".
    Ref<Text> runText;
    std::function<int()> day;  // the day under way, 0 before the first

    // The words for a day and a stored difficulty.
    static std::string describeRun(int day, int32_t difficulty);

    void start() override;
    void open();
};

class closeOptionMenuIG : public Behaviour {
public:
    Ref<GameObject> optionMenu, optionButton, joystick, joystickReset, crouchButton, pickUpButton, openDoorButton;
    Ref<GameObject> savedValue;           // carries saveSensitivityData
    Ref<clickOptionButtonIG> opener;      // whose snapshot is restored
    Ref<Button> btn1;

    void start() override;
    void close();
};

class BackToMenu : public Behaviour {
public:
    Ref<GameObject> savedValue, gameController, AreYouSureText, OptionMenu;
    Ref<Button> btn1;
    void start() override;
    void leave();
};

// Leaving: the settings kept, then out through the controller's FetchAds (cover, an ad if one is
// ready, the main menu with time and sound running again).
class AreYouSureYes : public Behaviour {
public:
    Ref<GameObject> savedValue, gameController;
    Ref<Button> btn1;
    bool leaving = false;
    void start() override;
    void yes();
};

class AreYouSureNo : public Behaviour {
public:
    Ref<GameObject> gameController, AreYouSureText, OptionMenu;
    Ref<Button> btn1;
    void start() override;
    void no();
};

}  // namespace moat

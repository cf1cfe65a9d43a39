#pragma once
// The menu's buttons: Play opens the run options, Continue starts the game, the link buttons open
// their pages, Quit leaves. Each handler attaches to the Button on its own object when it starts
// (or to `btn1` when given), and takes one press only where a second would repeat a load.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;
class Button;

// Plays the click clip once on the holder's own source.
class ButtonClicks : public Behaviour {
public:
    AudioClipPtr buttonclick;
    void clickButton();
};

class soundEffectsMenu : public Behaviour {
public:
    AudioClipPtr knappLjud;
    void buttonClick();
};

// Shared by the buttons below: the button they listen to and the click they play.
class MenuButton : public Behaviour {
public:
    Ref<Button> btn1;
    Ref<GameObject> ljudHolder;  // carries ButtonClicks
    void start() override;

protected:
    virtual void pressed() = 0;
    void click();
};

class ClickPlayButton : public MenuButton {
public:
    Ref<GameObject> StartButtons, OptionButtons, BrimlaLogo;
    bool buttonPressed = false;
    void ClickYesButton();

protected:
    void pressed() override { ClickYesButton(); }
};

// Back from the run options to the first screen (the Back button, Esc, the phone's back gesture):
// Play can be pressed again.
class ClickBackButton : public MenuButton {
public:
    Ref<GameObject> StartButtons, OptionButtons;
    Ref<ClickPlayButton> play;

protected:
    void pressed() override;
};

// The continue buttons test and set `buttonPressed`, so a second tap neither clicks nor loads again.
class ClickContinueButton : public MenuButton {
public:
    Ref<GameObject> LoadingScreen, TipScreen;
    bool buttonPressed = false;

protected:
    void pressed() override;
};

class ClickContinueButton2 : public MenuButton {
public:
    Ref<GameObject> LoadingScreen, allButtons;
    bool buttonPressed = false;

protected:
    void pressed() override;
};

class ClickContinueButton3 : public MenuButton {
public:
    Ref<GameObject> TipScreen, MissionScreen;
    bool buttonPressed = false;

protected:
    void pressed() override;
};

class ClickMoregamesButton : public MenuButton {
protected:
    void pressed() override;
};

class ClickRadioButton : public MenuButton {
protected:
    void pressed() override;
};

class clickQuitButton : public MenuButton {
public:
    Ref<GameObject> menuButtons;
    void QuitTheGame();

protected:
    void pressed() override { QuitTheGame(); }
};

// A bear trap on the menu that snaps shut on its first press.
class clickBeartrapMenu : public MenuButton {
public:
    Ref<GameObject> beartrapOpen, beartrapClose, SoundHolder;
    bool beartrapOK = false;

protected:
    void pressed() override;
};

}  // namespace moat

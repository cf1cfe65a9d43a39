/*
 * Turns presses on the menu's buttons into screen changes, a scene load, web pages and quitting.
 * MenuButton::start() attaches one listener that calls the virtual pressed(), so a subclass
 * supplies its own reaction and uses click() for the sound. Play and Back work as a pair around
 * Play's buttonPressed, while the continue buttons keep theirs set once pressed.
 */
#include "game/frontend/menu_buttons.h"

#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"
#include "game/frontend/web_links.h"

namespace moat {

namespace {
void playOnce(GameObject& holder, const AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* s = holder.getComponent<AudioSource>()) s->playOneShot(clip);
}
}  // namespace

void ButtonClicks::clickButton() { playOnce(gameObject(), buttonclick); }
void soundEffectsMenu::buttonClick() { playOnce(gameObject(), knappLjud); }

void MenuButton::start() {
    if (!btn1) btn1 = gameObject().getComponent<Button>();
    if (btn1) btn1->onClick.addListener(this, [this] { pressed(); });
}

void MenuButton::click() {
    // Without a holder, or a ButtonClicks on it, the press is silent but still takes effect.
    if (!ljudHolder) return;
    if (auto* c = ljudHolder->getComponent<ButtonClicks>()) c->clickButton();
}

void ClickPlayButton::ClickYesButton() {
    if (buttonPressed) return;
    buttonPressed = true;
    show(StartButtons, false);
    click();
    show(OptionButtons, true);
    if (BrimlaLogo)
        if (auto* a = BrimlaLogo->getComponent<Animation>()) a->play("BrimlaText");
}

void ClickBackButton::pressed() {
    // activeInHierarchy() also covers a hidden parent, so going back while the options are out of
    // view does nothing.
    if (!OptionButtons || !OptionButtons->activeInHierarchy()) return;
    click();
    show(OptionButtons, false);
    show(StartButtons, true);
    // Without this, Play would refuse its next press at its own buttonPressed test.
    if (ClickPlayButton* p = play.get()) p->buttonPressed = false;
}

void ClickContinueButton::pressed() {
    if (buttonPressed) return;
    buttonPressed = true;
    app().loadScene("Scene");
    show(LoadingScreen, true);
    click();
    show(TipScreen, false);
}

void ClickContinueButton2::pressed() {
    if (buttonPressed) return;
    buttonPressed = true;
    // Loads nothing itself; it only swaps the buttons for the loading screen.
    show(LoadingScreen, true);
    show(allButtons, false);
    click();
}

void ClickContinueButton3::pressed() {
    if (buttonPressed) return;
    buttonPressed = true;
    show(TipScreen, true);
    show(MissionScreen, false);
    click();
}

void ClickMoregamesButton::pressed() {
    // There is no latch here, so a repeated press asks for the page again.
    app().openURL(WebLinks::load(prefs().folder()).moreGamesURL);
    click();
}

void ClickRadioButton::pressed() {
    app().openURL(WebLinks::load(prefs().folder()).videoURL);
    click();
}

void clickQuitButton::QuitTheGame() {
    show(menuButtons, false);
    click();
    app().quit();
}

void clickBeartrapMenu::pressed() {
    if (beartrapOK) return;
    beartrapOK = true;
    show(beartrapClose, true);
    show(beartrapOpen, false);
}

}  // namespace moat

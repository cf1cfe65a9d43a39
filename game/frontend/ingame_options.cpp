/*
 * Stops the run behind an options menu, then either resumes it or leaves for the main menu after a
 * yes-or-no question. open() records the time scale and which controls were showing in its
 * snapshot, and close() reads that through opener to undo the pause. leave() swaps the options for
 * the question and no() swaps them back, with time and sound still stopped; yes() goes out.
 */
#include "game/frontend/ingame_options.h"

#include "engine/core/app.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"
#include "game/player/new_joystick_script.h"
#include "game/player/sensitivity.h"
#include "game/run/fetch_ads.h"

namespace moat {

namespace {
// The holder outlives the scene and a reload's copy goes at once, so a reference to the copy may be
// dead by the time it is used: then the surviving holder is the one to save.
void saveSensitivity(Scene& scene, const Ref<GameObject>& holder) {
    saveSensitivityData* s = holder ? holder->getComponent<saveSensitivityData>() : nullptr;
    if (!s) s = scene.findComponent<saveSensitivityData>(true);
    if (s) s->SaveData();
}
void listen(Behaviour* self, Ref<Button>& btn, std::function<void()> fn) {
    // An assigned button wins; otherwise the Button on the behaviour's own object is stored in the
    // caller's field. With neither, nothing is attached.
    if (!btn) btn = self->gameObject().getComponent<Button>();
    if (btn) btn->onClick.addListener(self, std::move(fn));
}
void pauseSound(Engine& e, bool paused) {
    if (Audio* a = e.findService<Audio>()) a->setPaused(paused);
}
}  // namespace

void StopAllSound::stopSounds() { pauseSound(engine(), true); }
void StopAllSound::startSounds() { pauseSound(engine(), false); }

void clickOptionButtonIG::start() {
    listen(this, btn1, [this] { open(); });
}

std::string clickOptionButtonIG::describeRun(int day, int32_t difficulty) {
    // Indexed by the stored difficulty, so the order of the names must follow the stored levels.
    // Day 1 on Extreme gives "Day 1 of 5 - Extreme", day 0 gives just "Extreme", and a difficulty
    // out of range reads as Easy.
    static const char* const kLevels[] = {"Easy", "Normal", "Hard", "Extreme", "Practice"};
    const char* level = difficulty >= stored::Easy && difficulty <= stored::Practice ? kLevels[difficulty] : "Easy";
    if (day < 1) return level;
    return "Day " + std::to_string(day) + " of 5 - " + level;
}

void clickOptionButtonIG::open() {
    // Calling an empty std::function throws, so an unset day counts as 0, which leaves the day out
    // of the text.
    if (Text* t = runText.get()) t->setText(describeRun(day ? day() : 0, stored::read(prefs(), stored::DifficultyData)));
    // Starts from an empty list, so entries from an earlier opening are not restored again.
    snapshot = {};
    snapshot.taken = true;
    // A second open while paused must not record the pause itself as the time to go back to.
    snapshot.timeScale = time().timeScale() > 0 ? time().timeScale() : 1.0f;
    // Must run before the controls are hidden below, or they would all be recorded as hidden. A
    // pick-up button that was already hidden is recorded as false and stays hidden after close().
    for (const Ref<GameObject>* o : {&optionButton, &joystick, &crouchButton, &pickUpButton, &openDoorButton})
        if (*o) snapshot.shown.emplace_back(*o, (*o)->activeSelf());
    time().setTimeScale(0);
    pauseSound(engine(), true);
    show(optionMenu, true);
    show(optionButton, false);
    show(joystick, false);
    show(crouchButton, false);
    show(pickUpButton, false);
    show(openDoorButton, false);
}

void closeOptionMenuIG::start() {
    listen(this, btn1, [this] { close(); });
}

void closeOptionMenuIG::close() {
    // With no opener, or before its first open(), snap is null: time goes back to 1 and all five
    // controls are shown.
    const PauseSnapshot* snap = opener && opener->snapshot.taken ? &opener->snapshot : nullptr;
    time().setTimeScale(snap ? snap->timeScale : 1.0f);
    pauseSound(engine(), false);
    saveSensitivity(scene(), savedValue);
    show(optionMenu, false);
    if (snap) {
        for (const auto& [obj, wasShown] : snap->shown) show(obj, wasShown);
    } else {
        show(joystick, true);
        show(crouchButton, true);
        show(pickUpButton, true);
        show(openDoorButton, true);
        show(optionButton, true);
    }
    // Comes after the controls are put back, since it asks whether the joystick is showing now.
    // One that stays hidden is not reset; with no joystick assigned, the reset still runs.
    if (joystickReset && (!joystick || joystick->activeSelf()))
        if (auto* j = joystickReset->getComponent<NewJoystickScript>()) j->resetJoystick();
}

void BackToMenu::start() {
    listen(this, btn1, [this] { leave(); });
}

void BackToMenu::leave() {
    show(AreYouSureText, true);
    show(OptionMenu, false);
    saveSensitivity(scene(), savedValue);
}

void AreYouSureYes::start() {
    listen(this, btn1, [this] { yes(); });
}

void AreYouSureYes::yes() {
    if (leaving) return;
    leaving = true;
    // Saved ahead of both ways out, so the choice between them does not matter to the setting.
    saveSensitivity(scene(), savedValue);
    if (FetchAds* fetch = gameController ? gameController->getComponent<FetchAds>() : nullptr) {
        fetch->leave();
        return;
    }
    // No controller to leave through: still leave.
    time().setTimeScale(1);
    // This way out does not pass through close(), so both halves of the pause made by open() are
    // undone here.
    pauseSound(engine(), false);
    app().loadScene("Menu");
}

void AreYouSureNo::start() {
    listen(this, btn1, [this] { no(); });
}

// The run stays paused and the snapshot is untouched, so close() can still restore from it.
void AreYouSureNo::no() {
    show(OptionMenu, true);
    show(AreYouSureText, false);
}

}  // namespace moat

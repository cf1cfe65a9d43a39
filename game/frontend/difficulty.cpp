/*
 * Ties the stored difficulty and enemy choice to the menu's toggles, drop-down, figures and texts.
 * A toggle turning on leads to set(), which raises that level's flag, stores the level and changes
 * the figures; update() then works from the stored level and fixes the enemy choice where the
 * level dictates it. The three behaviours do not call each other: they meet in two settings,
 * DifficultyData and brimlagrampsboth, and in the figures they show.
 */
#include "game/frontend/difficulty.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"

namespace moat {

namespace {
// The menu's shot is heard whenever the old man's figure acts it out; his figure being hidden silences
// it already. It is never switched off on its own, so no level or choice can leave it mute for good.
void keepShotAudible(const Ref<GameObject>& shotgunSound) { show(shotgunSound, true); }
}  // namespace

void showFiguresForChoice(int32_t choice, GameObject* brimla, GameObject* granpa) {
    // Either pointer may be null; the other figure is still set then.
    auto set = [](GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    switch (choice) {
        case stored::BothEnemies: set(brimla, true), set(granpa, true); break;
        case stored::OnlyOldWoman: set(brimla, true), set(granpa, false); break;
        case stored::OnlyOldMan: set(brimla, false), set(granpa, true); break;
        default: break;
    }
}

// Returns a reference so that set() can test and raise the flag through one name. A value outside
// Easy to Extreme lands on practiseModeOn.
bool& dropDownOptions::flag(int32_t level) {
    switch (level) {
        case stored::Easy: return easyModeOn;
        case stored::Normal: return normalModeOn;
        case stored::Hard: return hardModeOn;
        case stored::Extreme: return extremeModeOn;
        default: return practiseModeOn;
    }
}

// Unlike flag(), an unknown level gives null here, so callers test the result before using it.
Toggle* dropDownOptions::toggle(int32_t level) const {
    switch (level) {
        case stored::Easy: return easyDiffToggle.get();
        case stored::Normal: return normalDiffToggle.get();
        case stored::Hard: return hardDiffToggle.get();
        case stored::Extreme: return extremeDiffToggle.get();
        case stored::Practice: return practiceDiffToggle.get();
        default: return nullptr;
    }
}

void dropDownOptions::start() {
    // Relies on the levels being consecutive numbers from Easy to Practice; a level outside that
    // span would get no listener.
    for (int32_t level = stored::Easy; level <= stored::Practice; level++) {
        Toggle* t = toggle(level);
        if (!t) continue;
        // level is captured by value, so each listener keeps its own level after the loop has
        // moved on.
        t->onValueChanged.addListener(this, [this, level](bool on) {
            if (on) set(level);
        });
    }
}

void dropDownOptions::set(int32_t level) {
    bool& mine = flag(level);
    // Also ends the recursion: setIsOn(true) below can raise the event that calls set() again with
    // the same level, and by then its flag is up.
    if (mine) return;
    // mine refers to one of these five, so it must be raised after the clearing; the other order
    // would leave no flag up.
    easyModeOn = normalModeOn = hardModeOn = extremeModeOn = practiseModeOn = false;
    mine = true;
    stored::write(prefs(), stored::DifficultyData, level);
    for (int32_t other = stored::Easy; other <= stored::Practice; other++) {
        Toggle* t = toggle(other);
        if (!t) continue;
        if (other == level) {
            t->setIsOn(true);  // already on when a click brought us here: no event then
            // Locked so that a click cannot turn the chosen level off and leave none chosen. Going
            // from Normal to Hard locks Hard here and unlocks Normal in the other branch.
            t->setInteractable(false);
        } else {
            t->setInteractable(true);
        }
    }
    switch (level) {
        case stored::Easy:
        case stored::Normal:
        case stored::Hard:
            // These levels keep the player's enemy choice: the figures show who will hunt.
            showFiguresForChoice(stored::read(prefs(), stored::brimlagrampsboth), brimla.get(), granpa.get());
            break;
        case stored::Extreme:
            // Both figures show whatever choice is stored; the next update() stores BothEnemies to
            // match.
            show(brimla, true);
            show(granpa, true);
            break;
        case stored::Practice:
            show(brimla, false);
            show(granpa, false);
            break;
        default: break;
    }
    keepShotAudible(shotgunSound);
}


void dropDownOptions::update() {
    const int32_t level = stored::read(prefs(), stored::DifficultyData);
    // Brings the toggles in line with the store. With Hard stored and its toggle off,
    // setIsOn(true) raises the event, and the listener from start() runs set(Hard), which raises
    // the flag and sets the locks.
    if (Toggle* t = toggle(level); t && !t->isOn()) t->setIsOn(true);
    Dropdown* enemies = BrimlaGrampsBothToggle.get();
    switch (level) {
        case stored::Easy:
        case stored::Normal:
        case stored::Hard:
            show(ChooseEnemy, true);
            if (enemies) enemies->setInteractable(true);
            break;
        case stored::Extreme:
            show(ChooseEnemy, true);
            // Both enemies hunt on Extreme: stored here directly, not left to the drop-down's event.
            stored::write(prefs(), stored::brimlagrampsboth, stored::BothEnemies);  // written only if it changes
            if (enemies) {
                enemies->setValue(0);
                // Extreme keeps the drop-down in view but locked at 0, both enemies; Practice
                // hides it altogether.
                enemies->setInteractable(false);
            }
            break;
        case stored::Practice:
            // Replaces an earlier single-enemy choice: going on from Practice to Easy shows both
            // figures, because set() reads this value.
            stored::write(prefs(), stored::brimlagrampsboth, stored::BothEnemies);  // written only if it changes
            if (enemies) enemies->setValue(0);
            show(ChooseEnemy, false);
            // Hiding comes after setValue(), because the drop-down's listener in BrimlaOrGranpa
            // shows figures by the enemy choice alone and takes no account of Practice.
            show(brimla, false);
            show(granpa, false);
            break;
        default: break;
    }
}

void BrimlaOrGranpa::start() {
    Dropdown* d = dropdownOptions.get();
    const int32_t choice = stored::read(prefs(), stored::brimlagrampsboth);
    // A stored 5, say, fails this range test and also falls through showFiguresForChoice(), so the
    // drop-down and the figures both stay as they are.
    if (d && choice >= stored::BothEnemies && choice <= stored::OnlyOldMan) d->setValueWithoutNotify(choice);
    showFiguresForChoice(choice, brimla.get(), granpa.get());
    if (d) d->onValueChanged.addListener(this, [this](int) { PlayWithBrimlaGrampsOrBothOptions(); });
}

void BrimlaOrGranpa::PlayWithBrimlaGrampsOrBothOptions() {
    Dropdown* d = dropdownOptions.get();
    if (!d) return;
    const int v = d->value();
    // The option's index is itself the stored value, so the order of the drop-down's entries must
    // stay both, old woman, old man. Other indexes are dropped before they reach the store.
    if (v < stored::BothEnemies || v > stored::OnlyOldMan) return;
    stored::write(prefs(), stored::brimlagrampsboth, v);
    showFiguresForChoice(v, brimla.get(), granpa.get());
    keepShotAudible(shotgunSound);
}

void DiffEasyTextCheck::update() {
    // Read on each update, so the texts follow the level without a call from dropDownOptions. With
    // Hard stored, diffHardText shows and the other four are hidden; a value that is none of the
    // five levels hides them all.
    const int32_t level = stored::read(prefs(), stored::DifficultyData);
    show(diffEasyText, level == stored::Easy);
    show(diffNormalText, level == stored::Normal);
    show(diffHardText, level == stored::Hard);
    show(diffExtremeText, level == stored::Extreme);
    show(diffPractiseText, level == stored::Practice);
}

}  // namespace moat

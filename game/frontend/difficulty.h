#pragma once
// The menu's run choices: the five difficulty toggles, the enemy drop-down and the difficulty texts.
// Everything is read from and written to the stored settings at once; the menu keeps no state.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/stored_settings.h"

namespace moat {

class GameObject;
class Toggle;
class Dropdown;

// Shows the menu figures for a stored enemy choice: 0 both, 1 only the old woman, 2 only the old man;
// any other value leaves them as they are.
void showFiguresForChoice(int32_t choice, GameObject* brimla, GameObject* granpa);

class dropDownOptions : public Behaviour {
public:
    Ref<Toggle> easyDiffToggle, normalDiffToggle, hardDiffToggle, extremeDiffToggle, practiceDiffToggle;
    bool easyModeOn = false, normalModeOn = false, hardModeOn = false, extremeModeOn = false, practiseModeOn = false;
    Ref<Dropdown> BrimlaGrampsBothToggle;
    Ref<GameObject> ChooseEnemy;
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> shotgunSound;

    void SetEasyDiff() { set(stored::Easy); }
    void SetNormalDiff() { set(stored::Normal); }
    void SetHardDiff() { set(stored::Hard); }
    void SetExtremeDiff() { set(stored::Extreme); }
    void SetPracticeDiff() { set(stored::Practice); }

    // The toggles call the set operations only when they turn on: in a group the old level's toggle
    // turning off would otherwise set its level again and the two would switch each other for ever.
    void start() override;
    void update() override;

private:
    void set(int32_t level);
    bool& flag(int32_t level);
    Toggle* toggle(int32_t level) const;
};

class BrimlaOrGranpa : public Behaviour {
public:
    Ref<Dropdown> dropdownOptions;
    Ref<GameObject> brimla, granpa, shotgunSound;

    void start() override;
    void PlayWithBrimlaGrampsOrBothOptions();
};

class DiffEasyTextCheck : public Behaviour {
public:
    Ref<GameObject> diffEasyText, diffHardText, diffNormalText, diffExtremeText, diffPractiseText;
    void update() override;
};

}  // namespace moat

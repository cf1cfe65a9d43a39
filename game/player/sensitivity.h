#pragma once
// The look sensitivity: one holder that survives scene loads so the menu and the game share the
// value, and the options slider that edits it.
#include "engine/scene/behaviour.h"
#include "game/core/stored_settings.h"

namespace moat {

class GameObject;
class Slider;

// Stored setting: the look sensitivity as a whole number; 0 (absent) means the default.
inline constexpr const char* kSensSlideDataKey = stored::SensSlideData.name;
inline constexpr float kDefaultSensitivity = static_cast<float>(stored::kDefaultSensitivity);

// The stored sensitivity, or the default when none was stored.
float storedSensitivity(const class Prefs& prefs);

class saveSensitivityData : public Behaviour {
public:
    float sliderValue = kDefaultSensitivity;

    // Marks the holder to survive scene loads. A holder built again by a later load of the same scene
    // is a duplicate: the engine destroys it at once and the first one stays the shared value.
    void awake() override;
    void SaveData();
};

class SensitivitySlider : public Behaviour {
public:
    float hSliderValue = kDefaultSensitivity;
    Ref<Slider> slider;
    Ref<GameObject> savedValue;  // carries saveSensitivityData

    void start() override;
    void DragSlider(float value);

private:
    saveSensitivityData* holder() const;
};

}  // namespace moat

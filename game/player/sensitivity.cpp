/*
 * Keeps the look sensitivity in two places: a live float on a holder that outlives scene loads,
 * and a whole number in the preferences. The slider takes its position from the holder when there
 * is one, and dragging writes back to the holder; the preference follows when SaveData runs.
 */
#include "game/player/sensitivity.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"

namespace moat {

float storedSensitivity(const Prefs& prefs) {
    int32_t v = prefs.getInt(kSensSlideDataKey);
    return v == 0 ? kDefaultSensitivity : static_cast<float>(v);
}

void saveSensitivityData::awake() { scene().dontDestroyOnLoad(&gameObject()); }

// The cast drops the fraction, so a slider value of 3.7 is stored as 3.
void saveSensitivityData::SaveData() { prefs().setInt(kSensSlideDataKey, static_cast<int32_t>(sliderValue)); }

saveSensitivityData* SensitivitySlider::holder() const {
    GameObject* o = savedValue.get();
    // The holder of an earlier load is the one that survived; look it up again by name if ours went.
    if (!o) return scene().findComponent<saveSensitivityData>(true);
    return o->getComponent<saveSensitivityData>();
}

void SensitivitySlider::start() {
    if (prefs().getInt(kSensSlideDataKey) == 0) prefs().setInt(kSensSlideDataKey, static_cast<int32_t>(kDefaultSensitivity));
    hSliderValue = storedSensitivity(prefs());
    saveSensitivityData* h = holder();
    // The holder's value wins because it may be newer than the stored one: a drag does not save.
    // Setting it without notifying keeps this placement from counting as a drag.
    if (Slider* s = slider.get()) s->setValueWithoutNotify(h ? h->sliderValue : hSliderValue);
    if (Slider* s = slider.get()) s->onValueChanged.addListener(this, [this](float v) { DragSlider(v); });
}

void SensitivitySlider::DragSlider(float value) {
    if (saveSensitivityData* h = holder()) h->sliderValue = value;
    hSliderValue = value;
}

}  // namespace moat

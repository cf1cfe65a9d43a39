/*
 * Carries the player's picture, sound and caption choices between the stored preferences, the
 * settings panel and the running services. A moved control goes through store(), which writes the
 * value, pushes brightness and volumes into the renderer and the sound, and then has refresh()
 * redraw the panel from the preferences. The preferences are the one source of truth, so nothing
 * here keeps a second copy of a value. refresh() sets the controls without notifying, or every
 * redraw would come back in as a new change.
 */
#include "game/frontend/player_settings.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"

namespace moat {

namespace {
void label(const Ref<Text>& t, const std::string& words) {
    if (Text* x = t.get()) x->setText(words);
}
std::string pct(int32_t v) { return std::to_string(v) + "%"; }
// Values outside 0 to 2 fold onto the ends: -3 reads Small and 7 reads Large; only 1 gives Normal.
const char* sizeName(int32_t v) { return v <= 0 ? "Small" : v >= 2 ? "Large" : "Normal"; }
}  // namespace

void applyPlayerSettings(Engine& engine) {
    const Prefs& prefs = engine.prefs();
    if (Renderer* r = engine.findService<Renderer>())
        r->settings().brightness = stored::percent(prefs, stored::brightness, stored::kBrightnessMin, stored::kBrightnessMax);
    if (Audio* a = engine.findService<Audio>())
        a->setPlayerVolumes(stored::percent(prefs, stored::soundVolume, 0, 100),
                            stored::percent(prefs, stored::effectsVolume, 0, 100));
}

void ApplyPlayerSettings::awake() { applyPlayerSettings(engine()); }

// The write comes first because both calls after it read the value back from the preferences; in
// another order the old value would be applied and shown.
void PlayerSettingsPanel::store(const char* key, int32_t value) {
    prefs().setInt(key, value);  // unchanged values are not written
    applyPlayerSettings(engine());
    refresh();
}

void PlayerSettingsPanel::start() {
    struct Row {
        Ref<Slider>* slider;
        const stored::Key* key;
    };
    for (Row r : {Row{&brightnessSlider, &stored::brightness}, Row{&soundSlider, &stored::soundVolume},
                  Row{&effectsSlider, &stored::effectsVolume}, Row{&captionSizeSlider, &stored::captionSize},
                  Row{&captionBackgroundSlider, &stored::captionBackground}}) {
        Slider* s = r.slider->get();
        if (!s) continue;
        const char* name = r.key->name;
        // Rounds to the nearest whole number, so 54.6 is stored as 55 where a plain cast would
        // give 54. The name is copied into the lambda because r lives for one pass of the loop
        // only.
        s->onValueChanged.addListener(this, [this, name](float v) { store(name, static_cast<int32_t>(std::lround(v))); });
    }
    if (Toggle* t = captionsToggle.get())
        t->onValueChanged.addListener(this, [this](bool on) { store(stored::captionsOnOff.name, on ? 1 : 0); });
    if (Button* b = backButton.get()) b->onClick.addListener(this, [this] { close(); });
    refresh();
}

void PlayerSettingsPanel::refresh() {
    const Prefs& p = prefs();
    // A key that was not stored yet reads as its own absent value, so a first launch shows
    // defaults.
    auto value = [&p](const stored::Key& k) { return p.getInt(k.name, k.absent); };
    if (Slider* s = brightnessSlider.get()) s->setValueWithoutNotify(static_cast<float>(value(stored::brightness)));
    if (Slider* s = soundSlider.get()) s->setValueWithoutNotify(static_cast<float>(value(stored::soundVolume)));
    if (Slider* s = effectsSlider.get()) s->setValueWithoutNotify(static_cast<float>(value(stored::effectsVolume)));
    if (Slider* s = captionSizeSlider.get()) s->setValueWithoutNotify(static_cast<float>(value(stored::captionSize)));
    if (Slider* s = captionBackgroundSlider.get())
        s->setValueWithoutNotify(static_cast<float>(value(stored::captionBackground)));
    if (Toggle* t = captionsToggle.get()) t->setIsOnWithoutNotify(value(stored::captionsOnOff) == 1);
    label(brightnessValue, pct(value(stored::brightness)));
    label(soundValue, pct(value(stored::soundVolume)));
    label(effectsValue, pct(value(stored::effectsVolume)));
    label(captionSizeValue, sizeName(value(stored::captionSize)));
    label(captionBackgroundValue, pct(value(stored::captionBackground)));
    if (Graphic* g = calibrationSymbol.get()) {
        // Uses the same key and limits as applyPlayerSettings(), so the symbol and the scene
        // follow one level. If the limits are changed in one place only, the test picture misleads
        // the player.
        const float level = stored::percent(p, stored::brightness, stored::kBrightnessMin, stored::kBrightnessMax);
        const float shade = applyBrightness(kSymbolShade, level);
        g->setColor({shade, shade, shade, 1});
    }
}

void PlayerSettingsPanel::open() {
    refresh();
    show(panel, true);
}

void PlayerSettingsPanel::close() {
    show(panel, false);
    show(returnTo, true);
}

void OpenPlayerSettings::start() {
    if (!btn1) btn1 = gameObject().getComponent<Button>();
    if (Button* b = btn1.get())
        b->onClick.addListener(this, [this] {
            GameObject* p = settingsPanel.get();
            auto* s = p ? p->getComponent<PlayerSettingsPanel>() : nullptr;
            // Tested before anything is hidden: otherwise a missing panel would leave the player
            // with neither the settings nor the screen they came from.
            if (!s) return;
            // Set on each press, before the panel opens, so that close() brings back this button's
            // own screen and one panel can serve several buttons.
            s->returnTo = hideWhileOpen;
            show(hideWhileOpen, false);
            s->open();
        });
}

}  // namespace moat

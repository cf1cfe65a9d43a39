/*
 * Builds the player's settings screen in code and wires a button to open it. A small builder makes
 * the labels, sliders, toggle and button out of plain UI objects, and the main build function lays
 * them out top to bottom on a panel that covers the canvas. As each control is made, its pointer
 * is stored in the settings component on that same panel, so the layout here and the behaviour
 * there meet only through those fields. The panel is handed back hidden, and a separate call gives
 * a menu button the component that holds the panel to open and the screen to hide meanwhile.
 */
#include "content/prefabs/settings_panel.h"

#include <string>

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/core/stored_settings.h"
#include "game/frontend/player_settings.h"

namespace moat {

namespace {

constexpr Vec4 kPanel{0.05f, 0.05f, 0.06f, 0.97f};
constexpr Vec4 kTrack{0.22f, 0.20f, 0.19f, 1};
constexpr Vec4 kFill{0.85f, 0.80f, 0.70f, 1};
constexpr Vec4 kInk{0.92f, 0.88f, 0.80f, 1};
constexpr Vec4 kDim{0.70f, 0.66f, 0.60f, 1};
constexpr Vec4 kBlood{0.72f, 0.09f, 0.07f, 1};
constexpr Vec2 kCenter{0.5f, 0.5f};

// Holds only a reference to the scene, so it is a throwaway helper for one build and must not
// outlive it. Positions are offsets from the anchor, by default the parent's centre.
struct PanelBuilder {
    Scene& scene;
    GameObject* rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 anchor = kCenter,
                     Vec2 pivot = {0.5f, 0.5f}) {
        return createUIRect(scene, name, parent, anchor, pos, size, pivot);
    }
    UIImage* image(GameObject* o, Vec4 c, bool raycast = true) {
        auto* i = o->addComponent<UIImage>();
        i->setColor(c);
        // Parts drawn on top of a control pass false, so the pointer reaches the control
        // underneath.
        i->raycastTarget = raycast;
        return i;
    }
    Text* text(GameObject* o, const std::string& words, int size, TextAnchor align = TextAnchor::MiddleLeft,
               Vec4 c = kInk) {
        auto* t = o->addComponent<Text>();
        t->setText(words);
        t->fontSize = size;
        t->alignment = align;
        t->setColor(c);
        return t;
    }
    // A labelled slider row: the label on the left, the track, the value on the right.
    Slider* slider(const std::string& name, GameObject* parent, const std::string& words, float y, float lo, float hi,
                   Text** valueOut) {
        // Spans along x: the label covers -460 to -200, the track -170 to 250, the value 280 to
        // 420. At the top of the range the 40 wide handle reaches 270, which leaves 10 units
        // before the value.
        text(rect(name + "Label", parent, {-330, y}, {260, 50}), words, 30);
        GameObject* track = rect(name, parent, {40, y}, {420, 26});
        image(track, kTrack);
        auto* s = track->addComponent<Slider>();
        GameObject* fill = createUIObject(scene, name + "Fill", track);
        fill->getComponent<RectTransform>()->stretch();
        image(fill, kFill, false);
        // Anchored to the track's left edge at mid height, not to its centre.
        GameObject* handle = rect(name + "Handle", track, {0, 0}, {40, 40}, {0, 0.5f});
        image(handle, kInk, false);
        s->fillRect = fill->getComponent<RectTransform>();
        s->handleRect = handle->getComponent<RectTransform>();
        // Each slider moves in steps of one, so a range of 0 to 2 offers exactly three positions.
        s->wholeNumbers = true;
        s->setRange(lo, hi);
        // The value stands clear of the track's end and of the handle there.
        *valueOut = text(rect(name + "Value", parent, {350, y}, {140, 50}), "", 28, TextAnchor::MiddleLeft, kDim);
        return s;
    }
    Button* button(const std::string& name, GameObject* parent, const std::string& words, Vec2 pos, Vec2 size,
                   int font, Vec2 anchor = kCenter) {
        GameObject* o = rect(name, parent, pos, size, anchor);
        image(o, kTrack);
        auto* b = o->addComponent<Button>();
        GameObject* l = createUIObject(scene, name + "Label", o);
        l->getComponent<RectTransform>()->stretch();
        text(l, words, font, TextAnchor::MiddleCenter);
        return b;
    }
};

}  // namespace

GameObject* buildSettingsPanel(Scene& scene, GameObject* canvas) {
    PanelBuilder b{scene};
    GameObject* panel = createUIObject(scene, "SettingsPanel", canvas);
    panel->getComponent<RectTransform>()->stretch();
    // Still a raycast target, so the backdrop itself takes clicks that fall between the controls.
    b.image(panel, kPanel);
    b.text(b.rect("SettingsTitle", panel, {0, 300}, {800, 70}), "Picture and sound", 50, TextAnchor::MiddleCenter);

    auto* s = panel->addComponent<PlayerSettingsPanel>();
    s->panel = panel;
    // One variable serves every slider: each call overwrites it, so it has to be copied into its
    // field before the next row is built.
    Text* value = nullptr;
    s->brightnessSlider = b.slider("BrightnessSlider", panel, "Brightness", 215, stored::kBrightnessMin,
                                   stored::kBrightnessMax, &value);
    s->brightnessValue = value;
    // The test picture: a black card with a near-black moon, drawn through the same curve as the house.
    GameObject* card = b.rect("BrightnessCalibration", panel, {-120, 125}, {120, 90});
    b.image(card, {0, 0, 0, 1}, false);
    GameObject* symbol = b.rect("BrightnessSymbol", card, {0, 0}, {56, 56});
    // The symbol is 0.05 grey on pure black, a gap small enough that the brightness setting
    // decides whether it shows.
    s->calibrationSymbol = b.text(symbol, "\u263E", 56, TextAnchor::MiddleCenter, {0.05f, 0.05f, 0.05f, 1});
    b.text(b.rect("BrightnessHint", panel, {150, 125}, {420, 80}), "Adjust until the symbol is barely visible", 24,
           TextAnchor::MiddleLeft, kDim);

    s->soundSlider = b.slider("SoundVolumeSlider", panel, "Sound", 40, 0, 100, &value);
    s->soundValue = value;
    s->effectsSlider = b.slider("EffectsVolumeSlider", panel, "Effects", -30, 0, 100, &value);
    s->effectsValue = value;

    // Captions: the switch, then their size and the band behind them.
    GameObject* row = b.rect("CaptionsToggle", panel, {-160, -105}, {600, 56});
    // Fully transparent but still a raycast target, which makes the whole 600 by 56 row clickable;
    // the box and checkmark opt out.
    b.image(row, {0, 0, 0, 0});
    auto* toggle = row->addComponent<Toggle>();
    GameObject* box = b.rect("CaptionsToggleBox", row, {-270, 0}, {46, 46});
    b.image(box, kTrack, false);
    auto* check = b.image(b.rect("CaptionsToggleCheck", box, {0, 0}, {26, 26}), kBlood, false);
    toggle->checkmark = check;
    toggle->targetGraphic = box->getComponent<UIImage>();
    toggle->setIsOnWithoutNotify(true);  // through on, so the checkmark follows the value from the start
    toggle->setIsOnWithoutNotify(false);
    b.text(b.rect("CaptionsToggleLabel", row, {30, 0}, {480, 50}), "Captions for the sounds that matter", 30);
    s->captionsToggle = toggle;
    s->captionSizeSlider = b.slider("CaptionSizeSlider", panel, "Caption size", -175, 0, 2, &value);
    s->captionSizeValue = value;
    s->captionBackgroundSlider = b.slider("CaptionBackgroundSlider", panel, "Caption band", -245, 0, 100, &value);
    s->captionBackgroundValue = value;

    s->backButton = b.button("SettingsBackButton", panel, "Back", {0, -320}, {300, 64}, 32);
    // Hidden last, once every field of the component is filled.
    panel->setActive(false);
    return panel;
}

void connectSettingsButton(GameObject* button, GameObject* panel, GameObject* screen) {
    // A screen without this button is simply skipped. Each call adds another opener, so connect a
    // button once.
    if (!button) return;
    auto* open = button->addComponent<OpenPlayerSettings>();
    open->btn1 = button->getComponent<Button>();
    open->settingsPanel = panel;
    open->hideWhileOpen = screen;
}

}  // namespace moat

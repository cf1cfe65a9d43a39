#pragma once
// The player's picture and sound: brightness, the sound and effects volumes, and the captions' look.
// They are stored like every other setting and applied to the renderer and the sound as soon as they
// change, in the menu and in the game alike; every scene applies them again when it starts.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class Engine;
class GameObject;
class Slider;
class Toggle;
class Button;
class Graphic;
class Text;

// Puts the stored brightness and volumes into the renderer and the sound service.
void applyPlayerSettings(Engine& engine);

// On each scene's root: applies the stored settings when the scene starts.
class ApplyPlayerSettings : public Behaviour {
public:
    void awake() override;
};

// The settings panel. Each control shows its stored value when the panel starts and stores and applies
// a change at once. The test picture's symbol is drawn through the same brightness curve as the
// scene, on the same near-black as the darkest corners of the house: set right, it is barely seen.
class PlayerSettingsPanel : public Behaviour {
public:
    // The symbol's colour as made, on a black ground: what a dark corner of the house holds.
    static constexpr float kSymbolShade = 0.05f;

    Ref<Slider> brightnessSlider, soundSlider, effectsSlider, captionSizeSlider, captionBackgroundSlider;
    Ref<Toggle> captionsToggle;
    Ref<Graphic> calibrationSymbol;
    Ref<Text> brightnessValue, soundValue, effectsValue, captionSizeValue, captionBackgroundValue;
    Ref<Button> backButton;
    Ref<GameObject> panel;     // this panel's root, hidden by Back
    Ref<GameObject> returnTo;  // shown again by Back (the options it was opened from)

    void start() override;
    void open();
    void close();
    void refresh();  // the controls and the picture from the store

private:
    void store(const char* key, int32_t value);
};

// A button that opens the settings panel over the screen it sits on.
class OpenPlayerSettings : public Behaviour {
public:
    Ref<Button> btn1;
    Ref<GameObject> settingsPanel;  // carries PlayerSettingsPanel
    Ref<GameObject> hideWhileOpen;  // the screen the button belongs to
    void start() override;
};

}  // namespace moat

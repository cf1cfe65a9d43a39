#pragma once
// The controls: buttons, toggles and their groups, sliders, drop-downs and the touch pad. Value
// changes fire their event whether they come from input or from code (only when the value actually
// changes); the ...WithoutNotify setters change the value silently.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_event.h"

namespace moat {

// A control that reacts to pointers while interactable: its own flag, live, and no canvas group above
// it with interactable off. It tints its target graphic (by default a graphic on its own object):
// pressed while a pointer holds it, lit while the desktop's free mouse rests on it, dimmed while not
// interactable. A control that is not interactable still blocks the pointer like any other target.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    ~Selectable() override;
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }
    bool isInteractable() const;
    bool pressed() const { return m_pressCount > 0; }

    Ref<Graphic> targetGraphic;
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 pressedColor{0.7f, 0.7f, 0.7f, 1};
    Vec4 highlightedColor{1.35f, 1.3f, 1.25f, 1};
    Vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    // Service side: sets the target graphic's tint for the current state (`hovered`: the free mouse is
    // over it).
    void applyTint(bool hovered = false);
    Graphic* graphic() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool m_interactable = true;
    int m_pressCount = 0;
    bool m_registered = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;
    void onPointerClick(const PointerEventData& e) override;
    // Clicks it from code (only while interactable); returns whether it did.
    bool click();
};

class ToggleGroup;

// On/off. A click flips it; in a group that does not allow all off, clicking the one that is on
// changes nothing. Turning one on in a group turns the others off first (each firing false), then
// fires true.
class Toggle : public Selectable, public PointerClickHandler {
public:
    ~Toggle() override;
    UIEvent<bool> onValueChanged;
    Ref<Graphic> checkmark;  // shown (enabled) while on

    bool isOn() const { return m_on; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    ToggleGroup* group() const { return m_group.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showCheckmark();
    bool m_on = false;
    Ref<ToggleGroup> m_group;
};

// Keeps at most one toggle on. Membership does not depend on the toggles being shown: a hidden
// member is turned off like the others.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    void setAllTogglesOff(bool notify = true);
    const std::vector<Ref<Toggle>>& toggles() const { return m_toggles; }

private:
    friend class Toggle;
    void add(Toggle* t);
    void remove(Toggle* t);
    void turnOthersOff(Toggle* keep, bool notify);
    std::vector<Ref<Toggle>> m_toggles;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between min and max set by pressing or dragging along the rectangle. fillRect (anchors
// min..value) and handleRect (anchored at the value) follow it when given.
class Slider : public Selectable, public DragHandler {
public:
    UIEvent<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void setRange(float min, float max);  // keeps the value inside, firing if it moved
    float value() const { return m_value; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

private:
    void set(float v, bool notify);
    void fromPointer(Vec2 screen);
    void updateVisuals();
    // The share of the track at each end that the handle's half covers: the handle travels between the
    // insets, so a press anywhere on the handle at an end gives that end's value.
    float handleInset(int axis) const;
    float m_min = 0, m_max = 1, m_value = 0;
};

// A choice among options. A click opens the list over everything (on the root canvas); picking an
// item sets the value, a click anywhere else closes it.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    ~Dropdown() override;
    UIEvent<int> onValueChanged;
    Ref<Text> captionText;  // shows the chosen option
    float itemHeight = 44;
    int itemFontSize = 24;

    const std::vector<std::string>& options() const { return m_options; }
    void setOptions(std::vector<std::string> options);  // keeps the value inside the new list
    void addOption(std::string option);
    int value() const { return m_value; }
    void setValue(int v) { set(v, true); }
    void setValueWithoutNotify(int v) { set(v, false); }
    void refreshShownValue();

    void show();
    void hide();
    bool isExpanded() const { return static_cast<bool>(m_list); }
    // The list's item objects while it is open (tests, keyboard).
    GameObject* listItem(int index) const;

    void onPointerClick(const PointerEventData& e) override;

protected:
    void onDisable() override;

private:
    friend class DropdownItem;
    void set(int v, bool notify);
    std::vector<std::string> m_options;
    int m_value = 0;
    Ref<GameObject> m_list, m_blocker;
    std::vector<Ref<GameObject>> m_items;
};

// A look pad: reports each frame's drag of the pointers pressing it as the axes "Horizontal" and
// "Vertical". An axis is the drag speed in canvas units per second (of unscaled time) divided by
// kUnitsPerSecond and multiplied by sensitivity, so the same swipe turns the same amount at any frame
// rate: a swipe across the 1280-unit reference width in a quarter second reads about 1.
class TouchPad : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    static constexpr float kUnitsPerSecond = 5000;
    float sensitivity = 1;

    float horizontal() const { return m_axes.x; }
    float vertical() const { return m_axes.y; }
    float axis(std::string_view name) const;
    // This frame's drag in canvas units.
    Vec2 frameDrag() const { return m_frameDrag; }
    bool held() const { return m_holders > 0; }

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

    // Service side: start and end of the frame's pointer delivery.
    void beginFrame();
    void endFrame(float unscaledDelta);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Vec2 m_accum{0, 0}, m_frameDrag{0, 0}, m_axes{0, 0};
    int m_holders = 0;
    bool m_registered = false;
};

}  // namespace moat

/*
 * Turns pointer events into control state, and control state into tints, anchors, captions and
 * value events. Most controls build on Selectable, which counts the pointers pressing it and
 * decides whether input is accepted. Input and code setters meet in one private set() per control,
 * which drops unchanged values, stores the new one, refreshes the visuals and only then fires the
 * event. The touch pad stands apart: it gathers drag between beginFrame() and endFrame() and
 * publishes axes that hold until the next endFrame().
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"

namespace moat {

// ---------------------------------------------------------------------------------------------------
// Selectable

Selectable::~Selectable() = default;

// Walks from the control's own object up through all its parents, so a canvas group on the control
// itself counts too. A group that is disabled or inactive is ignored.
bool Selectable::isInteractable() const {
    if (!m_interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->isActiveAndEnabled() && !g->interactable) return false;
        }
    }
    return true;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

// The states rank disabled, pressed, hovered, normal: a held control keeps its pressed colour even
// with the mouse over it.
void Selectable::applyTint(bool hovered) {
    Graphic* g = graphic();
    if (!g) return;
    if (!isInteractable()) g->setTint(disabledColor);
    else g->setTint(pressed() ? pressedColor : hovered ? highlightedColor : normalColor);
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (isInteractable()) m_pressCount++;
}

// Releases are taken even while the control is not interactable, so one that was switched off
// during a press does not stay pressed. The test against zero covers a release whose press was
// never counted.
void Selectable::onPointerUp(const PointerEventData&) {
    if (m_pressCount > 0) m_pressCount--;
}

// Registration lasts from the first enable until onDestroy(); disabling does not end it, and the
// flag keeps a later enable from adding the control twice.
void Selectable::onEnable() {
    if (!m_registered) {
        ui().addSelectable(this);
        m_registered = true;
    }
}

void Selectable::onDisable() {
    // Cleared before the tint is applied, so the graphic cannot be left in the pressed colour.
    m_pressCount = 0;
    applyTint();
}

void Selectable::onDestroy() {
    if (m_registered) ui().removeSelectable(this);
    m_registered = false;
}

// ---------------------------------------------------------------------------------------------------
// Button

void Button::onPointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

// Unlike onPointerClick(), this writes its own trace event, and does so before the handlers run,
// so the click comes ahead of anything they trace.
bool Button::click() {
    if (!isInteractable()) return false;
    trace().emit(TraceCat::Ui, [&] { return TraceData().field("event", "click").field("name", gameObject().name()); });
    onClick.invoke();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Toggles

Toggle::~Toggle() {
    if (ToggleGroup* g = m_group.get()) g->remove(this);
}

// A null group just leaves the old one. A toggle that is already on when it joins wins: the
// members that were on go off and fire false, while the joining toggle fires nothing.
void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.get()) old->remove(this);
    m_group = group;
    if (group) {
        group->add(this);
        if (m_on) group->turnOthersOff(this, true);
    }
}

void Toggle::showCheckmark() {
    if (Graphic* c = checkmark.get()) c->setEnabled(m_on);
}

void Toggle::set(bool on, bool notify) {
    if (on == m_on) return;
    ToggleGroup* g = m_group.get();
    // The last one on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff) return;
    // Stored before the others are turned off, so their handlers already see this toggle as on.
    m_on = on;
    if (on && g) g->turnOthersOff(this, notify);
    showCheckmark();
    if (notify) onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (isInteractable()) setIsOn(!m_on);
}

void ToggleGroup::add(Toggle* t) {
    for (auto& r : m_toggles)
        if (r.get() == t) return;
    m_toggles.emplace_back(t);
}

void ToggleGroup::remove(Toggle* t) {
    // Expired references are swept out along with the toggle being removed.
    std::erase_if(m_toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::anyTogglesOn() const {
    for (auto& r : m_toggles)
        if (r && r->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : m_toggles)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

// Writes m_on directly because set() would refuse to turn a toggle off in a group that must keep
// one on. The loop runs over a copied list, so a handler that adds a toggle to the group does not
// disturb it.
void ToggleGroup::turnOthersOff(Toggle* keep, bool notify) {
    for (Toggle* t : activeToggles()) {
        if (t == keep) continue;
        t->m_on = false;
        t->showCheckmark();
        if (notify) t->onValueChanged.invoke(false);
    }
}

// Ignores allowSwitchOff, so even a group that must keep one on can end up with none.
void ToggleGroup::setAllTogglesOff(bool notify) {
    for (Toggle* t : activeToggles()) {
        t->m_on = false;
        t->showCheckmark();
        if (notify) t->onValueChanged.invoke(false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Slider

void Slider::setRange(float min, float max) {
    // Both limits must be stored before set() runs. Going from 0..10 to 0..20 with a value of 5
    // fires nothing, but the visuals still move from 0.5 to 0.25 of the travel.
    m_min = min;
    m_max = max;
    set(m_value, true);
}

// Also works with min above max: from 10 to 0, a value of 8 gives -2 / -10 = 0.2. Equal limits
// give 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    if (m_max == m_min) return 0;
    return clamp01((m_value - m_min) / (m_max - m_min));
}

void Slider::set(float v, bool notify) {
    // std::clamp needs its limits in order, and the range may run backwards.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == m_value) {
        // The range, direction or handle may have changed although the value did not.
        updateVisuals();
        return;
    }
    m_value = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(v);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    const float inset = handleInset(axis);
    // Maps the value onto the travel between the insets. With an inset of 0.1 and t = 0.25 this is
    // 0.1 + 0.25 * 0.8 = 0.3; reversed it is 0.1 + 0.75 * 0.8 = 0.7, and the fill then covers 0.7
    // to 1. The anchors on the other axis are left alone.
    const float at = inset + (reversed ? 1 - t : t) * (1 - 2 * inset);
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin[axis] = reversed ? at : 0;
        f->anchorMax[axis] = reversed ? 1 : at;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin[axis] = h->anchorMax[axis] = at;
    }
}

// sizeDelta is the handle's full length here because updateVisuals() puts both its anchors at the
// same point on this axis. A 40-unit handle on a 200-unit track gives 20 / 200 = 0.1.
float Slider::handleInset(int axis) const {
    const RectTransform* h = handleRect.get();
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (!h || !rt) return 0;
    const float span = rt->rect().size()[axis];
    if (span <= 0) return 0;
    // Never more than a quarter of the track at each end, so a short track keeps most of its travel.
    return std::min(0.5f * h->sizeDelta[axis] / span, 0.25f);
}

void Slider::fromPointer(Vec2 screen) {
    auto* rt = gameObject().getComponent<RectTransform>();
    Vec2 local;
    if (!rt || !ui().screenPointToLocalPointInRectangle(*rt, screen, local)) return;
    UIRect r = rt->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    int axis = horizontal ? 0 : 1;
    float span = r.size()[axis];
    if (span <= 0) return;
    const float inset = handleInset(axis) * span;
    // The inverse of updateVisuals(). On a 200-unit track with insets of 20, a press 60 units from
    // the start gives 40 / 160 = 0.25. handleInset() stops at a quarter, so the divisor is at
    // least half the span and cannot reach zero.
    float t = clamp01((local[axis] - r.min[axis] - inset) / (span - 2 * inset));
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setValue(m_min + (m_max - m_min) * t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) fromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable()) fromPointer(e.position);
}

// ---------------------------------------------------------------------------------------------------
// Dropdown

namespace {
// The parts of an open list: the blocker closes it, an item picks its index.
class DropdownPart : public Component, public PointerClickHandler {
public:
    // A reference, so a part that outlives its dropdown does nothing when clicked.
    Ref<Dropdown> owner;
    int index = -1;  // -1: the blocker
    void onPointerClick(const PointerEventData&) override;
};
}  // namespace

class DropdownItem {
public:
    static void pick(Dropdown& d, int index) {
        // The list closes before the value changes, so a handler of onValueChanged finds it
        // closed. The index came by value, so the clicked part is not read after hide() has
        // destroyed it.
        d.hide();
        if (index >= 0) d.setValue(index);
    }
};

void DropdownPart::onPointerClick(const PointerEventData&) {
    if (Dropdown* d = owner.get()) DropdownItem::pick(*d, index);
}

Dropdown::~Dropdown() = default;

void Dropdown::setOptions(std::vector<std::string> options) {
    m_options = std::move(options);
    // With 3 new options a value of 4 becomes 2 and fires; an empty list gives 0.
    int clamped = m_options.empty() ? 0 : std::clamp(m_value, 0, static_cast<int>(m_options.size()) - 1);
    if (clamped != m_value) set(clamped, true);
    // Needed even when the index stays, as the text at that index may be new.
    refreshShownValue();
}

void Dropdown::addOption(std::string option) {
    m_options.push_back(std::move(option));
    refreshShownValue();
}

void Dropdown::set(int v, bool notify) {
    if (!m_options.empty()) v = std::clamp(v, 0, static_cast<int>(m_options.size()) - 1);
    else v = 0;
    if (v == m_value) return;
    m_value = v;
    refreshShownValue();
    if (notify) onValueChanged.invoke(v);
}

void Dropdown::refreshShownValue() {
    if (Text* t = captionText.get()) t->setText(m_value < static_cast<int>(m_options.size()) ? m_options[m_value] : "");
}

GameObject* Dropdown::listItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[index].get();
}

// Does nothing when the list is already open, there are no options, or the control has no canvas
// or layout to place it by.
void Dropdown::show() {
    if (isExpanded() || m_options.empty()) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return;
    RectLayout here;
    if (!rt->layout(here)) return;
    Scene& s = scene();
    GameObject* root = &canvas->gameObject();

    // A clear full-canvas blocker under the list: a click beside the list closes it.
    GameObject* blocker = createUIObject(s, "Blocker", root);
    blocker->getComponent<RectTransform>()->stretch();
    blocker->addComponent<UIImage>()->setColor({0, 0, 0, 0});
    auto* bp = blocker->addComponent<DropdownPart>();
    bp->owner = this;

    // The list opens below the control (above it when there is no room), as wide as the control.
    float n = static_cast<float>(m_options.size());
    float height = itemHeight * n;
    UIRect r = here.rect;
    // Y grows upwards from the canvas's lower edge. Five items of 44 need 220: a control whose
    // bottom is at 300 leaves 80, so the list opens below; at 200 it would reach -20, so it opens
    // above.
    bool below = r.min.y - height >= 0;
    GameObject* list = createUIObject(s, "Dropdown List", root);
    auto* lrt = list->getComponent<RectTransform>();
    lrt->anchorMin = lrt->anchorMax = {0, 0};
    // The pivot is the list edge that touches the control: its top when opening below, its bottom
    // when opening above.
    lrt->pivot = {0, below ? 1.0f : 0.0f};
    lrt->anchoredPosition = {r.min.x, below ? r.min.y : r.max.y};
    lrt->sizeDelta = {r.size().x, height};
    list->addComponent<UIImage>()->setColor({0.12f, 0.12f, 0.12f, 0.95f});
    m_items.clear();
    for (size_t i = 0; i < m_options.size(); i++) {
        GameObject* item = createUIObject(s, std::string("Item ").append(std::to_string(i)).append(": ").append(m_options[i]), list);
        auto* irt = item->getComponent<RectTransform>();
        // Each row hangs from the list's top edge and spans its width, so row 2 starts 88 units
        // down at the default height.
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        irt->sizeDelta = {0, itemHeight};
        auto* bg = item->addComponent<UIImage>();
        bg->setColor(static_cast<int>(i) == m_value ? Vec4(0.3f, 0.3f, 0.3f, 1) : Vec4(0.18f, 0.18f, 0.18f, 1));
        auto* part = item->addComponent<DropdownPart>();
        part->owner = this;
        part->index = static_cast<int>(i);
        GameObject* label = createUIObject(s, "Item Label", item);
        auto* lab = label->getComponent<RectTransform>();
        lab->stretch();
        lab->sizeDelta = {-24, 0};
        auto* t = label->addComponent<Text>();
        t->setText(m_options[i]);
        t->fontSize = itemFontSize;
        t->alignment = TextAnchor::MiddleLeft;
        t->wrap = false;
        m_items.emplace_back(item);
    }
    m_blocker = blocker;
    m_list = list;
}

// Harmless when the list is closed. Clearing the references makes isExpanded() false at once,
// whenever the objects themselves go.
void Dropdown::hide() {
    for (Ref<GameObject>* r : {&m_list, &m_blocker}) {
        if (GameObject* o = r->get()) {
            o->setActive(false);  // gone for the rest of this frame's pointers too
            scene().destroy(o);
        }
        *r = nullptr;
    }
    m_items.clear();
}

void Dropdown::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    if (isExpanded()) hide();
    else show();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // The list hangs from the canvas and not from this object, so it would stay on screen when the
    // control is disabled.
    hide();
}

// ---------------------------------------------------------------------------------------------------
// Touch pad

float TouchPad::axis(std::string_view name) const {
    if (name == "Horizontal") return m_axes.x;
    if (name == "Vertical") return m_axes.y;
    return 0;
}

void TouchPad::onPointerDown(const PointerEventData&) { m_holders++; }

// Adds up, since several events or pointers may drag within one frame. Dividing by the canvas
// scale turns screen distance into canvas units; without a layout the scale counts as 1.
void TouchPad::onDrag(const PointerEventData& e) {
    RectLayout l;
    auto* rt = gameObject().getComponent<RectTransform>();
    float scale = rt && rt->layout(l) ? l.canvasScale : 1.0f;
    m_accum += e.delta / scale;
}

void TouchPad::onPointerUp(const PointerEventData&) {
    if (m_holders > 0) m_holders--;
}

void TouchPad::beginFrame() { m_accum = {0, 0}; }

// Runs after the frame's drags are delivered. A drag of 50 units in 0.02 s is 2500 units per
// second, which reads as 0.5 at sensitivity 1. A frame without drag sets the axes back to 0.
void TouchPad::endFrame(float unscaledDelta) {
    m_frameDrag = m_accum;
    // A zero-length frame (the first one) is read as a 60th of a second rather than dividing by zero.
    float dt = unscaledDelta > 1e-4f ? unscaledDelta : 1.0f / 60.0f;
    const Vec2 axes = m_accum / dt / kUnitsPerSecond * sensitivity;
    // A drag too big for a float would turn the view by NaN for good: that frame's drag is dropped.
    if (!isFinite(axes) || !isFinite(m_frameDrag)) {
        engine().trace().emit(TraceCat::Ui, [&] {
            return TraceData().field("event", "nonfinite").field("object", gameObject().name()).field("field", "look");
        });
        m_frameDrag = m_axes = {0, 0};
        return;
    }
    m_axes = axes;
}

void TouchPad::onEnable() {
    if (!m_registered) ui().addTouchPad(this);
    m_registered = true;
}

// Unlike a Selectable, the pad leaves the service while disabled. Holders and axes are cleared so
// that it does not come back held or still turning, and a release arriving later is ignored
// because the count is already zero.
void TouchPad::onDisable() {
    if (m_registered) ui().removeTouchPad(this);
    m_registered = false;
    m_holders = 0;
    m_accum = m_frameDrag = m_axes = {0, 0};
}

void TouchPad::onDestroy() {
    // The flag skips this when onDisable() has already removed the pad.
    if (m_registered) ui().removeTouchPad(this);
    m_registered = false;
}

}  // namespace moat

#pragma once
// The touch interface: canvases of rectangles drawn over the camera view, graphics (images, texts),
// the controls built on them and the event system that carries pointers (mouse, fingers, and the
// keys, gamepad and scripts acting through them) to the topmost target.
//
// Coordinates. Screen positions are window pixels with the origin at the bottom left and y up.
// A canvas is laid out in canvas units, the 1280x720 reference resolution scaled to the window:
// by default the scale follows the window's height (matchWidthOrHeight = 1), so a wider window shows
// more canvas units across and a narrower one fewer, while the buttons keep their height on screen.
// 0 follows the width instead; values between blend the two (geometric mean at 0.5).
//
// Phases. Phase 1 (onInput) delivers the pointer events queued since the last frame, then the touch
// pads compute their axes for the frame. Phase 6 (onLateFrame) advances the cross-fades and, when
// something draws (not headless, or buildDrawList() called), builds the draw list: canvases by sort
// order, then hierarchy order, children over their parents.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer.h"

namespace moat {

class Canvas;
class Graphic;
class Selectable;
class TouchPad;

// An axis-aligned rectangle (min is the bottom-left corner).
struct UIRect {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a rectangle ended up: its corners in canvas units, its pivot point, the product of the local
// scales down to it, and the canvas's pixels per unit.
struct RectLayout {
    UIRect rect;
    Vec2 pivotPoint{0, 0};
    Vec2 scale{1, 1};
    float canvasScale = 1;
    UIRect screenRect() const { return {rect.min * canvasScale, rect.max * canvasScale}; }
};

// The rectangle of a UI object, relative to its parent's rectangle. Anchors are fractions of the
// parent (min and max apart stretch the rectangle with the parent), the pivot is a fraction of the
// rectangle itself, the anchored position moves the pivot from the anchor point, and sizeDelta is
// the size beyond the anchors' span (the plain size when the anchors meet). The object's transform
// local scale (x, y) scales the rectangle about its pivot; rotation is not used by the UI.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent (anchors 0..1, no extra size, centred).
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    // The computed layout; false when the object is not under an enabled canvas.
    bool layout(RectLayout& out) const;
    // The layout of this rectangle inside the given parent layout.
    RectLayout layoutIn(const RectLayout& parent) const;
    // The rectangle in its own units relative to the pivot (zero when not under a canvas).
    UIRect rect() const;
    Vec2 size() const { return rect().size(); }
    UIRect screenRect() const;
    Vec2 screenCenter() const { return screenRect().center(); }
    Canvas* canvas() const;
};

// The root of a screen canvas. Put it (with a RectTransform) on a root object; the UI objects are its
// descendants. Canvases draw in order of sortOrder (higher on top), ties in creation order.
class Canvas : public Component {
public:
    int sortOrder = 0;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1.0f;

    // Window pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;
    RectLayout rootLayout() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

// Fades and gates a whole subtree: alpha multiplies every graphic below, interactable false makes
// the controls below ignore input, blocksRaycasts false lets pointers pass through to what lies under.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class UI : public Service {
public:
    static constexpr int kOrder = 10;

    UI();
    ~UI() override;
    int order() const override { return kOrder; }
    void onInput() override;
    void onLateFrame() override;

    // Pointer input, queued and delivered in phase 1 in the order given. Positions are window pixels,
    // origin bottom left.
    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    // A press made straight onto an object (keys, gamepad, scripts): no hit test, the object counts as
    // hit; the release clicks it if it is still shown.
    void pointerDownOn(int id, GameObject* target, Vec2 position);
    // Lets go of every pointer (focus lost, scene change) without clicks.
    void releaseAllPointers();
    bool pointerDownNow(int id) const;
    // The object the pointer's press landed on (null when none or it is up).
    GameObject* pressedObject(int id) const;

    // Hit testing: the topmost raycast target under the point (null: nothing), or all of them, topmost
    // first. Only graphics that are live (enabled, object active in the hierarchy), are raycast targets
    // and are not in a group that lets rays through take part.
    GameObject* raycast(Vec2 screenPosition);
    // Where a free desktop mouse rests without a button down (none: no mouse, or it is captured): the
    // control under it shows its hover tint.
    void setHoverPoint(std::optional<Vec2> p) { m_hover = p; }
    std::optional<Vec2> hoverPoint() const { return m_hover; }
    std::vector<GameObject*> raycastAll(Vec2 screenPosition);

    // The point in the rectangle's own units relative to its pivot; points outside the rectangle give
    // coordinates outside it. False only when the rectangle is not under a canvas.
    bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) const;

    // The sum of the live touch pads' axes "Horizontal" and "Vertical" for this frame (0 for others).
    float axis(std::string_view name) const;

    // The quads of the last build, for the renderer's overlay; null before the first build.
    const UIDrawList* drawList() const { return m_built ? &m_drawList : nullptr; }
    void buildDrawList();
    // Builds the draw list every frame even when headless (tests of what would be drawn).
    void setAlwaysBuild(bool on) { m_alwaysBuild = on; }

    // The UI font, loaded on first use (DejaVu Sans); null when missing (one message on stderr).
    Font* font();
    // Installs the font (null: none, with the reason shown by fontError()).
    void setFont(std::shared_ptr<Font> font, std::string error = {});
    const std::string& fontError() const { return m_fontError; }

    // Component side.
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void addSelectable(Selectable* s);
    void removeSelectable(Selectable* s);
    void addTouchPad(TouchPad* p);
    void removeTouchPad(TouchPad* p);
    void startTween(Graphic* g);
    // Walks the live UI in draw order; `visit(object, layout, alpha, blocksRaycasts)`.
    template <class F>
    void walk(F&& visit);

private:
    std::optional<Vec2> m_hover;
    struct PendingEvent {
        enum class Kind { Down, Move, Up, DownOn } kind;
        int id;
        Vec2 position;
        Ref<GameObject> target;
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        bool forced = false;  // pressed onto an object, not hit-tested
        Vec2 position{0, 0}, pressPosition{0, 0}, lastDrag{0, 0};
        Ref<GameObject> hit, dragTarget, upTarget, clickTarget;
    };
    template <class F>
    void walkNode(GameObject* obj, const RectLayout& parent, bool isRoot, float alpha, bool blocks, F& visit);
    std::vector<Canvas*> sortedCanvases() const;
    Pointer& pointer(int id);
    Pointer* findPointer(int id);
    void deliver(const PendingEvent& e);
    void flushDrag(Pointer& p);
    void cancelPress(Pointer& p);
    PointerEventData eventData(const Pointer& p, Vec2 delta, GameObject* hit) const;
    void advanceTweens();
    void applyTints();

    std::vector<PendingEvent> m_queue;
    std::vector<Pointer> m_pointers;
    std::vector<Canvas*> m_canvases;
    std::vector<Selectable*> m_selectables;
    std::vector<TouchPad*> m_touchPads;
    std::vector<Ref<Graphic>> m_tweening;
    UIDrawList m_drawList;
    std::vector<std::shared_ptr<const Image>> m_keepAlive;
    bool m_built = false;
    bool m_alwaysBuild = false;
    std::shared_ptr<Font> m_font;
    bool m_fontTried = false;
    std::string m_fontError;
};

// Makes a UI object under `parent` (or a root) with a RectTransform; a root gets a Canvas too.
GameObject* createUIObject(Scene& scene, const std::string& name, GameObject* parent = nullptr);
GameObject* createCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
// A UI object anchored at one point of its parent (0..1 on each axis), its pivot `pos` away from
// that point, `size` big.
GameObject* createUIRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                         Vec2 size, Vec2 pivot = {0.5f, 0.5f});

template <class F>
void UI::walk(F&& visit) {
    for (Canvas* c : sortedCanvases()) {
        GameObject& o = c->gameObject();
        walkNode(&o, c->rootLayout(), true, 1.0f, true, visit);
    }
}

}  // namespace moat

#include "engine/ui/graphic.h"  // IWYU pragma: export

namespace moat {

template <class F>
void UI::walkNode(GameObject* obj, const RectLayout& parent, bool isRoot, float alpha, bool blocks, F& visit) {
    if (obj->destroyed() || !obj->activeInHierarchy()) return;
    auto* rt = obj->getComponent<RectTransform>();
    if (!rt) return;
    RectLayout here = isRoot ? parent : rt->layoutIn(parent);
    for (auto& c : obj->components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->isActiveAndEnabled()) {
            alpha *= clamp01(g->alpha);
            blocks = blocks && g->blocksRaycasts;
        }
    }
    visit(obj, here, alpha, blocks);
    const auto& kids = obj->transform().children();
    for (size_t i = 0; i < kids.size(); i++) walkNode(&kids[i]->gameObject(), here, false, alpha, blocks, visit);
}

}  // namespace moat

#pragma once
// Pointer events for behaviours. A component that implements one of these interfaces receives that
// event when a pointer acts on its object or on a child that has no handler of its own (the event
// bubbles up to the nearest object with a live handler). Positions are window pixels with the origin
// at the bottom left and y up, the convention of the UI rectangles.
#include "engine/math/math.h"

namespace moat {

class GameObject;

struct PointerEventData {
    // -1 the mouse, 0.. touch fingers, 1000.. controls driven by keys, the gamepad and scripts.
    int pointerId = 0;
    Vec2 position{0, 0};       // where the pointer is now
    Vec2 delta{0, 0};          // movement since the previous event of this pointer
    Vec2 pressPosition{0, 0};  // where it went down
    GameObject* pressObject = nullptr;  // the object the press landed on (raycast hit), if any
    GameObject* hitObject = nullptr;    // the topmost target under the pointer for this event
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};

// Every movement of a pressed pointer, sent to the drag handler found where the press began: a drag
// stays with that target wherever the pointer goes.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};

// Sent to the handler found where the press began, wherever the pointer is let go.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};

// Down and up on the same target.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};

// All four at once, with empty defaults, for behaviours that want several.
class PointerHandler : public PointerDownHandler, public DragHandler, public PointerUpHandler, public PointerClickHandler {
public:
    void onPointerDown(const PointerEventData&) override {}
    void onDrag(const PointerEventData&) override {}
    void onPointerUp(const PointerEventData&) override {}
    void onPointerClick(const PointerEventData&) override {}
};

}  // namespace moat

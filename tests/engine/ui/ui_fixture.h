#pragma once
// A UI on a 1280x720 screen (one canvas unit per pixel) with helpers to build rectangles.
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "tests/support/fixture.h"

namespace moat::test {

class UITest : public EngineTest {
protected:
    UITest() : ui(engine.addService<UI>()) {
        engine.app().setScreenSize(1280, 720);
        canvas = createCanvas(engine.scene(), "Canvas");
    }
    // A rectangle anchored at the canvas's bottom-left corner: pivot at its bottom-left corner too, so
    // `x, y` is its bottom-left corner in canvas units.
    GameObject* rect(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* o = createUIObject(engine.scene(), name, parent ? parent : canvas);
        auto* rt = o->getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        if (parent) {
            // Children place themselves inside the parent's rectangle.
            rt->anchoredPosition = {x, y};
        }
        return o;
    }
    GameObject* image(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* o = rect(name, x, y, w, h, parent);
        o->addComponent<UIImage>();
        return o;
    }
    std::string hitName(Vec2 p) {
        GameObject* o = ui.raycast(p);
        return o ? o->name() : "-";
    }
    void tap(int id, Vec2 p) {
        ui.pointerDown(id, p);
        ui.pointerUp(id, p);
        step();
    }

    UI& ui;
    GameObject* canvas = nullptr;
};

// Writes every pointer event it receives as "<name>.<event>" with the delta for drags.
class PointerLog : public Behaviour, public PointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    Vec2 dragSum{0, 0};
    int lastPointer = -99;
    void onPointerDown(const PointerEventData& e) override { put("down", e); }
    void onDrag(const PointerEventData& e) override {
        dragSum += e.delta;
        put("drag", e);
    }
    void onPointerUp(const PointerEventData& e) override { put("up", e); }
    void onPointerClick(const PointerEventData& e) override { put("click", e); }

private:
    void put(const char* what, const PointerEventData& e) {
        lastPointer = e.pointerId;
        if (log) log->push_back(gameObject().name() + "." + what + "#" + std::to_string(e.pointerId));
    }
};

}  // namespace moat::test

#include <gtest/gtest.h>

#include <optional>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace moat::test {

// ---------------------------------------------------------------------------------------------------
// Layout

TEST_F(UITest, RectanglesFollowAnchorsPivotsAndTheScreenHeight) {
    // A button anchored to the bottom-right corner, 20 units in from both edges, pivot at its centre.
    GameObject* b = createUIObject(engine.scene(), "Corner", canvas);
    auto* rt = b->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};
    // The pivot is the rectangle's bottom-right corner, so the offset puts that corner at 1280 -
    // 20 = 1260, 20. The size then reaches 100 to the left and 50 up, giving 1160..1260 by 20..70.
    rt->pivot = {1, 0};
    rt->anchoredPosition = {-20, 20};
    rt->sizeDelta = {100, 50};
    // A child stretched over its parent with a 10-unit margin.
    GameObject* c = createUIObject(engine.scene(), "Inner", b);
    auto* crt = c->getComponent<RectTransform>();
    crt->stretch();
    // With stretched anchors sizeDelta is added to the parent's size: 100 - 20 = 80 wide and 50 -
    // 20 = 30 high, which leaves 10 units on each side.
    crt->sizeDelta = {-20, -20};
    step();

    struct Case {
        int w, h;
        UIRect outer, inner;
    };
    // Scale follows the height: 1440 high doubles everything; a wide 2560x720 screen keeps the scale.
    const Case cases[] = {
        {1280, 720, {{1160, 20}, {1260, 70}}, {{1170, 30}, {1250, 60}}},
        {2560, 1440, {{2320, 40}, {2520, 140}}, {{2340, 60}, {2500, 120}}},
        {2560, 720, {{2440, 20}, {2540, 70}}, {{2450, 30}, {2530, 60}}},
    };
    for (const Case& k : cases) {
        // No step() follows the resize, so screenRect() has to answer for the new size at once. At
        // 2560x1440 the scale is 2: the right edge is 2560 - 2 * 20 = 2520 and the left edge 2520
        // - 2 * 100 = 2320.
        engine.app().setScreenSize(k.w, k.h);
        UIRect o = rt->screenRect(), i = crt->screenRect();
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        EXPECT_NEAR(o.min.x, k.outer.min.x, 1e-3);
        EXPECT_NEAR(o.min.y, k.outer.min.y, 1e-3);
        EXPECT_NEAR(o.max.x, k.outer.max.x, 1e-3);
        EXPECT_NEAR(o.max.y, k.outer.max.y, 1e-3);
        EXPECT_NEAR(i.min.x, k.inner.min.x, 1e-3);
        EXPECT_NEAR(i.max.y, k.inner.max.y, 1e-3);
    }
    // The child's own size stays in canvas units.
    EXPECT_NEAR(crt->size().x, 80, 1e-3);
    EXPECT_NEAR(crt->size().y, 30, 1e-3);
}

TEST_F(UITest, ScreenPointToLocalPointWorksOutsideTheRectangle) {
    GameObject* j = createUIObject(engine.scene(), "Joystick", canvas);
    auto* rt = j->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {200, 200};  // pivot (centre) at 200,200
    rt->sizeDelta = {160, 160};
    step();
    struct Case {
        int w, h;
        Vec2 screen, local;
    };
    // The local point is the screen point divided by the scale, less the pivot's position. In the
    // last row that is 580 / 2 - 200 = 90 and 400 / 2 - 200 = 0.
    const Case cases[] = {
        {1280, 720, {200, 200}, {0, 0}},
        {1280, 720, {290, 200}, {90, 0}},       // just outside the right edge
        {1280, 720, {600, -100}, {400, -300}},  // far outside, below the screen
        {2560, 1440, {580, 400}, {90, 0}},      // twice the pixels per unit
    };
    for (const Case& k : cases) {
        engine.app().setScreenSize(k.w, k.h);
        Vec2 local;
        // True means the rectangle's canvas was found, not that the point lies inside it; three of
        // the four points are off the pivot and two of them are off the rectangle.
        ASSERT_TRUE(ui.screenPointToLocalPointInRectangle(*rt, k.screen, local));
        EXPECT_NEAR(local.x, k.local.x, 1e-3);
        EXPECT_NEAR(local.y, k.local.y, 1e-3);
    }
    // Not under a canvas: no answer.
    GameObject* loose = make("Loose");
    auto* lrt = loose->addComponent<RectTransform>();
    Vec2 local;
    EXPECT_FALSE(ui.screenPointToLocalPointInRectangle(*lrt, {0, 0}, local));
}

// ---------------------------------------------------------------------------------------------------
// Hit testing

TEST_F(UITest, TopmostLiveRaycastTargetWins) {
    GameObject* back = image("Back", 0, 0, 400, 400);
    image("Child", 50, 50, 100, 100, back);  // children over their parents
    image("Later", 300, 300, 200, 200);      // later siblings over earlier ones
    // This image and the next three lie over Back and come after it, each with a different reason
    // to be passed over. Back must therefore answer at 10,10 (Glass), 20,320 (Hidden), 120,320
    // (Disabled) and 220,20 (PassGroup).
    GameObject* glass = image("Glass", 0, 0, 60, 60);
    glass->getComponent<UIImage>()->raycastTarget = false;
    GameObject* hidden = image("Hidden", 0, 300, 50, 50);
    hidden->setActive(false);
    GameObject* off = image("Disabled", 100, 300, 50, 50);
    off->getComponent<UIImage>()->setEnabled(false);
    GameObject* group = image("PassGroup", 200, 0, 50, 50);
    group->addComponent<CanvasGroup>()->blocksRaycasts = false;
    // A second canvas with a higher sort order covers the first one.
    GameObject* top = createCanvas(engine.scene(), "TopCanvas", 5);
    rect("TopItem", 1000, 0, 100, 100, top)->addComponent<UIImage>();
    // Same place as TopItem and created after it, but on the lower canvas. TopItem winning at
    // 1050,50 shows that sort order counts before creation order.
    image("UnderTopItem", 1000, 0, 100, 100);
    step();

    struct Case {
        Vec2 p;
        const char* expected;
    };
    const Case cases[] = {
        {{10, 200}, "Back"},  {{60, 60}, "Child"},      {{350, 350}, "Later"},      {{10, 10}, "Back"},
        {{20, 320}, "Back"},  {{120, 320}, "Back"},     {{220, 20}, "Back"},        {{1050, 50}, "TopItem"},
        {{700, 700}, "-"},
    };
    for (const Case& k : cases) EXPECT_EQ(hitName(k.p), k.expected) << k.p.x << "," << k.p.y;
    // The list runs from the topmost hit down, so Back comes second, behind Child. Glass reaches
    // to 60,60 as well but is left out because it is no raycast target.
    auto all = ui.raycastAll({60, 60});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name(), "Back");
}

TEST_F(UITest, EventsBubbleToTheNearestHandlerAndClickNeedsTheSameTarget) {
    GameObject* a = image("A", 0, 0, 100, 100);
    // A and B write to the same vector, so the checks below cover the order of events across both
    // objects as well as within each.
    a->addComponent<PointerLog>()->log = &log;
    image("AIcon", 10, 10, 20, 20, a);  // no handler: its events go to A
    GameObject* b = image("B", 200, 0, 100, 100);
    b->addComponent<PointerLog>()->log = &log;
    step();

    tap(0, {15, 15});
    EXPECT_EQ(log, (std::vector<std::string>{"A.down#0", "A.up#0", "A.click#0"}));
    log.clear();

    // Down on A, up on B: A gets its up (the press was A's) and nobody a click.
    ui.pointerDown(3, {50, 50});
    step();
    // No step() between the move and the up, yet A must still get its drag before its up. The drag
    // goes to A although the pointer is already over B.
    ui.pointerMove(3, {250, 50});
    ui.pointerUp(3, {250, 50});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.down#3", "A.drag#3", "A.up#3"}));
    ASSERT_FALSE(engine.trace().lines().empty());
    int clicks = 0;
    // The trace is not cleared with the log, so it still covers the whole test. The single click
    // on A comes from the first tap; the press that ended on B must add none.
    for (auto& l : engine.trace().lines())
        if (l.find("\"click\"") != std::string::npos && l.find("\"A\"") != std::string::npos) clicks++;
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, TwoPointersDragTwoTargetsAtOnceAndDragsStayWithTheirTarget) {
    GameObject* stick = image("Stick", 0, 0, 300, 300);
    // With log left null, PointerLog writes no lines and keeps only dragSum and lastPointer, which
    // are all this test needs.
    auto* stickLog = stick->addComponent<PointerLog>();
    GameObject* pad = image("Pad", 640, 0, 640, 720);
    auto* touch = pad->addComponent<TouchPad>();
    step();

    ui.pointerDown(0, {150, 150});
    ui.pointerDown(1, {900, 300});
    step();
    ui.pointerMove(0, {170, 140});
    ui.pointerMove(1, {930, 310});
    step();
    EXPECT_EQ(stickLog->dragSum, Vec2(20, -10));
    EXPECT_EQ(touch->frameDrag(), Vec2(30, 10));
    // Drag speed over the frame: 30 units in a 60th of a second.
    EXPECT_NEAR(touch->horizontal(), 30 * 60 / TouchPad::kUnitsPerSecond, 1e-4);
    // The named axis reads the same pad: 10 units in one frame is 10 * 60 units per second,
    // divided by kUnitsPerSecond.
    EXPECT_NEAR(ui.axis("Vertical"), 10 * 60 / TouchPad::kUnitsPerSecond, 1e-4);

    // The stick's finger wanders over the pad: its drag still goes to the stick, not the pad.
    ui.pointerMove(0, {800, 140});
    step();
    // dragSum adds up over the whole press: 20 + (800 - 170) = 650 across, and -10 + 0 = -10 up.
    EXPECT_EQ(stickLog->dragSum, Vec2(650, -10));
    // frameDrag() covers one frame only. Pointer 1 is still down on the pad but did not move in
    // this frame, so both the drag and the speed fall back to zero.
    EXPECT_EQ(touch->frameDrag(), Vec2(0, 0));
    EXPECT_EQ(touch->horizontal(), 0);
    EXPECT_EQ(stickLog->lastPointer, 0);
}

TEST_F(UITest, AHiddenPressedControlGetsItsUpAtOnce) {
    GameObject* hold = image("Hold", 0, 0, 100, 100);
    hold->addComponent<PointerLog>()->log = &log;
    step();
    ui.pointerDown(0, {50, 50});
    step();
    // The finger is still down when the object goes inactive. The up has to come from the UI
    // itself, or a held control would stay pressed while hidden.
    hold->setActive(false);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"Hold.down#0", "Hold.up#0"}));
    hold->setActive(true);
    // The object is active again under the same point, so a press left over from before would show
    // here as a second up or a click.
    ui.pointerUp(0, {50, 50});
    step();
    EXPECT_EQ(log.size(), 2u) << "no second up and no click";
}

// ---------------------------------------------------------------------------------------------------
// Controls

// A desktop mouse resting on a control lights it, its words included; a press, a control that is not
// interactable and a mouse gone (captured, out of the window) each win over the hover.
TEST_F(UITest, AFreeMouseLightsTheControlItRestsOn) {
    GameObject* o = image("Go", 0, 0, 100, 100);
    auto* b = o->addComponent<Button>();
    GameObject* words = createUIObject(engine.scene(), "GoLabel", o);
    words->getComponent<RectTransform>()->stretch();
    words->addComponent<UIImage>();  // a graphic that takes the ray over the button's own
    GameObject* other = image("Other", 200, 0, 100, 100);
    auto* ob = other->addComponent<Button>();
    step();
    struct Case {
        const char* what;
        std::optional<Vec2> hover;
        bool press, interactable;
        Vec4 expected;
    };
    const Case cases[] = {
        {"resting on its words", Vec2{50, 50}, false, true, b->highlightedColor},
        {"resting elsewhere", Vec2{250, 50}, false, true, b->normalColor},
        {"no mouse", std::nullopt, false, true, b->normalColor},
        {"pressed under the mouse", Vec2{50, 50}, true, true, b->pressedColor},
        {"not interactable", Vec2{50, 50}, false, false, b->disabledColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->setInteractable(c.interactable);
        ui.setHoverPoint(c.hover);
        if (c.press) ui.pointerDown(0, {50, 50});
        step();
        EXPECT_EQ(o->getComponent<UIImage>()->tint(), c.expected);
        EXPECT_EQ(other->getComponent<UIImage>()->tint(),
                  c.hover && c.hover->x > 150 ? ob->highlightedColor : ob->normalColor);
        if (c.press) {
            ui.pointerUp(0, {50, 50});
            step();
        }
    }
}

TEST_F(UITest, ButtonClicksOnlyWhileInteractableAndTintsWhilePressed) {
    GameObject* o = image("Go", 0, 0, 100, 100);
    auto* b = o->addComponent<Button>();
    int clicks = 0;
    b->onClick.addListener([&] { clicks++; });
    step();
    ui.pointerDown(0, {50, 50});
    step();
    EXPECT_TRUE(b->pressed());
    // The tint is compared with the button's own colours, so changing the default colours does not
    // break this test.
    EXPECT_EQ(o->getComponent<UIImage>()->tint(), b->pressedColor);
    ui.pointerUp(0, {50, 50});
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o->getComponent<UIImage>()->tint(), b->normalColor);

    b->setInteractable(false);
    tap(0, {50, 50});
    EXPECT_EQ(clicks, 1);
    b->setInteractable(true);
    // The button's own flag is on again, so this time the group alone must hold the click back.
    o->addComponent<CanvasGroup>()->interactable = false;
    step();
    tap(0, {50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, ListenersOfADestroyedOwnerAreDropped) {
    GameObject* o = image("Go", 0, 0, 100, 100);
    auto* b = o->addComponent<Button>();
    GameObject* ownerObj = make("Owner");
    auto* owner = ownerObj->addComponent<Recorder>();
    int calls = 0;
    // Passing an owner ties the listener to that component's life; the lambda itself never looks
    // at the owner.
    b->onClick.addListener(owner, [&] { calls++; });
    step();
    b->click();
    engine.scene().destroy(ownerObj);
    step();
    b->click();
    EXPECT_EQ(calls, 1);
    // The count is read after the second click, so the test leaves open whether the owner's
    // destruction or that click removed the entry.
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

// Three toggles in one group, 80 units wide and starting at x = 0, 100 and 200, with T0 on. Each
// writes its changes to the log as "T1+" for on and "T1-" for off.
class ToggleGroupTest : public UITest {
protected:
    void SetUp() override {
        group = make("Group")->addComponent<ToggleGroup>();
        for (int i = 0; i < 3; i++) {
            GameObject* o = image("T" + std::to_string(i), 100.0f * i, 0, 80, 80);
            Toggle* t = o->addComponent<Toggle>();
            t->setGroup(group);
            // The index is captured by value because the listener outlives the loop variable.
            t->onValueChanged.addListener([this, i](bool on) { log.push_back("T" + std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
        // The listeners are already attached, so T0 has to be set without notifying for each test
        // to begin with an empty log.
        toggles[0]->setIsOnWithoutNotify(true);
        step();
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
};

TEST_F(ToggleGroupTest, OneOnAtATimeOthersFireOffFirst) {
    tap(0, {140, 40});  // T1
    EXPECT_EQ(log, (std::vector<std::string>{"T0-", "T1+"}));
    EXPECT_EQ(group->activeToggles(), std::vector<Toggle*>{toggles[1]});
    log.clear();

    // Clicking the one that is on changes nothing; so does switching it off from code.
    tap(0, {140, 40});
    // While switching off is not allowed, the group must refuse this call; otherwise no toggle
    // would be on.
    toggles[1]->setIsOn(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(toggles[1]->isOn());

    // From code: the same events; without notify: silent, still exclusive.
    toggles[2]->setIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"T1-", "T2+"}));
    log.clear();
    toggles[0]->setIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->activeToggles(), std::vector<Toggle*>{toggles[0]});

    // A hidden member is switched off like the others.
    toggles[2]->gameObject().setActive(false);
    // T2 is set while its object is inactive. A group that looked only at active members would
    // leave it on beside T1.
    toggles[2]->setIsOnWithoutNotify(true);
    toggles[0]->setIsOn(true);
    toggles[1]->setIsOn(true);
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
}

TEST_F(ToggleGroupTest, AllowSwitchOffLetsTheLastOneGo) {
    group->allowSwitchOff = true;
    // T0 is the one that is on, so this tap turns it off and nothing takes its place: one event,
    // and the group ends with none on.
    tap(0, {40, 40});
    EXPECT_EQ(log, (std::vector<std::string>{"T0-"}));
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(UITest, SliderFiresFromCodeAndFromInputOnlyOnChange) {
    GameObject* o = image("Sens", 100, 100, 400, 40);
    auto* s = o->addComponent<Slider>();
    GameObject* fill = rect("Fill", 0, 0, 0, 0, o);
    s->fillRect = fill->getComponent<RectTransform>();
    // 200 values over a 400-unit slider that starts at x = 100, so each unit along it is worth
    // half a value.
    s->setRange(50, 250);
    std::vector<float> got;
    s->onValueChanged.addListener([&](float v) { got.push_back(v); });
    step();

    s->setValue(150);
    s->setValue(150);      // no change, no event
    s->setValue(1000);     // clamped to 250
    // Silent, so 60 is missing from the list below, yet value() must still return it. It also
    // differs from the 200 the press sets next, so that press counts as a change.
    s->setValueWithoutNotify(60);
    EXPECT_EQ(got, (std::vector<float>{150, 250}));
    EXPECT_EQ(s->value(), 60);

    got.clear();
    // (400 - 100) / 400 = 0.75, and 50 + 0.75 * 200 = 200. A press alone sets the value, with no
    // drag needed.
    ui.pointerDown(0, {400, 120});  // three quarters along
    step();
    // (200 - 100) / 400 = 0.25 gives 100. Only x matters here; y = 300 is well above the slider,
    // and the drag stays with it.
    ui.pointerMove(0, {200, 300});  // a quarter along, dragged off the rectangle
    step();
    ui.pointerMove(0, {-500, 120});  // far beyond the start: the minimum
    // Released where the last move ended, so the up must add no fourth event.
    ui.pointerUp(0, {-500, 120});
    step();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 200, 1e-3);
    EXPECT_NEAR(got[1], 100, 1e-3);
    EXPECT_NEAR(got[2], 50, 1e-3);
    // The fill's right anchor follows the value's share of the range; at the minimum of 50 that
    // share is 0.
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0, 1e-6);

    s->wholeNumbers = true;
    s->setValue(77.6f);
    // Rounded to the nearest whole number; cutting off the fraction would give 77.
    EXPECT_EQ(s->value(), 78);
}

// With a handle, both ends of the range lie under the handle's half at each end of the track: a press
// on the handle's end reaches the last value, and the handle stays on the track.
TEST_F(UITest, SliderEndsLieUnderTheHandleAtTheTrackEnds) {
    GameObject* o = image("Brightness", 100, 100, 400, 40);
    auto* s = o->addComponent<Slider>();
    GameObject* handle = rect("Handle", 0, 0, 40, 40, o);
    s->handleRect = handle->getComponent<RectTransform>();
    s->wholeNumbers = true;
    s->setRange(50, 200);
    step();
    struct Case {
        float x;
        float value;
    } cases[] = {{495, 200}, {481, 200}, {103, 50}, {119, 50}, {300, 125}};
    for (const Case& c : cases) {
        ui.pointerDown(0, {c.x, 120});
        ui.pointerUp(0, {c.x, 120});
        step();
        EXPECT_EQ(s->value(), c.value) << "press at x " << c.x;
    }
    s->setValue(200);
    EXPECT_NEAR(s->handleRect->anchorMin.x, 1 - 20.0f / 400, 1e-5);
    s->setValue(50);
    EXPECT_NEAR(s->handleRect->anchorMin.x, 20.0f / 400, 1e-5);
}

TEST_F(UITest, DropdownFiresFromCodeAndFromItsList) {
    GameObject* o = image("Enemy", 400, 400, 300, 50);
    auto* d = o->addComponent<Dropdown>();
    GameObject* cap = rect("Caption", 0, 0, 300, 50, o);
    d->captionText = cap->addComponent<Text>();
    d->setOptions({"Both", "Old woman", "Old man"});
    std::vector<int> got;
    d->onValueChanged.addListener([&](int v) { got.push_back(v); });
    step();

    d->setValue(2);
    d->setValue(2);
    d->setValue(9);  // clamped to the last option: already 2, no event
    d->setValueWithoutNotify(0);
    EXPECT_EQ(got, std::vector<int>{2});
    // Setting without notifying skips the listeners but must still update the caption.
    EXPECT_EQ(d->captionText->text(), "Both");

    got.clear();
    // The middle of the box, which covers 400..700 by 400..450. The value is 0 at this point, so
    // picking item 1 below is a real change.
    tap(0, {550, 425});
    ASSERT_TRUE(d->isExpanded());
    step();  // the list's parts wake
    GameObject* item = d->listItem(1);
    ASSERT_NE(item, nullptr);
    // Asking the item for its own centre keeps the test independent of where the list opens and
    // how tall its rows are.
    tap(0, item->getComponent<RectTransform>()->screenCenter());
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->captionText->text(), "Old woman");

    // Opened and closed by a click beside the list: no change.
    tap(0, {550, 425});
    step();
    tap(0, {1200, 700});
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(got, std::vector<int>{1});
}

// ---------------------------------------------------------------------------------------------------
// Images and fades

TEST_F(UITest, FillAmountIsClampedAndFillsThatShare) {
    GameObject* o = image("Bar", 100, 100, 200, 20);
    auto* img = o->getComponent<UIImage>();
    img->type = ImageType::Filled;
    // The last pair leaves the fill at 0.25, which the quad checks below rely on: 0.25 * 200 = 50,
    // so the bar runs from 100 to 150.
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        img->setFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out);
    }
    step();
    ui.buildDrawList();
    ASSERT_EQ(ui.drawList()->quads.size(), 1u);
    const UIQuad& q = ui.drawList()->quads[0];
    EXPECT_NEAR(q.min.x, 100, 1e-3);
    EXPECT_NEAR(q.max.x, 150, 1e-3);
    // The texture is cut by the same share as the rectangle, so a partly filled bar shows part of
    // its picture instead of squeezing all of it in.
    EXPECT_NEAR(q.uvMax.x, 0.25, 1e-6);
    // Draw-list rows run from the top: a rectangle 100..120 up from the bottom of 720.
    EXPECT_NEAR(q.min.y, 600, 1e-3);
    EXPECT_NEAR(q.max.y, 620, 1e-3);

    // A radial fill covers about its share of the rectangle.
    img->fillMethod = FillMethod::Radial360;
    img->setFillAmount(0.5f);
    ui.buildDrawList();
    float area = 0;
    // The radial shape may come as several quads, so their areas are summed and compared with the
    // full 200 * 20 = 4000. The tolerance allows for the edge of the sweep being approximated.
    for (auto& rq : ui.drawList()->quads) area += (rq.max.x - rq.min.x) * (rq.max.y - rq.min.y);
    EXPECT_NEAR(area / (200 * 20), 0.5, 0.05);
}

TEST_F(UITest, DrawOrderFollowsCanvasesAndHierarchyWithGroupAlpha) {
    // Created before the other images, so only its sort order of 1 can put its quad last.
    GameObject* top = createCanvas(engine.scene(), "Top", 1);
    rect("OnTop", 0, 0, 10, 10, top)->addComponent<UIImage>();
    GameObject* parent = image("Parent", 0, 0, 10, 10);
    parent->addComponent<CanvasGroup>()->alpha = 0.5f;
    // The colour's own alpha is multiplied by the parent group's: 0.8 * 0.5 = 0.4.
    image("Kid", 0, 0, 10, 10, parent)->getComponent<UIImage>()->setColor({1, 0, 0, 0.8f});
    image("Hidden", 0, 0, 10, 10)->setActive(false);
    step();
    ui.buildDrawList();
    const auto& q = ui.drawList()->quads;
    // Parent, Kid and OnTop; the inactive image adds no quad.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_NEAR(q[0].color.a, 0.5, 1e-6);  // Parent
    EXPECT_NEAR(q[1].color.a, 0.4, 1e-6);  // Kid, over its parent
    EXPECT_NEAR(q[1].color.g, 0, 1e-6);
    EXPECT_NEAR(q[2].color.a, 1.0, 1e-6);  // the higher canvas last
}

TEST_F(UITest, CrossFadeReplacesFromTheCurrentValue) {
    auto* g = image("Black", 0, 0, 10, 10)->getComponent<UIImage>();
    step();
    g->crossFadeAlpha(0, 1, false);
    run(0.5);
    EXPECT_NEAR(g->fadeAlpha(), 0.5, 0.02);
    // A new fade starts where the old one stands, toward its own target, over its own time.
    g->crossFadeAlpha(1, 1, false);
    run(0.5);
    // Halfway from 0.5 to 1. Starting again from 0 would give 0.5, and starting from full would
    // give 1.
    EXPECT_NEAR(g->fadeAlpha(), 0.75, 0.02);
    // 1.1 s in all, just past the fade's one second, so the value must be exactly at its target
    // and the fade over.
    run(0.6);
    EXPECT_FLOAT_EQ(g->fadeAlpha(), 1);
    EXPECT_FALSE(g->fading());

    // A colour fade without alpha leaves the alpha alone; a direct write ends the fade.
    g->crossFadeColor({1, 0, 0, 0}, 1, false, false);
    run(0.5);
    EXPECT_NEAR(g->fadeColor().g, 0.5, 0.02);
    // The target colour has alpha 0, but this fade must not touch alpha, so it stays at 1 while
    // green is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(g->fadeColor().a, 1);
    g->setFadeAlpha(0.3f);
    run(0.5);
    EXPECT_FLOAT_EQ(g->fadeAlpha(), 0.3f);
    // Writing the alpha stops the colour too: green stays near 0.5, where another half second of
    // fading would have taken it to 0.
    EXPECT_NEAR(g->fadeColor().g, 0.5, 0.02);
}

TEST_F(UITest, CrossFadeReissuedEveryFrameApproachesItsTarget) {
    auto* g = image("Blood", 0, 0, 10, 10)->getComponent<UIImage>();
    step();
    int frames = 0;
    // Each new fade covers only dt / 0.8 of what is left, so the alpha shrinks by a factor and
    // does not reach 0 on schedule. The frame limit ends the loop if the fade stops moving.
    while (g->fadeAlpha() >= 0.1f && frames < 1000) {
        g->crossFadeAlpha(0, 0.8f, false);
        step();
        frames++;
    }
    // (1 - dt / 0.8)^n < 0.1 after about 1.8 s.
    EXPECT_NEAR(frames / 60.0, 1.8, 0.05);
}

TEST_F(UITest, CrossFadeCanIgnoreTheTimeScale) {
    auto* scaled = image("Scaled", 0, 0, 10, 10)->getComponent<UIImage>();
    auto* real = image("Real", 0, 0, 10, 10)->getComponent<UIImage>();
    step();
    // At scale 0 game time stands still, so only the fade told to ignore the scale may move.
    engine.time().setTimeScale(0);
    scaled->crossFadeAlpha(0, 1, false);
    real->crossFadeAlpha(0, 1, true);
    run(0.5);
    EXPECT_FLOAT_EQ(scaled->fadeAlpha(), 1);
    EXPECT_NEAR(real->fadeAlpha(), 0.5, 0.02);
    // A hidden graphic's fade goes on.
    real->gameObject().setActive(false);
    run(0.6);
    EXPECT_FLOAT_EQ(real->fadeAlpha(), 0);
    engine.time().setTimeScale(2);
    run(0.25);
    // The scaled fade has waited at 1 since the start. At double speed 0.25 s counts as 0.5 s of
    // its one second. The wider tolerance leaves room for one frame, which now moves the alpha by
    // about 0.033.
    EXPECT_NEAR(scaled->fadeAlpha(), 0.5, 0.04);
}

// ---------------------------------------------------------------------------------------------------
// Texts

TEST_F(UITest, TextDrawsGlyphsInsideItsRectangleOrNothingWithoutAFont) {
    GameObject* o = rect("Hint", 100, 100, 600, 200);
    auto* t = o->addComponent<Text>();
    t->setText("Hold to pick the lock");
    t->fontSize = 32;
    t->alignment = TextAnchor::MiddleCenter;
    step();
    ui.buildDrawList();
    // Without a font there are no glyphs to measure, so the test skips and gives the loader's
    // reason.
    if (!ui.font()) GTEST_SKIP() << ui.fontError();
    const auto& q = ui.drawList()->quads;
    ASSERT_EQ(q.size(), 17u);  // the letters, no quads for spaces
    for (auto& g : q) {
        EXPECT_EQ(g.image, &ui.font()->atlas());
        EXPECT_GE(g.min.x, 100);
        EXPECT_LE(g.max.x, 700);
        // The rectangle spans 100..300 up from the bottom, which is 420..620 counted from the top.
        EXPECT_GE(g.min.y, 720 - 300);
        EXPECT_LE(g.max.y, 720 - 100);
    }
    // Centred: the glyphs sit about evenly around the middle.
    float left = q.front().min.x, right = q.back().max.x;
    // The middle is 100 + 600 / 2 = 400. The 8 units of slack are for the first and last letters
    // not filling their spacing evenly.
    EXPECT_NEAR((left + right) / 2, 400, 8);

    // Wrapping in a narrow box makes several lines.
    o->getComponent<RectTransform>()->sizeDelta = {150, 200};
    // Built again without a step(), so the new width has to be picked up by the build itself.
    ui.buildDrawList();
    float top = 1e9, bottom = -1e9;
    for (auto& g : ui.drawList()->quads) {
        top = std::min(top, g.min.y);
        bottom = std::max(bottom, g.max.y);
    }
    // Taller than 80 units, which a single line at size 32 does not reach.
    EXPECT_GT(bottom - top, 2.5f * 32);

    ui.setFont(nullptr);
    ui.buildDrawList();
    // With no font, building must still succeed and leave an empty list, not the quads of the
    // build before.
    EXPECT_TRUE(ui.drawList()->quads.empty());
}

TEST(UIFont, AMissingFontNamesThePackage) {
    std::string error;
    EXPECT_EQ(loadUIFont(std::vector<std::string>{"/nonexistent-folder"}, error), nullptr);
    // The message must name the package to install, so that whoever sees a failed load knows what
    // to do.
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    // An empty folder list finds nothing, even for a font that may well be installed on the
    // machine.
    EXPECT_TRUE(findFontFile("DejaVuSans.ttf", {}).empty());
}

TEST(UIFont, Utf8DecodesAndReplacesBrokenBytes) {
    std::string s = "a\xc3\xa5\xe2\x82\xac\xff";
    size_t i = 0;
    std::vector<uint32_t> got;
    while (i < s.size()) got.push_back(decodeUtf8(s, i));
    // decodeUtf8 moves i past what it read: one, two and three bytes, then one for the byte that
    // cannot start a character. If a broken byte did not move i, the loop above would never end.
    EXPECT_EQ(got, (std::vector<uint32_t>{'a', 0xE5, 0x20AC, 0xFFFD}));
    std::string cut = "\xe2\x82";
    i = 0;
    // The text ends inside a three-byte character, so the decoder has to notice the end of the
    // string and give the replacement character instead of reading on.
    EXPECT_EQ(decodeUtf8(cut, i), 0xFFFDu);
}

// A drag too big for a float over the frame's length would turn the view by an infinity for good.
TEST_F(UITest, ADragBeyondWhatAFloatHoldsIsDroppedAndTheNextOneCounts) {
    GameObject* pad = image("Pad", 640, 0, 640, 720);
    auto* touch = pad->addComponent<TouchPad>();
    step();
    ui.pointerDown(1, {900, 300});
    step();
    ui.pointerMove(1, {3.4e38f, 300});
    step();
    EXPECT_EQ(touch->horizontal(), 0);
    EXPECT_EQ(touch->frameDrag(), Vec2(0, 0));
    ui.pointerMove(1, {3.4e38f, 330});
    step();
    EXPECT_NEAR(touch->vertical(), 30 * 60 / TouchPad::kUnitsPerSecond, 1e-4);
}

}  // namespace moat::test

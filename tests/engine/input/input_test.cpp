/*
 * Checks how keyboard, mouse, finger and scripted input become per-frame key state and pointer
 * events on UI controls. The usual path is to build a control, bind it to a role if a key is to
 * reach it, feed SDL events or script calls to the Input service, step the engine, and only then
 * read the result. Results show up as click counts, as the fixture's shared log that PointerLog
 * fills, as StickReader's direction, or in Input's own queries. Expected positions assume a 1280
 * by 720 screen.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/input.h"
#include "tests/engine/ui/ui_fixture.h"

namespace moat::test {

// A joystick as the game builds one: the drag's local point over the background's size.
class StickReader : public Behaviour, public PointerHandler {
public:
    Vec2 inputDir{0, 0};
    // A press alone already gives a direction, without waiting for the pointer to move.
    void onPointerDown(const PointerEventData& e) override { onDrag(e); }
    void onDrag(const PointerEventData& e) override {
        auto* rt = getComponent<RectTransform>();
        Vec2 local;
        // If the point can't be converted, the last direction stays.
        if (!ui().screenPointToLocalPointInRectangle(*rt, e.position, local)) return;
        inputDir = local / rt->size();
        // Shorter drags keep their length, so a half push stays a half push; only what is over 1
        // is cut back to the unit circle.
        if (glm::length(inputDir) > 1) inputDir = glm::normalize(inputDir);
    }
    void onPointerUp(const PointerEventData&) override { inputDir = {0, 0}; }
};

// The roles and keys these tests press: a mapping of their own, as a game would give one.
ControlsConfig testControls() {
    ControlsConfig c;
    c.roles = {"hand", "door", "crouch", "drop", "shoot", "lockpick", "options", "bed", "hide", "climb"};
    // The four directions are keys but not roles: they steer the joystick, while the other names
    // each press a control. Where two keys are listed, either will do.
    c.keys = {{"forward", {"w", "up"}},  {"back", {"s", "down"}},       {"left", {"a", "left"}},
              {"right", {"d", "right"}}, {"hand", {"e"}},               {"door", {"f"}},
              {"crouch", {"c"}},         {"drop", {"g"}},               {"shoot", {"mouse1", "space"}},
              {"lockpick", {"l"}},       {"options", {"escape"}},       {"bed", {"h"}},
              {"hide", {"j"}},           {"climb", {"r"}}};
    c.pad = {{"hand", {"a"}},  {"door", {"x"}},         {"crouch", {"b"}}, {"drop", {"y"}},
             {"shoot", {"righttrigger", "rightshoulder"}}, {"lockpick", {"leftshoulder"}},
             {"options", {"start"}}, {"bed", {"dpdown"}}, {"hide", {"dpup"}}, {"climb", {"dpright"}}};
    return c;
}

class InputTest : public UITest {
protected:
    // The service gets the test mapping here, before a test body binds controls or sends keys.
    InputTest() : input(engine.addService<Input>(testControls())) {}
    Button* button(const std::string& name, float x, int* clicks) {
        GameObject* o = image(name, x, 600, 80, 80);
        auto* b = o->addComponent<Button>();
        b->onClick.addListener([clicks] { (*clicks)++; });
        return b;
    }
    SDL_Event keyEvent(SDL_Scancode sc, bool down) {
        // Zeroing the event leaves key.repeat at 0, so it counts as a fresh press. key.state stays
        // 0 as well, even for a press, so the direction is told by the event type alone.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        return e;
    }
    Input& input;
};

TEST_F(InputTest, ATapWithinOneFrameIsSeenAsPressedThatFrame) {
    input.scriptKey("e", true);
    input.scriptKey("e", false);
    step();
    EXPECT_TRUE(input.keyDown("e"));
    EXPECT_TRUE(input.keyUp("e"));
    // The key is already up again when the frame runs, yet it counts as held for that one frame;
    // otherwise code that polls key() would miss a quick tap.
    EXPECT_TRUE(input.key("e"));
    step();
    EXPECT_FALSE(input.keyDown("e"));
    EXPECT_FALSE(input.key("e"));

    // Platform events take the same way; auto-repeat is not a new press.
    input.handleEvent(keyEvent(SDL_SCANCODE_W, true));
    step();
    EXPECT_TRUE(input.keyDown("w"));
    SDL_Event rep = keyEvent(SDL_SCANCODE_W, true);
    // SDL flags auto-repeat this way. The key must stay held without a second keyDown.
    rep.key.repeat = 1;
    input.handleEvent(rep);
    step();
    EXPECT_FALSE(input.keyDown("w"));
    EXPECT_TRUE(input.key("w"));
    input.handleEvent(keyEvent(SDL_SCANCODE_W, false));
    step();
    EXPECT_TRUE(input.keyUp("w"));
    EXPECT_FALSE(input.key("w"));
}

TEST_F(InputTest, AKeyReachesItsControlOnlyWhileItIsShown) {
    enum class State { Shown, Hidden, ParentHidden, NotInteractable, GroupLocked };
    struct Case {
        State state;
        int clicks;
    };
    const Case cases[] = {{State::Shown, 1}, {State::Hidden, 0}, {State::ParentHidden, 0}, {State::NotInteractable, 0},
                          {State::GroupLocked, 0}};
    int n = 0;
    for (const Case& k : cases) {
        int clicks = 0;
        GameObject* holder = image("Holder" + std::to_string(n), 0, 0, 1, 1);
        // The holder's name has used n already, so the increment here moves both name and position
        // on for the next case.
        GameObject* o = image("HandButton", 100.0f * n++, 600, 80, 80, holder);
        auto* b = o->addComponent<Button>();
        b->onClick.addListener([&clicks] { clicks++; });
        // Drops the previous case's button, so that "hand" leads to this one alone.
        input.clearBindings();
        input.bindControl("hand", o);
        if (k.state == State::Hidden) o->setActive(false);
        if (k.state == State::ParentHidden) holder->setActive(false);
        if (k.state == State::NotInteractable) b->setInteractable(false);
        // The lock sits on the parent, so the button has to look up the hierarchy to find it.
        if (k.state == State::GroupLocked) holder->addComponent<CanvasGroup>()->interactable = false;
        step();
        input.scriptKey("e", true);
        input.scriptKey("e", false);
        step();
        EXPECT_EQ(clicks, k.clicks) << "case " << static_cast<int>(k.state);
        // A hidden control does not take the press when shown later either.
        o->setActive(true);
        holder->setActive(true);
        step();
        EXPECT_EQ(clicks, k.clicks);
        // Keeps this button out of later cases: its listener refers to this pass's clicks, which
        // is gone once the pass ends.
        holder->setActive(false);
    }
}

TEST_F(InputTest, KeysActOnTheFirstShownControlOfTheirRole) {
    int bed1 = 0, bed2 = 0;
    GameObject* a = image("bedButton", 0, 600, 80, 80);
    a->addComponent<Button>()->onClick.addListener([&] { bed1++; });
    GameObject* b = image("bedButton2", 100, 600, 80, 80);
    b->addComponent<Button>()->onClick.addListener([&] { bed2++; });
    // Both controls share one role, and the order of binding is the order in which they are tried.
    input.bindControl("bed", a);
    input.bindControl("bed", b);
    a->setActive(false);
    step();
    input.scriptKey("h", true);
    input.scriptKey("h", false);
    step();
    EXPECT_EQ(bed1, 0);
    EXPECT_EQ(bed2, 1);
}

TEST_F(InputTest, HoldingAKeyHoldsTheControl) {
    GameObject* o = image("LockpickButton", 0, 600, 80, 80);
    o->addComponent<PointerLog>()->log = &log;
    input.bindControl("lockpick", o);
    step();
    input.scriptKey("l", true);
    // Half a second spans many frames, yet only one down may be logged: a held key is one long
    // press, and the click waits for the release.
    run(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"LockpickButton.down#1100"});
    input.scriptKey("l", false);
    step();
    EXPECT_EQ(log.back(), "LockpickButton.click#1100");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(InputTest, KeysDriveTheJoystickAsADrag) {
    GameObject* j = createUIObject(engine.scene(), "JoystickParent", canvas);
    auto* rt = j->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {200, 200};
    rt->sizeDelta = {200, 200};
    j->addComponent<UIImage>();
    auto* stick = j->addComponent<StickReader>();
    input.bindControl("joystick", j);
    step();

    struct Case {
        std::vector<const char*> keys;
        Vec2 expected;
    };
    // Two directions at right angles give a diagonal of length 1, about (0.707, 0.707), not (1,
    // 1). Opposite keys cancel to zero.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{"w"}, {0, 1}}, {{"s"}, {0, -1}}, {{"a"}, {-1, 0}}, {{"right"}, {1, 0}}, {{"w", "d"}, {d, d}}, {{"w", "s"}, {0, 0}},
    };
    for (const Case& k : cases) {
        for (auto* key : k.keys) input.scriptKey(key, true);
        step();
        EXPECT_NEAR(stick->inputDir.x, k.expected.x, 1e-4) << k.keys[0];
        EXPECT_NEAR(stick->inputDir.y, k.expected.y, 1e-4) << k.keys[0];
        Vec2 s = input.stick();
        EXPECT_NEAR(s.x, k.expected.x, 1e-4);
        EXPECT_NEAR(s.y, k.expected.y, 1e-4);
        for (auto* key : k.keys) input.scriptKey(key, false);
        step();
        EXPECT_EQ(stick->inputDir, Vec2(0, 0)) << "released with the keys";
    }
    // The script's stick holds until changed; a hidden joystick is left alone.
    input.scriptStick(0.5f, 0.25f);
    run(0.2);
    // The stick's value is a fraction of the joystick's size: (0.5, 0.25) puts the drag at local
    // (100, 50), and StickReader divides that by 200 by 200.
    EXPECT_NEAR(stick->inputDir.x, 0.5, 1e-4);
    EXPECT_NEAR(stick->inputDir.y, 0.25, 1e-4);
    j->setActive(false);
    step();
    EXPECT_EQ(stick->inputDir, Vec2(0, 0));
}

TEST_F(InputTest, ScriptLookDragsTheLookPad) {
    GameObject* pad = image("ScreenSwipe", 640, 0, 640, 720);
    auto* touch = pad->addComponent<TouchPad>();
    step();
    input.scriptLook(30, -5);  // x right, y down
    step();
    EXPECT_EQ(touch->frameDrag(), Vec2(30, 5));
    // The axis is a speed: 30 units within a frame of 1/60 s are 1800 units a second, then divided
    // by kUnitsPerSecond.
    EXPECT_NEAR(ui.axis("Horizontal"), 30 * 60 / TouchPad::kUnitsPerSecond, 1e-4);
    EXPECT_EQ(input.lookDelta(), Vec2(30, 5));
    step();
    // A scripted look lasts one frame: the next has no movement, and the pad has been let go.
    EXPECT_EQ(ui.axis("Horizontal"), 0);
    EXPECT_FALSE(touch->held());
}

TEST_F(InputTest, ScriptPressAndHoldUseTheControlByName) {
    GameObject* o = image("PumpButton", 0, 600, 80, 80);
    o->addComponent<PointerLog>()->log = &log;
    GameObject* off = image("PumpButton", 0, 600, 80, 80);  // a hidden namesake is skipped
    off->setActive(false);
    step();
    input.scriptPress("PumpButton", 0);
    step();
    ASSERT_EQ(log.size(), 3u);
    // The first 16 characters are exactly "PumpButton.click"; the pointer number after them is
    // left out of the comparison.
    EXPECT_EQ(log[2].substr(0, 16), "PumpButton.click");
    log.clear();
    input.scriptPress("PumpButton", 1.0);
    // At 0.9 s of a 1 s hold only the down is logged; the next 0.2 s pass the end and bring the
    // remaining two entries.
    run(0.9);
    EXPECT_EQ(log.size(), 1u);
    run(0.2);
    EXPECT_EQ(log.size(), 3u);
    // An unknown name doesn't stop the run; it leaves a press-missed line in the trace.
    input.scriptPress("NoSuchButton", 0);
    step();
    bool missed = false;
    for (auto& l : engine.trace().lines()) missed |= l.find("press-missed") != std::string::npos;
    EXPECT_TRUE(missed);
}

TEST_F(InputTest, AMouseClickFromTheWindowClicksTheButtonUnderIt) {
    int clicks = 0;
    GameObject* o = image("optionButton", 1180, 620, 80, 80);
    o->addComponent<Button>()->onClick.addListener([&] { clicks++; });
    step();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 1200;
    // Row 70 from the top is height 650 from the bottom, inside the button's 620 to 700.
    e.button.y = 720 - 650;  // window rows run down
    input.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    input.handleEvent(e);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(input.mouseButton(1) == false);
}

TEST_F(InputTest, FingersArePointersAndTouches) {
    GameObject* o = image("Left", 0, 0, 640, 720);
    auto* l = o->addComponent<PointerLog>();
    l->log = &log;
    step();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.25 of 1280 is 320, and 0.5 of 720
    // is 360. The later move to 0.3 adds 0.05 of 1280, a drag of 64.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    input.handleEvent(e);
    step();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, Input::Touch::Phase::Began);
    EXPECT_EQ(input.touches()[0].position, Vec2(320, 360));
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.3f;
    input.handleEvent(e);
    step();
    EXPECT_EQ(input.touches()[0].phase, Input::Touch::Phase::Moved);
    EXPECT_NEAR(l->dragSum.x, 64, 1e-3);
    e.type = SDL_FINGERUP;
    input.handleEvent(e);
    step();
    // A lifted finger stays listed for one frame as Ended, so that polling code can see it go, and
    // is removed in the next.
    EXPECT_EQ(input.touches()[0].phase, Input::Touch::Phase::Ended);
    step();
    EXPECT_TRUE(input.touches().empty());
    // The pointer is number 0 although SDL's finger id is 77: raw finger ids are not passed on to
    // the handlers.
    EXPECT_EQ(log.front(), "Left.down#0");
}

// ---------------------------------------------------------------------------------------------------
// controls.ini

TEST_F(InputTest, RemappedKeysComeFromTheDataFolder) {
    TempDir dir;
    {
        // The inner scope closes the stream, so the text is on file before loadConfig reads it.
        std::ofstream f(Input::configPath(dir.path()));
        f << "hand = q\nbad line\n";
    }
    testing::internal::CaptureStderr();
    input.loadConfig(dir.path());
    std::string err = testing::internal::GetCapturedStderr();
    // The bad second line is reported with its number, and the good line before it still takes
    // effect.
    EXPECT_NE(err.find("controls.ini:2"), std::string::npos) << err;

    int clicks = 0;
    GameObject* o = image("HandButton", 0, 600, 80, 80);
    o->addComponent<Button>()->onClick.addListener([&] { clicks++; });
    input.bindControl("hand", o);
    step();
    for (const char* k : {"e", "q"}) {
        input.scriptKey(k, true);
        input.scriptKey(k, false);
        step();
    }
    // Both keys were tapped but only q clicked: a line in the file replaces the role's keys rather
    // than adding to them. Had e been kept, this would be 2.
    EXPECT_EQ(clicks, 1);
}

}  // namespace moat::test

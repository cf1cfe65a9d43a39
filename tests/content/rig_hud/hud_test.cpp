/*
 * Builds the HUD canvas in a test scene with a 1280 by 720 screen and checks which controls exist,
 * which are shown at the start and how input reaches them. The fixture sets up the UI and input
 * services, builds the canvas and runs a frame, so every test starts from a fresh HUD. Tests then
 * switch objects on, step the engine so the change takes effect, and either raycast at screen
 * points or script keys and look movement. Scripted input is followed to real listeners: button
 * clicks, a pointer handler put on the joystick, and the look pad's turn.
 */
#include <gtest/gtest.h>

#include "content/prefabs/hud.h"
#include "engine/input/input.h"
#include "game/player/controls.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

class HudTest : public EngineTest {
protected:
    // The references are bound in declaration order, UI before Input, and both services and the
    // screen size are in place before the canvas is built.
    HudTest() : ui(engine.addService<UI>()), input(engine.addService<Input>(houseControls())) {
        engine.app().setScreenSize(1280, 720);
        canvas = buildHud(engine.scene());
        step();
    }
    // The call is qualified because this member's own name hides the free function of the same
    // name.
    GameObject* find(const std::string& name) { return test::find(engine.scene(), name); }
    // What the day start shows (the holders), plus the given contextual controls.
    void showForPlay(std::initializer_list<const char*> extra = {}) {
        // Only what starts hidden is listed. dropButtonHolder and shootButtonHolder are already
        // on, so a button below them needs only its own name in extra.
        for (const char* n : {"JoystickParent", "ScreenSwipe", "playerHukaKnappParent", "optionButton", "mittPrick",
                              "PickUpHolder", "DoorHolder", "lockpickButtonHolder", "allBedButtons"})
            find(n)->setActive(true);
        // A button and its holder have separate active flags: an extra appears only if its parents
        // are on as well.
        for (const char* n : extra) find(n)->setActive(true);
    }
    Vec2 centreOf(const std::string& name) { return find(name)->getComponent<RectTransform>()->screenCenter(); }
    std::string hitAt(Vec2 p) {
        GameObject* o = ui.raycast(p);
        // A miss gives "-" rather than a null name, so a test can expect empty screen the same way
        // as it expects a control.
        return o ? o->name() : "-";
    }
    // Each key change gets a frame of its own. Without the step in between, the release would
    // overwrite the press before the engine saw it.
    void press(const std::string& key) {
        input.scriptKey(key, true);
        step();
        input.scriptKey(key, false);
        step();
    }

    UI& ui;
    Input& input;
    GameObject* canvas = nullptr;
};

TEST_F(HudTest, NamedObjectsExistOnceOnTheCanvas) {
    const char* names[] = {
        "JoystickParent", "JoystickKnob", "ScreenSwipe", "playerHukaKnappParent", "PlayerHukarSigButton",
        "climbButton", "optionButton", "mittPrick", "mittenRing", "PickUpHolder", "pickUpButton", "DoorHolder",
        "openDoorButton", "lockpickButtonHolder", "lockpickButton", "LockpickImage", "buttonAnim", "lockpickBar",
        "beartrapButton", "removeBar", "shootButtonHolder", "shootGunButtonHolder", "gunButton", "ammo1Pic",
        "ammo2Pic", "throwButtonHolder", "shootButton", "stoneImages", "stone1Pic", "stone3Pic", "SlingshotReady",
        "SlingshotNotReady", "dropButtonHolder", "dropButton", "sprayButtonHolder", "sprayButton", "allBedButtons",
        "bedButton1", "bedButton2", "bedButton3", "bedButton4", "coffinButton", "coffinButtonBackyard",
        "insideCarButton", "PlaceButton", "pumpButton", "brunnsVevButton", "vevButton", "remoteButton",
        "startButton", "forwardButton", "ReverseButton", "outOffCarButton", "blackScreenTexture",
        "blackScreenStartTexture", "bloodScreenTexture", "bloodScreen", "bloodScreenHit", "FreezeScreen",
        "FreezeScreenTexture", "daysCountHolder", "day1Text", "day1", "day2Text", "day3Text", "day4Text",
        "day5Text", "day5", "blackScreen", "blackScreenFade", "GameOverText", "GameOverTextFade",
        "CongratulationsText", "CongratulationsTextFade", "theEndText", "theEndText1", "theEndText2",
        "SkipIntroButton", "OptionMenu", "closeOptionButton", "musicToggle", "SensitivitySlider",
        "BackToMenuButton", "AreYouSureText", "AreYouSureYes", "AreYouSureNo", "NeedFuseText", "NeedBridgeCrankText",
        "CantCarryMoreText", "NoElectricityText", "cantStartGenYet", "HoldToPickLockText", "needToGetCloserText",
        "doorIsLockedText", "YouCantLeaveYetText", "needToGetOutText", "sprayEmptyText", "itsTooDangerous",
        "VorthessaGoneText", "brimlaGoneEasyShotText", "brimlaGoneExtremeShotText", "gatefuseText", "vasText",
        "lockpickText", "weaponkeyText", "countdownText",
    };
    for (const char* n : names) {
        auto all = engine.scene().findAll(n);
        // Hidden objects count too, since most controls start switched off. The assert stops the
        // test before all[0] would index an empty list.
        ASSERT_EQ(all.size(), 1u) << n;
        EXPECT_TRUE(all[0]->transform().isChildOf(canvas->transform())) << n;
        EXPECT_NE(all[0]->getComponent<RectTransform>(), nullptr) << n;
    }
}

// The state the day cycle starts from: controls off, covers black, tints and cards clear.
TEST_F(HudTest, StartState) {
    struct Case {
        const char* name;
        bool shown;  // active in the hierarchy
    };
    const Case cases[] = {
        {"JoystickParent", false},    {"ScreenSwipe", false},        {"playerHukaKnappParent", false},
        {"PlayerHukarSigButton", false}, {"optionButton", false},    {"mittPrick", false},
        {"mittenRing", false},        {"pickUpButton", false},       {"openDoorButton", false},
        {"lockpickButton", false},    {"beartrapButton", false},     {"bedButton1", false},
        {"dropButton", false},        {"gunButton", false},          {"SkipIntroButton", false},
        {"OptionMenu", false},        {"AreYouSureText", false},     {"NeedFuseText", false},
        {"gatefuseText", false},      {"GameOverText", false},       {"blackScreenTexture", true},
        {"blackScreenStartTexture", true}, {"bloodScreen", true},    {"day1Text", true},
        {"day5Text", true},           {"dropButtonHolder", true},    {"shootButtonHolder", true},
    };
    // activeInHierarchy takes the parents into account: a control that is on itself but sits under
    // a hidden holder counts as not shown.
    for (const Case& k : cases) EXPECT_EQ(find(k.name)->activeInHierarchy(), k.shown) << k.name;
    // The crouch button itself is on: showing its parent shows it.
    EXPECT_TRUE(find("PlayerHukarSigButton")->activeSelf());
    // What is seen is the product of the graphic's own alpha and its fade factor, so an active
    // object such as bloodScreen can still be fully clear.
    auto alpha = [&](const char* n) {
        auto* g = find(n)->getComponent<Graphic>();
        return g->color().a * g->fadeAlpha();
    };
    EXPECT_FLOAT_EQ(alpha("blackScreenTexture"), 1);
    EXPECT_FLOAT_EQ(alpha("blackScreenStartTexture"), 1);
    EXPECT_FLOAT_EQ(alpha("bloodScreen"), 0);
    EXPECT_FLOAT_EQ(alpha("day1"), 0);
    EXPECT_FLOAT_EQ(alpha("day3"), 0);
    // A title card fades in over the black screen: it is drawn after it.
    EXPECT_GT(find("daysCountHolder")->transform().siblingIndex(), find("blackScreenTexture")->transform().siblingIndex());
    // The stare tint is meant to reach opaque red when faded to white.
    find("bloodScreen")->getComponent<Graphic>()->setFadeColor({1, 1, 1, 1});
    // As alpha is a product, passing half here shows that the tint's own colour is strong and that
    // the zero at the start came from the fade.
    EXPECT_GT(alpha("bloodScreen"), 0.5f);
}

// Touches reach the buttons through the black covers and tints, and the look pad takes what is left
// of the right half.
TEST_F(HudTest, TouchesReachTheControlsThroughTheCovers) {
    showForPlay({"pickUpButton", "openDoorButton", "dropButton", "lockpickButton"});
    step();
    for (const char* n : {"pickUpButton", "openDoorButton", "dropButton", "lockpickButton", "optionButton",
                          "PlayerHukarSigButton", "JoystickParent"})
        EXPECT_EQ(hitAt(centreOf(n)), n);
    // Screen y counts upward and the middle is at x 640, so this point is high in the right half,
    // away from the buttons.
    EXPECT_EQ(hitAt({900, 600}), "ScreenSwipe");
    EXPECT_EQ(hitAt({300, 600}), "-");  // the left half above the stick is the view only
    EXPECT_EQ(hitAt({640, 360}), "ScreenSwipe");  // the centre dot lets the look through
}

// The right thumb's buttons: inside the screen, none overlapping another that may show with it.
TEST_F(HudTest, ThumbButtonsStayOnScreenAndApart) {
    showForPlay({"pickUpButton", "openDoorButton", "dropButton", "lockpickButton", "gunButton", "beartrapButton",
                 "bedButton1", "climbButton", "sprayButton"});
    step();
    const char* group[] = {"pickUpButton", "openDoorButton", "dropButton", "lockpickButton", "gunButton",
                           "beartrapButton", "bedButton1", "PlayerHukarSigButton", "sprayButton", "optionButton"};
    for (const char* a : group) {
        UIRect r = find(a)->getComponent<RectTransform>()->screenRect();
        EXPECT_GE(r.min.x, 0) << a;
        EXPECT_GE(r.min.y, 0) << a;
        EXPECT_LE(r.max.x, 1280) << a;
        EXPECT_LE(r.max.y, 720) << a;
        for (const char* b : group) {
            // Comparing pointers is enough, as both loops walk the same array and an element meets
            // itself at the same address.
            if (a == b) continue;
            UIRect s = find(b)->getComponent<RectTransform>()->screenRect();
            // Each button is taken as a circle as wide as its rectangle. Two buttons 100 wide with
            // centres 120 apart have a gap of 20 and pass; at 104 apart the gap is 4 and the check
            // fails.
            const float gap = glm::length(r.center() - s.center()) - (r.size().x + s.size().x) / 2;
            EXPECT_GT(gap, 5) << a << " and " << b;
        }
    }
}

TEST_F(HudTest, KeysPressTheShownControls) {
    struct Case {
        const char* key;
        const char* control;
        const char* holder;  // shown with it
    };
    // Where control and holder are the same name, the control has no separate holder to switch on.
    const Case cases[] = {
        {"e", "pickUpButton", "PickUpHolder"}, {"f", "openDoorButton", "DoorHolder"},
        {"c", "PlayerHukarSigButton", "playerHukaKnappParent"}, {"g", "dropButton", "dropButtonHolder"},
        {"escape", "optionButton", "optionButton"}, {"h", "bedButton2", "allBedButtons"},
        {"space", "gunButton", "shootGunButtonHolder"}, {"j", "coffinButton", "coffinButton"},
        {"r", "climbButton", "playerHukaKnappParent"},
    };
    for (const Case& k : cases) {
        int clicks = 0;
        auto* button = find(k.control)->getComponent<Button>();
        ASSERT_NE(button, nullptr) << k.control;
        // The listener refers to this pass's local counter, so it must be removed before the pass
        // ends.
        button->onClick.addListener([&clicks] { clicks++; });
        // Hidden: the key does nothing.
        press(k.key);
        EXPECT_EQ(clicks, 0) << k.control;
        find(k.holder)->setActive(true);
        find(k.control)->setActive(true);
        // The newly shown control gets a frame before the key arrives.
        step();
        press(k.key);
        // Exactly one click for a press and release: holding the key over a frame must not add
        // more.
        EXPECT_EQ(clicks, 1) << k.key << " -> " << k.control;
        // Switching the control off as well as its holder keeps cases apart: climbButton shares
        // its holder with the crouch button, which would otherwise come back with it.
        find(k.control)->setActive(false);
        find(k.holder)->setActive(false);
        button->onClick.removeAllListeners();
    }
}

TEST_F(HudTest, StickAndLookReachTheirControls) {
    // The joystick: the key holds a pointer on the ring at its pivot plus the stick times its size.
    class Stick : public Behaviour, public PointerHandler {
    public:
        Vec2 dir{0, 0};
        // A press that never moves must set the direction too, so it is handled as a drag.
        void onPointerDown(const PointerEventData& e) override { onDrag(e); }
        void onDrag(const PointerEventData& e) override {
            auto* rt = getComponent<RectTransform>();
            Vec2 local;
            // Undoes the key's placement: stick (0, 1) puts the pointer one full height above the
            // pivot, and dividing that offset by the size gives (0, 1) again. If the point can't
            // be converted, dir keeps its last value.
            if (ui().screenPointToLocalPointInRectangle(*rt, e.position, local)) dir = local / rt->size();
        }
        void onPointerUp(const PointerEventData&) override { dir = {0, 0}; }
    };
    showForPlay();
    auto* stick = find("JoystickParent")->addComponent<Stick>();
    step();
    input.scriptKey("w", true);
    step();
    // The key is still down in this second frame, so the direction has to last while it is held.
    step();
    EXPECT_NEAR(stick->dir.x, 0, 1e-3f);
    EXPECT_NEAR(stick->dir.y, 1, 1e-3f);
    input.scriptKey("w", false);
    step();
    EXPECT_NEAR(glm::length(stick->dir), 0, 1e-6f);

    auto* pad = find("ScreenSwipe")->getComponent<TouchPad>();
    float turned = 0;
    for (int i = 0; i < 5; i++) {
        // The movement is scripted anew before each frame and the pad's readings are summed. Only
        // the sign is checked, so the test doesn't depend on the pad's sensitivity.
        input.scriptLook(40, 0);
        step();
        turned += pad->horizontal();
    }
    EXPECT_GT(turned, 0);
}

}  // namespace moat::test

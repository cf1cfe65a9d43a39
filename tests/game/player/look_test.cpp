// The stick's rim, the look and the sensitivity that menu and game share.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/core/names.h"
#include "game/player/camera_follow_example.h"
#include "game/player/new_joystick_script.h"
#include "game/player/sensitivity.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {
namespace {

// Scripts stick and look input into small scenes and reads back what the components made of it.
// Stick and Look bind their control to the input service under a name, and a scripted value shows
// its effect once step() has run a frame. Sensitivity makes its holder and slider on demand, so
// that a test can set the store first. The value goes from the store to the holder and the slider,
// from the slider back to the holder, and through SaveData() to the store as a whole number.
class Stick : public EngineTest {
protected:
    Stick() {
        addStandardServices(engine);
        Scene::BuildScope scope(engine.scene());
        GameObject* canvas = make("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        ring = make(names::kJoystick, canvas);
        auto* rt = ring->addComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the ring's real size, which the knob
        // positions expected below are computed from.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {300, 250};
        rt->sizeDelta = {280, 280};
        ring->addComponent<UIImage>();
        GameObject* knobObj = make("JoystickKnob", ring);
        knob = knobObj->addComponent<RectTransform>();
        knob->sizeDelta = {120, 120};
        stick = ring->addComponent<NewJoystickScript>();
        // The knob's full travel is the ring's width divided by this: 280 / 3, about 93.3 units.
        stick->offset = 3;
        engine.service<Input>().bindControl("joystick", ring);
        step();  // the stick's start() centres it
    }
    GameObject* ring;
    RectTransform* knob;
    NewJoystickScript* stick;
};

TEST_F(Stick, TheRimIsNormalisedAndTheKnobFollows) {
    struct Case {
        Vec2 script, dir;
    } cases[] = {
        {{0, 0.5f}, {0, 0.5f}},
        {{1, 0}, {1, 0}},
        {{1, 1}, {0.70711f, 0.70711f}},  // the corner of the keys reaches the rim, no further
        {{-1, 1}, {-0.70711f, 0.70711f}},
    };
    // The cases share one stick with no release in between, so each direction must fully replace
    // the one before it.
    for (const Case& c : cases) {
        engine.service<Input>().scriptStick(c.script.x, c.script.y);
        step();
        EXPECT_NEAR(stick->inputDir.x, c.dir.x, 1e-3f) << c.script.x << "," << c.script.y;
        EXPECT_NEAR(stick->inputDir.y, c.dir.y, 1e-3f);
        // The allowance covers float rounding, since a normalised diagonal can come out a hair
        // longer than 1.
        EXPECT_LE(glm::length(stick->inputDir), 1.0f + 1e-5f);
        // For the script (1, 1) the knob stands at 93.33 * 0.70711, about 66 units on each axis.
        EXPECT_NEAR(knob->anchoredPosition.x, 280.0f / 3 * c.dir.x, 0.1f);
        EXPECT_NEAR(knob->anchoredPosition.y, 280.0f / 3 * c.dir.y, 0.1f);
    }
    engine.service<Input>().scriptStick(0, 0);
    step();
    EXPECT_EQ(stick->inputDir, Vec2(0, 0));
    EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
}

TEST_F(Stick, AHiddenStickHearsNothing) {
    // Hidden before any input is scripted, so the zero below means the push was never taken up,
    // not that a held direction was cleared.
    ring->setActive(false);
    engine.service<Input>().scriptStick(0, 1);
    step();
    EXPECT_EQ(stick->inputDir, Vec2(0, 0));
}

class Look : public EngineTest {
protected:
    Look() {
        addStandardServices(engine);
        Scene::BuildScope scope(engine.scene());
        GameObject* canvas = make("Canvas");
        canvas->addComponent<RectTransform>()->stretch();
        canvas->addComponent<Canvas>();
        padObj = make("ScreenSwipe", canvas);
        padObj->addComponent<RectTransform>()->stretch();
        padObj->addComponent<UIImage>();
        auto* pad = padObj->addComponent<TouchPad>();
        engine.service<Input>().bindControl("look", padObj);
        body = makePlayer(engine.scene(), {.tagged = false});
        head = make(names::kPlayerHead, body);
        holder = make("saveSensitivityData");
        sense = holder->addComponent<saveSensitivityData>();
        look = make(names::kMainCamera, head)->addComponent<CameraFollowExample>();
        // The look reads drags from the pad, turns the player object for yaw and tilts the head
        // for pitch. The holder supplies the turning speed.
        look->RotateJoystick = pad;
        look->player = body;
        look->playerHead = head;
        // The pad also stands for the visible player controls: hiding it stops the pitch.
        look->playerActive = padObj;
        look->senseHolder = holder;
    }
    // Drags the pad by (dx, dy) canvas units a frame for `frames` frames.
    void drag(float dx, float dy, int frames) {
        for (int i = 0; i < frames; i++) {
            // Scripted anew each frame, so the whole drag is dx * frames: drag(20, 0, 10) covers
            // 200 units.
            engine.service<Input>().scriptLook(dx, dy);
            step();
        }
    }
    GameObject *padObj, *body, *head, *holder;
    saveSensitivityData* sense;
    CameraFollowExample* look;
};

TEST_F(Look, DragsTurnTheBodyAndTiltTheHeadWithinEightyDegrees) {
    step();
    drag(20, 0, 10);
    float yaw = body->transform().eulerAngles().y;
    EXPECT_GT(yaw, 1.0f);
    // Angles read back as 0 to 360, so a small turn the wrong way would show as nearly 360 and
    // fail here.
    EXPECT_LT(yaw, 180.0f);
    drag(0, -200, 60);  // far up (scripts drag screen-style, y down)
    EXPECT_FLOAT_EQ(look->rotationx, 80);
    EXPECT_NEAR(head->transform().localEulerAngles().x, 280, 0.01f);  // -80: looking up
    // Twice the earlier drag, because the head now has to cross 160 degrees from one stop to the
    // other.
    drag(0, 400, 60);
    EXPECT_FLOAT_EQ(look->rotationx, -80);
}

TEST_F(Look, TheSameSwipeTurnsTheSameAtAnyFrameRateAndScalesWithSensitivity) {
    auto turn = [&](double dt, float sensitivity) {
        // Each run starts from zero yaw, so the angle returned is the turn of that run alone.
        body->transform().setRotation(kIdentity);
        sense->sliderValue = sensitivity;
        // Idle frames let the look pick up the new sensitivity before the swipe begins.
        step(dt);
        step(dt);
        int frames = static_cast<int>(0.5 / dt);
        for (int i = 0; i < frames; i++) {
            // Drag scales with the frame time, so both rates swipe 200 units in half a second: 30
            // frames of 6.67 or 15 of 13.33.
            engine.service<Input>().scriptLook(float(400 * dt), 0);
            step(dt);
        }
        step(dt);
        return body->transform().eulerAngles().y;
    };
    float at60 = turn(1.0 / 60, 100);
    float at30 = turn(1.0 / 30, 100);
    EXPECT_NEAR(at30, at60, at60 * 0.1f);
    EXPECT_NEAR(turn(1.0 / 60, 50), at60 * 0.5f, at60 * 0.1f);
}

TEST_F(Look, NoPitchWhileThePlayerControlsAreHidden) {
    step();
    drag(0, -50, 5);
    // The pitch must be off zero first, or a reset to level could not be told from a pitch that is
    // held.
    ASSERT_GT(look->rotationx, 0);
    float before = look->rotationx;
    padObj->setActive(false);
    step();
    EXPECT_EQ(look->PitchSpeed, 0);
    EXPECT_EQ(look->rotationx, before);
}

TEST_F(Look, NothingTurnsWhilePaused) {
    step();
    // Time stops only after a normal first frame, so the components have already started when the
    // drags come.
    engine.time().setTimeScale(0);
    drag(40, 40, 10);
    EXPECT_NEAR(body->transform().eulerAngles().y, 0, 1e-3f);
    EXPECT_EQ(look->rotationx, 0);
}

// The stored sensitivity: what the slider starts from and what the holder writes back.
class Sensitivity : public EngineTest {
protected:
    Sensitivity() { addStandardServices(engine); }
    SensitivitySlider* slider(saveSensitivityData* h) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("SensitivitySlider");
        o->addComponent<RectTransform>();
        auto* s = o->addComponent<Slider>();
        // The values these tests give the slider lie inside this range, so its limits alter none
        // of them.
        s->setRange(50, 300);
        auto* ss = o->addComponent<SensitivitySlider>();
        ss->slider = s;
        ss->savedValue = &h->gameObject();
        return ss;
    }
    saveSensitivityData* holder() {
        Scene::BuildScope scope(engine.scene());
        return make("saveSensitivityData")->addComponent<saveSensitivityData>();
    }
};

TEST_F(Sensitivity, StoredValuesAndTheirDefault) {
    struct Case {
        int stored;  // 0: absent
        float used;
        int storedAfter;
    } cases[] = {{0, 150, 150}, {200, 200, 200}, {60, 60, 60}};
    for (const Case& c : cases) {
        engine.prefs().setInt(kSensSlideDataKey, c.stored);
        // A stored 0 counts as absent and gives 150. The last column shows that this default is
        // also in the store once the slider has started.
        EXPECT_EQ(storedSensitivity(engine.prefs()), c.used);
        saveSensitivityData* h = holder();
        h->sliderValue = storedSensitivity(engine.prefs());
        SensitivitySlider* s = slider(h);
        step();
        EXPECT_EQ(s->hSliderValue, c.used);
        EXPECT_EQ(s->slider->value(), c.used);
        EXPECT_EQ(engine.prefs().getInt(kSensSlideDataKey), c.storedAfter);
        engine.scene().destroy(&s->gameObject());
        step();
    }
}

TEST_F(Sensitivity, DraggingReachesTheHolderAndSavingTruncates) {
    saveSensitivityData* h = holder();
    SensitivitySlider* s = slider(h);
    step();
    s->slider->setValue(150.7f);  // wholeNumbers is off here: the raw value reaches the holder
    // No step() comes between, so the holder must be updated within setValue() itself.
    EXPECT_FLOAT_EQ(h->sliderValue, 150.7f);
    EXPECT_FLOAT_EQ(s->hSliderValue, 150.7f);
    h->SaveData();
    EXPECT_EQ(engine.prefs().getInt(kSensSlideDataKey), 150);
    // Set on the holder directly, past the slider: SaveData() reads the holder, and 299.99 shows
    // that even the largest fraction is dropped rather than rounded up.
    h->sliderValue = 299.99f;
    h->SaveData();
    EXPECT_EQ(engine.prefs().getInt(kSensSlideDataKey), 299);
}

TEST_F(Sensitivity, OneHolderSurvivesEveryLoad) {
    int loads = 0;
    engine.app().registerScene("Room", [&](Engine& e) {
        // Counted before the holder is made, so the loads produce 101, 102 and 103, and the number
        // left at the end tells which holder survived.
        loads++;
        Scene::BuildScope scope(e.scene());
        e.scene().createObject("saveSensitivityData")->addComponent<saveSensitivityData>()->sliderValue = 100.0f + loads;
    });
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(engine.loadSceneNow("Room"));
        step();
    }
    auto all = engine.scene().findComponents<saveSensitivityData>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0]->sliderValue, 101);  // the first load's value, edited values carry over
}

}  // namespace
}  // namespace moat::test

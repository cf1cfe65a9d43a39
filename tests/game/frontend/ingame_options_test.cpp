// The game's options menu on the real HUD: it pauses time and sound, Resume puts back the controls as
// they were, Leave asks first and then goes to the main menu.
#include "content/ads/house_card_ads.h"
#include "content/content.h"
#include "content/prefabs/hud.h"
#include "content/scenes/house/wire_frontend.h"
#include "engine/core/services.h"
#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/frontend/ingame_options.h"
#include "game/player/sensitivity.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {
namespace {

// Plays the options menu through real taps on the built HUD and reads the results from the scene,
// the clock, the audio service and the stored settings. SetUp builds the HUD, adds the music
// holders and the sensitivity holder, runs both wiring steps and then switches on the play
// controls, since the menu is expected to hide and restore them. From there a case opens the menu
// with optionButton and leaves it through Resume, or through the question and its Yes or No. The
// last leave case builds its own engine, because it needs the house ads in place of the scripted
// ones.
class InGameOptionsTest : public EngineTest {
protected:
    saveSensitivityData* holder = nullptr;
    ScriptedAdService* ads = nullptr;

    void SetUp() override {
        addStandardServices(engine);
        ads = &addAdService<ScriptedAdService>(engine);
        registerContent(engine);
        Scene& s = engine.scene();
        {
            Scene::BuildScope scope(s);
            buildHud(s);
            s.createObject(names::kMusicHolder);
            // Starts inactive, so a case that finds it hidden shows that nothing switched it on.
            s.createObject("NightmareMusicHolder")->setActive(false);
            holder = s.createObject("sensitivityHolder")->addComponent<saveSensitivityData>();
            house::wireFrontend(engine);
            house::wireFrontendLate(engine);
        }
        step();
        // The day start shows the play controls; do it here.
        for (const char* name : {"optionButton", "JoystickParent", "playerHukaKnappParent", "PickUpHolder", "DoorHolder"})
            obj(name)->setActive(true);
        step();
    }
    GameObject* obj(const char* name) {
        GameObject* o = engine.scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    bool shown(const char* name) { return test::shown(engine.scene(), name); }
    // Press and release are both queued before the one step, so the tap and what it sets off are
    // over when this returns. It works at time scale 0 too, which the taps inside the paused menu
    // rely on.
    void tap(const char* name) {
        GameObject* o = obj(name);
        const Vec2 at = o->getComponent<RectTransform>()->screenCenter();
        engine.service<UI>().pointerDownOn(1, o, at);
        engine.service<UI>().pointerUp(1, at);
        step();
    }
    float scale() { return engine.time().timeScale(); }
    bool soundPaused() { return engine.service<Audio>().paused(); }
};

TEST_F(InGameOptionsTest, OpeningPausesTimeAndSoundAndHidesTheControls) {
    tap("optionButton");
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(soundPaused());
    EXPECT_TRUE(shown("OptionMenu"));
    for (const char* name : {"optionButton", "JoystickParent", "playerHukaKnappParent", "PickUpHolder", "DoorHolder"})
        EXPECT_FALSE(shown(name)) << name;
    // Game time stands while the menu shows.
    const double t = engine.time().time();
    for (int i = 0; i < 30; i++) step();
    // Exact equality is right here: at scale 0 the 30 frames must add nothing at all.
    EXPECT_EQ(engine.time().time(), t);

    // Changed while the menu is open, so the value checked below can only come from closing it.
    // The fraction is dropped, not rounded: 150.7 is stored as 150, not 151.
    holder->sliderValue = 150.7f;
    tap("closeOptionButton");
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(soundPaused());
    EXPECT_FALSE(shown("OptionMenu"));
    for (const char* name : {"optionButton", "JoystickParent", "playerHukaKnappParent", "PickUpHolder", "DoorHolder"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(engine.prefs().getInt("SensSlideData"), 150);
}

// Resume must put back what it found on opening, not a fixed set: the two hidden controls stay
// hidden, and the scale returns to 0.4 rather than to 1.
TEST_F(InGameOptionsTest, ResumeLeavesHiddenWhatThePlayersSituationHid) {
    // Under a bed: no joystick and no crouching; a slowed moment runs at 0.4.
    obj("JoystickParent")->setActive(false);
    obj("playerHukaKnappParent")->setActive(false);
    engine.time().setTimeScale(0.4f);
    tap("optionButton");
    tap("closeOptionButton");
    EXPECT_FALSE(shown("JoystickParent"));
    EXPECT_FALSE(shown("playerHukaKnappParent"));
    EXPECT_TRUE(shown("optionButton"));
    EXPECT_FLOAT_EQ(scale(), 0.4f);
}

TEST_F(InGameOptionsTest, LeaveAsksAndNoGoesBackStillPaused) {
    tap("optionButton");
    tap("BackToMenuButton");
    EXPECT_TRUE(shown("AreYouSureText"));
    EXPECT_FALSE(shown("OptionMenu"));
    tap("AreYouSureNo");
    EXPECT_TRUE(shown("OptionMenu"));
    EXPECT_FALSE(shown("AreYouSureText"));
    EXPECT_EQ(scale(), 0.0f);
}

// The pause menu says where the run stands: the day and the difficulty.
TEST_F(InGameOptionsTest, ThePauseMenuShowsTheDayAndTheDifficulty) {
    auto* open = obj("optionButton")->getComponent<clickOptionButtonIG>();
    struct Case {
        int day;
        int32_t level;
        const char* words;
    };
    // The last two rows are the edges: day 0 leaves out the day part and shows the level alone,
    // and the unknown level 9 is worded as Easy.
    for (Case c : {Case{3, stored::Hard, "Day 3 of 5 - Hard"}, Case{1, stored::Practice, "Day 1 of 5 - Practice"},
                   Case{0, stored::Normal, "Normal"}, Case{5, 9, "Day 5 of 5 - Easy"}}) {
        // Captures the row by value, because the function stays in the button after this pass of
        // the loop has ended.
        open->day = [c] { return c.day; };
        stored::write(engine.prefs(), stored::DifficultyData, c.level);
        tap("optionButton");
        EXPECT_EQ(obj("PauseRunText")->getComponent<Text>()->text(), c.words);
        // Closing brings optionButton back, so the next row's tap opens the menu afresh with its
        // own day and level.
        tap("closeOptionButton");
    }
}

TEST_F(InGameOptionsTest, YesLoadsTheMenuWithTimeAndSoundRunning) {
    tap("optionButton");
    tap("BackToMenuButton");
    // Set after the menu opened, so finding 222 below proves that leaving by Yes stores the slider
    // as Resume does.
    holder->sliderValue = 222;
    tap("AreYouSureYes");
    step();
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(soundPaused());
    EXPECT_EQ(engine.prefs().getInt("SensSlideData"), 222);
}

// A player who asks to leave goes to the menu: no ad comes between, even with one ready.
TEST_F(InGameOptionsTest, YesWithAReadyAdStillLeavesAtOnce) {
    ads->ready = true;
    tap("optionButton");
    tap("BackToMenuButton");
    // Clicked directly, not through tap(), which would step the frame and replace the HUD with the
    // menu scene before the black screen and the hidden options could be checked.
    obj("AreYouSureYes")->getComponent<Button>()->click();  // the menu loads at the end of this frame
    EXPECT_EQ(ads->shows, 0);
    EXPECT_TRUE(shown("blackScreen"));
    EXPECT_FALSE(shown("OptionMenu"));
    step();
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(soundPaused());
}

// With the program's own ads: the leave shows no card, and the menu loads with time and sound running.
TEST(InGameLeave, TheHouseCardIsNotShownOnTheWayToTheMenu) {
    Engine engine([] {
        EngineConfig c;
        c.seed = 3;
        return c;
    }());
    addStandardServices(engine);
    auto& ads = addAdService<HouseCardAdService>(engine);
    ads.initialize("0a1b2c3d");
    registerContent(engine);
    {
        Scene::BuildScope scope(engine.scene());
        buildHud(engine.scene());
        house::wireFrontend(engine);
        house::wireFrontendLate(engine);
    }
    engine.frame(1.0 / 60);
    // An ASSERT in here returns from the lambda only; the test itself carries on after a missing
    // object.
    auto tap = [&](const char* name) {
        GameObject* o = engine.scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 at = o->getComponent<RectTransform>()->screenCenter();
        engine.service<UI>().pointerDownOn(1, o, at);
        engine.service<UI>().pointerUp(1, at);
        engine.frame(1.0 / 60);
    };
    // No day start runs here, so the button has to be switched on by hand before it can be tapped.
    engine.scene().find("optionButton")->setActive(true);
    engine.frame(1.0 / 60);
    tap("optionButton");
    tap("BackToMenuButton");
    ads.loadInterstitial();  // the day cycle keeps one ready
    tap("AreYouSureYes");
    // A card was loaded just before Yes, so its absence comes from the leave itself and not from
    // having nothing to show.
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(engine.service<Audio>().paused());
}

// The stored value is inverted: 1 means the music is off and 0 that it is on. The first tap
// therefore stores 1 and hides the holder, and the second stores 0 and shows the normal one again.
TEST_F(InGameOptionsTest, TheMusicToggleStoresAndHidesBothHolders) {
    tap("optionButton");
    tap("musicToggle");
    EXPECT_EQ(engine.prefs().getInt("musikOnOff"), 1);
    EXPECT_FALSE(shown("musicHolder"));
    EXPECT_FALSE(shown("NightmareMusicHolder"));
    tap("musicToggle");
    EXPECT_EQ(engine.prefs().getInt("musikOnOff"), 0);
    EXPECT_TRUE(shown("musicHolder"));
}

}  // namespace
}  // namespace moat::test

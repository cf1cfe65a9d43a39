// The main menu as a player meets it: the first-launch privacy question, the run options stored the
// moment they change and shown again at the next launch, the difficulty group, and Play and Continue.
#include <fstream>

#include "game/frontend/difficulty.h"
#include "game/frontend/menu_buttons.h"
#include "game/frontend/nightmare_look.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace moat::test {
namespace {

// Plays the main menu through whole launches over a temporary folder that holds the stored
// settings. A test writes the settings it needs, starts a launch, taps through the screens and
// compares the stored values with what is shown. Starting a second launch on the same folder shows
// what survives a restart. The option controls start only when their screen first appears, so most
// tests tap PlayButton before touching them.
class MenuTest : public ::testing::Test {
protected:
    TempDir dir;
    // Call this before the launch, which reads the file as it starts. The temporary stream closes
    // at the end of the statement, so the text is on disk by then. Opening it this way replaces
    // the file, wiping settings written earlier.
    void answered() { std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\n"; }
};

// --- options stored at once and shown again -----------------------------------------------------------

struct ToggleCase {
    // Also serves as the test's name suffix, which GoogleTest allows to hold only letters, digits
    // and underscores.
    const char* control;
    const char* key;
    int32_t afterTap;  // the stored value right after one tap from the first-launch state
    // Kept apart from the stored value because some keys are inverted: MusicToggle stores 1 and
    // then shows off.
    bool shownOnAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ToggleCase.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.control; }

class MenuToggleTest : public MenuTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MenuToggleTest, ATapIsStoredAtOnceAndShownAgainAtTheNextLaunch) {
    const ToggleCase& c = GetParam();
    answered();
    {
        // The inner block ends this launch before the second one begins, so the second can learn
        // of the tap only from the folder.
        Launch first(dir.path(), "Menu");
        first.tap("PlayButton");
        ASSERT_TRUE(first.shown("OptionButtons"));
        first.tap(c.control);
        // The fallback -99 tells a key that was never written from one stored as 0.
        EXPECT_EQ(first.prefs().getInt(c.key, -99), c.afterTap) << c.control;
        // Stored on disk already, not only in memory.
        Prefs onDisk(dir.path());
        EXPECT_EQ(onDisk.getInt(c.key, -99), c.afterTap) << c.control;
    }
    Launch second(dir.path(), "Menu");
    second.tap("PlayButton");  // the options start when their screen first shows
    Toggle* t = second.get<Toggle>(c.control);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->isOn(), c.shownOnAfter) << c.control;
}

// The easy level has no row: it is already chosen at first launch and its toggle is locked, so a
// tap would change nothing.
INSTANTIATE_TEST_SUITE_P(Menu, MenuToggleTest,
                         ::testing::Values(ToggleCase{"NightmareToggle", "NightMareOnOff", 1, true},
                                           ToggleCase{"MusicToggle", "musikOnOff", 1, false},
                                           ToggleCase{"IntroToggle", "introOnOff", 1, false},
                                           ToggleCase{"FogToggle", "fogOnOff", 1, true},
                                           ToggleCase{"TwoLocksToggle", "twoLocksOnOff", 1, true},
                                           ToggleCase{"lowQualityToggle", "graphSettings", 1, true},
                                           ToggleCase{"normalDiffToggle", "DifficultyData", 1, true},
                                           ToggleCase{"practiceDiffToggle", "DifficultyData", 4, true}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(MenuTest, FirstLaunchShowsTheDefaults) {
    answered();
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    l.step();
    EXPECT_TRUE(l.get<Toggle>("easyDiffToggle")->isOn());
    // The chosen level's toggle is locked while the others stay free, so a tap cannot switch it
    // off and leave no level chosen.
    EXPECT_FALSE(l.get<Toggle>("easyDiffToggle")->interactable());
    for (const char* other : {"normalDiffToggle", "hardDiffToggle", "extremeDiffToggle", "practiceDiffToggle"})
        EXPECT_TRUE(l.get<Toggle>(other)->interactable()) << other;
    EXPECT_TRUE(l.get<Toggle>("MusicToggle")->isOn());
    EXPECT_TRUE(l.get<Toggle>("IntroToggle")->isOn());
    EXPECT_FALSE(l.get<Toggle>("NightmareToggle")->isOn());
    EXPECT_TRUE(l.get<Toggle>("highQualityToggle")->isOn());
    EXPECT_EQ(l.get<Dropdown>("BrimlaGrampsBothToggle")->value(), 0);
    EXPECT_TRUE(l.shown("BrimlaParent") && l.shown("GranpaParent"));
    EXPECT_TRUE(l.shown("musicHolder"));
    EXPECT_FALSE(l.shown("NightmareMusicHolder"));
    EXPECT_TRUE(l.shown("diffEasyText"));
    EXPECT_FALSE(l.shown("diffNormalText"));
}

// --- the difficulty group --------------------------------------------------------------------------

TEST_F(MenuTest, DifficultyTogglesSettleOnTheLastTapAndNeverCallEachOtherBack) {
    answered();
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    // The position in this array is the stored level, from 0 for easy to 4 for practice, and the
    // loops below rely on that order.
    const char* toggles[] = {"easyDiffToggle", "normalDiffToggle", "hardDiffToggle", "extremeDiffToggle",
                             "practiceDiffToggle"};
    // Each tap turns the last level off through the group; were the off-turn to set its level again,
    // the two toggles would switch each other without end.
    for (int level : {1, 2, 3, 4, 0, 2}) {
        // The sequence visits every level, goes back to 0, then jumps to 2, so moves in both
        // directions and over several steps are covered.
        l.tap(toggles[level]);
        l.step();
        EXPECT_EQ(l.stored(stored::DifficultyData), level);
        for (int i = 0; i < 5; i++) {
            // Checking all five after each tap proves that exactly one is on, and that the same
            // one is locked.
            EXPECT_EQ(l.get<Toggle>(toggles[i])->isOn(), i == level) << toggles[i] << " after " << level;
            EXPECT_EQ(l.get<Toggle>(toggles[i])->interactable(), i != level) << toggles[i];
        }
        EXPECT_TRUE(l.shown(std::string(level == 0   ? "diffEasyText"
                                        : level == 1 ? "diffNormalText"
                                        : level == 2 ? "diffHardText"
                                        : level == 3 ? "diffExtremeText"
                                                     : "diffPractiseText")));
    }
    // Called from code (a bound button) while its toggle is still off: the group then turns the old
    // level's toggle off from inside the call.
    l.get<dropDownOptions>("OptionButtons")->SetExtremeDiff();
    // The loop ended on level 2, so hard was the toggle on before this call and is the one the
    // group has to turn off.
    EXPECT_EQ(l.stored(stored::DifficultyData), stored::Extreme);
    EXPECT_TRUE(l.get<Toggle>("extremeDiffToggle")->isOn());
    EXPECT_FALSE(l.get<Toggle>("hardDiffToggle")->isOn());
}

TEST_F(MenuTest, ExtremeStoresBothEnemiesAndLocksTheList) {
    answered();
    {
        Launch l(dir.path(), "Menu");
        // Stores a choice that extreme must override. This launch ends at once, and the next one
        // opens with that choice.
        stored::write(l.prefs(), stored::brimlagrampsboth, stored::OnlyOldMan);
    }
    Launch l(dir.path(), "Menu");
    // The stored enemy choice already applies to the figures at launch, before the options screen
    // has been opened.
    EXPECT_FALSE(l.shown("BrimlaParent"));
    l.tap("PlayButton");
    l.tap("extremeDiffToggle");
    EXPECT_EQ(l.stored(stored::brimlagrampsboth), stored::BothEnemies);
    auto* list = l.get<Dropdown>("BrimlaGrampsBothToggle");
    EXPECT_EQ(list->value(), 0);
    // Extreme locks the list but leaves it in view, whereas practice hides the choice altogether.
    EXPECT_FALSE(list->interactable());
    EXPECT_TRUE(l.shown("BrimlaParent") && l.shown("GranpaParent"));
    EXPECT_TRUE(l.shown("ChooseEnemy"));
}

TEST_F(MenuTest, PracticeHidesTheChoiceAndTheFiguresAndForcesBoth) {
    answered();
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    // Setting the value from code takes the same path as a player's pick: it is stored and the
    // figures change at once.
    l.get<Dropdown>("BrimlaGrampsBothToggle")->setValue(stored::OnlyOldWoman);
    EXPECT_EQ(l.stored(stored::brimlagrampsboth), stored::OnlyOldWoman);
    EXPECT_FALSE(l.shown("GranpaParent"));
    l.tap("practiceDiffToggle");
    l.step();
    EXPECT_EQ(l.stored(stored::brimlagrampsboth), stored::BothEnemies);
    EXPECT_FALSE(l.shown("ChooseEnemy"));
    // Both enemies are stored, yet neither figure shows: practice hides them whatever the stored
    // choice is.
    EXPECT_FALSE(l.shown("BrimlaParent"));
    EXPECT_FALSE(l.shown("GranpaParent"));
    l.tap("easyDiffToggle");
    l.step();
    EXPECT_TRUE(l.shown("ChooseEnemy"));
    // Both figures return, not only the old woman chosen earlier, because practice overwrote that
    // choice in the store.
    EXPECT_TRUE(l.shown("BrimlaParent") && l.shown("GranpaParent"));
}

// A phone's flash wears with every write: a minute in the menu with any level chosen writes the
// settings file once for each stored value that actually changed, however often the menu checks them.
TEST_F(MenuTest, AMinuteInTheMenuWritesOnlyTheValuesThatChanged) {
    const char* toggles[] = {"easyDiffToggle", "normalDiffToggle", "hardDiffToggle", "extremeDiffToggle",
                             "practiceDiffToggle"};
    for (int level = stored::Easy; level <= stored::Practice; level++) {
        TempDir own;
        std::ofstream(own.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\nbrimlagrampsboth=2\n";
        Launch l(own.path(), "Menu");
        l.tap("PlayButton");
        const auto before = l.prefs().values();
        const int writesBefore = l.prefs().fileWrites();
        if (level != stored::Easy) l.tap(toggles[level]);
        l.run(60);
        int changed = 0;
        for (const auto& [key, value] : l.prefs().values()) {
            auto it = before.find(key);
            changed += it == before.end() || it->second != value;
        }
        EXPECT_EQ(l.prefs().fileWrites() - writesBefore, changed) << toggles[level];
        EXPECT_LE(changed, 2) << toggles[level];
    }
}

// The figures show who will hunt on every level that keeps the player's choice, and the old man's shot
// is heard again once he is back, whatever was picked in between.
TEST_F(MenuTest, TheFiguresAndTheShotFollowTheLevelAndTheChoice) {
    answered();
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    auto* list = l.get<Dropdown>("BrimlaGrampsBothToggle");
    struct Row {
        const char* tap;  // a difficulty toggle, or null to pick from the enemy list
        int choice;
        bool woman, man;
    };
    const Row rows[] = {{nullptr, stored::OnlyOldWoman, true, false}, {"hardDiffToggle", -1, true, false},
                        {"normalDiffToggle", -1, true, false},     {"practiceDiffToggle", -1, false, false},
                        {"easyDiffToggle", -1, true, true},         {"extremeDiffToggle", -1, true, true},
                        {"hardDiffToggle", -1, true, true},         {nullptr, stored::OnlyOldMan, false, true}};
    for (const Row& r : rows) {
        if (r.tap) l.tap(r.tap);
        else list->setValue(r.choice);
        l.step();
        const std::string what = r.tap ? r.tap : ("choice " + std::to_string(r.choice));
        EXPECT_EQ(l.shown("BrimlaParent"), r.woman) << what;
        EXPECT_EQ(l.shown("GranpaParent"), r.man) << what;
        GameObject* shot = l.find("shotgunSound");
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(shot->activeSelf()) << what << ": the shot plays whenever his figure fires";
    }
}

TEST_F(MenuTest, EnemyListShowsOnlyTheChosenFigure) {
    answered();
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    auto* list = l.get<Dropdown>("BrimlaGrampsBothToggle");
    struct Row {
        int value;
        bool woman, man;
    };
    // The list starts at 0, so beginning with 2 and ending with 0 makes each row a real change of
    // value.
    for (Row r : {Row{2, false, true}, Row{1, true, false}, Row{0, true, true}}) {
        list->setValue(r.value);
        EXPECT_EQ(l.stored(stored::brimlagrampsboth), r.value);
        EXPECT_EQ(l.shown("BrimlaParent"), r.woman) << r.value;
        EXPECT_EQ(l.shown("GranpaParent"), r.man) << r.value;
    }
}

TEST_F(MenuTest, FogHeldByTheExtremeKeyShowsOnButStoresNothing) {
    // Written by hand in place of answered(), because the extreme key must be there when the menu
    // starts.
    std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nfogOnExtreme=1\n";
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    l.tap("FogToggle");
    l.step();
    EXPECT_TRUE(l.get<Toggle>("FogToggle")->isOn());
    // Asks for the key itself, since a stored default and a missing key could read the same
    // through a fallback value.
    EXPECT_FALSE(l.prefs().hasKey("fogOnOff"));
}

TEST_F(MenuTest, NightmareSwitchesTheMusicOnlyWhileMusicIsOn) {
    answered();
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    l.tap("NightmareToggle");
    EXPECT_TRUE(l.shown("NightmareMusicHolder"));
    EXPECT_FALSE(l.shown("musicHolder"));
    l.tap("MusicToggle");  // off: the nightmare music goes
    EXPECT_FALSE(l.shown("NightmareMusicHolder"));
    // With music off, switching the look must not start either track. Without that rule this tap
    // would bring the normal music back.
    l.tap("NightmareToggle");  // back to the normal look with music still off
    EXPECT_FALSE(l.shown("NightmareMusicHolder"));
    EXPECT_FALSE(l.shown("musicHolder"));
}

TEST_F(MenuTest, TheRoomFollowsTheNightmareSwitchAndOpensInTheStoredLook) {
    answered();
    auto wallTexture = [](Launch& l) {
        return l.get<MeshRenderer>("BackWall")->sharedMaterial()->mainTexture;
    };
    // Held outside the block so the second launch's wall can be compared with the images seen in
    // the first.
    ImagePtr normal, night;
    {
        Launch l(dir.path(), "Menu");
        auto* look = l.get<ChangeToNightmareColorMenu>("BackWall");
        ASSERT_NE(look, nullptr);
        normal = look->normalTexture;
        night = look->nightmareTexture;
        ASSERT_NE(normal, night);
        EXPECT_EQ(wallTexture(l), normal);
        l.tap("PlayButton");
        l.tap("NightmareToggle");
        EXPECT_EQ(wallTexture(l), night);
        l.tap("NightmareToggle");
        EXPECT_EQ(wallTexture(l), normal);
        // The third tap leaves the nightmare look on, so that is what the next launch finds
        // stored.
        l.tap("NightmareToggle");
    }
    Launch again(dir.path(), "Menu");
    // PlayButton has not been tapped in this launch, so the room takes its look from the store and
    // not from the toggle.
    EXPECT_EQ(wallTexture(again), night);
    EXPECT_EQ(again.get<MeshRenderer>("Floor")->sharedMaterial()->mainTexture->name, "planksNightmare");
}

// --- flow ----------------------------------------------------------------------------------------

TEST_F(MenuTest, PlayThenContinueLoadsTheGameOnce) {
    answered();
    Launch l(dir.path(), "Menu");
    EXPECT_FALSE(l.shown("OptionButtons"));
    l.tap("PlayButton");
    EXPECT_FALSE(l.shown("StartButtons"));
    EXPECT_TRUE(l.shown("OptionButtons"));
    auto* cont = l.get<ClickContinueButton>("ContinueButton");
    ASSERT_NE(cont, nullptr);
    // Clicks the button directly because tap() also runs a frame, which could load the scene
    // before its pending name is read.
    l.get<Button>("ContinueButton")->click();
    EXPECT_EQ(l.engine->app().pendingScene(), "Scene");
    EXPECT_TRUE(l.shown("LoadingScreen"));
    EXPECT_TRUE(cont->buttonPressed);
    // A second tap before the load does not load again.
    l.engine->app().clearPending();
    // The pending name was cleared just before, so it would be filled again if the button did not
    // remember its first press.
    l.get<Button>("ContinueButton")->click();
    EXPECT_EQ(l.engine->app().pendingScene(), "");
}

// The run options behind Play can be left again: by their Back button and by Esc, and Play then
// opens them once more.
TEST_F(MenuTest, TheRunOptionsLeadBackToTheFirstScreen) {
    answered();
    Launch l(dir.path(), "Menu");
    Input& input = l.engine->service<Input>();
    for (const char* how : {"BackButton", "escape", "BackButton"}) {
        SCOPED_TRACE(how);
        l.tap("PlayButton");
        ASSERT_TRUE(l.shown("OptionButtons"));
        if (std::string(how) == "escape") {
            input.scriptKey("escape", true);
            l.step();
            input.scriptKey("escape", false);
            l.step();
            l.step();
        } else {
            l.tap(how);
        }
        EXPECT_FALSE(l.shown("OptionButtons"));
        EXPECT_TRUE(l.shown("StartButtons"));
        EXPECT_TRUE(l.shown("PlayButton"));
    }
    // Esc on the first screen leaves it as it is.
    input.scriptKey("escape", true);
    l.step();
    input.scriptKey("escape", false);
    l.step();
    EXPECT_TRUE(l.shown("StartButtons"));
    EXPECT_EQ(l.engine->app().pendingScene(), "");
}

TEST_F(MenuTest, LinkButtonsOpenTheConfiguredAddressesThroughTheSafeOpener) {
    answered();
    // Written before the launch so the menu starts with it. The text mixes a comment line, spaces
    // around the equals sign and an address that is not a web link.
    std::ofstream(dir.path() + "/links.ini") << "# ours\nmoreGamesURL = https://example.org/more\n"
                                                "videoURL=javascript:alert(1)\n";
    Launch l(dir.path(), "Menu");
    l.tap("MoreGamesButton");
    l.tap("RadioButton");
    l.tap("MoreInfoButton");  // hidden with the consent panel: nothing opens
    const auto& opened = l.engine->app().openedURLs();
    // Of the three taps only one may open an address. The assertion stops the test here if the
    // list is empty, before its first entry is read.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/more");
}

}  // namespace
}  // namespace moat::test

// Start-up: the splash's timing, the frame rate, and the privacy answer asked once, stored and passed
// to the ad service before it starts at every launch.
#include <fstream>

#include "game/frontend/startup.h"
#include "game/frontend/web_links.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace moat::test {
namespace {

// Launches the splash and menu scenes in a temporary folder and follows what a player sees and
// what the ad service is told. The folder's settings.ini decides the path: without a stored answer
// the splash plays to its end and the menu asks the privacy question, with one the ads start at
// launch with the stored consent. Tests that need a returning player therefore write the file
// before Launch. The frame rate and links file tests work without launching a scene.
TEST(Splash, ShowsItsTextAtHalfASecondAndLoadsTheMenuAt14AndAHalf) {
    TempDir dir;
    Launch l(dir.path(), "Splash");
    EXPECT_FALSE(l.shown("SplashText"));
    l.run(0.5);
    EXPECT_TRUE(l.shown("SplashText"));
    l.run(13.8);  // 14.32 s in
    EXPECT_EQ(l.scene().activeSceneName(), "Splash");
    l.run(0.3);
    EXPECT_EQ(l.scene().activeSceneName(), "Menu");
}

// Once the privacy question has been answered (any launch after the first), a tap skips the splash;
// the first launch plays it through, a tap changing nothing.
TEST(Splash, ATapSkipsItAfterTheFirstLaunch) {
    for (bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "a later launch" : "the first launch");
        // Fresh for each pass, so neither launch sees what the other stored.
        TempDir dir;
        if (returning) std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\n";
        Launch l(dir.path(), "Splash");
        l.run(1);
        GameObject* skip = l.scene().find("SplashSkip");
        ASSERT_NE(skip, nullptr);
        // On the first launch the button may be hidden or do nothing when tapped; both count as
        // playing the splash through.
        if (skip->activeInHierarchy()) l.tap("SplashSkip");
        l.step();
        EXPECT_EQ(l.scene().activeSceneName(), returning ? "Menu" : "Splash");
    }
}

// Loading the splash again could bring a second BetweenScenesValues beside the one kept from
// before; the count of exactly one also catches losing both.
TEST(Splash, KeepsOneCopyOfTheValuesBetweenScenes) {
    TempDir dir;
    Launch l(dir.path(), "Splash");
    l.engine->app().loadScene("Splash");
    l.step();
    l.step();
    EXPECT_EQ(l.scene().findAll("BetweenScenesValues").size(), 1u);
}

// The refresh value is what the screen reports; 0 and below give no usable rate, and 60 is
// expected instead.
struct RateCase {
    int refresh, expected;
};
class FrameRateTest : public EngineTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateTest, FollowsTheScreenWithoutVSync) {
    engine.app().setRefreshRate(GetParam().refresh);
    make("fps")->addComponent<SetTargetFramerate>();
    step();
    EXPECT_EQ(engine.app().targetFrameRate(), GetParam().expected);
    EXPECT_EQ(engine.app().vSyncCount(), 0);
}

// 120 shows that the screen is followed; 60 alone could not tell that from the fallback.
INSTANTIATE_TEST_SUITE_P(Startup, FrameRateTest, ::testing::Values(RateCase{120, 120}, RateCase{0, 60}, RateCase{-5, 60},
                                                                   RateCase{60, 60}));

// --- consent ---------------------------------------------------------------------------------------

struct ConsentCase {
    // Both the object to tap and the name of the test case, so it has to be unique and free of
    // spaces.
    const char* button;
    int consent;             // what the ad service is told: 1 given, 0 refused
    const char* doNotSell;
    int32_t storedAnswer;
};
class ConsentTest : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentTest, TheAnswerIsStoredAndHonouredAtTheNextLaunch) {
    const ConsentCase& c = GetParam();
    TempDir dir;
    {
        Launch splash(dir.path(), "Splash");
        // A first launch: nothing is known, so the ads must wait.
        EXPECT_FALSE(splash.ads->initialized());
        splash.run(14.6);
        ASSERT_EQ(splash.scene().activeSceneName(), "Menu");
        EXPECT_TRUE(splash.shown("GDPRmenu"));
        EXPECT_FALSE(splash.shown("menuButtons"));
        EXPECT_FALSE(splash.ads->initialized());
        splash.tap(c.button);
        EXPECT_FALSE(splash.shown("GDPRmenu"));
        EXPECT_TRUE(splash.shown("menuButtons"));
        EXPECT_EQ(splash.stored(stored::GDPRoption), 1);
        EXPECT_EQ(splash.stored(stored::GDPRconsent), c.storedAnswer);
        EXPECT_EQ(splash.ads->consent(), c.consent);
        EXPECT_EQ(splash.ads->metaData("do_not_sell"), c.doNotSell);
        EXPECT_TRUE(splash.ads->initialized()) << "started once the answer is known";
    }
    // Same folder, new engine: the checks right below come before any further frames are run, so
    // the consent must have been passed on during launch.
    Launch again(dir.path(), "Splash");
    EXPECT_TRUE(again.ads->initialized());
    EXPECT_EQ(again.ads->consent(), c.consent) << "told before it started, from the stored answer";
    EXPECT_EQ(again.ads->metaData("do_not_sell"), c.doNotSell);
    again.run(14.6);
    EXPECT_FALSE(again.shown("GDPRmenu"));
    EXPECT_TRUE(again.shown("menuButtons"));
}

INSTANTIATE_TEST_SUITE_P(Startup, ConsentTest,
                         ::testing::Values(ConsentCase{"AcceptButton", 1, "false", stored::kConsentGiven},
                                           ConsentCase{"RejectButton", 0, "true", stored::kConsentRefused}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(Consent, ThePrivacyButtonReopensThePanelAndANewAnswerReachesTheAds) {
    TempDir dir;
    std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\n";
    Launch l(dir.path(), "Menu");
    EXPECT_FALSE(l.shown("GDPRmenu"));
    l.tap("PrivacyButton");
    EXPECT_TRUE(l.shown("GDPRmenu"));
    EXPECT_FALSE(l.shown("menuButtons"));
    l.tap("RejectButton");
    EXPECT_EQ(l.ads->consent(), 0);
    EXPECT_EQ(l.stored(stored::GDPRconsent), stored::kConsentRefused);
    EXPECT_TRUE(l.shown("menuButtons"));
}

// "More information" with no browser to open it says so and gives the address, instead of nothing.
TEST(Consent, MoreInformationSaysSoWhenNoBrowserOpens) {
    for (bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        TempDir dir;
        Launch l(dir.path(), "Menu");  // the first launch: the question shows
        // Answers in place of a browser and reports whether one opened, so both outcomes can be
        // played without leaving the test.
        l.engine->app().setURLOpener([browser](const std::string&) { return browser; });
        ASSERT_TRUE(l.shown("GDPRmenu"));
        l.tap("MoreInfoButton");
        EXPECT_EQ(l.shown("MoreInfoFallback"), !browser);
        if (!browser) {
            // The expected address is loaded from the same folder the game was launched with, so
            // the check does not depend on its exact wording.
            const std::string said = l.get<Text>("MoreInfoFallback")->text();
            EXPECT_NE(said.find(WebLinks::load(dir.path()).infoURL), std::string::npos) << said;
        }
    }
}

// GDPRoption alone says that the question was answered but not how; the ads may start, yet with
// consent 0.
TEST(Consent, AnAnswerFromBeforeTheAnswerWasKeptCountsAsRefused) {
    TempDir dir;
    std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\n";
    Launch l(dir.path(), "Splash");
    EXPECT_TRUE(l.ads->initialized());
    EXPECT_EQ(l.ads->consent(), 0);
    EXPECT_EQ(l.ads->metaData("do_not_sell"), "true");
}

// --- the links file ----------------------------------------------------------------------------------

TEST(WebLinks, ReadsItsKeysAndKeepsTheDefaultsForTheRest) {
    WebLinks d;
    // Blanks around key and value are dropped. The three warnings are for bogus, which has no
    // equals sign, the empty videoURL and the unknown key other; the comment line and the absent
    // moreGamesURL cause none.
    WebLinks l = WebLinks::parse("# comment\n infoURL = https://x.example/info \nbogus\nvideoURL=\nother=1\n");
    EXPECT_EQ(l.infoURL, "https://x.example/info");
    EXPECT_EQ(l.videoURL, d.videoURL);
    EXPECT_EQ(l.moreGamesURL, d.moreGamesURL);
    EXPECT_EQ(l.warnings.size(), 3u);
    // An empty folder name and a folder without the file both give the defaults.
    EXPECT_EQ(WebLinks::load("").infoURL, d.infoURL);
    TempDir dir;
    EXPECT_EQ(WebLinks::load(dir.path()).infoURL, d.infoURL);
}

}  // namespace
}  // namespace moat::test

// Back to the main menu: the films' plain return and the leave with its interstitial. The menu must
// load with time running, and never under an ad that is still showing.
#include "content/content.h"
#include "engine/app/app.h"
#include "engine/app/services.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/ad_service.h"
#include "game/core/names.h"
#include "game/run/fetch_ads.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {
namespace {

class FetchAdsTest : public EngineTest {
protected:
    ScriptedAdService* ads = nullptr;
    FetchAds* fetch = nullptr;

    virtual bool withAdService() const { return true; }
    void SetUp() override {
        addStandardServices(engine);
        if (withAdService()) ads = &addAdService<ScriptedAdService>(engine);
        registerContent(engine);
        Scene& s = engine.scene();
        {
            Scene::BuildScope scope(s);
            fetch = make(names::kGameController)->addComponent<FetchAds>();
            fetch->blackScreen = make("blackScreen");
            fetch->blackScreen->setActive(false);
            fetch->optionMenu = make("OptionMenu");
            fetch->brimla = make(names::kBrimlaParent);
            fetch->granpa = make(names::kGranpaParent);
            fetch->vorthessa = make(names::kVorthessa);
        }
        step();
        // Left from the paused options menu.
        engine.time().setTimeScale(0);
        engine.service<Audio>().setPaused(true);
    }
    bool switchedOn(const char* name) { return test::switchedOn(engine.scene(), name); }
    const std::string& pending() { return engine.app().pendingScene(); }
    float scale() { return engine.time().timeScale(); }
};

TEST_F(FetchAdsTest, ToMainMenuRunsTimeAndSoundAndLoadsTheMenuEvenWhenDisabled) {
    // The films enable it before calling; a call on a disabled one must work all the same.
    fetch->setEnabled(false);
    engine.service<Audio>().setListenerVolume(0.2f);  // a film faded the sound out
    fetch->toMainMenu();
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(engine.service<Audio>().paused());
    EXPECT_EQ(pending(), "Menu");
    EXPECT_EQ(ads->shows, 0);
    step();
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
    step();
    EXPECT_FLOAT_EQ(engine.service<Audio>().listenerVolume(), 1) << "the menu turns the sound up again";
}

struct LeaveCase {
    const char* name;
    bool service, ready;
    ScriptedAdService::OnShow onShow;
    int shows;
    bool waitsForClose;  // the menu is not asked for until the ad reports it has gone
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class FetchAdsLeave : public FetchAdsTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    bool withAdService() const override { return GetParam().service; }
    ScriptedAdService spare;  // stands in for the missing service, so the case reads the same
    void SetUp() override {
        FetchAdsTest::SetUp();
        if (!ads) ads = &spare;
    }
};

TEST_P(FetchAdsLeave, CoversHidesAndLeavesAfterTheAd) {
    const LeaveCase& c = GetParam();
    ads->ready = c.ready;
    ads->onShow = c.onShow;
    fetch->playAds();

    EXPECT_TRUE(switchedOn("blackScreen"));
    for (const char* n : {"OptionMenu", "BrimlaParent", "GranpaParent", "Vorthessa"}) EXPECT_FALSE(switchedOn(n)) << n;
    EXPECT_EQ(ads->shows, c.shows);
    if (c.waitsForClose) {
        EXPECT_TRUE(fetch->adShowing());
        EXPECT_EQ(scale(), 0.0f);
        EXPECT_EQ(pending(), "");
        for (int i = 0; i < 20; i++) step();
        EXPECT_EQ(engine.scene().activeSceneName(), "");
        // Clicks on the ad change nothing; its close lets the menu load.
        ads->fire(AdEvent::Clicked);
        EXPECT_EQ(pending(), "");
        ads->fire(AdEvent::Closed);
    }
    EXPECT_FALSE(fetch->adShowing());
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(pending(), "Menu");
    // A second leave in the same frame neither shows another ad nor asks again.
    ads->ready = true;
    fetch->playAds();
    EXPECT_EQ(ads->shows, c.shows);
    step();
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
}

using OnShow = ScriptedAdService::OnShow;
INSTANTIATE_TEST_SUITE_P(
    Ads, FetchAdsLeave,
    ::testing::Values(LeaveCase{"NoAdService", false, true, OnShow::Hold, 0, false},
                      LeaveCase{"NoneReady", true, false, OnShow::Hold, 0, false},
                      LeaveCase{"ClosesInsideTheShow", true, true, OnShow::CloseAtOnce, 1, false},
                      LeaveCase{"FailsToShow", true, true, OnShow::FailAtOnce, 1, false},
                      LeaveCase{"ShowsUntilClosed", true, true, OnShow::Hold, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FetchAdsTest, AFailureWhileShowingLeavesAndLateEventsAreIgnored) {
    ads->ready = true;
    fetch->playAds();
    ads->fire(AdEvent::FailedToShow);
    EXPECT_EQ(pending(), "Menu");
    step();
    // The scene has gone with its controller: a late close reaches nothing.
    ads->fire(AdEvent::Closed);
    EXPECT_EQ(ads->listenerCount(), 0u);
    EXPECT_EQ(engine.scene().activeSceneName(), "Menu");
}

}  // namespace
}  // namespace moat::test

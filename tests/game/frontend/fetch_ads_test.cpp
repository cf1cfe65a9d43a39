// Back to the main menu: the films' plain return and the player's own leave. The menu loads with time
// and sound running, and the leave shows no ad.
#include "content/content.h"
#include "engine/core/app.h"
#include "engine/core/services.h"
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

// Leaving by choice loads the menu at once whatever the ad service has ready: the player asked to go,
// and an ad between him and the menu would be in the way.
struct LeaveCase {
    const char* name;
    bool service, ready;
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

TEST_P(FetchAdsLeave, CoversHidesAndLeavesWithoutAnAd) {
    const LeaveCase& c = GetParam();
    ads->ready = c.ready;
    ads->onShow = ScriptedAdService::OnShow::Hold;
    fetch->leave();

    EXPECT_TRUE(switchedOn("blackScreen"));
    for (const char* n : {"OptionMenu", "BrimlaParent", "GranpaParent", "Vorthessa"}) EXPECT_FALSE(switchedOn(n)) << n;
    EXPECT_EQ(ads->shows, 0);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(engine.service<Audio>().paused());
    EXPECT_EQ(pending(), "Menu");
    // A second leave in the same frame asks nothing again.
    engine.app().clearPending();
    fetch->leave();
    EXPECT_EQ(pending(), "");
    EXPECT_EQ(ads->shows, 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, FetchAdsLeave,
                         ::testing::Values(LeaveCase{"NoAdService", false, true}, LeaveCase{"NoneReady", true, false},
                                           LeaveCase{"OneReady", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moat::test

// The shipped house ads: a card over the game that reports each show's end, however it ends.
#include <algorithm>

#include "content/ads/house_card_ads.h"
#include "engine/core/services.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace moat::test {
namespace {

// Runs the house card ads in a bare engine with one empty scene and checks the events a listener
// hears. The fixture subscribes before it starts the service, so the list holds whatever is
// reported from the start on. The cases load and show a card and end it by its button or by a
// scene change; two more ask for a load or a show too early and expect a failure event.
class HouseAdsTest : public EngineTest {
protected:
    HouseCardAdService* ads = nullptr;
    std::vector<AdEvent> events;
    // Declared after events, so it is destroyed before the list its callback writes to.
    AdService::Subscription sub;

    void SetUp() override {
        addStandardServices(engine);
        ads = &addAdService<HouseCardAdService>(engine);
        engine.app().registerScene("Empty", [](Engine&) {});
        engine.loadSceneNow("Empty");
        sub = ads->subscribe([this](AdEvent e) { events.push_back(e); });
        ads->initialize("test");
        step();
    }
};

TEST_F(HouseAdsTest, TheCloseButtonEndsTheShow) {
    EXPECT_EQ(findAdService(engine), ads);
    ads->loadInterstitial();
    ASSERT_TRUE(ads->isInterstitialReady());
    ads->showInterstitial();
    step();
    GameObject* close = engine.scene().find("HouseAdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());
    const Vec2 at = close->getComponent<RectTransform>()->screenCenter();
    engine.service<UI>().pointerDownOn(1, close, at);
    engine.service<UI>().pointerUp(1, at);
    step();
    step();
    EXPECT_EQ(engine.scene().find("HouseAdCanvas"), nullptr);
    // Comparing the whole list also rules out extras: a second Closed, or an event sent by
    // initialize(), would fail here.
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Ready, AdEvent::Opened, AdEvent::Shown, AdEvent::Closed}));
    EXPECT_FALSE(ads->isInterstitialReady());
}

TEST_F(HouseAdsTest, ASceneLoadUnderTheCardStillReportsClosedOnce) {
    ads->loadInterstitial();
    ads->showInterstitial();
    engine.app().loadScene("Empty");
    step();
    step();
    EXPECT_FALSE(ads->showing());
    // Counted alone: 0 would mean the scene change swallowed the report, 2 that it came twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), AdEvent::Closed), 1);
}

// Built without the fixture, whose SetUp already calls initialize().
TEST(HouseAds, NothingLoadsBeforeTheServiceIsStarted) {
    Engine engine;
    auto& ads = addAdService<HouseCardAdService>(engine);
    std::vector<AdEvent> events;
    auto sub = ads.subscribe([&](AdEvent e) { events.push_back(e); });
    ads.loadInterstitial();
    EXPECT_FALSE(ads.isInterstitialReady());
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::FailedToLoad}));
}

TEST_F(HouseAdsTest, ShowingWithoutOneReadyFails) {
    ads->showInterstitial();
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::FailedToShow}));
    EXPECT_EQ(engine.scene().find("HouseAdCanvas"), nullptr);
}

}  // namespace
}  // namespace moat::test

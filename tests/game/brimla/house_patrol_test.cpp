// The old woman in the real house: her patrol through its doors and storeys, and a day lost to her.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/run/start_new_day.h"
#include "tests/support/house_fixture.h"

namespace moat {
namespace {

class BrimlaHouse : public ::testing::Test {
protected:
    BrimlaHouse() {
        test::prepareHouseEngine(engine);
        engine.trace().captureInMemory(true);
    }
    void load() {
        ASSERT_TRUE(engine.loadSceneNow("Scene"));
        her = engine.scene().find("BrimlaParent");
        ASSERT_NE(her, nullptr);
        ai = her->getComponent<EnemyAIBrimla>();
        ASSERT_NE(ai, nullptr);
    }
    // The game events of the trace, in order, as "event" or "event:detail".
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const std::string& l : engine.trace().lines()) {
            const size_t e = l.find("\"event\":\"");
            if (e == std::string::npos) continue;
            const size_t b = e + 9;
            out.push_back(l.substr(b, l.find('"', b) - b));
        }
        return out;
    }
    static size_t indexOf(const std::vector<std::string>& v, const std::string& what, size_t from = 0) {
        for (size_t i = from; i < v.size(); i++)
            if (v[i] == what) return i;
        return std::string::npos;
    }
    Engine engine;
    GameObject* her = nullptr;
    EnemyAIBrimla* ai = nullptr;
};

// Left alone she walks from point to point through the house's doors, on more than one storey, and
// waits at the points that are not hubs.
TEST_F(BrimlaHouse, SheWalksHerPatrolThroughTheHouse) {
    load();
    engine.runFor(16);  // the first day has begun
    ASSERT_TRUE(her->activeInHierarchy());
    std::set<std::string> reached;
    std::set<int> storeys;
    bool waited = false;
    for (int i = 0; i < 400; i++) {
        engine.runFor(0.5);
        const float y = her->transform().position().y;
        storeys.insert(y < -3 ? -1 : y < 3 ? 0 : 1);
        if (ai->waypointStop && ai->target) {
            reached.insert(ai->target->name());
            waited = true;
        }
    }
    EXPECT_GE(reached.size(), 3u) << "points waited at in 200 s";
    EXPECT_GE(storeys.size(), 2u);
    EXPECT_TRUE(waited);
}

// The player stands in her way on the first day: she sees him, runs at him and takes him; the day
// ends and the second day starts with its title card.
TEST_F(BrimlaHouse, ThePlayerInHerWayIsCaughtAndWakesOnDayTwo) {
    stored::write(engine.prefs(), stored::DifficultyData, stored::Normal);
    load();
    engine.runFor(16);
    ASSERT_TRUE(her->activeInHierarchy());
    GameObject* player = engine.scene().find("Player");
    // Into her route: a few steps ahead of her, facing her, on her storey.
    const Vec3 at = her->transform().position() + her->transform().forward() * 6.0f + Vec3(0, 1.4f, 0);
    player->transform().setPositionAndRotation(at, lookRotation(-her->transform().forward()));
    auto* day = engine.scene().find("GameController")->getComponent<StartNewDay>();
    ASSERT_NE(day, nullptr);
    bool chased = false, caught = false;
    for (int i = 0; i < 600 && day->DayCounter < 2; i++) {
        engine.runFor(0.1);
        chased |= ai->brimlaIsFollow;
        caught |= ai->playerGetCaught;
    }
    EXPECT_TRUE(chased);
    EXPECT_TRUE(caught);
    EXPECT_EQ(day->DayCounter, 2);
    engine.runFor(15);
    const std::vector<std::string> ev = events();
    const size_t chase = indexOf(ev, "brimlaChase");
    const size_t take = indexOf(ev, "brimlaCapture", chase == std::string::npos ? 0 : chase);
    const size_t seq = indexOf(ev, "capture", take == std::string::npos ? 0 : take);
    const size_t end = indexOf(ev, "endDay", seq == std::string::npos ? 0 : seq);
    EXPECT_NE(chase, std::string::npos);
    EXPECT_NE(take, std::string::npos);
    EXPECT_NE(seq, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    // Day two: she is out again, not taking anybody, and the player has his controls back.
    EXPECT_TRUE(her->activeInHierarchy());
    EXPECT_FALSE(ai->playerGetCaught);
    EXPECT_EQ(day->controlsReturned(), 2);
}

}  // namespace
}  // namespace moat

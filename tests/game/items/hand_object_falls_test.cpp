// A dropped item landing: the floor alarms the old woman and leaves a marker where it lies; a rug or
// water silences the copy; a roof or a mattress only sounds; a copy that fell out of the level is put
// back.
#include <gtest/gtest.h>

#include "tests/game/items/items_fixture.h"

namespace moat::test {
namespace {

class FallRoom : public EngineTest {
protected:
    FallRoom() {
        addStandardServices(engine);
        Scene::BuildScope scope(engine.scene());
        box("Floor", "floor", {0, -0.5f, 0}, {60, 1, 10});
        // The rug lies on the floor, as the house's do: made after it, 0.02 thick.
        box("Rug", "matta", {5, 0.01f, 0}, {2, 0.02f, 2});
        box("Water", "Untagged", {10, 0.5f, 0}, {2, 1, 2})->getComponent<BoxCollider>()->setIsTrigger(true);
        box("Roof", "tak", {15, 0.5f, 0}, {2, 1, 2});
        box("Mattress", "soundNoBrimla", {-10, 0.25f, 0}, {2, 0.5f, 2});
        box("CatchVolume", "resetfloor", {20, 0.7f, 0}, {2, 0.4f, 2})->getComponent<BoxCollider>()->setIsTrigger(true);
        box("MoatBed", "vallgrav", {25, 0.25f, 0}, {2, 0.5f, 2});
        make("ObjectResetPoint")->transform().setPosition({-5, 1, 0});
        make("ObjectSpawnpointVallgrav")->transform().setPosition({-20, 1, 0});
        brimla = restingBrimla(engine.scene());
        // Mid-search: a new noise cancels it and restarts her search clock.
        brimla->BrimlaSearching = true;
        brimla->startTimerSearch = true;
        brimla->resetSafeTimer = true;
        brimla->timerSearch = 7;
    }

    GameObject* box(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        GameObject* o = make(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }

    // A fresh copy let go 1.5 above the surface at x.
    GameObject* drop(float x) {
        GameObject* o = engine.scene().instantiate(fallingTemplate("Vase", "vas"), {x, 1.8f, 0});
        return o;
    }

    int played(const char* clip) { return engine.service<Audio>().nullDevice()->playCount(clip); }
    std::vector<GameObject*> markers() { return engine.scene().findAll("TempNavObjects(Clone)"); }
    std::vector<GameObject*> oldMarkers() { return engine.scene().findAll("TempNavObjects(Clone)Old"); }

    EnemyAIBrimla* brimla = nullptr;
};

struct Landing {
    const char* name;
    float x;
    int landSounds;
    int splashes;
    bool alarm;
};
void PrintTo(const Landing& c, std::ostream* os) { *os << c.name; }

class Landings : public FallRoom, public ::testing::WithParamInterface<Landing> {};

TEST_P(Landings, SoundAlarmAndMarker) {
    const Landing& c = GetParam();
    GameObject* vase = drop(c.x);
    run(1.5);
    EXPECT_EQ(played("land"), c.landSounds) << c.name;
    EXPECT_EQ(played("splash"), c.splashes) << c.name;
    EXPECT_EQ(brimla->brimlaHearObject, c.alarm) << c.name;
    EXPECT_EQ(brimla->BrimlaSearching, !c.alarm) << c.name;
    EXPECT_EQ(brimla->startTimerSearch, !c.alarm) << c.name;
    EXPECT_EQ(brimla->resetSafeTimer, !c.alarm) << c.name;
    EXPECT_EQ(brimla->timerSearch, c.alarm ? 0.0f : 7.0f) << c.name;
    auto m = markers();
    ASSERT_EQ(m.size(), c.alarm ? 1u : 0u) << c.name;
    if (c.alarm) {
        EXPECT_LT(length(m[0]->transform().position() - vase->transform().position()), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Landings,
                         ::testing::Values(Landing{"floor", 0, 1, 0, true},        //
                                           Landing{"rug", 5, 0, 0, false},         // silent, on the rug
                                           Landing{"water", 10, 0, 1, false},      // a splash, then silent
                                           Landing{"roof", 15, 1, 0, false},       // heard, not by her
                                           Landing{"mattress", -10, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy that falls out of the level comes back to its reset point and lands (and alarms) there;
// one that falls into the moat comes back to the moat's spawn point.
TEST_F(FallRoom, FallenOutOfTheLevelComesBack) {
    GameObject* lost = drop(20);
    run(1.5);
    EXPECT_LT(std::abs(lost->transform().position().x + 5), 0.6f);
    EXPECT_LT(lost->transform().position().y, 0.4f);
    EXPECT_TRUE(brimla->brimlaHearObject) << "it landed on the floor at the reset point";

    GameObject* moat = drop(25);
    run(1.5);
    EXPECT_LT(std::abs(moat->transform().position().x + 20), 0.6f);
}

// A copy once silenced stays silent; the next drop is a new copy that makes its noise again.
TEST_F(FallRoom, SilencedOnceThenANewCopyAlarms) {
    GameObject* first = drop(5);
    run(1.5);
    ASSERT_FALSE(brimla->brimlaHearObject);
    // Pushed off the rug onto the bare floor, it still says nothing.
    first->getComponent<Rigidbody>()->movePosition({7.5f, 1.0f, 0});
    run(1.5);
    EXPECT_FALSE(brimla->brimlaHearObject);
    EXPECT_EQ(played("land"), 0);

    drop(0);
    run(1.5);
    EXPECT_TRUE(brimla->brimlaHearObject);
    EXPECT_EQ(played("land"), 1);
}

// A second landing while her marker stands renames it old (left standing) and places a new one at
// the second item.
TEST_F(FallRoom, ASecondLandingLeavesTheOldMarker) {
    drop(-3);
    run(1.5);
    ASSERT_EQ(markers().size(), 1u);
    GameObject* second = drop(3);
    run(1.5);
    auto now = markers();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_LT(length(now[0]->transform().position() - second->transform().position()), 0.5f);
    auto old = oldMarkers();
    ASSERT_EQ(old.size(), 1u);
    EXPECT_LT(std::abs(old[0]->transform().position().x + 3), 0.5f);
    run(1.0);
    EXPECT_EQ(oldMarkers().size(), 1u) << "nothing takes the old marker away here";
}

}  // namespace
}  // namespace moat::test

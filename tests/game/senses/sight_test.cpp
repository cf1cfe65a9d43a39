// Her eyes: what she sees from where, what hides the player, how long a seen player stays seen, the
// ranges by difficulty and in the dark.
#include <gtest/gtest.h>

#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_eye.h"
#include "tests/game/senses/senses_fixture.h"

namespace moat::test {
namespace {

constexpr float kEyeY = 3.6f;
constexpr Vec3 kFarAway{0, kEyeY, -400};  // behind her and out of any range: nothing is decided

// Her eye at (0, 3.6, 0) looking north (+z); the player's three sight spheres, moved together; the
// door the eye watches for the locked tag.
class SightTest : public SensesTest {
protected:
    void build(int difficulty = stored::Normal) {
        stored::write(engine.prefs(), stored::DifficultyData, difficulty);
        her = makeBrimla();
        GameObject* eyeObj = make(names::kBrimlaEyes);
        eyeObj->transform().setPosition({0, kEyeY, 0});
        eye = eyeObj->addComponent<EnemyEye>();
        eye->myTransform = eyeObj;
        eye->brimla = &her->gameObject();
        c = sphere(names::kSightCentre, kFarAway, 0.45f, "Player", 9);
        r = sphere(names::kSightRight, kFarAway, 0.3f, "Player", 9);
        l = sphere(names::kSightLeft, kFarAway, 0.3f, "Player", 9);
        eye->target = c;
        eye->targetR = r;
        eye->targetL = l;
        door = box("door1", {0, 20, 60}, {2.4f, 5, 0.2f}, "innerdoorclosed");
        eye->cellardoor = door;
        place(kFarAway);
        step();
    }
    // The camera of the player at `at`; the side spheres sit 0.5 aside and 0.4 below it.
    void place(Vec3 at) {
        c->transform().setPosition(at);
        r->transform().setPosition(at + Vec3(0.5f, -0.4f, 0));
        l->transform().setPosition(at + Vec3(-0.5f, -0.4f, 0));
    }
    bool sees() const { return her->seePlayer; }
    bool seenAt(Vec3 at) {
        place(at);
        step();
        return sees();
    }

    EnemyAIBrimla* her = nullptr;
    EnemyEye* eye = nullptr;
    GameObject *c = nullptr, *r = nullptr, *l = nullptr, *door = nullptr;
};

enum class Between { Nothing, Wall, ClosedDoor, Glass };
enum class Setting { None, Shadow, NotTouch, CellarLocked, Stunned };

struct SightCase {
    const char* name;
    Vec3 player;
    Between between = Between::Nothing;
    Setting setting = Setting::None;
    bool seenFirst = false;  // seen in the open at 10 units straight ahead before
    bool expect = false;
    int difficulty = stored::Normal;
};

std::ostream& operator<<(std::ostream& os, const SightCase& c) { return os << c.name; }

class SightTable : public SightTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTable, SeesOnlyWhatALineOfSightReaches) {
    const SightCase& t = GetParam();
    build(t.difficulty);
    if (t.seenFirst) {
        ASSERT_TRUE(seenAt({0, kEyeY, 10}));
    }
    // What stands between: across the way north, 5 units from her.
    switch (t.between) {
        case Between::Nothing: break;
        case Between::Wall: box("Wall", {0, 3, 5}, {40, 6, 0.3f}); break;
        case Between::ClosedDoor: door->transform().setPosition({0, 3, 5}); door->getComponent<BoxCollider>()->setSize({40, 6, 0.2f}); break;
        case Between::Glass: box("Window", {0, 3, 5}, {40, 6, 0.05f}, "Untagged", EnemyEye::kSightBlindLayer); break;
    }
    switch (t.setting) {
        case Setting::None: break;
        case Setting::Shadow: eye->PlayerhideShadow(); break;
        case Setting::NotTouch: eye->notTouchPlayer = true; break;
        case Setting::CellarLocked: door->setTag("innerdoorlocked"); break;
        case Setting::Stunned: her->getStunned = true; break;
    }
    place(t.player);
    run(0.1);
    EXPECT_EQ(sees(), t.expect);
}

// Yaw `deg` degrees off her forward, at `dist` units, at eye height.
Vec3 at(float deg, float dist) {
    const float a = deg * kDeg2Rad;
    return {dist * std::sin(a), kEyeY, dist * std::cos(a)};
}

INSTANTIATE_TEST_SUITE_P(
    Senses, SightTable,
    ::testing::Values(
        SightCase{"InRangeAndView", at(0, 10), Between::Nothing, Setting::None, false, true},
        SightCase{"NearTheEdgeOfView", at(80, 10), Between::Nothing, Setting::None, false, true},
        SightCase{"BehindHer", at(180, 10), Between::Nothing, Setting::None, false, false},
        SightCase{"BesideAndBehind", at(120, 6), Between::Nothing, Setting::None, false, false},
        SightCase{"ThroughAWall", at(0, 10), Between::Wall, Setting::None, false, false},
        SightCase{"ThroughAClosedDoor", at(0, 10), Between::ClosedDoor, Setting::None, false, false},
        SightCase{"ThroughGlass", at(0, 10), Between::Glass, Setting::None, false, true},
        SightCase{"OutOfRange", at(0, 24), Between::Nothing, Setting::None, false, false},
        SightCase{"ExtremeSeesFarther", at(0, 25), Between::Nothing, Setting::None, false, true, stored::Extreme},
        SightCase{"ExtremeHasALimitToo", at(0, 27), Between::Nothing, Setting::None, false, false, stored::Extreme},
        SightCase{"ShadowFar", at(0, 10), Between::Nothing, Setting::Shadow, false, false},
        SightCase{"ShadowNearInFront", at(0, 7), Between::Nothing, Setting::Shadow, false, true},
        SightCase{"ShadowNearButWide", at(60, 7), Between::Nothing, Setting::Shadow, false, false},
        SightCase{"StartRoom", at(0, 10), Between::Nothing, Setting::NotTouch, false, false},
        SightCase{"CellarDoorLocked", at(0, 10), Between::Nothing, Setting::CellarLocked, false, false},
        // Once seen, only blocking every line loses him: not distance, not turning away.
        SightCase{"SeenStaysSeenFarAway", at(0, 30), Between::Nothing, Setting::None, true, true},
        SightCase{"SeenStaysSeenBehindHer", at(180, 10), Between::Nothing, Setting::None, true, true},
        SightCase{"SeenThenBehindAWall", at(0, 10), Between::Wall, Setting::None, true, false},
        SightCase{"SeenThenBehindAClosedDoor", at(0, 10), Between::ClosedDoor, Setting::None, true, false},
        // Being barred from seeing does not clear a flag already set.
        SightCase{"SeenThenStartRoom", at(0, 10), Between::Nothing, Setting::NotTouch, true, true},
        // A stunned eye decides nothing at all.
        SightCase{"StunnedKeepsSight", at(0, 10), Between::Wall, Setting::Stunned, true, true},
        SightCase{"StunnedSeesNothingNew", at(0, 10), Between::Nothing, Setting::Stunned, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A single open side line keeps him seen while the centre is blocked; she loses him when all three are.
TEST_F(SightTest, OneClearLineIsEnough) {
    build();
    ASSERT_TRUE(seenAt({0, kEyeY, 10}));
    // A post straight ahead hides the centre sphere only.
    GameObject* post = box("Post", {0, kEyeY, 6}, {0.3f, 0.3f, 0.3f});
    run(0.1);
    EXPECT_FALSE(eye->seePlayer);
    EXPECT_TRUE(eye->seePlayerR);
    EXPECT_TRUE(eye->seePlayerL);
    EXPECT_TRUE(sees());
    post->getComponent<BoxCollider>()->setSize({3, 3, 0.3f});
    run(0.1);
    EXPECT_FALSE(eye->seePlayerR);
    EXPECT_FALSE(eye->seePlayerL);
    EXPECT_FALSE(sees());
}

// A player with his sight spheres gone (hidden) gives the eye nothing to decide on.
TEST_F(SightTest, NothingHitChangesNothing) {
    build();
    ASSERT_TRUE(seenAt({0, kEyeY, 10}));
    for (GameObject* p : {c, r, l}) p->setActive(false);
    run(0.2);
    EXPECT_TRUE(sees());
    her->seePlayer = false;
    run(0.2);
    EXPECT_FALSE(sees());
}

TEST_F(SightTest, DifficultyRangesAndTheDark) {
    struct Row {
        int difficulty;
        float range, angle;
    };
    const float kScene = 123, kSceneAngle = 33;
    for (const Row& row : {Row{stored::Easy, 550, 90}, Row{stored::Normal, 550, 90}, Row{stored::Hard, 550, 90},
                           Row{stored::Practice, 550, 90}, Row{stored::Extreme, 700, 90}, Row{7, kScene, kSceneAngle},
                           Row{-1, kScene, kSceneAngle}}) {
        SCOPED_TRACE(row.difficulty);
        stored::write(engine.prefs(), stored::DifficultyData, row.difficulty);
        GameObject* o = make("eye");
        auto* e = o->addComponent<EnemyEye>();
        e->seeRange = kScene;
        e->SeeAngle = kSceneAngle;
        step();  // start
        EXPECT_EQ(e->seeRange, row.range);
        EXPECT_EQ(e->SeeAngle, row.angle);
        e->PlayerhideShadow();
        EXPECT_EQ(e->seeRange, EnemyEye::kSeeRangeShadow);
        EXPECT_EQ(e->SeeAngle, EnemyEye::kSeeAngleShadow);
        e->PlayerUnhideShadow();
        // Back to the row; a stored value without one leaves the dark values.
        const bool hasRow = row.range != kScene;
        EXPECT_EQ(e->seeRange, hasRow ? row.range : EnemyEye::kSeeRangeShadow);
        EXPECT_EQ(e->SeeAngle, hasRow ? row.angle : EnemyEye::kSeeAngleShadow);
        scene().destroy(o);
    }
}

TEST_F(SightTest, TraceTellsWhenSheSpotsAndLosesHim) {
    build();
    seenAt({0, kEyeY, 10});
    box("Wall", {0, 3, 5}, {40, 6, 0.3f});
    step();
    std::vector<std::string> sight;
    for (const std::string& line : engine.trace().lines())
        if (line.find("\"sight\"") != std::string::npos) sight.push_back(line);
    ASSERT_EQ(sight.size(), 2u);
    EXPECT_NE(sight[0].find("\"see\":true"), std::string::npos);
    EXPECT_NE(sight[1].find("\"see\":false"), std::string::npos);
}

}  // namespace
}  // namespace moat::test

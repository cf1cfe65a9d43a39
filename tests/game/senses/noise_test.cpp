// The noise contract: which markers each procedure leaves, the flags each source writes, and the
// sources' own rules (once per 10 s, once only, every landing, the old man alone).
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/enemies/noise_sources.h"
#include "tests/game/senses/senses_fixture.h"

namespace moat::test {
namespace {

using noise::Procedure;
constexpr std::string_view kCurrent = noise::kBrimlaMarkers.current;
constexpr std::string_view kOld = noise::kBrimlaMarkers.old;

// Runs a sequence for the test.
class Driver : public Behaviour {};

// ---- The procedures as data -----------------------------------------------------------------------

struct ProcedureCase {
    const char* name;
    Procedure procedure;
    int current, old;             // markers before the noise
    bool created;                 // a new marker appears at the noise
    int currentAfter, oldAfter;   // at once
    int oldLater;                 // 0.5 s later
};

std::ostream& operator<<(std::ostream& os, const ProcedureCase& c) { return os << c.name; }

class MarkerProcedure : public SensesTest, public ::testing::WithParamInterface<ProcedureCase> {};

TEST_P(MarkerProcedure, LeavesTheMarkersOfItsTable) {
    const ProcedureCase& c = GetParam();
    Prefab marker = markerTemplate();
    auto* driver = make("driver")->addComponent<Driver>();
    for (int i = 0; i < c.current; i++) scene().instantiate(marker, {1, 0, 1});
    for (int i = 0; i < c.old; i++) scene().instantiate(marker, {2, 0, 2})->setName(std::string(kOld));
    step();

    const Vec3 at{5, 0, 7};
    GameObject* before = scene().find(kCurrent);
    driver->startSequence(noise::markerSequence(engine, marker, at, kIdentity, c.procedure));
    EXPECT_EQ(count(kCurrent), c.currentAfter);
    EXPECT_EQ(count(kOld), c.oldAfter);
    GameObject* now = scene().find(kCurrent);
    if (c.created) {
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, before);
        EXPECT_EQ(now->transform().position(), at);
        EXPECT_TRUE(now->compareTag(noise::kMarkerTag));
    } else {
        EXPECT_EQ(now, nullptr);
    }

    run(noise::kOldMarkerLife + 0.05);
    EXPECT_EQ(count(kOld), c.oldLater);
    EXPECT_EQ(count(kCurrent), c.currentAfter);  // the fresh marker is never touched by the procedure
}

INSTANTIATE_TEST_SUITE_P(
    Noise, MarkerProcedure,
    ::testing::Values(
        // name, procedure, current, old -> created, current, old at once, old 0.5 s later
        ProcedureCase{"M1_none", Procedure::M1, 0, 0, true, 1, 0, 0},
        ProcedureCase{"M1_current", Procedure::M1, 1, 0, true, 1, 1, 0},
        ProcedureCase{"M1_old", Procedure::M1, 0, 1, true, 1, 0, 0},
        ProcedureCase{"M1_both", Procedure::M1, 1, 1, true, 1, 2, 0},
        ProcedureCase{"M2_none", Procedure::M2, 0, 0, true, 1, 0, 0},
        ProcedureCase{"M2_current", Procedure::M2, 1, 0, true, 1, 1, 0},
        ProcedureCase{"M2_old", Procedure::M2, 0, 1, false, 0, 0, 0},
        ProcedureCase{"M2_twoOld", Procedure::M2, 0, 2, false, 0, 0, 0},
        ProcedureCase{"M2_both", Procedure::M2, 1, 1, true, 1, 2, 0},
        ProcedureCase{"M3_none", Procedure::M3, 0, 0, true, 1, 0, 0},
        ProcedureCase{"M3_current", Procedure::M3, 1, 0, true, 1, 1, 1},
        ProcedureCase{"M3_old", Procedure::M3, 0, 1, false, 0, 1, 1},
        ProcedureCase{"M4_none", Procedure::M4, 0, 0, true, 1, 0, 0},
        ProcedureCase{"M4_current", Procedure::M4, 1, 0, true, 1, 1, 1},
        ProcedureCase{"M4_old", Procedure::M4, 0, 1, false, 0, 0, 0},
        ProcedureCase{"M4_both", Procedure::M4, 1, 1, true, 1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The renamed marker goes even when the source that renamed it is destroyed before the 0.5 s are up.
TEST_F(SensesTest, RenamedMarkerGoesWithoutItsSource) {
    Prefab marker = markerTemplate();
    auto* driver = make("driver")->addComponent<Driver>();
    scene().instantiate(marker, {1, 0, 1});
    step();
    driver->startSequence(noise::markerSequence(engine, marker, {3, 0, 3}, kIdentity, noise::kContract));
    scene().destroy(&driver->gameObject());
    run(noise::kOldMarkerLife + 0.05);
    EXPECT_EQ(count(kOld), 0);
    EXPECT_EQ(count(kCurrent), 1);
}

// A reader holding a marker sees it vanish as null, and destroying it again (by name, by its own timer)
// is harmless.
TEST_F(SensesTest, VanishedMarkerReadsNull) {
    Prefab marker = markerTemplate();
    GameObject* m = scene().instantiate(marker, {1, 0, 1});
    m->addComponent<destroyTempNav>();
    Ref<GameObject> held = m;
    auto* driver = make("driver")->addComponent<Driver>();
    step();
    driver->startSequence(noise::markerSequence(engine, marker, {3, 0, 3}, kIdentity, noise::kContract));
    EXPECT_TRUE(held);
    run(noise::kOldMarkerLife + 0.05);
    EXPECT_FALSE(held);
    EXPECT_EQ(noise::destroyOldMarkers(engine), 0);
    run(destroyTempNav::kLife);  // its own timer comes due on an object already gone
    EXPECT_EQ(count(kCurrent), 1);
}

TEST_F(SensesTest, MarkerTimerDestroysItAfterFiveSeconds) {
    Prefab marker = markerTemplate();
    GameObject* m = scene().instantiate(marker, {1, 0, 1});
    m->addComponent<destroyTempNav>();
    Ref<GameObject> held = m;
    run(destroyTempNav::kLife - 0.1);
    EXPECT_TRUE(held);
    run(0.2);
    EXPECT_FALSE(held);
}

// ---- The flags -----------------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    unsigned flags;
    bool hear, startTimerSearch, searching, resetSafeTimer;
    float timerSearch;
};

std::ostream& operator<<(std::ostream& os, const FlagCase& c) { return os << c.name; }

class AlertFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(AlertFlags, WritesOnlyTheChosenFields) {
    const FlagCase& c = GetParam();
    // Every field starts opposite to what a noise writes, so each written one shows.
    bool hear = false, startTimerSearch = true, searching = true, resetSafeTimer = true;
    float timerSearch = 6.5f;
    noise::alert({&hear, &startTimerSearch, &searching, &resetSafeTimer, &timerSearch}, c.flags);
    EXPECT_EQ(hear, c.hear);
    EXPECT_EQ(startTimerSearch, c.startTimerSearch);
    EXPECT_EQ(searching, c.searching);
    EXPECT_EQ(resetSafeTimer, c.resetSafeTimer);
    EXPECT_EQ(timerSearch, c.timerSearch);
}

INSTANTIATE_TEST_SUITE_P(
    Noise, AlertFlags,
    ::testing::Values(FlagCase{"full", noise::kFullSet, true, false, false, false, 0},
                      FlagCase{"withoutResetSafeTimer", noise::kWithoutResetSafeTimer, true, false, false, true, 0},
                      FlagCase{"withoutBrimlaSearching", noise::kWithoutBrimlaSearching, true, false, true, false, 0},
                      FlagCase{"creak", noise::kBrimlaHearObject | noise::kStartTimerSearch | noise::kBrimlaSearching,
                               true, false, false, true, 6.5f},
                      FlagCase{"nothing", 0, false, true, true, true, 6.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The sources ---------------------------------------------------------------------------------

// Her fields set opposite to a noise, a marker template, a floor and a "Player" body to move around.
class NoiseSourceTest : public SensesTest {
protected:
    void SetUp() override {
        her = makeBrimla();
        marker = markerTemplate();
        calm();
        box("floorSlab", {0, -0.25f, 0}, {40, 0.5f, 40}, "floor");
        box("golvSlab", {0, 0.0f, 20}, {10, 0.1f, 10}, "golv", 2, true);
    }
    void calm() {
        her->brimlaHearObject = false;
        her->startTimerSearch = true;
        her->BrimlaSearching = true;
        her->resetSafeTimer = true;
        her->timerSearch = 6.5f;
    }
    // A falling thing: a dynamic body with a solid box and a larger trigger box, `height` above the floor.
    template <class Source>
    Source* faller(const std::string& name, Vec3 at) {
        GameObject* o = make(name);
        o->transform().setPosition(at);
        auto* solidBox = o->addComponent<BoxCollider>();
        solidBox->setSize({0.3f, 0.3f, 0.3f});
        auto* hear = o->addComponent<BoxCollider>();
        hear->setSize({0.4f, 0.4f, 0.4f});
        hear->setIsTrigger(true);
        o->addComponent<Rigidbody>();
        o->addComponent<AudioSource>();
        auto* s = o->addComponent<Source>();
        s->spawnObject = marker;
        return s;
    }
    GameObject* playerBody(Vec3 at) {
        GameObject* p = sphere(names::kPlayer, at, 0.5f, "Player");
        kinematic(p);
        return p;
    }

    EnemyAIBrimla* her = nullptr;
    Prefab marker;
};

TEST_F(NoiseSourceTest, LandingThingAlertsLeavesMarkerThenLiesStillAndGoes) {
    auto* s = faller<noiceObjectBrimlaGranpa>("vase", {3, 1.0f, 4});
    Ref<GameObject> vase = &s->gameObject();
    run(1.0);
    EXPECT_TRUE(her->brimlaHearObject);
    EXPECT_FALSE(her->startTimerSearch);
    EXPECT_FALSE(her->BrimlaSearching);
    EXPECT_FALSE(her->resetSafeTimer);
    EXPECT_EQ(her->timerSearch, 0);
    GameObject* m = scene().find(kCurrent);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->transform().position().x, 3, 0.1);
    EXPECT_NEAR(m->transform().position().z, 4, 0.1);
    EXPECT_TRUE(vase->getComponent<Rigidbody>()->isKinematic());
    auto boxes = vase->getComponents<BoxCollider>();
    EXPECT_FALSE(boxes[0]->enabled());  // the solid one
    EXPECT_TRUE(boxes[1]->enabled());   // the trigger that heard the floor
    run(noiceObjectBrimlaGranpa::kLife);
    EXPECT_FALSE(vase);
    EXPECT_EQ(count(kCurrent), 1);  // the marker stays for her
}

// Two things landing within 0.5 s leave one marker, at the second; three leave the third's.
TEST_F(NoiseSourceTest, LandingsWithinHalfASecondLeaveTheLastMarker) {
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        for (GameObject* m : scene().findAllWithTag(noise::kMarkerTag)) scene().destroy(m);
        step();
        std::vector<noiceObjectBrimlaGranpa*> things;
        for (int i = 0; i < n; i++) {
            things.push_back(faller<noiceObjectBrimlaGranpa>("thing" + std::to_string(i), {float(4 * i - 4), 1.0f, 10}));
            run(0.12);
        }
        run(1.0);
        EXPECT_EQ(count(kOld), 0);
        ASSERT_EQ(count(kCurrent), 1);
        EXPECT_NEAR(scene().find(kCurrent)->transform().position().x, 4 * (n - 1) - 4, 0.1);
    }
}

TEST_F(NoiseSourceTest, CreakingBoardCreaksOncePerTenSeconds) {
    GameObject* board = box("K3", {10, 0.5f, 10}, {2.5f, 1, 2.5f}, "Untagged", 2, true);
    auto* src = board->addComponent<AudioSource>();
    auto* creak = board->addComponent<BrimlaHear>();
    creak->spawnObject = marker;
    creak->PlayerLjud = makeClip("creak", std::vector<float>(100, 0.0f), 1000);
    GameObject* player = playerBody({0, 1, 0});
    step();

    auto stepOn = [&] {
        player->transform().setPosition({10, 0.5f, 10});
        run(0.1);
        player->transform().setPosition({0, 1, 0});
        run(0.1);
    };
    stepOn();
    EXPECT_TRUE(creak->KnarrOK);
    EXPECT_TRUE(her->brimlaHearObject);
    EXPECT_FALSE(her->startTimerSearch);
    EXPECT_FALSE(her->BrimlaSearching);
    EXPECT_TRUE(her->resetSafeTimer);  // a creak leaves her watchdog
    EXPECT_EQ(her->timerSearch, 6.5f);  // and her search clock alone
    GameObject* first = scene().find(kCurrent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), board->transform().position());
    (void)src;

    calm();
    stepOn();  // within 10 s: nothing
    EXPECT_FALSE(her->brimlaHearObject);
    EXPECT_EQ(scene().find(kCurrent), first);
    EXPECT_EQ(count(kOld), 0);

    run(BrimlaHear::kRearm);
    EXPECT_FALSE(creak->KnarrOK);
    stepOn();
    EXPECT_TRUE(her->brimlaHearObject);
    // Rename only: the replaced marker is left standing under the old name.
    EXPECT_EQ(count(kOld), 1);
    EXPECT_EQ(count(kCurrent), 1);
    run(1.0);
    EXPECT_EQ(count(kOld), 1);
}

TEST_F(NoiseSourceTest, CreakingBoardIgnoresAnythingButThePlayer) {
    GameObject* board = box("K4", {10, 0.5f, 10}, {2.5f, 1, 2.5f}, "Untagged", 2, true);
    board->addComponent<BrimlaHear>()->spawnObject = marker;
    GameObject* rat = sphere("rat", {0, 1, 0}, 0.3f, "rat");
    kinematic(rat);
    step();
    rat->transform().setPosition({10, 0.5f, 10});
    run(0.2);
    EXPECT_FALSE(her->brimlaHearObject);
    EXPECT_EQ(count(kCurrent), 0);
}

// The hearing side of a board re-arms even if the board was hidden while it waited.
TEST_F(NoiseSourceTest, CreakingBoardReArmsAfterBeingHidden) {
    GameObject* board = box("K1", {10, 0.5f, 10}, {2.5f, 1, 2.5f}, "Untagged", 2, true);
    auto* creak = board->addComponent<BrimlaHear>();
    creak->spawnObject = marker;
    GameObject* player = playerBody({10, 0.5f, 0});
    step();
    player->transform().setPosition({10, 0.5f, 10});
    run(0.1);
    ASSERT_TRUE(creak->KnarrOK);
    board->setActive(false);
    run(BrimlaHear::kRearm + 0.5);
    board->setActive(true);
    EXPECT_FALSE(creak->KnarrOK);
}

class OneShotTest : public NoiseSourceTest, public ::testing::WithParamInterface<int> {};

// Once only; the old man hunting alone is not told, but the marker is left all the same.
TEST_P(OneShotTest, SoundsOnceAndAlertsUnlessTheOldManHuntsAlone) {
    const int whoHunts = GetParam();
    stored::write(engine.prefs(), stored::brimlagrampsboth, whoHunts);
    GameObject* parent = make("cartonParent");
    parent->transform().setPosition({0, 0.6f, 20});
    auto* parentBox = parent->addComponent<BoxCollider>();
    parentBox->setSize({0.5f, 0.5f, 0.5f});
    auto* body = parent->addComponent<Rigidbody>();
    GameObject* trig = make("cartonTrigger", parent);
    auto* tc = trig->addComponent<BoxCollider>();
    tc->setSize({0.7f, 0.7f, 0.7f});
    tc->setIsTrigger(true);
    trig->addComponent<AudioSource>();
    auto* s = trig->addComponent<MakeNoiceAndDestroys>();
    s->spawnObject = marker;
    s->ParentObject = parent;
    s->trigger = trig;
    s->ObjectLjud = makeClip("bump", std::vector<float>(100, 0.0f), 1000);
    run(1.0);

    EXPECT_TRUE(s->noicePlayed);
    EXPECT_EQ(count(kCurrent), 1);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(parentBox->enabled());
    const bool told = whoHunts != stored::OnlyOldMan;
    EXPECT_EQ(her->brimlaHearObject, told);
    EXPECT_EQ(her->startTimerSearch, !told);
    EXPECT_EQ(her->resetSafeTimer, !told);
    EXPECT_EQ(her->timerSearch, told ? 0.0f : 6.5f);
    EXPECT_TRUE(her->BrimlaSearching);  // never cleared by this source

    // Once only: a second landing does nothing.
    calm();
    noise::destroyOldMarkers(engine);
    for (GameObject* m : scene().findAllWithTag(noise::kMarkerTag)) scene().destroy(m);
    parent->transform().setPosition({0, 1.5f, 20});
    run(0.3);
    parent->transform().setPosition({0, 0.3f, 20});
    run(0.3);
    EXPECT_FALSE(her->brimlaHearObject);
    EXPECT_EQ(count(kCurrent), 0);

    run(MakeNoiceAndDestroys::kTriggerLife);
    EXPECT_FALSE(trig->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Noise, OneShotTest,
                         ::testing::Values(stored::BothEnemies, stored::OnlyOldWoman, stored::OnlyOldMan));

TEST_F(NoiseSourceTest, CallingToyCallsHerAtEveryLandingAndTakesACloneNameOnce) {
    GameObject* toy = make("babyToy");
    toy->transform().setPosition({2, 1.0f, 20});
    toy->addComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
    auto* trig = toy->addComponent<BoxCollider>();
    trig->setSize({0.4f, 0.4f, 0.4f});
    trig->setIsTrigger(true);
    toy->addComponent<Rigidbody>();
    auto* call = toy->addComponent<babyCallBrimla>();
    call->spawnObject = marker;
    call->ParentObject = toy;

    for (int landing = 0; landing < 2; landing++) {
        SCOPED_TRACE(landing);
        calm();
        // Only an old marker stands: the toy still leaves a fresh one.
        for (GameObject* m : scene().findAllWithTag(noise::kMarkerTag)) scene().destroy(m);
        scene().instantiate(marker, {9, 0, 9})->setName(std::string(kOld));
        toy->transform().setPosition({2, 1.0f, 20});
        run(1.0);
        EXPECT_TRUE(her->brimlaHearObject);
        EXPECT_FALSE(her->BrimlaSearching);
        EXPECT_FALSE(her->resetSafeTimer);
        EXPECT_EQ(count(kCurrent), 1);
        EXPECT_EQ(count(kOld), 0);
        run(babyCallBrimla::kRename);
        EXPECT_EQ(toy->name(), "babyToy(Clone)");
    }
}

// A source that started before she was in the scene still reaches her at the noise.
TEST_F(NoiseSourceTest, SourceFindsHerAtTheNoiseWhenSheCameLate) {
    scene().destroy(&her->gameObject());
    step();
    auto* s = faller<noiceObjectBrimlaGranpa>("early", {3, 1.0f, 4});
    step();
    EXPECT_FALSE(s->Brimla);
    EnemyAIBrimla* late = makeBrimla();
    late->brimlaHearObject = false;
    late->gameObject().setActive(false);  // hidden, as at the start of a day
    run(1.0);
    EXPECT_TRUE(late->brimlaHearObject);
}

}  // namespace
}  // namespace moat::test

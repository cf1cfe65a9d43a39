// The old woman's physics step with her sight, in the game scene among the whole house's colliders:
// one fixed step of EnemyAIBrimla (door and ground rays, decisions, agent) and one update of her
// EnemyEye (three line casts). Once while she patrols with the player out of sight, once while she
// sees him down the hall. Goal: under 20 us per step in a release build.
// Both old people hunting at once: one fixed step of each AI and one update of each eye, while both
// walk their rounds and while both see the player in the hall. Goal: under 30 us for the pair.
//
// The creatures, every one awake at once: the moat monster hunting, the great spider hunting, both
// followers chasing (their two rays each), both rats and both small spiders about their business.
// One step of each, together. Goal: under 50 us in a release build.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/content.h"
#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/ad_service.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/enemy_eye_granpa.h"
#include "game/enemies/follower.h"
#include "game/enemies/moat_monster.h"
#include "game/enemies/rats.h"
#include "game/enemies/spider.h"

namespace moat {
namespace {

struct House {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    EnemyAIBrimla* her = nullptr;
    EnemyEye* eye = nullptr;

    House() {
        addStandardServices(*engine);
        addAdService<HouseAdService>(*engine);
        registerContent(*engine);
        stored::write(engine->prefs(), stored::introOnOff, stored::kIntroSkipped);
        stored::write(engine->prefs(), stored::DifficultyData, stored::Normal);
        if (!engine->loadSceneNow("Scene")) return;
        engine->runFor(3.0);  // the first day has started: she is out and about
        Scene& s = engine->scene();
        GameObject* b = s.find(noise::kBrimlaParent);
        GameObject* e = s.find("BrimlaEyes");
        her = b ? b->getComponent<EnemyAIBrimla>() : nullptr;
        eye = e ? e->getComponent<EnemyEye>() : nullptr;
    }
    void put(const char* name, Vec3 feet, float yaw, float lift = 0) {
        engine->scene().find(name)->transform().setPositionAndRotation(feet + Vec3(0, lift, 0), euler(0, yaw, 0));
    }
};

// She stands in the hall facing north; the player is in the hall ahead of her (seen) or in the
// living room behind the wall (not seen).
enum class Part { Both, EyeOnly };

void step(benchmark::State& state, bool playerInView, Part part = Part::Both) {
    House h;
    if (!h.her || !h.eye) {
        state.SkipWithError("the old woman or her eyes are not wired in the scene");
        return;
    }
    GameObject* b = &h.her->gameObject();
    b->setActive(true);
    h.put(noise::kBrimlaParent.data(), {20, 0, 6}, 0);
    h.put("Player", playerInView ? Vec3{20, 0, 16} : Vec3{10, 0, 14}, 180, rig::restingOriginAboveFloor());
    h.engine->runFor(0.1);
    Time& time = h.engine->time();
    for (auto _ : state) {
        if (part == Part::Both) {
            time.enterFixedStep();
            h.her->fixedUpdate();
            time.exitFixedStep();
        }
        h.eye->update();
    }
    state.counters["seen"] = h.her->seePlayer ? 1 : 0;
    benchmark::DoNotOptimize(h.her->seePlayer);
}

void BM_BrimlaStepPatrolling(benchmark::State& state) { step(state, false); }
void BM_BrimlaStepSeeing(benchmark::State& state) { step(state, true); }
// Her eyes alone: the three line casts through the house's colliders.
void BM_EyeSeeing(benchmark::State& state) { step(state, true, Part::EyeOnly); }
BENCHMARK(BM_BrimlaStepPatrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrimlaStepSeeing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EyeSeeing)->Unit(benchmark::kMicrosecond);

// The two of them: she in the hall facing north, he further up the hall facing south; the player
// between them (seen by both) or in the living room behind the wall (seen by neither).
void bothSteps(benchmark::State& state, bool playerInView) {
    House h;
    Scene& s = h.engine->scene();
    GameObject* g = s.find(noise::kGranpaParent);
    auto* him = g ? g->getComponent<EnemyAIGrandpa>() : nullptr;
    GameObject* ge = g ? s.find("granpaEye") : nullptr;
    auto* hisEye = ge ? ge->getComponent<EnemyEyeGranpa>() : nullptr;
    if (!h.her || !h.eye || !him || !hisEye) {
        state.SkipWithError("the old people or their eyes are not wired in the scene");
        return;
    }
    h.her->gameObject().setActive(true);
    g->setActive(true);
    h.put(noise::kBrimlaParent.data(), {20, 0, 6}, 0);
    h.put(noise::kGranpaParent.data(), {21, 0, 26}, 180);
    h.put("Player", playerInView ? Vec3{20.5f, 0, 16} : Vec3{10, 0, 14}, 180, rig::restingOriginAboveFloor());
    h.engine->runFor(0.1);
    Time& time = h.engine->time();
    for (auto _ : state) {
        time.enterFixedStep();
        h.her->fixedUpdate();
        him->fixedUpdate();
        time.exitFixedStep();
        h.eye->update();
        hisEye->update();
    }
    state.counters["herSeen"] = h.her->seePlayer ? 1 : 0;
    state.counters["hisSeen"] = him->seePlayer ? 1 : 0;
    benchmark::DoNotOptimize(him->seePlayer);
}

void BM_BothStepsPatrolling(benchmark::State& state) { bothSteps(state, false); }
void BM_BothStepsSeeing(benchmark::State& state) { bothSteps(state, true); }
BENCHMARK(BM_BothStepsPatrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BothStepsSeeing)->Unit(benchmark::kMicrosecond);

// Every creature of the house awake at once, one step of each.
void BM_CreaturesAllAwake(benchmark::State& state) {
    House h;
    Scene& s = h.engine->scene();
    auto* monster = s.find("MoatMonster") ? s.find("MoatMonster")->getComponent<MoatMonsterControls>() : nullptr;
    auto* spider = s.find("spiderParent") ? s.find("spiderParent")->getComponent<spiderControll>() : nullptr;
    std::vector<AIfollow*> followers;
    for (const char* n : {"NOS", "mom"})
        if (GameObject* o = s.find(n)) followers.push_back(o->getComponent<AIfollow>());
    std::vector<ratController*> rats;
    for (const char* n : {"Rat1Body", "Rat2Body"})
        if (GameObject* o = s.find(n)) rats.push_back(o->getComponent<ratController>());
    std::vector<spiderControl*> smalls;
    for (const char* n : {"smallSpider1Body", "smallSpider2Body"})
        if (GameObject* o = s.find(n)) smalls.push_back(o->getComponent<spiderControl>());
    if (!monster || !spider || followers.size() != 2 || rats.size() != 2 || smalls.size() != 2) {
        state.SkipWithError("a creature is not wired in the scene");
        return;
    }
    // The player in the attic in view of the followers; the monster and the spider hunt him from afar.
    monster->huntPlayer = true;
    spider->huntPlayer = true;
    h.engine->runFor(2.0);  // risen, out of the nest, running
    h.put("NOS", {6, 13, 15}, 30);
    h.put("mom", {3, 13, 22}, 120);
    h.put("Player", {10, 13, 21}, 210, rig::restingOriginAboveFloor());
    for (AIfollow* f : followers) f->startChase();
    h.engine->runFor(0.2);  // both after him, seven units off
    Time& time = h.engine->time();
    for (auto _ : state) {
        time.enterFixedStep();
        monster->fixedUpdate();
        for (spiderControl* sm : smalls) sm->fixedUpdate();
        time.exitFixedStep();
        spider->update();
        for (AIfollow* f : followers) {
            f->seePlayer = true;  // the chase goes on however long the run
            f->playerVisibleTimer = AIfollow::kLostAfter;
            f->update();
        }
        for (ratController* r : rats) r->update();
    }
    state.counters["following"] = followers[0]->FollowPlayer && followers[1]->FollowPlayer ? 1 : 0;
    state.counters["monsterHunts"] = monster->huntingPlayer ? 1 : 0;
}
BENCHMARK(BM_CreaturesAllAwake)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moat

BENCHMARK_MAIN();

// The ragdolls of the old people: made of their figures' limbs as real bodies held at the joints, they
// fall and lie on the floor in one piece; the fade lies the difficulty's while, fades and hands over to
// the recovery once; the old man's drops his gun only if he carried it.
#include <gtest/gtest.h>

#include <functional>

#include "content/characters/characters.h"
#include "content/characters/old_man.h"
#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/ragdolls.h"
#include "game/run/restart_real.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

using characters::part;

class Ragdolls : public EngineTest {
protected:
    Ragdolls() {
        engine.addService<Physics>();
        engine.addService<Navigation>();
        engine.addService<AnimationSystem>();
        engine.addService<Audio>(AudioMode::None);
        engine.addService<Renderer>(nullptr);
    }
    void build(bool woman) {
        Scene& s = engine.scene();
        {
            Scene::BuildScope scope(s);
            floor = s.createObject("Floor");
            floor->setTag("floor");
            floor->transform().setPosition({0, -0.25f, 0});
            floor->addComponent<BoxCollider>()->setSize({40, 0.5f, 40});
            figure = woman ? characters::buildOldWoman(s, {0, 0, 0}, 0, false) : characters::buildOldMan(s, {0, 0, 0}, 0, false);
            controller = s.createObject("GameController");
            herBack = controller->addComponent<brimlaRestartReal>();
            hisBack = controller->addComponent<granpaRestartReal>();
        }
        step();
    }
    // A ragdoll copy with the fade of its kind, as the house sets it up.
    template <class Fade>
    GameObject* fallen(bool woman, const std::function<void(Fade&)>& setUp = {}) {
        const Prefab body = characters::elderRagdoll(woman ? "BrimlaRagdollShoot" : "GranpaRagdollShoot", figure, woman);
        const Prefab withFade{body.name, [body, setUp](Scene& s) {
                                  GameObject* root = body.build(s);
                                  auto* f = characters::ragdollChest(root)->addComponent<Fade>();
                                  f->ragdollFade = false;
                                  f->fadeStartTime = 4;
                                  f->rend = root;
                                  if (setUp) setUp(*f);
                                  return root;
                              }};
        GameObject* copy = engine.scene().instantiate(withFade, figure->transform().position(), figure->transform().rotation());
        figure->setActive(false);
        return copy;
    }
    float alpha(GameObject* root) {
        for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) return r->material().color.a;
        return -1;
    }

    GameObject* floor = nullptr;
    GameObject* figure = nullptr;
    GameObject* controller = nullptr;
    brimlaRestartReal* herBack = nullptr;
    granpaRestartReal* hisBack = nullptr;
};

class Each : public Ragdolls, public ::testing::WithParamInterface<bool> {};

// Eleven bodies, ten joints, the figure's own meshes; it falls to the floor and stays in one piece.
TEST_P(Each, FallsAsOneBodyOfJoinedLimbs) {
    {
        const bool woman = GetParam();
        build(woman);
        GameObject* r = fallen<RagdollShotFade>(woman);
        step();
        EXPECT_EQ(r->getComponentsInChildren<Rigidbody>().size(), 11u);
        const auto joints = r->getComponentsInChildren<CharacterJoint>();
        EXPECT_EQ(joints.size(), 10u);
        run(0.1);
        for (CharacterJoint* j : joints) EXPECT_TRUE(j->connected());
        EXPECT_GE(r->getComponentsInChildren<MeshRenderer>().size(), 10u);
        // No part of his gun or his red eyes comes along.
        EXPECT_EQ(part(r, "shotgunHandMesh"), nullptr);
        GameObject* chest = characters::ragdollChest(r);
        GameObject* head = part(r, woman ? "Bip01 HeadBody" : "granpaHeadBody");
        ASSERT_NE(head, nullptr);
        const float reach = distance(chest->transform().position(), head->transform().position());
        run(3);
        EXPECT_LT(chest->transform().position().y, 1.2f) << "lies on the floor";
        EXPECT_GT(chest->transform().position().y, -0.2f) << "not through it";
        EXPECT_LT(distance(chest->transform().position(), head->transform().position()), reach + 0.25f)
            << "the neck held";
    }
}

INSTANTIATE_TEST_SUITE_P(OldPeople, Each, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Her" : "Him"); });

// Hidden and shown again (or one body destroyed), the joints let go and come back without harm.
TEST_F(Ragdolls, JointsLetGoWithTheirBodies) {
    build(false);
    GameObject* r = fallen<GranpaRagdollShotFade>(false);
    run(0.1);
    auto joints = r->getComponentsInChildren<CharacterJoint>();
    ASSERT_FALSE(joints.empty());
    r->setActive(false);
    for (CharacterJoint* j : joints) EXPECT_FALSE(j->connected());
    r->setActive(true);
    run(0.1);
    for (CharacterJoint* j : joints) EXPECT_TRUE(j->connected());
    engine.scene().destroy(part(r, "granpaHeadBody"));
    run(0.1);
    engine.scene().destroy(r);
    run(0.1);
}

struct FadeCase {
    int difficulty;
    bool dayEnds;
    double lies;  // seconds before the fade starts
};

class Fade : public Ragdolls, public ::testing::WithParamInterface<FadeCase> {};

// It lies fadeStartTime (15 s on Extreme), fades over 5 s, then hands over to her recovery and goes;
// a day that ends fades it at once.
TEST_P(Fade, LiesFadesAndHandsOver) {
    const FadeCase c = GetParam();
    stored::write(engine.prefs(), stored::DifficultyData, c.difficulty);
    build(true);
    auto* her = figure->getComponent<EnemyAIBrimla>();
    if (!her) her = figure->addComponent<EnemyAIBrimla>();
    her->setEnabled(false);
    her->ragdollSpawn = true;
    herBack->Brimla = figure;
    GameObject* r = fallen<RagdollShotFade>(true);
    if (c.dayEnds) herBack->playerDead = true;
    if (c.lies > 0) {
        run(c.lies - 0.2);
        EXPECT_FLOAT_EQ(alpha(r), 1.0f);
        run(0.2);
    }
    run(2.5);
    EXPECT_NEAR(alpha(r), 1.0f - 0.2f * 2.5f, 0.05);
    EXPECT_FALSE(herBack->startTimer2);
    run(2.6);
    EXPECT_EQ(engine.scene().find("BrimlaRagdollShoot(Clone)"), nullptr);
    if (c.dayEnds) return;  // the day's end brings her back itself
    EXPECT_TRUE(herBack->startTimer2);
    EXPECT_FALSE(herBack->haveFinishedSpawn);
    // Counting down from the difficulty's time.
    EXPECT_NEAR(herBack->timerCount, RestartRealBase::respawnTime(c.difficulty), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Timeline, Fade,
                         ::testing::Values(FadeCase{stored::Normal, false, 4}, FadeCase{stored::Extreme, false, 15},
                                           FadeCase{stored::Normal, true, 0}),
                         [](const auto& info) {
                             return "D" + std::to_string(info.param.difficulty) + (info.param.dayEnds ? "DayEnds" : "");
                         });

// A body left from a day that has already ended (she is up again) starts no second return.
TEST_F(Ragdolls, ALateBodyStartsNoReturn) {
    build(true);
    auto* her = figure->addComponent<EnemyAIBrimla>();
    her->setEnabled(false);
    herBack->Brimla = figure;
    GameObject* r = fallen<RagdollShotFade>(true);
    (void)r;
    her->ragdollSpawn = false;  // the day's reset has put her back on her feet
    her->hitByGun = false;
    run(10);
    EXPECT_EQ(engine.scene().find("BrimlaRagdollShoot(Clone)"), nullptr);
    EXPECT_FALSE(herBack->startTimer2);
}

class Gun : public Ragdolls, public ::testing::WithParamInterface<bool> {};

// The old man's gun falls beside his body only if he carried it, and only once.
TEST_P(Gun, FallsOnlyIfHeCarriedIt) {
    {
        const bool carried = GetParam();
        build(false);
        auto* him = figure->addComponent<EnemyAIGrandpa>();
        him->setEnabled(false);
        him->hitByGun = true;
        hisBack->Grandpa = figure;
        step();
        hisBack->granpaHoldWeapon = carried;
        const Prefab gun{"Shotgun", [](Scene& s) {
                             GameObject* g = s.createObject("Shotgun");
                             g->setTag("shotgun");
                             return g;
                         }};
        fallen<GranpaRagdollShotFade>(false, [gun, this](GranpaRagdollShotFade& f) {
            f.newShotgun = gun;
            f.dropShotgunPoint = figure;
        });
        run(0.5);
        EXPECT_EQ(engine.scene().findAll("Shotgun(Clone)").size(), carried ? 1u : 0u);
        EXPECT_FALSE(hisBack->granpaHoldWeapon);
    }
}

INSTANTIATE_TEST_SUITE_P(HisGun, Gun, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Carried" : "EmptyHanded"); });

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

// A thrown body is replaced 5 s later by the lying one, where it lies; the push sends it away from
// the player's gun, harder from farther.
TEST_F(Ragdolls, AThrownBodyGivesWayToTheLyingOneAndFliesFromTheGun) {
    build(false);
    GameObject *thrown, *gun;
    {
        Scene::BuildScope scope(engine.scene());
        gun = engine.scene().createObject("ShotgunParent");
        gun->transform().setPosition({0, 2, -10});
        thrown = engine.scene().createObject("Thrown");
        thrown->transform().setPosition({6, 1, 0});  // clear of the figure
        thrown->addComponent<SphereCollider>()->setRadius(0.3f);
        thrown->addComponent<Rigidbody>()->setMass(10);
        thrown->addComponent<adForceToBody>();
        thrown->addComponent<spawnRagdoll>()->brimlaRagdoll = Prefab{"Lying", [](Scene& s) { return s.createObject("Lying"); }};
    }
    run(0.1);
    EXPECT_GT(thrown->getComponent<Rigidbody>()->velocity().z, 2.0f) << "away from the gun";
    run(4.7);
    EXPECT_EQ(engine.scene().find("Lying(Clone)"), nullptr);
    run(0.3);
    GameObject* lying = engine.scene().find("Lying(Clone)");
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(engine.scene().find("Thrown"), nullptr);
}

}  // namespace
}  // namespace moat::test

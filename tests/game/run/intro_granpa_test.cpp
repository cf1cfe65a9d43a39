// The intro film's old man in the real game scene: the enemy's own figure, with nothing of the enemy
// that the run could see, hit or find by name, and a gun that comes up at the player for the shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/content.h"
#include "engine/anim/animation.h"
#include "engine/anim/look_at.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

class IntroGranpa : public ::testing::Test {
protected:
    IntroGranpa() {
        test::prepareHouseEngine(engine, false);  // these tests choose the intro themselves
    }
    GameObject* find(const std::string& n) { return test::find(engine.scene(), n); }
    // Degrees between the gun's barrel and the line from its muzzle end to the film camera.
    float gunOffAim() {
        const Transform& gun = find("IntroGranpaGun")->transform();
        const Vec3 toEye = normalize(find("introCamera")->transform().position() - gun.position());
        return std::acos(std::clamp(dot(gun.forward(), toEye), -1.0f, 1.0f)) * kRad2Deg;
    }
    static void namesUnder(const GameObject* o, std::set<std::string>& out) {
        for (const Transform* c : o->transform().children()) {
            out.insert(c->gameObject().name());
            namesUnder(&c->gameObject(), out);
        }
    }
    Engine engine;
};

TEST_F(IntroGranpa, WearsTheEnemysFigureAndNothingElseOfIt) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    GameObject* man = find("IntroGranpa");
    GameObject* enemy = find("GranpaParent");
    ASSERT_NE(man, nullptr);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(man, enemy);

    // Every mesh the enemy shows is worn by the film's man, and he wears no other.
    std::multiset<const Mesh*> figure, worn;
    // (The enemy waits hidden for his day: what counts is what his figure shows once he is shown.)
    auto partShown = [&](const GameObject* o) {
        for (const Transform* t = &o->transform(); t && &t->gameObject() != enemy; t = t->parent())
            if (!t->gameObject().activeSelf()) return false;
        return true;
    };
    for (auto* r : enemy->getComponentsInChildren<MeshRenderer>(true))
        if (partShown(&r->gameObject())) figure.insert(r->mesh().get());
    for (auto* r : man->getComponentsInChildren<MeshRenderer>(true)) worn.insert(r->mesh().get());
    EXPECT_GE(figure.size(), 10u);
    EXPECT_EQ(worn, figure);

    // No body, volume, agent, voice or head motor: the run never meets him.
    EXPECT_TRUE(man->getComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(man->getComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_TRUE(man->getComponentsInChildren<NavMeshAgent>(true).empty());
    EXPECT_TRUE(man->getComponentsInChildren<AudioSource>(true).empty());
    EXPECT_TRUE(man->getComponentsInChildren<LookAtMotor>(true).empty());
    // And no part of him bears a name of the enemy's, so whatever looks the enemy up by name finds him.
    std::set<std::string> enemyNames, hisNames;
    namesUnder(enemy, enemyNames);
    namesUnder(man, hisNames);
    for (const std::string& n : hisNames) EXPECT_EQ(enemyNames.count(n), 0u) << n;
    EXPECT_NE(find("IntroGranpaBody"), nullptr);
    EXPECT_NE(find("IntroGranpaGun"), nullptr);
}

// The film starts 2 s after the load. Film 50 s he stands behind the player with the gun lowered;
// it comes up from 53.5 s and, before the shot, points at the player's eye.
TEST_F(IntroGranpa, RaisesTheGunAtThePlayerForTheShot) {
    ASSERT_TRUE(engine.loadSceneNow("Scene"));
    engine.runFor(2 + 51.5);
    ASSERT_TRUE(find("IntroGranpa")->activeInHierarchy());
    const float lowered = gunOffAim();
    engine.runFor(2.9);  // film 54.4 s: the gun is up, before its kick
    const float raised = gunOffAim();
    EXPECT_GT(lowered, 20.0f);
    EXPECT_LT(raised, 10.0f);
}

}  // namespace
}  // namespace moat

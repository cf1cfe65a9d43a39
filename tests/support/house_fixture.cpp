/*
 * Loads the house into an engine, then adjusts or inspects it. Services, controls and content go
 * in first, then the stored settings, and the scene load comes last. The helpers that quiet
 * enemies, place the player or find an object look things up by name, so they need a scene already
 * built.
 */
#include "tests/support/house_fixture.h"

#include <cmath>

#include "content/content.h"
#include "content/prefabs/player_rig.h"
#include "engine/core/services.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/player/controls.h"
#include "engine/input/input.h"

namespace moat::test {

void prepareHouseEngine(Engine& engine, bool skipIntro) {
    addStandardServices(engine);
    // Input comes from the services added just above, so this cannot move before them.
    engine.service<Input>().setConfig(houseControls());
    addAdService<HouseAdService>(engine);
    registerContent(engine);
    if (skipIntro) stored::write(engine.prefs(), stored::introOnOff, stored::kIntroSkipped);
}

bool loadHouse(Engine& engine, int difficulty) {
    prepareHouseEngine(engine);
    stored::write(engine.prefs(), stored::DifficultyData, difficulty);
    return engine.loadSceneNow("Scene");
}

void quietEnemies(Scene& scene) {
    // A missing object or component is passed over here without a test failure.
    if (GameObject* o = scene.find("BrimlaParent"))
        if (auto* ai = o->getComponent<EnemyAIBrimla>()) ai->setEnabled(false);
    if (GameObject* o = scene.find("GranpaParent"))
        if (auto* ai = o->getComponent<EnemyAIGrandpa>()) ai->setEnabled(false);
    if (GameObject* o = scene.find("Vorthessa"))
        if (auto* ai = o->getComponent<EnemyAIVorthessa>()) ai->vorthessaPassive = true;
}

void standPlayer(Scene& scene, Vec3 feet, float yaw) {
    GameObject* player = scene.find("Player");
    // ASSERT_NE leaves just this function: the caller carries on with no player placed.
    ASSERT_NE(player, nullptr);
    player->transform().setPositionAndRotation(feet + Vec3(0, rig::restingOriginAboveFloor(), 0), euler(0, yaw, 0));
}

GameObject* findOne(Scene& scene, const std::string& name) {
    auto all = scene.findAll(name);
    // The check does not stop the test: with two matches it fails, yet the first is still
    // returned.
    EXPECT_EQ(all.size(), 1u) << name;
    return all.empty() ? nullptr : all.front();
}

bool shapeContains(GameObject& o, const house::Shape& s, Vec3 p) {
    using Kind = house::Shape::Kind;
    Vec3 d = o.transform().inverseTransformPoint(p) - s.center;
    Vec3 h = s.size * 0.5f;
    switch (s.kind) {
        // The radius comes from size.x alone. With size (2, 4, 2), an offset of (0.9, 0, 0.9)
        // gives 1.62 > 1 and is outside, though a box of that size would hold it.
        case Kind::Cylinder: return d.x * d.x + d.z * d.z <= h.x * h.x && std::fabs(d.y) <= h.y;
        case Kind::Sphere: return glm::length(d) <= h.x;
        default: return std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y && std::fabs(d.z) <= h.z;
    }
}

void HouseAreasTest::buildAreas(std::initializer_list<AreaBuilder> areas) {
    Scene::BuildScope scope(engine.scene());
    house::Builder b(engine.scene());
    for (AreaBuilder build : areas) build(b);
}

}  // namespace moat::test

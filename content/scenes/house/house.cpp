#include "content/scenes/house/house.h"

#include "content/prefabs/hud.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/house/areas.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace moat::house {

namespace {

void setUpLayers(Physics& physics) {
    physics.setLayerName(kLocks, "Locks");
    physics.setLayerName(kWater, "Water");
    physics.setLayerName(kPlayer, "Player");
    physics.setLayerName(kSightPoint, "SightPoint");
    physics.setLayerName(kSeeThrough, "SeeThrough");
    // The sight spheres are only for line casts: nothing touches them.
    for (int l = 0; l < 32; l++) physics.ignoreLayerCollision(kSightPoint, l, true);
}

void setUpNight(Renderer& r, Builder& b) {
    RenderSettings& s = r.settings();
    s.fog = true;
    s.fogColor = {0.09f, 0.10f, 0.12f, 1};
    s.fogStartDistance = 8.0f;
    s.fogEndDistance = 45.0f;
    s.ambientLight = {0.03f, 0.03f, 0.035f};
    s.skyColor = s.fogColor;
    // The night values above are kept; the exposure lifts them so a phone screen shows the rooms.
    s.exposure = 2.2f;
    // Moonlight from the south-east, 35 degrees up.
    GameObject* moon = b.light("Moonlight", {20, 40, -20}, {0.30f, 0.33f, 0.42f}, 0.35f, 0.0f);
    moon->getComponent<LightSpec>()->type = LightSpec::Type::Directional;
    moon->transform().setRotation(euler(35, -45, 0));
}

}  // namespace

void buildHouse(Engine& engine) {
    if (Physics* p = engine.findService<Physics>()) setUpLayers(*p);
    if (Navigation* n = engine.findService<Navigation>()) {
        // The old people walk the house; the other walkers keep to their own corners.
        n->setAgentTypes({{0.6f, 4.2f, 0.4f, 35.0f}});
    }
    Scene& scene = engine.scene();
    Builder b(scene);
    if (Renderer* r = engine.findService<Renderer>()) setUpNight(*r, b);
    b.group("GameController");
    buildGrounds(b);
    buildOutbuildings(b);
    buildGarage(b);
    buildCellar(b);  // after the grounds: they share the stone spawners' group
    buildGroundFloor(b);
    buildUpperFloor(b);
    buildAttic(b);
    materialise(engine);

    // The player wakes beside the bed in the start room.
    GameObject* spawn = scene.find("PlayerSpawnPosition_1");
    buildPlayerRig(scene, spawn->transform().position(), spawn->transform().eulerAngles().y);
    buildHud(scene);
}

void registerHouseScene(Engine& engine) {
    engine.app().registerScene("Scene", [](Engine& e) { buildHouse(e); });
}

}  // namespace moat::house

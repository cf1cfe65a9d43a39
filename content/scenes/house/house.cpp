#include "content/scenes/house/house.h"

#include "content/characters/characters.h"
#include "content/prefabs/hud.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/house/areas.h"
#include "content/scenes/house/wire_beds.h"
#include "content/scenes/house/wire_brimla.h"
#include "content/scenes/house/wire_capture.h"
#include "content/scenes/house/wire_crawl.h"
#include "content/scenes/house/wire_creatures.h"
#include "content/scenes/house/wire_doors.h"
#include "content/scenes/house/wire_frontend.h"
#include "content/scenes/house/wire_hints.h"
#include "content/scenes/house/wire_items.h"
#include "content/scenes/house/wire_player.h"
#include "content/scenes/house/wire_run.h"
#include "content/scenes/house/wire_senses.h"
#include "content/scenes/house/wire_sound.h"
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
        // The old people, the moat monster, the attic followers and the rats, by agent type index.
        n->setAgentTypes(characters::agentTypes());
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
    wireFrontend(engine);
    wireSound(engine);

    // The enemies at their day-one places; the run controller hides and places them each day.
    auto placeOf = [&](const char* name) -> Transform& { return scene.find(name)->transform(); };
    characters::buildOldWoman(scene, placeOf("brimlaStartPos1").position(), placeOf("brimlaStartPos1").eulerAngles().y);
    characters::buildOldMan(scene, placeOf("granpaStartPos1").position(), placeOf("granpaStartPos1").eulerAngles().y);
    // The third enemy waits out of the world on a stand of her own, so that she does not fall.
    b.point("vorthessaHidePos", {-100, -60, -100});
    Opts stand;
    stand.visible = false;
    stand.nav = NavArea::None;
    b.box("vorthessaHideStand", R(-105, -95, -61, -60, -105, -95), stand);
    characters::buildVorthessa(scene, {-100, -59.5f, -100}, 0);
    characters::buildMoatMonster(scene, placeOf("monsterStartPos1").position(), 180);
    characters::buildMoatMonsterScare(scene, placeOf("MonsterPosition").position(), 0);
    materialise(engine);  // the stand above
    wirePlayer(engine);   // last: the controller refers to the enemies too
    wireCreatures(engine);  // after the player: the controller's moat alert wakes the monster
    wireRun(engine);      // the run controller, after the player and the enemies it drives
    wireDoors(engine);
    wireBrimla(engine);
    wireItems(engine);
    wireHints(engine);    // after the items: the teddy's drop template fades
    wireSenses(engine);
    wireCrawl(engine);
    wireFrontendLate(engine);
    wireCapture(engine);  // after the wires of what the captures drive
    wireBeds(engine);     // the hiding places, after the end of the day they share a guard with
}

void registerHouseScene(Engine& engine) {
    engine.app().registerScene("Scene", [](Engine& e) { buildHouse(e); });
}

}  // namespace moat::house

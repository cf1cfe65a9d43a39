#include "content/scenes/house/house.h"

#include <iterator>
#include "engine/platform/source_location.h"
#include <utility>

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
#include "content/scenes/house/wire_escapes.h"
#include "content/scenes/house/wire_frontend.h"
#include "content/scenes/house/wire_gadgets.h"
#include "content/scenes/house/wire_granpa.h"
#include "content/scenes/house/wire_hazards.h"
#include "content/scenes/house/wire_hints.h"
#include "content/scenes/house/wire_items.h"
#include "content/scenes/house/wire_machinery.h"
#include "content/scenes/house/wire_mechanisms.h"
#include "content/scenes/house/wire_player.h"
#include "content/scenes/house/wire_run.h"
#include "content/scenes/house/wire_senses.h"
#include "content/scenes/house/wire_slingshot.h"
#include "content/scenes/house/wire_sound.h"
#include "content/scenes/house/wire_traps.h"
#include "content/scenes/wiring.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/core/names.h"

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

// The areas of the house and its grounds, in the night's light.
void buildAreas(Engine& engine) {
    Scene& scene = engine.scene();
    Builder b(scene);
    if (Renderer* r = engine.findService<Renderer>()) setUpNight(*r, b);
    b.group(names::kGameController);
    buildGrounds(b);
    buildOutbuildings(b);
    buildGarage(b);
    buildCellar(b);  // after the grounds: they share the stone spawners' group
    buildGroundFloor(b);
    buildUpperFloor(b);
    buildAttic(b);
    materialise(engine);
}

// The player wakes beside the bed in the start room; the HUD over the view.
void buildPlayerAndHud(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    GameObject* spawn = w.need("PlayerSpawnPosition_1", "the player's rig");
    const Vec3 at = spawn ? spawn->transform().position() : Vec3(0);
    buildPlayerRig(scene, at, spawn ? spawn->transform().eulerAngles().y : 0);
    buildHud(scene);
}

// The enemies at their day-one places; the run controller hides and places them each day.
void buildEnemies(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    Builder b(scene);
    auto placeOf = [&](const char* name, SourceLocation at = SourceLocation::current()) {
        GameObject* o = w.need(name, "an enemy's first place", at);
        return o ? std::pair(o->transform().position(), o->transform().eulerAngles().y) : std::pair(Vec3(0), 0.0f);
    };
    const auto [woman, womanYaw] = placeOf("brimlaStartPos1");
    characters::buildOldWoman(scene, woman, womanYaw);
    const auto [man, manYaw] = placeOf("granpaStartPos1");
    characters::buildOldMan(scene, man, manYaw);
    // The third enemy waits out of the world on a stand of her own, so that she does not fall.
    b.point("vorthessaHidePos", {-100, -60, -100});
    Opts stand;
    stand.visible = false;
    stand.nav = NavArea::None;
    b.box("vorthessaHideStand", R(-105, -95, -61, -60, -105, -95), stand);
    characters::buildVorthessa(scene, {-100, -59.5f, -100}, 0);
    characters::buildMoatMonster(scene, placeOf("monsterStartPos1").first, 180);
    characters::buildMoatMonsterScare(scene, placeOf("MonsterPosition").first, 0);
    materialise(engine);  // the stand above
}

// ---- The order of the steps ----------------------------------------------------------------------
//
// Each step may use what the steps it runs after built or wired: their objects, and the components
// they put on objects of other steps (a wire file that reads another's controller, or the enemies'
// AI, must come later). The table states those needs and the compiler checks the order keeps them.

enum class Step { Areas, PlayerAndHud, Frontend, Sound, Enemies, Player, Creatures, Run, Doors, Brimla, Items,
                  Hints, Machinery, Senses, Granpa, Crawl, FrontendLate, Capture, Beds, Escapes, CreaturesLate, GranpaDayEnds,
                  Hazards, Slingshot, Mechanisms, Traps, Gadgets };

constexpr unsigned bit(Step s) { return 1u << static_cast<unsigned>(s); }
template <class... S>
constexpr unsigned after(S... s) {
    return (0u | ... | bit(s));
}

struct HouseStep {
    Step step;
    void (*run)(Engine&);
    unsigned needs;  // the steps that must have run before
};

using enum Step;
constexpr HouseStep kSteps[] = {
    {Areas, buildAreas, 0},
    {PlayerAndHud, buildPlayerAndHud, after(Areas)},
    {Frontend, wireFrontend, after(PlayerAndHud)},
    {Sound, wireSound, after(Areas, PlayerAndHud)},
    {Enemies, buildEnemies, after(Areas)},
    {Player, wirePlayer, after(PlayerAndHud, Enemies)},  // the controller refers to the enemies
    {Creatures, wireCreatures, after(Player)},           // the controller's moat alert wakes the monster
    {Run, wireRun, after(Player, Enemies)},              // the run controller drives both
    {Doors, wireDoors, after(Areas, PlayerAndHud)},
    {Brimla, wireBrimla, after(Enemies, PlayerAndHud)},
    {Items, wireItems, after(Doors)},                     // the pick-up reads the lockpick door
    {Hints, wireHints, after(Items)},                     // the teddy's drop template fades
    {Machinery, wireMachinery, after(Items, Doors, Hints)},  // the places sit beside the pick-up
    {Senses, wireSenses, after(Enemies, PlayerAndHud)},
    // The old man's markers come from the senses; his captures' view needs his eyes before the captures.
    {Granpa, wireGranpa, after(Enemies, PlayerAndHud, Run, Brimla, Items, Hints, Senses)},
    {Crawl, wireCrawl, after(Player)},                    // crouching works through the controller
    {FrontendLate, wireFrontendLate, after(Frontend, Enemies)},
    {Capture, wireCapture, after(Player, Run, Doors, Items)},    // the captures drive their controllers
    {Beds, wireBeds, after(Brimla, Doors, Items, Capture)},      // shares the end of the day's guard
    {Escapes, wireEscapes, after(Run, Doors, Items, Hints, Machinery, Creatures, Beds)},  // completes their crow, shutter and car links
    {CreaturesLate, wireCreaturesLate, after(Creatures, Doors, Escapes)},  // the lift's button, the bats' scare
    {GranpaDayEnds, wireGranpaDayEnds, after(Granpa, Capture, Beds, Escapes)},  // his gun, his start-room eye
    // The third enemy, door triggers and props: the marker templates, the doors' clips, the capture.
    {Hazards, wireHazards, after(Player, Doors, Senses, Capture, Creatures)},
    {Slingshot, wireSlingshot, after(PlayerAndHud, Sound, Items, Hints)},  // the hand, the pick-up, the broken detector
    {Mechanisms, wireMechanisms, after(Areas, PlayerAndHud)},  // the bookcase's and the bench's buttons
    // The traps: her drop templates, the marker template, the breakable detector and its stone, the controls.
    {Traps, wireTraps, after(PlayerAndHud, Player, Brimla, Senses, Hints, Capture, Sound, Slingshot)},
    // The gadgets: the spray under the beds, the dynamite in the car film, the attic's tripwire.
    {Gadgets, wireGadgets, after(PlayerAndHud, Senses, Beds, Escapes, Capture)},
};

constexpr bool inOrder(const HouseStep* steps, size_t n) {
    unsigned done = 0;
    for (size_t i = 0; i < n; i++) {
        if ((steps[i].needs & ~done) != 0) return false;
        done |= bit(steps[i].step);
    }
    return true;
}
static_assert(inOrder(kSteps, std::size(kSteps)), "a step of the house runs before a step it needs");

}  // namespace

void buildHouse(Engine& engine) {
    if (Physics* p = engine.findService<Physics>()) setUpLayers(*p);
    if (Navigation* n = engine.findService<Navigation>()) {
        // The old people, the moat monster, the attic followers and the rats, by agent type index.
        n->setAgentTypes(characters::agentTypes());
    }
    for (const HouseStep& s : kSteps) s.run(engine);
}

void registerHouseScene(Engine& engine) {
    engine.app().registerScene("Scene", [](Engine& e) { buildHouse(e); });
}

}  // namespace moat::house

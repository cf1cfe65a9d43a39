#pragma once
// The scene-building vocabulary of the house: each area file reads as a table of its rooms and objects.
//
//   Builder b(scene, area);
//   b.room("G1", {15, 25}, {0, 30}, kGround, {.north = {{20.8, 23.2}}, .south = {{18.8, 21.2}}});
//   b.box("Generator", R(55, 58, 0, 2.5, -13, -10), {.look = metal()});
//   b.trigger("escapeTrigger", R(16, 24, 0, 6, -53, -50));
//   b.point("brimlaNav1", {21, 0, 6});
//
// Every primitive is described by a `Shape` on its object (box, cylinder, sphere, quad; solid, trigger
// or visual only; how navigation treats it; how it looks) and lights by a `LightSpec`. `materialise()`
// turns the descriptions into colliders, mesh renderers, navigation geometry and lights once the whole
// scene is built, so the area files never depend on the engine services directly.
#include <optional>
#include <string>
#include <vector>

#include "content/characters/characters.h"
#include "engine/core/engine.h"

namespace moat::house {

// Storey floor levels.
constexpr float kCellar = -6.5f;
constexpr float kGround = 0.0f;
constexpr float kUpper = 6.5f;
constexpr float kAttic = 13.0f;
constexpr float kStorey = 6.5f;      // floor to floor
constexpr float kClear = 6.0f;       // floor to ceiling
constexpr float kSlab = 0.5f;        // floor slab thickness
constexpr float kExteriorWall = 0.5f;
constexpr float kInteriorWall = 0.3f;
constexpr float kDoorWidth = 2.4f;
constexpr float kDoorHeight = 5.0f;

// Layers of the level.
enum Layer : int {
    kDefault = 0,
    kIgnoreRaycast = 2,
    kLocks = 3,
    kWater = 4,
    kPlayer = 8,
    kSightPoint = 9,
    kSeeThrough = 13,
};

// World ranges: x a–b, y c–d, z e–f.
struct Range3 {
    float x0, x1, y0, y1, z0, z1;
    Vec3 min() const { return {std::min(x0, x1), std::min(y0, y1), std::min(z0, z1)}; }
    Vec3 max() const { return {std::max(x0, x1), std::max(y0, y1), std::max(z0, z1)}; }
    Vec3 center() const { return (min() + max()) * 0.5f; }
    Vec3 size() const { return max() - min(); }
};
inline Range3 R(float x0, float x1, float y0, float y1, float z0, float z1) { return {x0, x1, y0, y1, z0, z1}; }
// A box of the given size standing on (or centred at, with `centred`) a point.
Range3 boxAt(Vec3 base, Vec3 size, bool centred = false);

struct Span {
    float from, to;
};

enum class Body { Solid, Trigger, Visual };
enum class NavArea { None, Walkable, Blocking, NotWalkable };

// How a primitive looks: a procedural texture by name ("plaster", "wallpaper", "planks", "wood",
// "stone", "brick", "grass", "gravel", "water", "metal", "fabric", "rust" ...), a tint, and how many
// world units one repeat of the texture covers.
struct Look {
    std::string texture = "plaster";
    Vec4 color{1, 1, 1, 1};
    float unitsPerRepeat = 4.0f;
    std::string shader = "lit";  // "lit", "unlit", "transparent", "fade"
};

Look plaster(Vec4 tint = {0.78f, 0.74f, 0.66f, 1});
Look wallpaper(Vec4 tint = {0.55f, 0.45f, 0.40f, 1});
Look planks(Vec4 tint = {0.55f, 0.40f, 0.28f, 1});
Look wood(Vec4 tint = {0.45f, 0.30f, 0.20f, 1});
Look stone(Vec4 tint = {0.55f, 0.55f, 0.55f, 1});
Look brick(Vec4 tint = {0.60f, 0.35f, 0.28f, 1});
Look grass(Vec4 tint = {0.30f, 0.40f, 0.22f, 1});
Look gravel(Vec4 tint = {0.50f, 0.48f, 0.44f, 1});
Look waterLook(Vec4 tint = {0.20f, 0.28f, 0.30f, 0.85f});
Look metal(Vec4 tint = {0.45f, 0.46f, 0.48f, 1});
Look fabric(Vec4 tint = {0.45f, 0.20f, 0.20f, 1});
Look rust(Vec4 tint = {0.55f, 0.32f, 0.18f, 1});
Look glass(Vec4 tint = {0.6f, 0.7f, 0.75f, 0.25f});
Look plain(Vec4 color);
// Materials several areas share.
Look darkIron();    // wrought iron: gates, bands, hinges, grates
Look tarWood();     // the tarred boards of the outbuildings and the garage
Look oldWood();     // the old timber of the cellar and the attic
Look outerBrick();  // the main house's outer walls

// The description of one primitive on an object, in the object's local space.
class Shape : public Component {
public:
    enum class Kind { Box, Cylinder, Sphere, Capsule, Quad };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};  // cylinder/capsule: x = diameter, y = height (along local y); sphere: x = diameter
    Body body = Body::Solid;
    NavArea nav = NavArea::Blocking;
    unsigned navAgents = characters::kLandWalkers;  // which walkers bake it (characters::walkerBit)
    bool visible = true;  // drawn (an invisible blocker is solid but not drawn)
    Look look;
    bool made = false;    // already turned into engine components
};

// A light to be made by the materialiser.
class LightSpec : public Component {
public:
    enum class Type { Point, Spot, Directional };
    Type type = Type::Point;
    Vec3 color{0.9f, 0.75f, 0.5f};
    float intensity = 0.8f;
    float range = 10.0f;
    float spotAngle = 60.0f;
    bool flicker = false;
    bool made = false;
};

// Options shared by the primitives.
struct Opts {
    std::string tag = "Untagged";
    int layer = kDefault;
    Body body = Body::Solid;
    NavArea nav = NavArea::Blocking;
    unsigned navAgents = characters::kLandWalkers;
    bool visible = true;
    Look look = plaster();
    GameObject* parent = nullptr;  // null: the builder's current parent
    bool active = true;
};

// An opening in a wall, along the wall's run, from the floor (bottom) to the lintel (top).
struct Opening {
    float from, to;
    float bottom = 0.0f;
    float top = kDoorHeight;
};

struct Walls {
    std::vector<Opening> north, south, east, west;  // north = the z1 wall, east = the x1 wall
    bool skipNorth = false, skipSouth = false, skipEast = false, skipWest = false;
};

class Builder {
public:
    // Builds under `parent` (or at the scene root).
    explicit Builder(Scene& scene, GameObject* parent = nullptr);
    Scene& scene() const { return m_scene; }
    GameObject* parent() const { return m_parent; }
    // A builder for the children of `group`.
    Builder under(GameObject* group) const { return Builder(m_scene, group); }

    // An empty named object (a group), optionally at a position.
    GameObject* group(const std::string& name, Vec3 position = {0, 0, 0}, GameObject* parent = nullptr);
    // A named point: floor position and yaw in degrees (0 faces north, 90 east).
    GameObject* point(const std::string& name, Vec3 position, float yaw = 0, GameObject* parent = nullptr);

    // An axis-aligned box over world ranges.
    GameObject* box(const std::string& name, Range3 r, const Opts& o = {});
    // A box turned by yaw (degrees about y) around its centre; size in its own axes.
    GameObject* turnedBox(const std::string& name, Vec3 center, Vec3 size, Vec3 eulerDeg, const Opts& o = {});
    // A trigger volume on layer 2 (IgnoreRaycast), invisible, not baked.
    GameObject* trigger(const std::string& name, Range3 r, const std::string& tag = "Untagged",
                        GameObject* parent = nullptr);
    GameObject* sphereTrigger(const std::string& name, Vec3 center, float radius, const std::string& tag = "Untagged",
                              GameObject* parent = nullptr);
    // An upright cylinder standing on `base`.
    GameObject* cylinder(const std::string& name, Vec3 base, float radius, float height, const Opts& o = {});
    GameObject* sphere(const std::string& name, Vec3 center, float radius, const Opts& o = {});
    // A flat quad facing `normal` (visual only unless o.body says otherwise).
    GameObject* quad(const std::string& name, Vec3 center, Vec2 size, Vec3 eulerDeg, const Opts& o = {});

    // A floor slab covering the footprint with its top at `y`, tagged (default "floor"), walkable.
    // `golv`: the extra trigger slab "golv"/"golvVind" on layer 2 from 0.3 below to 0.05 above the top
    // (empty: none).
    GameObject* floor(const std::string& name, Span x, Span z, float y, const std::string& tag = "floor",
                      const std::string& golv = "golv", Look look = planks(), float thickness = kSlab);
    GameObject* ceiling(const std::string& name, Span x, Span z, float y, Look look = plaster());
    // A straight wall with its face running along x (at z = `at`) or along z (at x = `at`), centred on
    // the line, from the floor `y` up `height`, with openings cut along its run.
    void wallAlongX(const std::string& name, float at, Span x, float y, float height, float thick,
                    const std::vector<Opening>& openings, Look look = plaster(), const std::string& tag = "Untagged");
    void wallAlongZ(const std::string& name, float at, Span z, float y, float height, float thick,
                    const std::vector<Opening>& openings, Look look = plaster(), const std::string& tag = "Untagged");
    // A room: floor (with its golv slab), ceiling and four walls along the footprint's edges.
    // Exterior walls are named "HouseWallsPL2", interior ones "PL2_InnerwallPL2".
    GameObject* room(const std::string& id, Span x, Span z, float floorY, const Walls& walls = {},
                     float height = kClear, Look wallLook = plaster(), Look floorLook = planks(),
                     bool exterior = false);

    // A stair flight: one walkable ramp box (tagged "floor") from (zLow, yLow) to (zHigh, yHigh)
    // across x, 0.25 thick, plus `treads` visual treads. Works along z; `alongX` turns it.
    GameObject* ramp(const std::string& name, Span x, float zLow, float yLow, float zHigh, float yHigh,
                     int treads = 13, Look look = wood(), const std::string& tag = "floor");
    GameObject* rampAlongX(const std::string& name, Span z, float xLow, float yLow, float xHigh, float yHigh,
                           int treads = 0, Look look = gravel(), const std::string& tag = "grus");
    // A ladder: two rails tagged "ladder" at z = `z` over x, from y0 to y1, with rungs every 0.8.
    GameObject* ladder(const std::string& name, Span x, float z, float y0, float y1, Look look = wood());

    GameObject* light(const std::string& name, Vec3 position, Vec3 color = {0.9f, 0.75f, 0.5f},
                      float intensity = 0.8f, float range = 10.0f, bool flicker = false);

private:
    GameObject* make(const std::string& name, GameObject* parent);
    void wallPieces(const std::string& name, bool alongX, float at, Span run, float y, float height, float thick,
                    const std::vector<Opening>& openings, Look look, const std::string& tag);

    Scene& m_scene;
    GameObject* m_parent;
};

// ---- Options and small pieces the area files share ------------------------------------------------
// (Area files use these names as they are: a file-local copy of one of them would clash with it.)

// Solid; `nav` says how the navigation bake treats it.
Opts solid(Look l, const std::string& tag = "Untagged", NavArea nav = NavArea::Blocking, int layer = kDefault);
// A prop: solid, but left to avoidance rather than cut into the navigation mesh.
Opts prop(Look l, const std::string& tag = "Untagged", bool active = true);
// Drawn only: no collider, no part in the navigation mesh.
Opts visual(Look l, const std::string& tag = "Untagged");
// The same options for an object that starts hidden.
Opts hidden(Opts o);
// Hides an object already built.
GameObject* hidden(GameObject* g);
// Navigation-only geometry: keeps the enemies' mesh off a place without touching play.
Opts notWalkable();
// A look darkened by `k` (alpha kept): the same material in a darker place.
Look dim(Look l, float k);

// A box of the given size centred on a point.
Range3 around(Vec3 c, Vec3 size);
// A door-high opening, and a window from 2.5 to 5 above the floor.
Opening doorway(float from, float to);
Opening windowAt(float from, float to);

// A shape on `g` in its local space; the object takes the options' tag, layer and active state.
Shape* shapeOn(GameObject* g, Shape::Kind kind, Vec3 center, Vec3 size, const Opts& o);
// One more box shape on an object that is not turned, given in world ranges; the object keeps its
// origin (so a door object stays at its hinge with its leaf offset from it) and its tag and layer.
Shape* addBox(GameObject* g, Range3 r, const Opts& o);
// A named object at `pivot` whose shape is the box `r` (a leaf, a lid, a lever): what a ray hits is
// the object that carries the name and the tag, and turning it about its origin swings the leaf.
GameObject* pivoted(Builder& b, const std::string& name, Vec3 pivot, Range3 r, const Opts& o);
// A cylinder lying along an axis given by Euler angles (a cylinder's own axis is local y).
GameObject* turnedCylinder(Builder& b, const std::string& name, Vec3 center, float radius, float length,
                           Vec3 eulerDeg, const Opts& o);
// A hollow upright ring (well rim, shaft lining, barrel staves) made of `n` boxes.
void ring(Builder& b, const std::string& name, Vec3 base, float rInner, float rOuter, float height, int n,
          const Opts& o);

// Turns every Shape and LightSpec of the scene not yet made into engine components (it may run again
// after more scene content was added).
void materialise(Engine& engine);

}  // namespace moat::house

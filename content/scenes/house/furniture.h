#pragma once
// Furniture and fittings shared by the house's area files: doors and hatches at their hinges,
// drawers, beds with the clear space under them, coffins, wardrobes, tables, shelves, counters,
// rugs, railings, windows, item placeholders and the invisible navigation modifiers.
//
// Moving parts (doors, hatches, lids, drawers) are ONE object standing at their pivot whose Shape is
// offset from it (Shape::center), so the object a ray hits is the object that carries the name, the
// tag and the clips, and turning the object about its own origin swings the leaf about the hinge.
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/house/vocab.h"

namespace moat::house {

// A compass direction on the floor plan (north = +z, east = +x).
enum class Dir { North, East, South, West };
Vec3 dirVector(Dir d);
// The yaw that turns local +x to run toward `d` (so a leaf built along local +x runs that way).
float yawRunning(Dir d);

// A box in the local space of `parent`: centre and size in the parent's axes.
GameObject* localBox(Builder& b, const std::string& name, GameObject* parent, Vec3 center, Vec3 size,
                     const Opts& o = {});
// The local size a box needs under rotation `q` to cover the axis-aligned world size `world`
// (exact for rotations by multiples of 90 degrees).
Vec3 localSizeFor(const Quat& q, Vec3 world);

// ---- Doors, hatches, lids ---------------------------------------------------------------------

inline constexpr float kDoorLeafWidth = 2.3f;  // a standard leaf, in a 2.4 opening
struct DoorSpec {
    Vec3 hinge;                    // foot of the hinge line (world)
    Dir run = Dir::East;           // the way the closed leaf runs from the hinge
    std::string tag = "innerdoorclosed";
    float width = kDoorLeafWidth, height = 4.9f, thick = 0.15f;
    float bottom = 0.02f;          // gap under the leaf
    Look look = wood({0.36f, 0.24f, 0.16f, 1});
    // None: enemies open it, so the navigation mesh is baked through the doorway. Blocking: they
    // never do (wardrobes, hatches, latch doors).
    NavArea nav = NavArea::None;
    int layer = kDefault;
    // Adds the invisible NotWalkable box over the doorway, for doors whose way must not be baked.
    bool notBaked = false;
};
// The door object: at the hinge, turned so local +x runs along the leaf; its Shape is the leaf.
GameObject* door(Builder& b, const std::string& name, const DoorSpec& d);

// ---- Drawers ----------------------------------------------------------------------------------

// A drawer: a holder named for the field (`holder`, e.g. "loda4") at the closed drawer, holding the
// moving drawer object (`movingName`, tagged `tag`, its Shape the front board) with bottom, back and
// sides as children, so whatever lies in the drawer rests on its bottom board.
// `r` is the drawer's closed box; `front` the face the player pulls.
GameObject* drawer(Builder& b, const std::string& holder, Range3 r, Dir front, const std::string& tag,
                   const std::string& movingName = "Loda", Look look = wood({0.40f, 0.27f, 0.18f, 1}));

// ---- Beds, coffins, wardrobes ----------------------------------------------------------------

struct BedSpec {
    Span x, z;                     // frame footprint
    float floor = kGround;
    Dir head = Dir::South;         // the headboard end
    float clear = 1.0f;            // free height under the frame
    float mattressTop = 1.9f;      // above the floor; the mattress is tagged "soundNoBrimla"
    Look frame = wood({0.32f, 0.21f, 0.14f, 1});
    Look sheet = fabric({0.30f, 0.27f, 0.22f, 1});  // worn, greyed linen over the mattress
};
// A bed on four corner legs with nothing under the frame but air (the bed camera lives there).
GameObject* bed(Builder& b, const std::string& name, const BedSpec& s);

struct CoffinSpec {
    Vec3 center;                   // floor point under the coffin's centre
    bool alongZ = true;            // long axis
    bool headAtHigh = true;        // the head end at the high end of the long axis
    float width = 2.2f, length = 5.2f, top = 1.5f, depth = 0.9f;
    Look look = wood({0.22f, 0.15f, 0.11f, 1});
    std::string lidName = "CoffinLid";  // empty: an open coffin
};
struct Coffin {
    GameObject* group;
    GameObject* lid;               // pivoted on the head end's top edge; null without a lid
};
// A coffin box on two trestles, open inside, its lid hinged at the head end.
Coffin coffin(Builder& b, const std::string& name, const CoffinSpec& s);

struct WardrobeSpec {
    Span x, z;
    float floor = kGround;
    Dir doorFace = Dir::South;     // the face the door is on
    float height = 5.8f;
    std::string doorTag = "gardeclosed";
    Look look = wood({0.30f, 0.20f, 0.13f, 1});
};
struct Wardrobe {
    GameObject* body;              // the carcass group
    GameObject* door;              // at its hinge, tagged doorTag
    GameObject* inside;            // the "gardeTrigger" volume
};
// A walk-in wardrobe: back, sides and top, one door across the open face, a gardeTrigger inside.
Wardrobe wardrobe(Builder& b, const std::string& bodyName, const std::string& doorName, const WardrobeSpec& s);

// ---- Tables, shelves, counters, rugs ------------------------------------------------------------

// A table (or desk, nightstand, bench) on four legs with its top at `top` above the floor.
GameObject* table(Builder& b, const std::string& name, Span x, Span z, float floor, float top,
                  Look look = wood({0.38f, 0.25f, 0.16f, 1}));
// A shelf unit open toward `open`: back, two sides and `boards` boards, the highest at `height`.
GameObject* shelf(Builder& b, const std::string& name, Span x, Span z, float floor, float height, int boards,
                  Dir open, Look look = wood({0.34f, 0.22f, 0.15f, 1}));
// A solid block (counter, sideboard, chest) with a worktop of its own look.
GameObject* counter(Builder& b, const std::string& name, Span x, Span z, float floor, float top,
                    Look body = wood({0.30f, 0.22f, 0.16f, 1}), Look worktop = wood({0.42f, 0.30f, 0.20f, 1}));
// A rug: a 0.02-thick walkable box tagged "matta" (dropped things land silently on it).
GameObject* rug(Builder& b, const std::string& name, Span x, Span z, float floor,
                Look look = fabric({0.36f, 0.14f, 0.12f, 1}));

// ---- Railings, windows, navigation -----------------------------------------------------------

// A railing along x (at z) or along z (at x), `height` high from `floor`: an invisible solid blocker
// on layer 13 (it stops bodies, not sight) under a visible top rail and balusters.
void railingAlongX(Builder& b, const std::string& name, float z, Span x, float floor, float height = 2.4f);
void railingAlongZ(Builder& b, const std::string& name, float x, Span z, float floor, float height = 2.4f);
// A pane of glass on layer 13 filling a window opening, and a sill board inside.
void windowPane(Builder& b, const std::string& name, Range3 glassBox, Range3 sill);
// An invisible navigation-only box marking the floor under it as not walkable for the enemies.
GameObject* noNav(Builder& b, const std::string& name, Span x, Span z, float floor, float height = 2.0f);

// ---- Stairs -----------------------------------------------------------------------------------

// The "golv" trigger slab along a stair ramp built by Builder::ramp with the same ends, as a child
// of the stair group.
GameObject* stairGolv(Builder& b, GameObject* stair, Span x, float zLow, float yLow, float zHigh, float yHigh);
// A banister along a flight at world x: an invisible layer-13 blocker `height` over the treads,
// a visible hand rail and balusters.
void stairRail(Builder& b, const std::string& name, float x, float zLow, float yLow, float zHigh, float yHigh,
               float height = 2.4f);

// ---- Shared groups -----------------------------------------------------------------------------

// A group that several area files fill (e.g. "KnarrGolv"): found by name, or made at the scene root.
GameObject* sharedGroup(Builder& b, const std::string& name);

// ---- Items and small props ---------------------------------------------------------------------

// An item placeholder lying on a surface point: a small solid box named and tagged as the item.
GameObject* item(Builder& b, const std::string& name, const std::string& tag, Vec3 surface, Vec3 size,
                 Look look, bool active = true);

// One hidden place of a random placer (RandomKeyPlace, RandomDunkPlace, ...): the placer is a shared
// group, the place a hidden child at `at` holding the item placeholder.
GameObject* randomPlace(Builder& b, const std::string& placer, const std::string& place, Vec3 at,
                        const std::string& itemName, const std::string& itemTag, Vec3 size, Look look);
// The car key's places (RandomKeyPlace, item "CarKey").
GameObject* carKeyPlace(Builder& b, const std::string& place, Vec3 at);

// ---- Day layouts of the cellar and the grounds ---------------------------------------------------

// An item the layouts place: its name, its tag and the size of its placeholder.
struct Item {
    const char* name;
    const char* tag;
    Vec3 size;
};
inline const Item kTeddy{"Teddy", "teddy", {0.8f, 1.1f, 0.6f}};
inline const Item kCoconut{"Coconut", "coconut", {0.45f, 0.45f, 0.45f}};
inline const Item kMatches{"Matches", "matches", {0.3f, 0.1f, 0.2f}};
inline const Item kFirewood{"Firewood", "firewood", {1.4f, 0.3f, 0.4f}};
inline const Item kVase1{"Vase1", "vas", {0.5f, 0.9f, 0.5f}};
inline const Item kVase2{"Vase2", "vas2", {0.5f, 0.9f, 0.5f}};
inline const Item kPlank{"Planka", "planka", {0.6f, 0.15f, 4.0f}};
inline const Item kSlingshot{"Slingshot", "slingshot", {0.4f, 0.1f, 0.6f}};
inline const Item kWellCrank{"WellCrank", "wellcrank", {0.9f, 0.12f, 0.12f}};
inline const Item kFuelCan{"FuelCan", "fuelcan", {0.6f, 1.0f, 0.35f}};
inline const Item kCrowbar{"Crowbar", "crowbar", {0.12f, 2.2f, 0.12f}};
inline const Item kPadlockKey{"PadlockKey", "padlockkey", {0.35f, 0.08f, 0.12f}};
inline const Item kWeaponKey{"WeaponKey", "weaponkey", {0.35f, 0.08f, 0.12f}};

// The placeholders' look.
Look itemLook();
// The item's placeholder lying centred on a surface point, named and tagged as the item: a coconut
// is a ball, a vase a cylinder, anything else a box.
GameObject* placeItem(Builder& b, const Item& it, Vec3 spot, bool active = true);
// One hidden place of a random placer holding the item's placeholder (as randomPlace above).
GameObject* randomPlace(Builder& b, const std::string& placer, const std::string& place, Vec3 at, const Item& it);
// A hidden layout group: the new day shows the day's groups.
GameObject* layoutGroup(Builder& b, const std::string& name, const std::vector<std::pair<Item, Vec3>>& items);

}  // namespace moat::house

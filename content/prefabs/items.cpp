/*
 * Turns an item's name into something that can be seen and dropped. The catalogue gives each item
 * its tag, template name, box size and landing sound, and a second table gives the coloured
 * primitives it is drawn with. buildModel fits those primitives to a given box; dropTemplate wraps
 * such a model in a rigid body with a collider of the same size and a trigger that hears the
 * landing. Both tables are built on first use and never change afterwards, so pointers into them
 * stay valid. A new item needs a row in both tables under the same name.
 */
#include "content/prefabs/items.h"

#include <string>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "game/core/noise.h"
#include "game/items/hand_object_falls.h"

namespace moat::items {

namespace {

// One primitive of a model, in the model's unit box (each axis -0.5..0.5). Sizes are the part's
// extent along its own axes: for a cylinder x and z are the diameter and y the length.
struct Part {
    const char* mesh;
    Vec3 center;
    Vec3 size;
    Vec3 turn;  // Euler degrees
    Vec4 color;
};

// Parts are written in proportions, not in world units: buildModel stretches the unit box to the
// item's real size, so a part that looks squashed here may come out round.
struct Model {
    int longAxis;  // 0 x, 1 y, 2 z: the axis laid along the longest side of the box it fills
    std::vector<Part> parts;
};

constexpr Vec3 kNone{0, 0, 0};
// A part's size is read before its turn, so under this turn y becomes the length along the model's
// z and z becomes the height. A firewood log of {0.48, 1.0, 0.48} is 1.0 long from back to front.
constexpr Vec3 kAlongZ{90, 0, 0};  // a cylinder lying along z

constexpr Vec4 kBlack{0.04f, 0.04f, 0.04f, 1};
constexpr Vec4 kBrass{0.80f, 0.66f, 0.30f, 1};
constexpr Vec4 kIron{0.42f, 0.43f, 0.45f, 1};
constexpr Vec4 kDarkIron{0.20f, 0.20f, 0.22f, 1};
constexpr Vec4 kWood{0.52f, 0.36f, 0.20f, 1};
constexpr Vec4 kDarkWood{0.34f, 0.22f, 0.12f, 1};
constexpr Vec4 kPaleWood{0.78f, 0.64f, 0.44f, 1};

// The foot ends at -0.46 - 0.04 = -0.5 and the rim at 0.45 + 0.05 = 0.5, so the vase fills its box
// from bottom to top. The band is 1.01 wide against the belly's 1.0, which keeps it just outside
// the glaze instead of hidden in it.
Model vase(Vec4 glaze, Vec4 band) {
    return {1,
            {{"sphere", {0, -0.15f, 0}, {1.0f, 0.7f, 1.0f}, kNone, glaze},
             {"cylinder", {0, -0.46f, 0}, {0.55f, 0.08f, 0.55f}, kNone, glaze},
             {"cylinder", {0, 0.22f, 0}, {0.42f, 0.42f, 0.42f}, kNone, glaze},
             {"cylinder", {0, 0.45f, 0}, {0.6f, 0.1f, 0.6f}, kNone, glaze},
             {"cylinder", {0, -0.12f, 0}, {1.01f, 0.09f, 1.01f}, kNone, band}}};
}

// The key lies flat, its thickness along y. In the catalogue's 0.15 by 0.35 box the bow measures
// 0.9 * 0.15 = 0.135 by 0.38 * 0.35 = 0.133, so it looks round; another box shape would make it
// oval. The hole is not cut out: it is a darker cylinder, 1.05 tall against 1.0, that shows on
// both faces.
Model key(Vec4 metal) {
    const Vec4 hole{metal.x * 0.35f, metal.y * 0.35f, metal.z * 0.35f, 1};
    return {2,
            {{"cylinder", {0, 0, -0.3f}, {0.9f, 1.0f, 0.38f}, kNone, metal},
             {"cylinder", {0, 0, -0.3f}, {0.4f, 1.05f, 0.17f}, kNone, hole},
             {"box", {0, 0, 0.12f}, {0.22f, 0.8f, 0.56f}, kNone, metal},
             {"box", {0.2f, 0, 0.37f}, {0.3f, 0.8f, 0.1f}, kNone, metal},
             {"box", {0.16f, 0, 0.23f}, {0.22f, 0.8f, 0.07f}, kNone, metal}}};
}

// The face looks along +z. Small parts are centred on or near the surface of the larger ones so
// that they stick out: the snout ends at 0.22 + 0.06 = 0.28, just where the nose has its centre.
Model teddy() {
    const Vec4 fur{0.55f, 0.38f, 0.22f, 1}, pale{0.78f, 0.62f, 0.45f, 1};
    return {1,
            {{"sphere", {0, -0.18f, 0}, {0.7f, 0.55f, 0.55f}, kNone, fur},
             {"sphere", {0, -0.16f, 0.18f}, {0.42f, 0.36f, 0.2f}, kNone, pale},
             {"sphere", {0, 0.2f, 0.02f}, {0.5f, 0.42f, 0.45f}, kNone, fur},
             {"sphere", {-0.19f, 0.4f, 0}, {0.17f, 0.17f, 0.1f}, kNone, fur},
             {"sphere", {0.19f, 0.4f, 0}, {0.17f, 0.17f, 0.1f}, kNone, fur},
             {"sphere", {0, 0.15f, 0.22f}, {0.2f, 0.15f, 0.12f}, kNone, pale},
             {"sphere", {0, 0.18f, 0.28f}, {0.07f, 0.05f, 0.05f}, kNone, kBlack},
             {"sphere", {-0.09f, 0.27f, 0.2f}, {0.06f, 0.06f, 0.04f}, kNone, kBlack},
             {"sphere", {0.09f, 0.27f, 0.2f}, {0.06f, 0.06f, 0.04f}, kNone, kBlack},
             {"sphere", {-0.36f, -0.1f, 0.05f}, {0.2f, 0.38f, 0.22f}, {0, 0, -20}, fur},
             {"sphere", {0.36f, -0.1f, 0.05f}, {0.2f, 0.38f, 0.22f}, {0, 0, 20}, fur},
             {"sphere", {-0.2f, -0.38f, 0.18f}, {0.24f, 0.24f, 0.32f}, kNone, fur},
             {"sphere", {0.2f, -0.38f, 0.18f}, {0.24f, 0.24f, 0.32f}, kNone, fur}}};
}

// The caps start at 0.4 - 0.09 = 0.31, inside the body that ends at 0.35, so no gap shows between
// them. The red ring is 0.8 wide against 0.78 to stay visible.
Model gatefuse() {
    const Vec4 ceramic{0.88f, 0.86f, 0.80f, 1};
    return {1,
            {{"cylinder", {0, 0, 0}, {0.78f, 0.7f, 0.78f}, kNone, ceramic},
             {"cylinder", {0, 0, 0}, {0.8f, 0.08f, 0.8f}, kNone, {0.75f, 0.12f, 0.10f, 1}},
             {"cylinder", {0, 0.4f, 0}, {0.9f, 0.18f, 0.9f}, kNone, kBrass},
             {"cylinder", {0, -0.4f, 0}, {0.9f, 0.18f, 0.9f}, kNone, kBrass}}};
}

// The long side is z here, while the catalogue's box for the matches is longest along x, so
// buildModel has to turn this model a quarter to fit.
Model matches() {
    return {2,
            {{"box", {0, -0.05f, 0}, {0.9f, 0.8f, 1.0f}, kNone, {0.78f, 0.18f, 0.12f, 1}},
             {"box", {-0.46f, -0.05f, 0}, {0.04f, 0.6f, 0.94f}, kNone, {0.30f, 0.20f, 0.14f, 1}},
             {"box", {0.46f, -0.05f, 0}, {0.04f, 0.6f, 0.94f}, kNone, {0.30f, 0.20f, 0.14f, 1}},
             {"box", {0, 0.36f, 0}, {0.6f, 0.04f, 0.6f}, kNone, {0.92f, 0.80f, 0.25f, 1}}}};
}

// The pale discs are the sawn ends. They are centred at z 0.5, where all three logs end, so half
// of each disc's 0.02 thickness stands out in front. The upper log is shorter but shifted: 0.03 +
// 0.47 = 0.5. The back ends have no discs.
Model firewood() {
    return {2,
            {{"cylinder", {-0.25f, -0.25f, 0}, {0.48f, 1.0f, 0.48f}, kAlongZ, kDarkWood},
             {"cylinder", {0.25f, -0.25f, 0}, {0.48f, 1.0f, 0.48f}, kAlongZ, kDarkWood},
             {"cylinder", {0, 0.22f, 0.03f}, {0.5f, 0.94f, 0.5f}, kAlongZ, kDarkWood},
             {"cylinder", {-0.25f, -0.25f, 0.5f}, {0.4f, 0.02f, 0.4f}, kAlongZ, kPaleWood},
             {"cylinder", {0.25f, -0.25f, 0.5f}, {0.4f, 0.02f, 0.4f}, kAlongZ, kPaleWood},
             {"cylinder", {0, 0.22f, 0.5f}, {0.42f, 0.02f, 0.42f}, kAlongZ, kPaleWood}}};
}

Model bridgecrank() {
    return {2,
            {{"box", {0, 0, -0.46f}, {0.32f, 0.32f, 0.08f}, kNone, kDarkIron},
             {"cylinder", {0, 0, -0.1f}, {0.24f, 0.72f, 0.24f}, kAlongZ, kIron},
             {"box", {0.2f, 0, 0.3f}, {0.62f, 0.22f, 0.14f}, kNone, kIron},
             {"cylinder", {0.42f, 0, 0.42f}, {0.18f, 0.2f, 0.18f}, kAlongZ, kWood}}};
}

// The well's crank: a square socket, a long iron arm bent at the end into a wooden grip.
Model wellcrank() {
    return {2,
            {{"box", {0, 0, -0.44f}, {0.3f, 0.3f, 0.12f}, kNone, kDarkIron},
             {"cylinder", {0, 0, -0.05f}, {0.14f, 0.8f, 0.14f}, kAlongZ, kIron},
             {"box", {0.2f, 0, 0.36f}, {0.5f, 0.14f, 0.14f}, kNone, kIron},
             {"cylinder", {0.42f, 0, 0.44f}, {0.18f, 0.22f, 0.18f}, kAlongZ, kWood}}};
}

// The car's battery: a black case with two terminals and a handle.
Model carbattery() {
    return {0,
            {{"box", {0, -0.1f, 0}, {1.0f, 0.8f, 0.7f}, kNone, kBlack},
             {"cylinder", {-0.3f, 0.35f, 0}, {0.14f, 0.2f, 0.14f}, kNone, {0.6f, 0.1f, 0.08f, 1}},
             {"cylinder", {0.3f, 0.35f, 0}, {0.14f, 0.2f, 0.14f}, kNone, kIron},
             {"box", {0, 0.42f, 0}, {0.5f, 0.06f, 0.08f}, kNone, kDarkIron}}};
}

// The engine cover: a painted metal lid with its ribs.
Model topplock() {
    const Vec4 paint{0.22f, 0.28f, 0.24f, 1};
    return {0,
            {{"box", {0, 0, 0}, {1.0f, 0.5f, 1.0f}, kNone, paint},
             {"box", {0, 0.3f, -0.25f}, {0.9f, 0.12f, 0.12f}, kNone, kDarkIron},
             {"box", {0, 0.3f, 0.25f}, {0.9f, 0.12f, 0.12f}, kNone, kDarkIron}}};
}

// A spark plug: a white porcelain body, a hex nut and the electrode.
Model sparkplug() {
    return {1,
            {{"cylinder", {0, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, kNone, {0.85f, 0.84f, 0.80f, 1}},
             {"cylinder", {0, -0.12f, 0}, {0.8f, 0.2f, 0.8f}, kNone, kIron},
             {"cylinder", {0, -0.36f, 0}, {0.35f, 0.3f, 0.35f}, kNone, kDarkIron}}};
}

// A red fuel can with its spout.
Model fuelcan() {
    const Vec4 red{0.62f, 0.10f, 0.07f, 1};
    return {1,
            {{"box", {0, -0.1f, 0}, {1.0f, 0.8f, 0.6f}, kNone, red},
             {"box", {0, 0.38f, 0.1f}, {0.5f, 0.12f, 0.12f}, kNone, red},
             {"cylinder", {-0.32f, 0.38f, -0.15f}, {0.14f, 0.24f, 0.14f}, kNone, kDarkIron}}};
}

// The crowbar: a long iron bar, hooked at one end.
Model crowbar() {
    return {1,
            {{"cylinder", {0, 0, 0}, {0.3f, 0.9f, 0.3f}, kNone, {0.55f, 0.18f, 0.12f, 1}},
             {"box", {0.12f, 0.45f, 0}, {0.5f, 0.08f, 0.3f}, kNone, {0.55f, 0.18f, 0.12f, 1}}}};
}

// The knots look odd in numbers because the box is so long and thin: {0.06, 0.2, 0.01} in a box of
// 0.45 by 0.1 by 3.0 becomes 0.027 by 0.02 by 0.03, nearly round. Grain and knots are centred on
// the top face at y 0.5, so only their upper half shows.
Model planka() {
    const Vec4 grain{0.40f, 0.28f, 0.16f, 1};
    return {2,
            {{"box", {0, 0, 0}, {1, 1, 1}, kNone, {0.60f, 0.45f, 0.28f, 1}},
             {"box", {-0.22f, 0.5f, 0}, {0.03f, 0.03f, 0.97f}, kNone, grain},
             {"box", {0.18f, 0.5f, 0.05f}, {0.03f, 0.03f, 0.85f}, kNone, grain},
             {"sphere", {-0.3f, 0.5f, 0.46f}, {0.06f, 0.2f, 0.01f}, kNone, kDarkIron},
             {"sphere", {0.3f, 0.5f, 0.46f}, {0.06f, 0.2f, 0.01f}, kNone, kDarkIron},
             {"sphere", {-0.3f, 0.5f, -0.46f}, {0.06f, 0.2f, 0.01f}, kNone, kDarkIron},
             {"sphere", {0.3f, 0.5f, -0.46f}, {0.06f, 0.2f, 0.01f}, kNone, kDarkIron}}};
}

// The stock is at -z and the muzzles at +z. The barrels are 0.28 wide with centres at -0.14 and
// 0.14, so they touch in the middle.
Model shotgun() {
    return {2,
            {{"box", {0, -0.12f, -0.34f}, {0.5f, 0.75f, 0.32f}, kNone, kWood},
             {"box", {0, 0.02f, -0.12f}, {0.4f, 0.5f, 0.14f}, kNone, kWood},
             {"box", {0, 0.15f, 0.0f}, {0.62f, 0.5f, 0.14f}, kNone, kDarkIron},
             {"box", {0, 0.0f, 0.2f}, {0.45f, 0.28f, 0.28f}, kNone, kWood},
             {"cylinder", {-0.14f, 0.28f, 0.27f}, {0.28f, 0.46f, 0.28f}, kAlongZ, kDarkIron},
             {"cylinder", {0.14f, 0.28f, 0.27f}, {0.28f, 0.46f, 0.28f}, kAlongZ, kDarkIron},
             {"box", {0, -0.16f, -0.02f}, {0.12f, 0.16f, 0.08f}, kNone, kDarkIron}}};
}

// The prongs are turned in the unit box before it is stretched, so the angle changes with the box:
// 25 degrees comes out near 17 in the catalogue's box, 0.4 wide and 0.6 long.
Model slingshot() {
    const Vec4 rubber{0.62f, 0.30f, 0.20f, 1};
    return {2,
            {{"cylinder", {0, 0, -0.22f}, {0.24f, 0.56f, 0.24f}, kAlongZ, kWood},
             {"box", {-0.16f, 0, 0.2f}, {0.12f, 0.8f, 0.5f}, {0, -25, 0}, kWood},
             {"box", {0.16f, 0, 0.2f}, {0.12f, 0.8f, 0.5f}, {0, 25, 0}, kWood},
             {"box", {0, 0, 0.44f}, {0.7f, 0.3f, 0.03f}, kNone, rubber},
             {"box", {0, 0, 0.47f}, {0.18f, 0.5f, 0.05f}, kNone, {0.35f, 0.22f, 0.14f, 1}}}};
}

Model gencable() {
    return {2,
            {{"cylinder", {0, 0, -0.12f}, {1.0f, 0.7f, 0.76f}, kNone, {0.08f, 0.08f, 0.08f, 1}},
             {"cylinder", {0, 0, -0.12f}, {0.46f, 0.72f, 0.34f}, kNone, {0.22f, 0.22f, 0.22f, 1}},
             {"box", {0, 0, 0.2f}, {0.08f, 0.3f, 0.22f}, kNone, {0.08f, 0.08f, 0.08f, 1}},
             {"box", {0, 0, 0.36f}, {0.28f, 0.5f, 0.18f}, kNone, {0.85f, 0.45f, 0.12f, 1}},
             {"box", {-0.06f, 0, 0.48f}, {0.05f, 0.2f, 0.05f}, kNone, kBrass},
             {"box", {0.06f, 0, 0.48f}, {0.05f, 0.2f, 0.05f}, kNone, kBrass}}};
}

Model coconut() {
    const Vec4 shell{0.36f, 0.24f, 0.14f, 1}, fibre{0.28f, 0.19f, 0.11f, 1};
    return {1,
            {{"sphere", {0, 0, 0}, {1, 1, 1}, kNone, shell},
             {"sphere", {0, 0.04f, 0}, {0.96f, 0.96f, 1.01f}, {0, 35, 0}, fibre},
             {"sphere", {-0.1f, 0.46f, 0.06f}, {0.09f, 0.04f, 0.09f}, kNone, kBlack},
             {"sphere", {0.1f, 0.46f, 0.06f}, {0.09f, 0.04f, 0.09f}, kNone, kBlack},
             {"sphere", {0, 0.46f, -0.1f}, {0.09f, 0.04f, 0.09f}, kNone, kBlack}}};
}

// Looks the name up exactly and returns null for one without a model. Several items share a
// builder and differ only in colour, such as the keys and the two vases.
const Model* modelOf(std::string_view item) {
    static const std::vector<std::pair<std::string_view, Model>> models{
        {"gatefuse", gatefuse()},
        {"shotgun", shotgun()},
        {"teddy", teddy()},
        {"matches", matches()},
        {"firewood", firewood()},
        {"bridgecrank", bridgecrank()},
        {"planka", planka()},
        {"safekey", key(kBrass)},
        {"slingshot", slingshot()},
        {"vas", vase({0.28f, 0.40f, 0.72f, 1}, {0.88f, 0.88f, 0.82f, 1})},
        {"vas2", vase({0.72f, 0.38f, 0.28f, 1}, {0.25f, 0.14f, 0.10f, 1})},
        {"shedkey", key(kIron)},
        {"padlockkey", key({0.66f, 0.48f, 0.28f, 1})},
        {"gencable", gencable()},
        {"coconut", coconut()},
        {"weaponkey", key({0.30f, 0.34f, 0.38f, 1})},
        {"wellcrank", wellcrank()},
        {"carbattery", carbattery()},
        {"topplock", topplock()},
        {"sparkplug", sparkplug()},
        {"fuelcan", fuelcan()},
        {"crowbar", crowbar()},
    };
    // The loop binds by reference, so the address returned is that of the entry in the static
    // table and not of a copy that ends with the loop.
    for (const auto& [name, m] : models)
        if (name == item) return &m;
    return nullptr;
}

// The mesh's own extent: the unit cylinder is 2 long.
Vec3 meshScale(std::string_view mesh, Vec3 size) {
    // A cylinder part with size y 1.0 gets scale 0.5, and 2 * 0.5 gives the 1.0 asked for. Other
    // meshes take their size as the scale.
    if (mesh == "cylinder") return {size.x, size.y * 0.5f, size.z};
    return size;
}

// Ties go to x first, then y. A cube of 0.45 therefore gives 0, whatever axis the model calls
// long, which is why buildModel checks for near ties afterwards.
int longest(Vec3 v) {
    if (v.x >= v.y && v.x >= v.z) return 0;
    return v.y >= v.z ? 1 : 2;
}

// The turn that lays axis `from` of the model along axis `to` of the box.
Quat layAlong(int from, int to) {
    if (from == to) return kIdentity;
    if (from == 1 && to == 2) return euler(90, 0, 0);   // up comes to face forward
    if (from == 2 && to == 1) return euler(-90, 0, 0);  // forward comes to point up
    if ((from == 0 && to == 1) || (from == 1 && to == 0)) return euler(0, 0, 90);
    return euler(0, 90, 0);
}

}  // namespace

// The size does three jobs: it is the box the model fills, the collider of the dropped item and
// the base of its landing trigger. Changing it changes how the item looks and how it lies on the
// floor.
const std::vector<ItemSpec>& catalogue() {
    static const std::vector<ItemSpec> c{
        {"gatefuse", "gatefuse", "GateFuse", {0.3f, 0.9f, 0.3f}, "crash_metal"},
        {"shotgun", "shotgun", "Shotgun", {0.3f, 0.18f, 2.0f}, "crash_metal"},
        {"teddy", "teddy", "Teddy", {0.7f, 0.9f, 0.5f}, "thud_soft"},
        {"matches", "matches", "Matches", {0.3f, 0.1f, 0.2f}, "thud_soft"},
        {"firewood", "firewood", "Firewood", {0.5f, 0.45f, 1.2f}, "thud_heavy"},
        {"bridgecrank", "bridgecrank", "BridgeCrank", {0.5f, 0.2f, 0.7f}, "crash_metal"},
        {"planka", "planka", "Planka", {0.45f, 0.1f, 3.0f}, "thud_heavy"},
        {"safekey", "safekey", "SafeKey", {0.15f, 0.06f, 0.35f}, "crash_metal"},
        {"slingshot", "slingshot", "Slingshot", {0.4f, 0.1f, 0.6f}, "thud_soft"},
        {"vas", "vas", "Vase1", {0.5f, 0.9f, 0.5f}, "thud_heavy"},
        {"vas2", "vas2", "Vase2", {0.5f, 0.9f, 0.5f}, "thud_heavy"},
        {"shedkey", "shedkey", "ShedKey", {0.15f, 0.06f, 0.35f}, "crash_metal"},
        {"padlockkey", "padlockkey", "PadlockKey", {0.15f, 0.06f, 0.35f}, "crash_metal"},
        {"gencable", "generatorcable", "GeneratorCable", {0.4f, 0.15f, 0.5f}, "thud_soft"},
        {"coconut", "coconut", "Coconut", {0.45f, 0.45f, 0.45f}, "thud_heavy"},
        {"weaponkey", "weaponkey", "WeaponKey", {0.15f, 0.06f, 0.35f}, "crash_metal"},
        {"wellcrank", "wellcrank", "WellCrank", {0.3f, 0.3f, 1.0f}, "crash_metal"},
        {"carbattery", "carbattery", "CarBattery", {0.8f, 0.6f, 0.5f}, "thud_heavy"},
        {"topplock", "topplock", "EngineCover", {1.4f, 0.3f, 1.0f}, "crash_metal"},
        {"sparkplug", "sparkplug", "SparkPlug", {0.12f, 0.35f, 0.12f}, "crash_metal"},
        {"fuelcan", "fuelcan", "FuelCan", {0.5f, 0.7f, 0.35f}, "crash_metal"},
        {"crowbar", "crowbar", "Crowbar", {0.12f, 2.2f, 0.12f}, "crash_metal"},
    };
    return c;
}

// Returns a pointer into the static catalogue, or null for an unknown name, so callers must check
// it and must not free it.
const ItemSpec* spec(std::string_view item) {
    for (const ItemSpec& s : catalogue())
        if (s.item == item) return &s;
    return nullptr;
}

// Item name and tag are not interchangeable: the generator cable is "gencable" by item but
// "generatorcable" by tag, so a tag has to be looked up here and not through spec.
const ItemSpec* specByTag(std::string_view tag) {
    for (const ItemSpec& s : catalogue())
        if (s.tag == tag) return &s;
    return nullptr;
}

GameObject* buildModel(Scene& scene, std::string_view item, GameObject* parent, Vec3 size, float glow) {
    const Model* m = modelOf(item);
    // Checked before anything is created, so an unknown name leaves no empty object in the scene.
    if (!m) return nullptr;
    Scene::BuildScope scope(scene);
    GameObject* root = scene.createObject(std::string(item) + "Model", parent ? &parent->transform() : nullptr);
    const int from = m->longAxis;
    // A box about as long one way as another keeps the model upright (a coconut, a vase).
    int to = longest(size);
    // Within 5 percent of the longest side the model keeps its own axis. For the coconut longest
    // gives x, but 0.45 >= 0.45 * 0.95 holds, so it stays upright. For the matches z is 0.2
    // against 0.3 * 0.95 = 0.285, so they are turned to lie along x.
    if (size[from] >= size[to] * 0.95f) to = from;
    Vec3 scale = size;
    // Scale applies along the model's axes before the rotation, so the two sides that trade places
    // must be swapped first. The matches' {0.3, 0.1, 0.2} becomes {0.2, 0.1, 0.3}, and the quarter
    // turn about y brings it back to the box asked for.
    if (from != to) std::swap(scale[from], scale[to]);
    root->transform().setLocalRotation(layAlong(from, to));
    root->transform().setLocalScale(scale);
    // The layer is handed down from the parent to the root and from there to each part, because
    // every part is an object with a layer of its own.
    if (parent) root->setLayer(parent->layer());
    int n = 0;
    for (const Part& p : m->parts) {
        GameObject* o = scene.createObject(std::string(item) + "Part" + std::to_string(++n), &root->transform());
        o->setLayer(root->layer());
        o->transform().setLocalPosition(p.center);
        o->transform().setLocalRotation(euler(p.turn.x, p.turn.y, p.turn.z));
        o->transform().setLocalScale(meshScale(p.mesh, p.size));
        MaterialPtr mat = Material::make("lit", p.color);
        // Each part glows in its own colour, so dark parts stay dark: glow 0.5 gives brass {0.40,
        // 0.33, 0.15} but black only 0.02. Glow 0 means no emission.
        mat->emission = Vec3(p.color) * glow;
        o->addComponent<MeshRenderer>(meshes::get(p.mesh), mat);
    }
    return root;
}

// The builder runs whenever the prefab is instantiated, which can be long after this call returns.
// It therefore captures the spec by value, not through the reference.
Prefab dropTemplate(const ItemSpec& item) {
    return Prefab{item.templateName, [item](Scene& scene) {
                      Scene::BuildScope scope(scene);
                      GameObject* o = scene.createObject(item.templateName);
                      o->setTag(item.tag);
                      auto* rb = o->addComponent<Rigidbody>();
                      rb->setMass(1);
                      rb->setAngularDrag(0.5f);
                      const bool round = std::string_view(item.item) == "coconut";
                      // A sphere lets the coconut roll, with radius 0.45 * 0.5 = 0.225. The other
                      // items get a box.
                      if (round) o->addComponent<SphereCollider>()->setRadius(item.size.x * 0.5f);
                      else o->addComponent<BoxCollider>()->setSize(item.size);
                      // The model's scale sits on its own child root, so the item's object keeps
                      // scale 1 and the collider and trigger sizes hold as written. The result is
                      // not checked: without a model the item would still fall and land, but be
                      // invisible.
                      buildModel(scene, item.item, o, item.size);

                      // The ear for the floor: a little larger than the item, so it touches the
                      // floor's surface as the item comes to rest on it.
                      GameObject* ear = scene.createObject("FallTrigger", &o->transform());
                      // Keeps the larger trigger box out of raycasts that skip this layer, so it
                      // does not stand in front of the item's own collider.
                      ear->setLayer(kIgnoreRaycastLayer);
                      auto* t = ear->addComponent<BoxCollider>();
                      // Adds 0.1 on every side. A plank 0.1 thick gets a trigger 0.3 thick that
                      // reaches 0.1 below its underside.
                      t->setSize(item.size + Vec3(0.2f));
                      t->setIsTrigger(true);
                      auto* src = ear->addComponent<AudioSource>();
                      src->setSpatialBlend(1);
                      src->setMinDistance(3);
                      src->setMaxDistance(35);
                      auto* falls = ear->addComponent<HandObjectFalls>();
                      falls->ParentObject = o;
                      falls->ObjectLjud = sounds::get(item.landing);
                      falls->waterSplash = sounds::get("splash_small");
                      // Looked up when the item is built, not when the template is made, so the
                      // marker prefab may be registered after this one. If the scene has none,
                      // spawnObject keeps its default.
                      if (const Prefab* marker = scene.prefab(noise::kBrimlaMarkers.templateName))
                          falls->spawnObject = *marker;
                      return o;
                  }};
}

}  // namespace moat::items

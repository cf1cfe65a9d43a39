/*
 * Turns a small vocabulary of looks, options and shape calls into scene objects. The Builder's
 * primitives work out a position, size and rotation and hand them to shapeOn, which attaches the
 * Shape and copies the options. Walls, rooms, ramps and ladders are put together from those
 * primitives, and the free functions at the end supply ready-made Opts and a few special
 * placements. Positions are house coordinates even for an object made under a parent, not offsets
 * from that parent.
 */
#include "content/scenes/house/vocab.h"

#include "game/player/footsteps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace moat::house {

// When not centred, `b` is the middle of the bottom face. With b (0, 2, 0) and s (2, 4, 2), y runs
// from 2 to 6; centred, it runs from 0 to 4. x runs from -1 to 1 either way.
Range3 boxAt(Vec3 b, Vec3 s, bool centred) {
    Vec3 lo = centred ? b - s * 0.5f : Vec3(b.x - s.x * 0.5f, b.y, b.z - s.z * 0.5f);
    return {lo.x, lo.x + s.x, lo.y, lo.y + s.y, lo.z, lo.z + s.z};
}

static Look tex(const char* t, Vec4 c, float units = 4.0f) {
    Look l;
    l.texture = t;
    l.color = c;
    l.unitsPerRepeat = units;
    return l;
}
Look plaster(Vec4 c) { return tex("plaster", c); }
Look wallpaper(Vec4 c) { return tex("wallpaper", c, 3.0f); }
Look planks(Vec4 c) { return tex("planks", c, 3.0f); }
Look wood(Vec4 c) { return tex("wood", c, 2.0f); }
Look stone(Vec4 c) { return tex("stone", c, 4.0f); }
Look brick(Vec4 c) { return tex("brick", c, 3.0f); }
Look grass(Vec4 c) { return tex("grass", c, 6.0f); }
Look gravel(Vec4 c) { return tex("gravel", c, 5.0f); }
Look waterLook(Vec4 c) {
    Look l = tex("water", c, 8.0f);
    l.shader = "transparent";
    return l;
}
Look metal(Vec4 c) { return tex("metal", c, 2.0f); }
Look fabric(Vec4 c) { return tex("fabric", c, 2.0f); }
Look rust(Vec4 c) { return tex("rust", c, 2.0f); }
Look glass(Vec4 c) {
    Look l = tex("", c);
    l.shader = "transparent";
    return l;
}
Look plain(Vec4 c) { return tex("", c); }
Look darkIron() { return metal({0.22f, 0.22f, 0.24f, 1}); }
Look tarWood() { return wood({0.24f, 0.18f, 0.13f, 1}); }
Look oldWood() { return wood({0.30f, 0.21f, 0.14f, 1}); }
Look outerBrick() { return brick({0.42f, 0.26f, 0.22f, 1}); }

Builder::Builder(Scene& scene, GameObject* parent) : m_scene(scene), m_parent(parent) {}

// An explicit parent wins over the builder's own; with neither, createObject gets a null parent
// transform.
GameObject* Builder::make(const std::string& name, GameObject* parent) {
    GameObject* p = parent ? parent : m_parent;
    return m_scene.createObject(name, p ? &p->transform() : nullptr);
}

GameObject* Builder::group(const std::string& name, Vec3 position, GameObject* parent) {
    GameObject* g = make(name, parent);
    g->transform().setPosition(position);
    return g;
}

GameObject* Builder::point(const std::string& name, Vec3 position, float yaw, GameObject* parent) {
    GameObject* g = make(name, parent);
    g->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    return g;
}

// The caller places the object first: `center` is an offset from the object's own position, not a
// house coordinate. Tag, layer and active state go on the object, everything else on the Shape.
// Each call adds another Shape, so call it once per object.
Shape* shapeOn(GameObject* g, Shape::Kind kind, Vec3 center, Vec3 size, const Opts& o) {
    auto* s = g->addComponent<Shape>();
    s->kind = kind;
    s->center = center;
    s->size = size;
    s->body = o.body;
    s->nav = o.nav;
    s->navAgents = o.navAgents;
    s->visible = o.visible;
    s->look = o.look;
    g->setTag(o.tag);
    g->setLayer(o.layer);
    // Done last, once the Shape is filled in. An object is only switched off here, never on.
    if (!o.active) g->setActive(false);
    return s;
}

namespace {
// A walkable surface laid with boards or planks sounds of wood underfoot.
void markBoards(GameObject* g, const Opts& o) {
    // Both tests are exact string matches on what the looks above set. The upper hall's rotten
    // boards (tag "floor", planks) qualify; the vent floor, tagged "floor" but sheet metal, does
    // not.
    if (o.tag == "floor" && (o.look.texture == "planks" || o.look.texture == "wood")) g->addComponent<BoardFloor>();
}
}  // namespace

GameObject* Builder::box(const std::string& name, Range3 r, const Opts& o) {
    GameObject* g = make(name, o.parent);
    g->transform().setPosition(r.center());
    shapeOn(g, Shape::Kind::Box, {0, 0, 0}, r.size(), o);
    markBoards(g, o);
    return g;
}

// `size` is measured along the box's own axes before the turn, and `e` is in degrees.
GameObject* Builder::turnedBox(const std::string& name, Vec3 center, Vec3 size, Vec3 e, const Opts& o) {
    GameObject* g = make(name, o.parent);
    g->transform().setPositionAndRotation(center, eulerToQuat(e));
    shapeOn(g, Shape::Kind::Box, {0, 0, 0}, size, o);
    markBoards(g, o);
    return g;
}

GameObject* Builder::trigger(const std::string& name, Range3 r, const std::string& tag, GameObject* parent) {
    Opts o;
    o.tag = tag;
    o.layer = kIgnoreRaycast;
    o.body = Body::Trigger;
    o.nav = NavArea::None;
    o.visible = false;
    o.parent = parent;
    return box(name, r, o);
}

GameObject* Builder::sphereTrigger(const std::string& name, Vec3 c, float radius, const std::string& tag,
                                   GameObject* parent) {
    Opts o;
    o.tag = tag;
    o.layer = kIgnoreRaycast;
    o.body = Body::Trigger;
    o.nav = NavArea::None;
    o.visible = false;
    o.parent = parent;
    return sphere(name, c, radius, o);
}

// `base` is the middle of the bottom end, so the object itself sits half the height above it: base
// y 8 with height 1 puts it at 8.5. The size holds diameters, hence the doubled radius.
GameObject* Builder::cylinder(const std::string& name, Vec3 base, float radius, float height, const Opts& o) {
    GameObject* g = make(name, o.parent);
    g->transform().setPosition(base + Vec3(0, height * 0.5f, 0));
    shapeOn(g, Shape::Kind::Cylinder, {0, 0, 0}, {radius * 2, height, radius * 2}, o);
    return g;
}

GameObject* Builder::sphere(const std::string& name, Vec3 c, float radius, const Opts& o) {
    GameObject* g = make(name, o.parent);
    g->transform().setPosition(c);
    shapeOn(g, Shape::Kind::Sphere, {0, 0, 0}, Vec3(radius * 2), o);
    return g;
}

GameObject* Builder::quad(const std::string& name, Vec3 c, Vec2 size, Vec3 e, const Opts& o) {
    GameObject* g = make(name, o.parent);
    g->transform().setPositionAndRotation(c, eulerToQuat(e));
    Opts q = o;
    shapeOn(g, Shape::Kind::Quad, {0, 0, 0}, {size.x, size.y, 0}, q);
    return g;
}

// `y` is the surface walked on; the slab hangs `thickness` below it. The `golv` string serves as
// both name and tag of a thin trigger parented to the slab, and an empty string leaves the trigger
// out. For y 6.5 the trigger spans 6.2 to 6.55, so it reaches just above the surface.
GameObject* Builder::floor(const std::string& name, Span x, Span z, float y, const std::string& tag,
                           const std::string& golv, Look look, float thickness) {
    Opts o;
    o.tag = tag;
    o.nav = NavArea::Walkable;
    o.look = look;
    GameObject* f = box(name, R(x.from, x.to, y - thickness, y, z.from, z.to), o);
    if (!golv.empty()) trigger(golv, R(x.from, x.to, y - 0.3f, y + 0.05f, z.from, z.to), golv, f);
    return f;
}

// `y` is the underside, the face seen from the room; the slab's 0.1 thickness goes upwards.
GameObject* Builder::ceiling(const std::string& name, Span x, Span z, float y, Look look) {
    Opts o;
    o.look = look;
    o.nav = NavArea::Blocking;
    return box(name, R(x.from, x.to, y, y + 0.1f, z.from, z.to), o);
}

// Sweeps the openings from low to high, laying a full-height piece up to each one, then its sill
// and lintel. Opening heights are measured from `y`, not from the world's zero. A wall 0 to 10, 6
// high, with a window at 4 to 6 (bottom 2.5, top 5) becomes four boxes: 0 to 4 full height, 4 to 6
// from 0 to 2.5, 4 to 6 from 5 to 6, and 6 to 10 full height.
void Builder::wallPieces(const std::string& name, bool alongX, float at, Span run, float y, float height,
                         float thick, const std::vector<Opening>& openings, Look look, const std::string& tag) {
    std::vector<Opening> ops = openings;
    // Sorted on a copy because the cursor below only moves forward.
    std::sort(ops.begin(), ops.end(), [](const Opening& a, const Opening& b) { return a.from < b.from; });
    float lo = std::min(run.from, run.to), hi = std::max(run.from, run.to);
    Opts o;
    o.look = look;
    o.tag = tag;
    auto piece = [&](float a, float b, float y0, float y1) {
        // Drops empty and negative pieces, which the sweep relies on: a doorway with bottom 0 has
        // no sill, and an opening at the wall's end leaves no wall beside it.
        if (b - a < 1e-3f || y1 - y0 < 1e-3f) return;
        Range3 r = alongX ? R(a, b, y0, y1, at - thick * 0.5f, at + thick * 0.5f)
                          : R(at - thick * 0.5f, at + thick * 0.5f, y0, y1, a, b);
        box(name, r, o);
    };
    float cursor = lo;
    for (const Opening& op : ops) {
        float a = std::max(lo, std::min(op.from, op.to)), b = std::min(hi, std::max(op.from, op.to));
        // An opening wholly outside the run is clamped to nothing and skipped.
        if (b <= a) continue;
        piece(cursor, a, y, y + height);
        piece(a, b, y, y + std::max(0.0f, op.bottom));                 // sill below a window
        piece(a, b, y + std::min(height, op.top), y + height);         // lintel above
        // Taking the larger value keeps the cursor from stepping back when openings overlap: after
        // 2 to 8, an opening 3 to 5 leaves it at 8.
        cursor = std::max(cursor, b);
    }
    piece(cursor, hi, y, y + height);
}

void Builder::wallAlongX(const std::string& name, float at, Span x, float y, float height, float thick,
                         const std::vector<Opening>& openings, Look look, const std::string& tag) {
    wallPieces(name, true, at, x, y, height, thick, openings, look, tag);
}

void Builder::wallAlongZ(const std::string& name, float at, Span z, float y, float height, float thick,
                         const std::vector<Opening>& openings, Look look, const std::string& tag) {
    wallPieces(name, false, at, z, y, height, thick, openings, look, tag);
}

// The spans give the walls' centre lines, so half of each wall's thickness stands inside the room.
// South and west are the `from` ends, north and east the `to` ends. Two rooms sharing an edge
// would both build a wall there, so one of them should skip that side.
GameObject* Builder::room(const std::string& id, Span x, Span z, float floorY, const Walls& w, float height,
                          Look wallLook, Look floorLook, bool exterior) {
    GameObject* g = group(id, {0, 0, 0});
    Builder in = under(g);
    in.floor(id + "Floor", x, z, floorY, "floor", "golv", floorLook);
    in.ceiling(id + "Ceiling", x, z, floorY + height);
    const char* wallName = exterior ? "HouseWallsPL2" : "PL2_InnerwallPL2";
    float t = exterior ? kExteriorWall : kInteriorWall;
    if (!w.skipSouth) in.wallAlongX(wallName, z.from, x, floorY, height, t, w.south, wallLook);
    if (!w.skipNorth) in.wallAlongX(wallName, z.to, x, floorY, height, t, w.north, wallLook);
    if (!w.skipWest) in.wallAlongZ(wallName, x.from, z, floorY, height, t, w.west, wallLook);
    if (!w.skipEast) in.wallAlongZ(wallName, x.to, z, floorY, height, t, w.east, wallLook);
    return g;
}

// One sloped box is the surface to walk on. With treads it turns invisible and purely visual steps
// are laid over it, so movement follows a smooth slope while the eye sees stairs.
GameObject* Builder::ramp(const std::string& name, Span x, float zLow, float yLow, float zHigh, float yHigh,
                          int treads, Look look, const std::string& tag) {
    GameObject* g = group(name);
    float run = zHigh - zLow, rise = yHigh - yLow;
    float len = std::sqrt(run * run + rise * rise);
    // The pitch uses the unsigned run and the yaw carries the direction, so the box climbs along
    // its own forward axis either way. From z 10 up to z 6 with a rise of 3, the run is -4, the
    // length 5, the pitch about -36.9 and the yaw 180.
    float pitch = -std::atan2(rise, std::fabs(run)) * kRad2Deg;  // positive x tilts forward down
    float yaw = run >= 0 ? 0.0f : 180.0f;
    float thick = 0.25f;
    Vec3 mid{(x.from + x.to) * 0.5f, (yLow + yHigh) * 0.5f, (zLow + zHigh) * 0.5f};
    // The ramp's top face runs through the two ends; its centre sits half a thickness below.
    Quat q = eulerToQuat({pitch, yaw, 0});
    // The offset is rotated with the slope because it must be square to the top face; a straight
    // vertical drop would miss the line between the two ends.
    Vec3 down = q * Vec3(0, -thick * 0.5f, 0);
    Opts o;
    o.tag = tag;
    o.nav = NavArea::Walkable;
    o.look = look;
    o.visible = treads <= 0;
    o.parent = g;
    turnedBox(name + "Ramp", mid + down, {std::fabs(x.to - x.from), thick, len}, {pitch, yaw, 0}, o);
    if (treads > 0) {
        Opts v;
        v.body = Body::Visual;
        v.nav = NavArea::None;
        v.look = look;
        v.parent = g;
        float stepRun = run / treads, stepRise = rise / treads;
        for (int i = 0; i < treads; i++) {
            // stepRun is negative when the stairs climb towards lower z, hence the min and max
            // below.
            float z0 = zLow + stepRun * i, z1 = z0 + stepRun;
            float top = yLow + stepRise * (i + 1);
            // Each tread's top is level with the end of its step, so the last one reaches yHigh.
            // The extra 0.02 below overlaps the tread beneath and leaves no gap between them.
            box(name + "Tread", R(x.from, x.to, top - stepRise - 0.02f, top, std::min(z0, z1), std::max(z0, z1)), v);
        }
    }
    return g;
}

// Same geometry as ramp with the axes exchanged: yaw 90 points the box's forward axis to +x and
// 270 to -x, while the width comes from the z span.
GameObject* Builder::rampAlongX(const std::string& name, Span z, float xLow, float yLow, float xHigh, float yHigh,
                                int treads, Look look, const std::string& tag) {
    GameObject* g = group(name);
    float run = xHigh - xLow, rise = yHigh - yLow;
    float len = std::sqrt(run * run + rise * rise);
    float pitch = -std::atan2(rise, std::fabs(run)) * kRad2Deg;
    float yaw = run >= 0 ? 90.0f : 270.0f;
    float thick = 0.25f;
    Vec3 mid{(xLow + xHigh) * 0.5f, (yLow + yHigh) * 0.5f, (z.from + z.to) * 0.5f};
    Quat q = eulerToQuat({pitch, yaw, 0});
    Vec3 down = q * Vec3(0, -thick * 0.5f, 0);
    Opts o;
    o.tag = tag;
    o.nav = NavArea::Walkable;
    o.look = look;
    o.parent = g;
    (void)treads;
    turnedBox(name + "Ramp", mid + down, {std::fabs(z.to - z.from), thick, len}, {pitch, yaw, 0}, o);
    return g;
}

GameObject* Builder::ladder(const std::string& name, Span x, float z, float y0, float y1, Look look) {
    GameObject* g = group(name);
    Opts rail;
    rail.tag = "ladder";
    rail.look = look;
    rail.nav = NavArea::None;
    rail.parent = g;
    box(name + "RailL", R(x.from, x.from + 0.15f, y0, y1, z - 0.08f, z + 0.08f), rail);
    box(name + "RailR", R(x.to - 0.15f, x.to, y0, y1, z - 0.08f, z + 0.08f), rail);
    Opts rung;
    rung.tag = "ladder";
    rung.look = look;
    rung.nav = NavArea::None;
    rung.body = Body::Visual;
    rung.parent = g;
    // Rungs start 0.8 above the foot and stop short of the last 0.2. The attic ladder, 6.5 to
    // 16.5, gets twelve, from 7.3 to 16.1.
    for (float y = y0 + 0.8f; y < y1 - 0.2f; y += 0.8f) {
        box(name + "Rung", R(x.from + 0.15f, x.to - 0.15f, y - 0.05f, y + 0.05f, z - 0.05f, z + 0.05f), rung);
    }
    return g;
}

GameObject* Builder::light(const std::string& name, Vec3 position, Vec3 color, float intensity, float range,
                           bool flicker) {
    GameObject* g = make(name, nullptr);
    g->transform().setPosition(position);
    auto* l = g->addComponent<LightSpec>();
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    l->flicker = flicker;
    return g;
}

// ---- Options and small pieces the area files share ------------------------------------------------

Opts solid(Look l, const std::string& tag, NavArea nav, int layer) {
    Opts o;
    o.look = std::move(l);
    o.tag = tag;
    o.nav = nav;
    o.layer = layer;
    return o;
}

// Unlike solid's other uses, a prop takes no part in navigation, which suits things that are
// picked up or moved.
Opts prop(Look l, const std::string& tag, bool active) {
    Opts o = solid(std::move(l), tag, NavArea::None);
    o.active = active;
    return o;
}

Opts visual(Look l, const std::string& tag) {
    Opts o;
    o.look = std::move(l);
    o.tag = tag;
    o.body = Body::Visual;
    o.nav = NavArea::None;
    return o;
}

// Takes effect when the options reach shapeOn; for an object that already exists, use the overload
// below.
Opts hidden(Opts o) {
    o.active = false;
    return o;
}

GameObject* hidden(GameObject* g) {
    g->setActive(false);
    return g;
}

// Neither drawn nor solid: a box with these options matters only for its navigation area.
Opts notWalkable() {
    Opts o;
    o.body = Body::Visual;
    o.nav = NavArea::NotWalkable;
    o.visible = false;
    return o;
}

// Alpha is left alone, so a transparent look gets darker without getting more or less see-through.
Look dim(Look l, float k) {
    l.color = Vec4(Vec3(l.color) * k, l.color.a);
    return l;
}

Range3 around(Vec3 c, Vec3 size) { return boxAt(c, size, true); }
Opening doorway(float from, float to) { return {from, to, 0.0f, kDoorHeight}; }
// Heights are relative to the wall's foot. On the upper floor (6.5) this gives 9 to 11.5, and the
// panes there repeat the same 2.5 and 5 by hand, so change them together.
Opening windowAt(float from, float to) { return {from, to, 2.5f, 5.0f}; }

// Adds a further box to an object that is already placed. Only the object's position is
// subtracted, so the range lands where given only if the object is unrotated and unscaled. The
// tag, layer and active state in `o` are not applied.
Shape* addBox(GameObject* g, Range3 r, const Opts& o) {
    auto* s = g->addComponent<Shape>();
    s->kind = Shape::Kind::Box;
    s->center = r.center() - g->transform().position();
    s->size = r.size();
    s->body = o.body;
    s->nav = o.nav;
    s->navAgents = o.navAgents;
    s->visible = o.visible;
    s->look = o.look;
    return s;
}

// The object's origin is the pivot and the box is offset from it, so turning the object swings the
// box about that point. A pivot at x 5 with a range of 5 to 7 gives an x offset of 1.
GameObject* pivoted(Builder& b, const std::string& name, Vec3 pivot, Range3 r, const Opts& o) {
    GameObject* g = b.group(name, pivot, o.parent);
    shapeOn(g, Shape::Kind::Box, r.center() - g->transform().position(), r.size(), o);
    return g;
}

// `length` runs along the object's own y axis before `eulerDeg` turns it. The box already has a
// cylinder's diameters as its size, so changing the kind is enough.
GameObject* turnedCylinder(Builder& b, const std::string& name, Vec3 center, float radius, float length,
                           Vec3 eulerDeg, const Opts& o) {
    GameObject* g = b.turnedBox(name, center, {radius * 2, length, radius * 2}, eulerDeg, o);
    g->getComponent<Shape>()->kind = Shape::Kind::Cylinder;
    return g;
}

void ring(Builder& b, const std::string& name, Vec3 base, float rInner, float rOuter, float height, int n,
          const Opts& o) {
    float mid = (rInner + rOuter) * 0.5f;
    // Side of the regular polygon drawn around the outer circle, so neighbouring boxes meet at
    // their outer corners and overlap towards the inside. With rOuter 2 and n 8 it is about 1.66.
    // `n` must be at least 3, since the tangent has no usable value below that.
    float chord = 2 * rOuter * std::tan(kPi / n);
    for (int i = 0; i < n; i++) {
        float a = 360.0f * i / n;
        // Angle 0 lies towards +z and grows towards +x. The same angle is used as the yaw, which
        // keeps each box's depth pointing along the radius.
        Vec3 c{base.x + mid * std::sin(a * kDeg2Rad), base.y + height * 0.5f, base.z + mid * std::cos(a * kDeg2Rad)};
        b.turnedBox(name, c, {chord, height, rOuter - rInner}, {0, a, 0}, o);
    }
}

}  // namespace moat::house

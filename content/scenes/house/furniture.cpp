/*
 * Turns short descriptions of furniture and fittings into boxes, cylinders, spheres, pivots and
 * trigger volumes through a Builder. Most larger pieces follow one path: make a named group, take
 * a second Builder under it, order the footprint's ends, then add the parts in scene coordinates.
 * Parts that swing or slide instead get an object at their pivot with an offset Shape, as the
 * doors, coffin lids and drawers do; the wardrobe reuses the door builder. No state is kept here
 * between calls except what lies in the scene, where sharedGroup finds a group again by name.
 * Hidden places and layouts are filled first and switched off last.
 */
#include "content/scenes/house/furniture.h"

#include <algorithm>
#include <cmath>

namespace moat::house {

Vec3 dirVector(Dir d) {
    switch (d) {
        case Dir::North: return {0, 0, 1};
        case Dir::East: return {1, 0, 0};
        case Dir::South: return {0, 0, -1};
        case Dir::West: return {-1, 0, 0};
    }
    // Reached only by a value outside the four enumerators; it falls back to north.
    return {0, 0, 1};
}

// The angles follow from the formula below: South needs (0, 0, -1), so cos y = 0 and sin y = 1,
// which gives 90. Door leaves are built along local +x and rely on this matching dirVector.
float yawRunning(Dir d) {
    // A yaw of y sends local +x to (cos y, 0, -sin y).
    switch (d) {
        case Dir::East: return 0.0f;
        case Dir::South: return 90.0f;
        case Dir::West: return 180.0f;
        case Dir::North: return 270.0f;
    }
    return 0.0f;
}

// The options are copied so that the caller's parent field is overridden without touching the
// caller's object. The box is made first and its pose then rewritten, because center is meant in
// the parent's axes.
GameObject* localBox(Builder& b, const std::string& name, GameObject* parent, Vec3 center, Vec3 size, const Opts& o) {
    Opts p = o;
    p.parent = parent;
    GameObject* g = b.box(name, boxAt(center, size, true), p);
    g->transform().setLocalPositionAndRotation(center, kIdentity);
    // The size is set again for the same reason as the pose: it has to hold in the parent's axes,
    // whatever the box call derived from its range.
    g->getComponent<Shape>()->size = size;
    return g;
}

Vec3 localSizeFor(const Quat& q, Vec3 world) {
    Vec3 l = glm::inverse(q) * world;
    // Rotating a size can flip the sign of a component, so the magnitudes are taken. With a 90
    // degree yaw, a world size of (2, 1, 0.5) becomes (0.5, 1, 2).
    return {std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)};
}

// ---- Doors ------------------------------------------------------------------------------------

GameObject* door(Builder& b, const std::string& name, const DoorSpec& d) {
    GameObject* g = b.point(name, d.hinge, yawRunning(d.run));
    Opts o;
    o.tag = d.tag;
    o.layer = d.layer;
    o.nav = d.nav;
    o.look = d.look;
    // The Shape's centre is half a width along local +x, so the object's origin stays on the hinge
    // line. With the default sizes the leaf spans 0 to 2.3 along x and 0.02 to 4.92 in height.
    shapeOn(g, Shape::Kind::Box, {d.width * 0.5f, d.bottom + d.height * 0.5f, 0}, {d.width, d.height, d.thick},
            o);
    // An exact float comparison: it holds when the width was left at its default or set from the
    // same constant. A leaf of another width gets no jambs.
    if (d.width == kDoorLeafWidth) {
        // A standard leaf is a little narrower than its 2.4 opening. Two fixed jambs close the slits
        // at the hinge and the latch, so nobody sees (or shoots) through a shut door.
        const Vec3 along = dirVector(d.run), across(along.z, 0, along.x);
        // The offsets are measured from the hinge along the leaf. Each jamb is 0.3 deep, centred
        // on the leaf's plane, and as tall as the leaf. The corners go through min and max because
        // a leaf running south or west has its far end at the lower coordinate.
        auto jamb = [&](float from, float to) {
            Vec3 a = d.hinge + along * from - across * 0.15f + Vec3(0, d.bottom, 0);
            Vec3 c = d.hinge + along * to + across * 0.15f + Vec3(0, d.bottom + d.height, 0);
            Opts j = solid(dim(d.look, 0.7f), "Untagged", NavArea::None, d.layer);
            // Built through b and not under the door object, so the jambs stay put when the leaf
            // turns.
            b.box(name + "Jamb", R(std::min(a.x, c.x), std::max(a.x, c.x), a.y, c.y, std::min(a.z, c.z), std::max(a.z, c.z)), j);
        };
        // For a 2.3 leaf the jambs cover -0.08 to 0.01 and 2.29 to 2.38, so each overlaps the shut
        // leaf by 0.01 and leaves no gap at the seam.
        jamb(-0.08f, 0.01f);
        jamb(d.width - 0.01f, d.width + 0.08f);
    }
    if (d.notBaked) {
        // The doorway itself, a little wider than the leaf, and deep enough to cut the mesh through
        // the whole wall.
        Vec3 along = dirVector(d.run);
        Vec3 a = d.hinge - along * 0.1f, c = d.hinge + along * (d.width + 0.2f);
        float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), z0 = std::min(a.z, c.z), z1 = std::max(a.z, c.z);
        // The leaf runs along one axis only, so the other span starts at zero and is widened to
        // 1.2. A 2.3 leaf running east gives a box 2.6 by 1.2.
        if (x1 - x0 < 0.5f) x0 -= 0.6f, x1 += 0.6f;
        if (z1 - z0 < 0.5f) z0 -= 0.6f, z1 += 0.6f;
        noNav(b, name + "NoNav", {x0, x1}, {z0, z1}, d.hinge.y);
    }
    return g;
}

// ---- Drawers ----------------------------------------------------------------------------------

GameObject* drawer(Builder& b, const std::string& holder, Range3 r, Dir front, const std::string& tag,
                   const std::string& movingName, Look look) {
    // Holder and moving part both start at the centre of the closed box. Only the inner object has
    // to move to open the drawer; the holder marks the closed position and is what the function
    // returns.
    GameObject* h = b.group(holder, r.center());
    GameObject* m = b.group(movingName, r.center(), h);
    Vec3 size = r.size();
    Vec3 f = dirVector(front);
    bool alongX = front == Dir::East || front == Dir::West;
    float depth = alongX ? size.x : size.z;
    const float t = 0.05f;
    Opts o;
    o.tag = tag;
    o.nav = NavArea::None;
    o.look = look;
    // The front board is the drawer's own shape: it is what the player aims at.
    Vec3 frontSize = alongX ? Vec3(t, size.y, size.z) : Vec3(size.x, size.y, t);
    // The board's centre is pulled in by half its thickness, so its outer face is flush with the
    // closed box. For a depth of 1.0 the centre lies at 0.475 and the board covers 0.45 to 0.5.
    shapeOn(m, Shape::Kind::Box, f * (depth * 0.5f - t * 0.5f), frontSize, o);

    Opts part;
    part.nav = NavArea::None;
    part.look = look;
    // The remaining boards are children of the moving object, so they travel with the front board.
    // Their ranges are still given in scene coordinates, taken from the closed box.
    part.parent = m;
    Vec3 lo = r.min(), hi = r.max();
    b.box(movingName + "Bottom", R(lo.x, hi.x, lo.y, lo.y + t, lo.z, hi.z), part);
    if (alongX) {
        // The back board goes at the end opposite the pulled face: the low end for an east front,
        // the high end for a west one. Back and sides stop 0.1 below the top of the front board.
        float backX = front == Dir::East ? lo.x : hi.x - t;
        b.box(movingName + "Back", R(backX, backX + t, lo.y, hi.y - 0.1f, lo.z, hi.z), part);
        b.box(movingName + "Side", R(lo.x, hi.x, lo.y, hi.y - 0.1f, lo.z, lo.z + t), part);
        b.box(movingName + "Side", R(lo.x, hi.x, lo.y, hi.y - 0.1f, hi.z - t, hi.z), part);
    } else {
        float backZ = front == Dir::North ? lo.z : hi.z - t;
        b.box(movingName + "Back", R(lo.x, hi.x, lo.y, hi.y - 0.1f, backZ, backZ + t), part);
        b.box(movingName + "Side", R(lo.x, lo.x + t, lo.y, hi.y - 0.1f, lo.z, hi.z), part);
        b.box(movingName + "Side", R(hi.x - t, hi.x, lo.y, hi.y - 0.1f, lo.z, hi.z), part);
    }
    return h;
}

// ---- Beds, coffins, wardrobes ----------------------------------------------------------------

GameObject* bed(Builder& b, const std::string& name, const BedSpec& s) {
    GameObject* g = b.group(name);
    Builder in = b.under(g);
    float x0 = std::min(s.x.from, s.x.to), x1 = std::max(s.x.from, s.x.to);
    float z0 = std::min(s.z.from, s.z.to), z1 = std::max(s.z.from, s.z.to);
    // Heights stack up from the floor: legs to clear, then a 0.35 frame, then the mattress to
    // mattressTop. With the defaults that is 0 to 1.0, 1.0 to 1.35 and 1.35 to 1.9. Keep
    // mattressTop above clear + 0.35, or the mattress range turns upside down.
    float y = s.floor, frameTop = y + s.clear + 0.35f;
    Opts frame;
    frame.look = s.frame;
    const float leg = 0.25f;
    // Legs only at the corners: the space under the frame stays free.
    in.box(name + "Leg", R(x0, x0 + leg, y, y + s.clear, z0, z0 + leg), frame);
    in.box(name + "Leg", R(x1 - leg, x1, y, y + s.clear, z0, z0 + leg), frame);
    in.box(name + "Leg", R(x0, x0 + leg, y, y + s.clear, z1 - leg, z1), frame);
    in.box(name + "Leg", R(x1 - leg, x1, y, y + s.clear, z1 - leg, z1), frame);
    in.box(name + "Frame", R(x0, x1, y + s.clear, frameTop, z0, z1), frame);
    Opts mattress;
    mattress.tag = "soundNoBrimla";
    mattress.look = s.sheet;
    in.box(name + "Mattress", R(x0 + 0.1f, x1 - 0.1f, frameTop, y + s.mattressTop, z0 + 0.1f, z1 - 0.1f), mattress);
    // The headboard stands on the floor at the head end, the pillow on the mattress there.
    const float hb = 0.2f, pillow = 1.0f;
    Range3 head{}, pil{};
    float pY0 = y + s.mattressTop, pY1 = pY0 + 0.3f;
    // The headboard lies outside the footprint, adding 0.2 to the bed's length at the head end;
    // leave room for it when placing a bed against a wall. The pillow starts 0.2 inside that edge,
    // reaches 1.0 towards the foot and keeps 0.4 from each long side.
    switch (s.head) {
        case Dir::South: head = R(x0, x1, y, y + 3.6f, z0 - hb, z0); pil = R(x0 + 0.4f, x1 - 0.4f, pY0, pY1, z0 + 0.2f, z0 + 0.2f + pillow); break;
        case Dir::North: head = R(x0, x1, y, y + 3.6f, z1, z1 + hb); pil = R(x0 + 0.4f, x1 - 0.4f, pY0, pY1, z1 - 0.2f - pillow, z1 - 0.2f); break;
        case Dir::West: head = R(x0 - hb, x0, y, y + 3.6f, z0, z1); pil = R(x0 + 0.2f, x0 + 0.2f + pillow, pY0, pY1, z0 + 0.4f, z1 - 0.4f); break;
        case Dir::East: head = R(x1, x1 + hb, y, y + 3.6f, z0, z1); pil = R(x1 - 0.2f - pillow, x1 - 0.2f, pY0, pY1, z0 + 0.4f, z1 - 0.4f); break;
    }
    in.box(name + "Headboard", head, frame);
    Opts soft;
    soft.body = Body::Visual;
    soft.nav = NavArea::None;
    // Old, yellowed linen: a touch paler than the sheet so the pillow still shows, but no lamp of its own
    // in a dark room.
    soft.look = fabric({0.36f, 0.33f, 0.27f, 1});
    in.box(name + "Pillow", pil, soft);
    return g;
}

Coffin coffin(Builder& b, const std::string& name, const CoffinSpec& s) {
    GameObject* g = b.group(name);
    Builder in = b.under(g);
    float hw = s.width * 0.5f, hl = s.length * 0.5f;
    Vec3 c = s.center;
    // Lets the box be described once for both orientations: the first pair is the range along the
    // coffin, the last pair the range across it, both relative to the centre. The heights are
    // already in scene coordinates.
    auto rect = [&](float a0, float a1, float y0, float y1, float c0, float c1) {
        // a along the long axis, c across it
        return s.alongZ ? R(c.x + c0, c.x + c1, y0, y1, c.z + a0, c.z + a1) : R(c.x + a0, c.x + a1, y0, y1, c.z + c0, c.z + c1);
    };
    // The height is measured down from the rim. With top 1.5 and depth 0.9 the box starts 0.6
    // above the floor, which is also how tall the trestles are, so top has to exceed depth.
    float bottom = c.y + s.top - s.depth;
    Opts o;
    o.look = s.look;
    // Two trestles carry the box.
    for (float a : {-hl * 0.6f, hl * 0.6f}) in.box(name + "Trestle", rect(a - 0.2f, a + 0.2f, c.y, bottom, -hw + 0.1f, hw - 0.1f), o);
    const float t = 0.1f;
    in.box(name + "Bottom", rect(-hl, hl, bottom, bottom + t, -hw, hw), o);
    in.box(name + "Side", rect(-hl, hl, bottom, c.y + s.top, -hw, -hw + t), o);
    in.box(name + "Side", rect(-hl, hl, bottom, c.y + s.top, hw - t, hw), o);
    in.box(name + "End", rect(-hl, -hl + t, bottom, c.y + s.top, -hw, hw), o);
    in.box(name + "End", rect(hl - t, hl, bottom, c.y + s.top, -hw, hw), o);
    Coffin out{g, nullptr};
    if (!s.lidName.empty()) {
        // The hinge sits on the rim at whichever end holds the head, half a length from the
        // centre.
        float headA = s.headAtHigh ? hl : -hl;
        Vec3 hinge = s.alongZ ? Vec3(c.x, c.y + s.top, c.z + headA) : Vec3(c.x + headA, c.y + s.top, c.z);
        // Local -z runs from the head to the foot, so turning about local x lifts the lid.
        float yaw = s.alongZ ? (s.headAtHigh ? 0.0f : 180.0f) : (s.headAtHigh ? 90.0f : 270.0f);
        GameObject* lid = in.point(s.lidName, hinge, yaw);
        Opts l;
        l.look = s.look;
        // The centre lies half a length towards the foot and half a thickness up, so the closed
        // lid rests on the rim and covers the full length while its origin stays at the hinge.
        shapeOn(lid, Shape::Kind::Box, {0, 0.05f, -hl}, {s.width, 0.1f, s.length}, l);
        out.lid = lid;
    }
    return out;
}

Wardrobe wardrobe(Builder& b, const std::string& bodyName, const std::string& doorName, const WardrobeSpec& s) {
    GameObject* g = b.group(bodyName);
    Builder in = b.under(g);
    float x0 = std::min(s.x.from, s.x.to), x1 = std::max(s.x.from, s.x.to);
    float z0 = std::min(s.z.from, s.z.to), z1 = std::max(s.z.from, s.z.to);
    float y = s.floor, top = y + s.height;
    const float t = 0.05f;
    Opts o;
    o.look = s.look;
    in.box(bodyName + "Top", R(x0, x1, top - 0.1f, top, z0, z1), o);
    bool faceAlongX = s.doorFace == Dir::North || s.doorFace == Dir::South;
    if (faceAlongX) {
        // The back stands on the side opposite the door, while the two side boards run the full
        // depth of the footprint.
        float backZ = s.doorFace == Dir::North ? z0 : z1 - t;
        in.box(bodyName + "Back", R(x0, x1, y, top, backZ, backZ + t), o);
        in.box(bodyName + "Side", R(x0, x0 + t, y, top, z0, z1), o);
        in.box(bodyName + "Side", R(x1 - t, x1, y, top, z0, z1), o);
    } else {
        float backX = s.doorFace == Dir::East ? x0 : x1 - t;
        in.box(bodyName + "Back", R(backX, backX + t, y, top, z0, z1), o);
        in.box(bodyName + "Side", R(x0, x1, y, top, z0, z0 + t), o);
        in.box(bodyName + "Side", R(x0, x1, y, top, z1 - t, z1), o);
    }
    DoorSpec d;
    d.tag = s.doorTag;
    d.nav = NavArea::Blocking;
    d.thick = 0.08f;
    d.look = s.look;
    // Leaves space under the top board. For a height of 5.8 the leaf is 5.55 tall and, with its
    // 0.02 floor gap, ends at 5.57, below the board's underside at 5.7.
    d.height = s.height - 0.25f;
    switch (s.doorFace) {
        // The hinge is inset by 0.04, half the leaf's 0.08 thickness, so the leaf's outer face is
        // flush with the footprint. The leaf fills the gap between the 0.05 side boards: a
        // footprint 3.0 wide gives a 2.9 leaf. The hinge is at the low end for each face, so the
        // leaf runs east or north.
        case Dir::North: d.hinge = {x0 + t, y, z1 - 0.04f}; d.run = Dir::East; d.width = x1 - x0 - 2 * t; break;
        case Dir::South: d.hinge = {x0 + t, y, z0 + 0.04f}; d.run = Dir::East; d.width = x1 - x0 - 2 * t; break;
        case Dir::East: d.hinge = {x1 - 0.04f, y, z0 + t}; d.run = Dir::North; d.width = z1 - z0 - 2 * t; break;
        case Dir::West: d.hinge = {x0 + 0.04f, y, z0 + t}; d.run = Dir::North; d.width = z1 - z0 - 2 * t; break;
    }
    GameObject* dr = door(in, doorName, d);
    // The volume is inset 0.15 from the footprint on each side, which keeps it clear of the boards
    // and the shut leaf. The footprint has to be wider than 0.3 both ways for any volume to
    // remain.
    GameObject* inside = in.trigger("gardeTrigger", R(x0 + 0.15f, x1 - 0.15f, y, top - 0.3f, z0 + 0.15f, z1 - 0.15f));
    return {g, dr, inside};
}

// ---- Tables, shelves, counters, rugs ------------------------------------------------------------

GameObject* table(Builder& b, const std::string& name, Span x, Span z, float floor, float top, Look look) {
    GameObject* g = b.group(name);
    Builder in = b.under(g);
    float x0 = std::min(x.from, x.to), x1 = std::max(x.from, x.to);
    float z0 = std::min(z.from, z.to), z1 = std::max(z.from, z.to);
    Opts o;
    o.look = look;
    // Here top is a height above floor and marks the upper face, so the 0.12 slab hangs below it.
    // The legs end at the slab's underside and stand 0.1 in from its edges.
    in.box(name + "Top", R(x0, x1, floor + top - 0.12f, floor + top, z0, z1), o);
    const float leg = 0.18f, in0 = 0.1f;
    float ly = floor + top - 0.12f;
    in.box(name + "Leg", R(x0 + in0, x0 + in0 + leg, floor, ly, z0 + in0, z0 + in0 + leg), o);
    in.box(name + "Leg", R(x1 - in0 - leg, x1 - in0, floor, ly, z0 + in0, z0 + in0 + leg), o);
    in.box(name + "Leg", R(x0 + in0, x0 + in0 + leg, floor, ly, z1 - in0 - leg, z1 - in0), o);
    in.box(name + "Leg", R(x1 - in0 - leg, x1 - in0, floor, ly, z1 - in0 - leg, z1 - in0), o);
    return g;
}

GameObject* shelf(Builder& b, const std::string& name, Span x, Span z, float floor, float height, int boards,
                  Dir open, Look look) {
    GameObject* g = b.group(name);
    Builder in = b.under(g);
    float x0 = std::min(x.from, x.to), x1 = std::max(x.from, x.to);
    float z0 = std::min(z.from, z.to), z1 = std::max(z.from, z.to);
    float top = floor + height;
    const float t = 0.06f;
    Opts o;
    o.look = look;
    // The back board goes on the side opposite the open one, so a shelf open to the north has it
    // at low z.
    switch (open) {
        case Dir::North: in.box(name + "Back", R(x0, x1, floor, top, z0, z0 + t), o); break;
        case Dir::South: in.box(name + "Back", R(x0, x1, floor, top, z1 - t, z1), o); break;
        case Dir::East: in.box(name + "Back", R(x0, x0 + t, floor, top, z0, z1), o); break;
        case Dir::West: in.box(name + "Back", R(x1 - t, x1, floor, top, z0, z1), o); break;
    }
    if (open == Dir::North || open == Dir::South) {
        in.box(name + "Side", R(x0, x0 + t, floor, top, z0, z1), o);
        in.box(name + "Side", R(x1 - t, x1, floor, top, z0, z1), o);
    } else {
        in.box(name + "Side", R(x0, x1, floor, top, z0, z0 + t), o);
        in.box(name + "Side", R(x0, x1, floor, top, z1 - t, z1), o);
    }
    in.box(name + "Board", R(x0, x1, floor, floor + 0.1f, z0, z1), o);  // plinth
    // The boards are evenly spaced by their upper faces, counted apart from the plinth. A height
    // of 6 with 3 boards puts them at 2, 4 and 6, the last closing the top. With boards at zero or
    // less the loop does not run, so nothing is divided by zero and only the plinth remains.
    for (int i = 1; i <= boards; i++) {
        float yb = floor + height * float(i) / float(boards);
        in.box(name + "Board", R(x0, x1, yb - 0.08f, yb, z0, z1), o);
    }
    return g;
}

GameObject* counter(Builder& b, const std::string& name, Span x, Span z, float floor, float top, Look body,
                    Look worktop) {
    GameObject* g = b.group(name);
    Builder in = b.under(g);
    Opts o;
    o.look = body;
    in.box(name + "Body", R(x.from, x.to, floor, floor + top - 0.1f, z.from, z.to), o);
    // The same options are reused with a new look, so body and worktop differ only in appearance.
    // The worktop takes the uppermost 0.1 of the given height.
    o.look = worktop;
    in.box(name + "Top", R(x.from, x.to, floor + top - 0.1f, floor + top, z.from, z.to), o);
    return g;
}

GameObject* rug(Builder& b, const std::string& name, Span x, Span z, float floor, Look look) {
    Opts o;
    o.tag = "matta";
    o.nav = NavArea::Walkable;
    o.look = look;
    return b.box(name, R(x.from, x.to, floor, floor + 0.02f, z.from, z.to), o);
}

// ---- Railings, windows, navigation -----------------------------------------------------------

static void railing(Builder& b, const std::string& name, bool alongX, float at, Span run, float floor, float height) {
    // Shared by both public railings. Here at is the fixed coordinate and run the span along the
    // railing; alongX decides which of the two becomes x.
    float lo = std::min(run.from, run.to), hi = std::max(run.from, run.to);
    auto rect = [&](float a0, float a1, float y0, float y1, float half) {
        return alongX ? R(a0, a1, y0, y1, at - half, at + half) : R(at - half, at + half, y0, y1, a0, a1);
    };
    // One plain box does the blocking, and the rail and balusters over it are visual only. The
    // detail can therefore change without altering what stops a body.
    Opts block;
    block.layer = kSeeThrough;
    block.visible = false;
    block.nav = NavArea::Blocking;
    b.box(name, rect(lo, hi, floor, floor + height, 0.06f), block);
    Opts v;
    v.body = Body::Visual;
    v.nav = NavArea::None;
    v.layer = kSeeThrough;
    v.look = wood({0.30f, 0.19f, 0.12f, 1});
    b.box(name + "Rail", rect(lo, hi, floor + height - 0.15f, floor + height, 0.09f), v);
    // Picks the number of gaps nearest to a 0.5 spacing, so the balusters always reach both ends.
    // A run of 4.0 gives 8 gaps and 9 balusters; 1.3 gives 3 gaps of about 0.43. The minimum of 1
    // keeps the division below valid for a very short run.
    int n = std::max(1, int(std::round((hi - lo) / 0.5f)));
    for (int i = 0; i <= n; i++) {
        float a = lo + (hi - lo) * float(i) / float(n);
        // Clamping to the run stops the end balusters from sticking out, so the first and last are
        // half as wide as the others.
        b.box(name + "Baluster", rect(std::max(lo, a - 0.05f), std::min(hi, a + 0.05f), floor, floor + height - 0.15f, 0.05f), v);
    }
}

void railingAlongX(Builder& b, const std::string& name, float z, Span x, float floor, float height) {
    railing(b, name, true, z, x, floor, height);
}

void railingAlongZ(Builder& b, const std::string& name, float x, Span z, float floor, float height) {
    railing(b, name, false, x, z, floor, height);
}

void windowPane(Builder& b, const std::string& name, Range3 glassBox, Range3 sill) {
    // Both boxes come ready made from the caller. Only the pane goes on the see-through layer; the
    // sill keeps the default one.
    Opts g;
    g.layer = kSeeThrough;
    g.nav = NavArea::None;
    g.look = glass({0.45f, 0.52f, 0.62f, 0.22f});
    b.box(name, glassBox, g);
    Opts s;
    s.nav = NavArea::None;
    s.look = wood({0.40f, 0.30f, 0.22f, 1});
    b.box(name + "Sill", sill, s);
}

GameObject* noNav(Builder& b, const std::string& name, Span x, Span z, float floor, float height) {
    Opts o;
    o.body = Body::Visual;
    o.nav = NavArea::NotWalkable;
    o.visible = false;
    // The box starts 0.1 below the floor, so the floor surface lies inside the volume and not
    // exactly on its boundary.
    return b.box(name, R(x.from, x.to, floor - 0.1f, floor + height, z.from, z.to), o);
}

GameObject* sharedGroup(Builder& b, const std::string& name) {
    // The lookup goes by name alone, so the name must belong to this group only within the scene.
    // The first call creates the group and later calls get the same object.
    if (GameObject* g = b.scene().find(name)) return g;
    // A fresh Builder is used because b may be working under some parent, and the group would then
    // end up there and not at the root.
    return Builder(b.scene()).group(name);
}

// The ramp's top face runs through (zLow, yLow) and (zHigh, yHigh); these helpers follow it.
static void slopeFrame(float zLow, float yLow, float zHigh, float yHigh, float& pitch, float& len) {
    // The pitch is taken from the absolute run, since the callers turn the box by 180 degrees when
    // the stair climbs towards lower z. The sign is negative because a negative pitch raises local
    // +z. A run of 4 with a rise of 3 gives a length of 5 and a pitch of about -36.9.
    float run = zHigh - zLow, rise = yHigh - yLow;
    len = std::sqrt(run * run + rise * rise);
    pitch = -std::atan2(rise, std::fabs(run)) * kRad2Deg;
}

GameObject* stairGolv(Builder& b, GameObject* stair, Span x, float zLow, float yLow, float zHigh, float yHigh) {
    float pitch, len;
    slopeFrame(zLow, yLow, zHigh, yHigh, pitch, len);
    // This has to match slopeFrame: after the yaw, local +z points from the low end to the high
    // end in either direction, so the same negative pitch climbs correctly.
    float yaw = zHigh >= zLow ? 0.0f : 180.0f;
    Vec3 mid{(x.from + x.to) * 0.5f, (yLow + yHigh) * 0.5f, (zLow + zHigh) * 0.5f};
    Quat q = eulerToQuat({pitch, yaw, 0});
    // From 0.3 under the tread line to 0.05 over it, like the flat "golv" slabs.
    Vec3 c = mid + q * Vec3(0, -0.125f, 0);
    Opts o;
    o.tag = "golv";
    o.layer = kIgnoreRaycast;
    o.body = Body::Trigger;
    o.nav = NavArea::None;
    o.visible = false;
    o.parent = stair;
    return b.turnedBox("golv", c, {std::fabs(x.to - x.from), 0.35f, len}, {pitch, yaw, 0}, o);
}

void stairRail(Builder& b, const std::string& name, float x, float zLow, float yLow, float zHigh, float yHigh,
               float height) {
    float pitch, len;
    slopeFrame(zLow, yLow, zHigh, yHigh, pitch, len);
    float yaw = zHigh >= zLow ? 0.0f : 180.0f;
    Vec3 mid{x, (yLow + yHigh) * 0.5f, (zLow + zHigh) * 0.5f};
    Quat q = eulerToQuat({pitch, yaw, 0});
    Opts block;
    block.layer = kSeeThrough;
    block.visible = false;
    block.nav = NavArea::None;
    // The height is measured at right angles to the slope, so the blocker reaches higher when
    // measured vertically. At a pitch of 36.9 degrees, 2.4 becomes about 3.0 straight up. Unlike
    // the flat railing, this blocker uses NavArea::None.
    b.turnedBox(name, mid + q * Vec3(0, height * 0.5f, 0), {0.12f, height, len}, {pitch, yaw, 0}, block);
    Opts v;
    v.body = Body::Visual;
    v.nav = NavArea::None;
    v.layer = kSeeThrough;
    v.look = wood({0.30f, 0.19f, 0.12f, 1});
    // The rail is 0.14 thick and centred 0.07 below the full height, so its upper face is level
    // with the top of the blocker.
    b.turnedBox(name + "Rail", mid + q * Vec3(0, height - 0.07f, 0), {0.18f, 0.14f, len}, {pitch, yaw, 0}, v);
    // The division is rounded down and both ends are skipped: a length of 5 gives n = 6 and five
    // balusters. Below a length of 1.6 none are made, and the loop body never runs with n at zero.
    int n = int(len / 0.8f);
    for (int i = 1; i < n; i++) {
        float t = float(i) / float(n);
        // The foot is interpolated along the tread line, while the baluster itself is an upright
        // box that does not tilt with the stair.
        Vec3 foot{x, yLow + (yHigh - yLow) * t, zLow + (zHigh - zLow) * t};
        b.box(name + "Baluster", R(x - 0.04f, x + 0.04f, foot.y, foot.y + height - 0.1f, foot.z - 0.04f, foot.z + 0.04f), v);
    }
}

GameObject* item(Builder& b, const std::string& name, const std::string& tag, Vec3 surface, Vec3 size, Look look,
                 bool active) {
    Opts o;
    o.tag = tag;
    o.nav = NavArea::None;
    o.look = look;
    o.active = active;
    return b.box(name, boxAt(surface, size), o);
}

// The place group under its placer; `fill` puts the item in it before it is hidden.
template <class Fill>
static GameObject* hiddenPlace(Builder& b, const std::string& placer, const std::string& place, Vec3 at, Fill fill) {
    // The placer is shared, so places added by separate calls gather under one object. Only the
    // place is switched off: the placer is left as it is, and an item inside keeps its own active
    // state, so showing the place shows it too. The place is returned, not the item.
    GameObject* owner = sharedGroup(b, placer);
    Builder under = b.under(owner);
    GameObject* p = under.group(place, at);
    Builder in = b.under(p);
    fill(in);
    p->setActive(false);
    return p;
}

GameObject* randomPlace(Builder& b, const std::string& placer, const std::string& place, Vec3 at,
                        const std::string& itemName, const std::string& itemTag, Vec3 size, Look look) {
    return hiddenPlace(b, placer, place, at, [&](Builder& in) { item(in, itemName, itemTag, at, size, look); });
}

GameObject* carKeyPlace(Builder& b, const std::string& place, Vec3 at) {
    // The key is left "Untagged", unlike the entries in the Item table, so its tag does not tell
    // it apart and its name has to.
    return randomPlace(b, "RandomKeyPlace", place, at, "CarKey", "Untagged", {0.12f, 0.06f, 0.35f},
                       metal({0.70f, 0.62f, 0.35f, 1}));
}

// ---- Day layouts ------------------------------------------------------------------------------

Look itemLook() { return plain({0.55f, 0.45f, 0.30f, 1}); }

GameObject* placeItem(Builder& b, const Item& it, Vec3 spot, bool active) {
    Opts o = prop(itemLook(), it.tag);
    o.active = active;
    // The tags are C strings, so they are wrapped in std::string to compare the text and not the
    // pointers. A tag must therefore not be null.
    if (std::string(it.tag) == "coconut")
        return b.sphere(it.name, spot + Vec3(0, it.size.y * 0.5f, 0), it.size.x * 0.5f, o);
    if (std::string(it.tag) == "vas" || std::string(it.tag) == "vas2") {
        o.look = plain({0.42f, 0.48f, 0.55f, 1});
        // The cylinder takes its radius from size.x and its height from size.y; size.z has no
        // effect for a vase.
        return b.cylinder(it.name, spot, it.size.x * 0.5f, it.size.y, o);
    }
    return b.box(it.name, boxAt(spot, it.size), o);
}

GameObject* randomPlace(Builder& b, const std::string& placer, const std::string& place, Vec3 at, const Item& it) {
    return hiddenPlace(b, placer, place, at, [&](Builder& in) { placeItem(in, it, at); });
}

GameObject* layoutGroup(Builder& b, const std::string& name, const std::vector<std::pair<Item, Vec3>>& items) {
    GameObject* g = b.group(name);
    Builder in = b.under(g);
    // Each pair makes its own placeholder, so the same Item may appear at several spots. The items
    // stay active and only the group is switched off, so one call on the group shows the whole
    // layout. An empty list gives an empty hidden group.
    for (auto& [it, spot] : items) placeItem(in, it, spot);
    g->setActive(false);
    return g;
}

}  // namespace moat::house

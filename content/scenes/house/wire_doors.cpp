// The house's doors, drawers, hatches and cupboards with their clips, sounds, tags, triggers and
// doorway obstacles; the door locks; the clips of the switches and one-off doors the door button
// plays; and the door button's controller.
#include "content/scenes/house/wire_doors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "content/assets/sounds/sound_bank.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/props/disable_text.h"
#include "game/run/start_new_day.h"
#include "game/world/doors.h"
#include "game/world/drawer_contents.h"
#include "game/world/lockpick_door.h"
#include "game/world/open_doors_system.h"

namespace moat::house {

namespace {

constexpr float kDoorSwing = 95.0f;    // degrees a door or cupboard door opens
constexpr float kHatchSwing = 105.0f;  // small hatches open wider
constexpr float kMinClip = 0.35f;      // the shortest motion that still reads as a swing
// This is half of the trigger's depth. triggerOn doubles it, so the box is 2.8 deep in the leaf's
// local space and reaches 1.4 to each side of the leaf's centre.
constexpr float kTriggerDepth = 1.4f;  // how far in front of and behind a leaf its trigger reaches

// A source already on the object is returned as it is, so volume and the distances apply only to
// one created here. Repeated calls on the same object therefore share one source.
AudioSource* sourceOn(GameObject* o, float volume = 0.9f) {
    if (AudioSource* s = o->getComponent<AudioSource>()) return s;
    auto* s = o->addComponent<AudioSource>();
    s->setSpatialBlend(1);
    s->setVolume(volume);
    s->setMinDistance(1.5f);
    s->setMaxDistance(30);
    return s;
}

// ---- Room for a swinging leaf -----------------------------------------------------------------

struct Aabb {
    // Corners in world space, already drawn in by the margin of solidBoxes. On a thin box lo can
    // lie above hi, and then contains is false for every point.
    Vec3 lo, hi;
    const GameObject* owner;
    // The comparisons are strict, so a point exactly on a face counts as outside.
    bool contains(Vec3 p) const {
        return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
    }
};

// Takes a snapshot of the solid box shapes as world-aligned bounds. A turned box gets the larger
// box that encloses its corners, so blocking is judged generously there. The list doesn't follow
// objects that move later, and owner is a plain pointer, so use the list only while the scene's
// objects stay alive.
std::vector<Aabb> solidBoxes(Scene& scene) {
    std::vector<Aabb> out;
    for (Shape* s : scene.findComponents<Shape>(true)) {
        if (s->kind != Shape::Kind::Box || s->body != Body::Solid) continue;
        Transform& t = s->transform();
        // The bounds start inside out, so the first corner replaces both of them.
        Vec3 lo(1e9f), hi(-1e9f);
        // The low three bits of i choose the side on x, y and z. For i = 5 the corner is (+0.5,
        // -0.5, +0.5) times the size, added to the centre.
        for (int i = 0; i < 8; i++) {
            Vec3 c = s->center + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * s->size;
            Vec3 w = t.transformPoint(c);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        // A box thinner than the margin is only a skin: leave it some room.
        const Vec3 margin(0.04f);
        // The margin comes off both sides, so a box 0.2 thick blocks over its middle 0.12. One
        // thinner than 0.08 ends up inverted and blocks nothing, which keeps a leaf from being
        // stopped by what it merely touches.
        out.push_back({lo + margin, hi - margin, &s->gameObject()});
    }
    return out;
}

struct Leaf {
    // The leaf is measured in the object's own space, with the hinge taken to be at the object's
    // origin.
    Vec3 center{0}, size{1};
    Vec3 along{1, 0, 0};  // from the hinge to the far edge, local
    float length = 1;
};

// Reads the leaf from the Shape if there is one, otherwise from the BoxCollider. With neither, the
// defaults describe a unit cube centred on the origin, which gives +x as the direction and a
// length of 0.5.
Leaf leafOf(GameObject& g) {
    Leaf l;
    if (Shape* s = g.getComponent<Shape>()) {
        l.center = s->center;
        l.size = s->size;
    } else if (auto* b = g.getComponent<BoxCollider>()) {
        l.center = b->center();
        l.size = b->size();
    }
    // The wider of x and z is the leaf's width, and a tie goes to x. The sign of the centre tells
    // which side of the hinge the leaf lies on.
    if (l.size.x >= l.size.z) {
        l.along = {l.center.x >= 0 ? 1.0f : -1.0f, 0, 0};
        // Twice the centre's offset is the distance from hinge to far edge: a centre at 0.45 gives
        // 0.9. If the origin is in the middle of the leaf the offset is 0, and half the width is
        // used instead.
        l.length = std::max(std::fabs(l.center.x) * 2, l.size.x * 0.5f);
    } else {
        l.along = {0, 0, l.center.z >= 0 ? 1.0f : -1.0f};
        l.length = std::max(std::fabs(l.center.z) * 2, l.size.z * 0.5f);
    }
    return l;
}

// Lets doorSwingSign test every door against one list instead of collecting the boxes for each. It
// points to a local variable of wireDoors, so it must be null again before that function returns.
const std::vector<Aabb>* g_boxes = nullptr;  // set while wireDoors runs

// Samples the arc the leaf would sweep: three distances from the hinge at each of three angles, so
// the result runs from 0 to 9. The angles count from the door's present pose, and the samples sit
// at the height of the leaf's centre, so a box wholly above or below that height isn't noticed.
int blockedPoints(GameObject& g, const Leaf& l, float sign, const std::vector<Aabb>& boxes) {
    int n = 0;
    Transform& t = g.transform();
    for (float angle : {35.0f, 65.0f, 90.0f}) {
        Quat q = euler(0, sign * angle, 0);
        for (float f : {0.35f, 0.65f, 0.95f}) {
            // The offset along the leaf is turned about the hinge first and raised to the leaf's
            // height afterwards. For a leaf 0.9 long, f = 0.95 tests a point 0.855 from the hinge.
            Vec3 local = q * (l.along * (f * l.length)) + Vec3(0, l.center.y, 0);
            Vec3 w = t.transformPoint(local);
            for (const Aabb& b : boxes) {
                // The door's own shape and its parts move with it; counted as obstacles, they
                // could decide the direction by themselves.
                if (b.owner == &g || b.owner->transform().isChildOf(t)) continue;
                if (b.contains(w)) {
                    // A point inside several boxes counts once, because the search stops at the
                    // first.
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

// ---- Clips -----------------------------------------------------------------------------------

float clipLength(float wait) { return std::max(wait, kMinClip); }

// Adds a clip for each name that isn't null. The keys are absolute local angles: closed at y = 90
// with a swing of -95, the open pose is y = -5. The close clip starts from the fully open pose, so
// playing it on a half-open leaf would make the leaf jump. An empty path turns g itself, otherwise
// the child at that path turns.
void swingClips(GameObject* g, const std::string& path, Vec3 closedEuler, float swing, const char* open,
                const char* close, const char* locked, float openLen, float closeLen) {
    Animation* a = animationOn(g);
    Vec3 opened = closedEuler + Vec3(0, swing, 0);
    if (open) a->addClip(ClipBuilder(open, openLen).once().rotation(path, {{0, closedEuler}, {openLen, opened}}));
    if (close) a->addClip(ClipBuilder(close, closeLen).once().rotation(path, {{0, opened}, {closeLen, closedEuler}}));
    if (locked) {
        // The leaf jerks against the latch and knocks back into its frame.
        float k = swing > 0 ? 1.0f : -1.0f;
        // Both knocks go the way the door opens and return to closedEuler, so a locked door ends
        // the clip exactly as closed as it began.
        a->addClip(ClipBuilder(locked, 0.45f)
                       .once()
                       .rotation(path, {{0, closedEuler},
                                        {0.08f, closedEuler + Vec3(0, 2.5f * k, 0)},
                                        {0.18f, closedEuler},
                                        {0.26f, closedEuler + Vec3(0, 1.5f * k, 0)},
                                        {0.36f, closedEuler}}));
    }
}

// The keys are absolute local positions, so out must be given in the space of the moving object's
// parent. Opening and closing take the same time.
void slideClips(GameObject* g, const std::string& path, Vec3 closedPos, Vec3 out, const char* open,
                const char* close, float len) {
    Animation* a = animationOn(g);
    a->addClip(ClipBuilder(open, len).once().position(path, {{0, closedPos}, {len, closedPos + out}}));
    a->addClip(ClipBuilder(close, len).once().position(path, {{0, closedPos + out}, {len, closedPos}}));
}

// ---- The family on the scene's objects ------------------------------------------------------------

enum class Motion { Swing, Hatch, Slide };

struct SoundSet {
    const char* open;
    const char* close;
};

// The search for "Door" is case-sensitive and decides the sound: a className that has it gets the
// door_open sound, while one with only a lower-case "door" gets the creak. Renaming a class in its
// spec can thus change what is heard.
SoundSet soundsFor(const DoorMemberSpec& s, Motion m) {
    if (m == Motion::Slide) return {"drawer_open", "drawer_close"};
    std::string_view cls = s.className;
    if (cls.starts_with("OpenCloseDoors") || cls.find("Door") != std::string_view::npos) return {"door_open", "door_close"};
    return {"door_creak", "door_close"};
}

// Reuses an obstacle that is already there and fits it to the leaf. Carving starts off whatever
// the spec's own carving flag says.
NavMeshObstacle* obstacleOn(GameObject* g, const Leaf& l) {
    auto* o = g->getComponent<NavMeshObstacle>();
    if (!o) o = g->addComponent<NavMeshObstacle>();
    o->setCenter(l.center);
    o->setSize(l.size);
    o->setCarving(false);
    return o;
}

// Unlike obstacleOn this adds a new collider at each call, so call it once per door. Width and
// height stay those of the leaf; only the thin axis is stretched, which is z for a leaf that runs
// along x.
void triggerOn(GameObject* g, const Leaf& l) {
    auto* t = g->addComponent<BoxCollider>();
    t->setIsTrigger(true);
    t->setCenter(l.center);
    Vec3 size = l.size;
    if (l.along.x != 0) size.z = kTriggerDepth * 2;
    else size.x = kTriggerDepth * 2;
    t->setSize(size);
}

// Puts member `cls` on `g` (the object that carries the tag) with its clips on `clipHolder` (the
// object itself, or a drawer's holder, whose child at `path` moves).
DoorMember* wireMember(Engine& engine, GameObject* g, const char* cls, Motion motion, GameObject* clipHolder = nullptr,
                       const std::string& path = "", Vec3 slide = {0, 0, 0}) {
    // Null comes back both for a missing object and for a class without a spec. Callers must test
    // the result before they set further fields on the member.
    if (!g) return nullptr;
    const DoorMemberSpec* s = findDoorMember(cls);
    if (!s) return nullptr;
    if (!clipHolder) clipHolder = g;
    // The leaf is measured before triggerOn adds its deep box, since leafOf may read a BoxCollider
    // when the object has no Shape.
    Leaf leaf = leafOf(*g);
    if (motion == Motion::Slide) {
        float len = clipLength(s->openWait);
        // The present local position becomes the closed end of the slide, so the drawer must stand
        // closed when it is wired. Both directions use openWait: a wait of 0.2 is raised to 0.35.
        slideClips(clipHolder, path, g->transform().localPosition(), slide, s->openClip, s->closeClip, len);
    } else {
        float swing = motion == Motion::Hatch ? kHatchSwing : kDoorSwing;
        // The constants carry only the size of the swing. The sign comes from the side with fewer
        // obstacles, so a door can end up with 95 or -95.
        swing *= doorSwingSign(engine, *g);
        swingClips(clipHolder, path, g->transform().localEulerAngles(), swing, s->openClip, s->closeClip, s->lockedClip,
                   clipLength(s->openWait), clipLength(s->closeWait));
        // A separate clip for closing by itself is needed only when its name differs from the
        // normal close clip. The comparison goes through string_view so that the text is compared
        // and not the pointers.
        if (s->autoCloseClip && std::string_view(s->autoCloseClip) != s->closeClip) {
            // The null names leave out the open and locked clips, so the open length of 1 passed
            // here has no effect.
            swingClips(clipHolder, path, g->transform().localEulerAngles(), swing, nullptr, s->autoCloseClip, nullptr,
                       1, clipLength(s->closeWait));
        }
    }
    sourceOn(g);
    DoorMember* d = addDoorMember(*g, cls);
    SoundSet snd = soundsFor(*s, motion);
    // Members marked oldDoor get no open and close sounds here, though the locked and unlock
    // sounds below still apply to them.
    if (!s->oldDoor) {
        d->doorOpen = sounds::get(snd.open);
        d->doorClose = sounds::get(snd.close);
    }
    if (s->lockedClip) d->doorLockedLjud = sounds::get("door_locked");
    if (s->unlockedSound) d->doorUnLockedLjud = sounds::get("unlock");
    // When the spec asks for both, Innerdoor and obs refer to the same obstacle, so a change
    // through one shows in the other.
    if (s->carving) {
        NavMeshObstacle* o = obstacleOn(g, leaf);
        d->Innerdoor = o;
        if (s->obsKey) d->obs = o;
    } else if (s->obsKey) {
        d->obs = obstacleOn(g, leaf);
    }
    // One trigger serves all four uses, so a door with several of these flags still gets a single
    // volume.
    if (s->passThrough || s->playerOnlyTrigger || s->enemyOpens || s->babyOpens) triggerOn(g, leaf);
    return d;
}

// Whatever lies inside a drawer's closed box (on its bottom board, below the top of its front) comes
// out with it: the drawer carries it while it slides.
void carryContents(Scene& scene, GameObject& holder, GameObject& moving) {
    // Needs a front Shape on the moving part and a child whose name ends in "Bottom" with a Shape
    // of its own. If either is absent nothing is carried. The drawer must still be closed here,
    // because the volume is taken from where its parts stand now.
    const Shape* front = moving.getComponent<Shape>();
    GameObject* bottom = nullptr;
    for (Transform* c : moving.transform().children())
        if (c->gameObject().name().ends_with("Bottom")) bottom = &c->gameObject();
    const Shape* floor = bottom ? bottom->getComponent<Shape>() : nullptr;
    if (!front || !floor) return;
    const Vec3 mid = bottom->transform().transformPoint(floor->center);
    // A turned drawer can give negative components, so the absolute values are used below to keep
    // lo under hi.
    const Vec3 half = bottom->transform().transformVector(floor->size) * 0.5f;
    const Vec3 lo(mid.x - std::fabs(half.x), mid.y + std::fabs(half.y), mid.z - std::fabs(half.z));
    // The volume starts at the top of the bottom board and is as high as the front. A board whose
    // top is at 0.5 with a front 0.2 high takes in heights from 0.5 to 0.7.
    const Vec3 hi(mid.x + std::fabs(half.x), lo.y + std::fabs(moving.transform().transformVector(front->size).y),
                  mid.z + std::fabs(half.z));
    DrawerContents* contents = nullptr;
    for (const auto& o : scene.objects()) {
        GameObject& g = *o;
        // The holder and everything under it already belong to the drawer and must not be carried
        // a second time. Objects without a Shape are passed over.
        if (&g == &holder || g.transform().isChildOf(holder.transform()) || !g.getComponent<Shape>()) continue;
        // Only the object's origin is tested, not its extent, so something that sticks out still
        // comes along if its origin is inside.
        const Vec3 p = g.transform().position();
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z) continue;
        // The component is created with the first item found, so an empty drawer has none.
        if (!contents) contents = moving.addComponent<DrawerContents>();
        contents->carry(g);
    }
}

// A drawer built as a holder "lodaN" with the moving "Loda" inside: the clips slide the child.
void wireDrawer(Engine& engine, Scene& scene, const std::string& holder, const char* cls) {
    Wiring w(scene);
    GameObject* h = w.need(holder, holder);
    if (!h) return;
    Transform* moving = h->transform().find("Loda");
    if (!moving) {
        // An old drawer is one object: its front board with the rest under it.
        Shape* s = h->getComponent<Shape>();
        GameObject* bottom = nullptr;
        for (Transform* c : h->transform().children()) {
            if (c->gameObject().name().ends_with("Bottom")) bottom = &c->gameObject();
        }
        Vec3 out{0};
        // The way out runs level from the bottom board's origin to the centre of the front.
        // Without both parts out stays zero, and the clips leave the drawer where it is.
        if (s && bottom) {
            Vec3 front = h->transform().transformPoint(s->center);
            Vec3 back = bottom->transform().position();
            out = front - back;
            out.y = 0;
            float len = glm::length(out);
            // The slide is 1.4 times that distance but at least 0.5: a distance of 0.3 would give
            // 0.42 and becomes 0.5, while 0.5 gives 0.7. Below a thousandth there is no usable
            // direction, and dividing by it is avoided.
            out = len > 1e-3f ? out / len * std::max(0.5f, len * 1.4f) : Vec3(0);
        }
        // The direction was found in world space, but the clip moves the local position, so it is
        // turned into the parent's space.
        if (h->transform().parent()) out = h->transform().parent()->inverseTransformDirection(out);
        DoorMember* d = wireMember(engine, h, cls, Motion::Slide, h, "", out);
        if (d) h->setTag(d->spec().closedTag);
        return;
    }
    GameObject& m = moving->gameObject();
    Shape* s = m.getComponent<Shape>();
    // The front's offset from the origin of "Loda" gives the way out. Without a Shape the drawer
    // is taken to open along +z.
    Vec3 dir = s ? s->center : Vec3(0, 0, 1);
    dir.y = 0;
    float depth = std::fabs(dir.x) + std::fabs(dir.z);
    // Twice the offset is taken as the drawer's full depth, of which it slides three quarters. A
    // front at z = 0.2 means a depth of 0.4 and a slide of 0.3.
    Vec3 out = depth > 1e-4f ? dir / depth * (depth * 2 * 0.75f) : Vec3(0);
    // The member goes on the moving child while the clips go on the holder, with the path "Loda"
    // leading from one to the other. Renaming the child breaks both the lookup above and the
    // clips.
    wireMember(engine, &m, cls, Motion::Slide, h, "Loda", out);
    carryContents(scene, *h, m);
}

// Makes an opening clip only, from the present pose by a signed number of degrees. A null object
// is ignored, so the result of a lookup can be passed straight in.
void oneOffSwing(GameObject* g, const char* clip, float swing, float len = 1.2f) {
    if (!g) return;
    Vec3 e = g->transform().localEulerAngles();
    animationOn(g)->addClip(ClipBuilder(clip, len).once().rotation("", {{0, e}, {len, e + Vec3(0, swing, 0)}}));
    sourceOn(g);
}

// A push button: in and back out.
void pressClip(GameObject* g, const char* clip) {
    if (!g) return;
    Vec3 p = g->transform().localPosition();
    // The press is 0.04 down in world space, turned into the parent's space so that a button on a
    // turned parent still goes down.
    Vec3 in = g->transform().parent() ? g->transform().parent()->inverseTransformDirection(Vec3(0, -0.04f, 0))
                                      : Vec3(0, -0.04f, 0);
    animationOn(g)->addClip(ClipBuilder(clip, 0.3f).once().position("", {{0, p}, {0.1f, p + in}, {0.3f, p}}));
}

std::vector<GameObject*> allNamed(Scene& scene, std::string_view name) { return scene.findAll(name); }

// Does nothing unless both ends exist, which lets callers pass lookups that may have failed.
void wireLock(GameObject* lock, GameObject* door) {
    if (!lock || !door) return;
    lock->addComponent<lockHealth>()->door = door;
}

// Compares world distances between origins. An empty list gives null, and of two equally near
// objects the first in the list wins.
GameObject* nearest(const std::vector<GameObject*>& list, Vec3 p) {
    GameObject* best = nullptr;
    float bd = 1e30f;
    for (GameObject* g : list) {
        float d = glm::length(g->transform().position() - p);
        if (d < bd) bd = d, best = g;
    }
    return best;
}

void wireHouseDoors(Engine& engine, Scene& scene) {
    Wiring w(scene);
    // The default argument is evaluated where find is called, so Wiring receives the place of that
    // call and not this line.
    auto find = [&](std::string_view n, SourceLocation at = SourceLocation::current()) { return w.need(n, n, at); };
    // Inner doors, the cellar doors, the shed and the garage's person door.
    for (int i = 1; i <= 12; i++) wireMember(engine, find("door" + std::to_string(i)), "OpenCloseDoors", Motion::Swing);
    // Has to come after the loop above, which puts the OpenCloseDoors member on door2; earlier,
    // getComponent would find nothing to lock.
    if (GameObject* d2 = w.need("door2", "d2")) {
        if (auto* d = d2->getComponent<OpenCloseDoors>()) {
            d->doorAlwaysLocked = true;
            d->lockpickCollider = w.need("lockpickCollider2", "lockpickCollider");
        }
    }
    // Several doors may share this name, so all of them are looked up instead of one.
    for (GameObject* cd : allNamed(scene, "CellarDoor")) wireMember(engine, cd, "OpenCloseDoors", Motion::Swing);
    wireMember(engine, find("ShedDoorHolder"), "OpenCloseDoors", Motion::Swing);
    wireMember(engine, find("GaragePersonDoor"), "OpenCloseDoors", Motion::Swing);

    // The capital-tagged doors and the small door.
    if (DoorMember* d = wireMember(engine, find("BackyardDoor"), "openCloseBackyardDoor", Motion::Swing)) {
        d->animHolder = &d->gameObject();
    }
    wireMember(engine, find("BackDoor"), "OpenCloseBackdoor", Motion::Swing);
    wireMember(engine, find("AtticDoor"), "OpenCloseDoorVind", Motion::Swing);
    if (DoorMember* d = wireMember(engine, find("SteelDoor"), "OpenCloseSecDoor", Motion::Swing)) {
        d->tagName = doortag::kInnerClosedCap;
        d->doorlockCollider1 = w.need("doorlockCollider1", "doorlockCollider1");
        d->doorlockCollider2 = w.need("doorlockCollider2", "doorlockCollider2");
    }
    wireMember(engine, find("IceHouseDoor"), "OpenCloseSmallDoors", Motion::Swing);
    if (DoorMember* d = wireMember(engine, find("SoprumDoor"), "openCloseSoprumDoor", Motion::Swing)) {
        d->doorTrigger = w.need("openSopdoorTrigger", "doorTrigger");
    }

    // The old double doors and their carving companion on the stop between them.
    GameObject* stop = w.need("doorStop", "stop");
    if (stop) {
        if (!stop->getComponent<NavMeshObstacle>()) {
            auto* o = stop->addComponent<NavMeshObstacle>();
            if (Shape* s = stop->getComponent<Shape>()) {
                o->setCenter(s->center);
                o->setSize(s->size);
            }
            o->setCarving(false);
        }
        stop->addComponent<enableDisableCarve>();
    }
    // Both leaves hold the same stop. If it wasn't found they are still wired, with an empty
    // doorStop.
    for (auto [name, cls] : {std::pair{"oldDoor", "OpenCloseOldDoor"}, std::pair{"oldDoorLeft", "OpenCloseLeftOldDoor"}}) {
        if (DoorMember* d = wireMember(engine, find(name), cls, Motion::Swing)) d->doorStop = stop;
    }

    // Wardrobes, hatches, cupboards, lockers.
    for (const char* n : {"garderob1", "garderob2", "closetDoor9"}) wireMember(engine, find(n), "openCloseCabinetdoor", Motion::Swing);
    // Number 9 is left out because it was wired as a cabinet door above, and 11 follows below with
    // a class of its own. A door listed twice would get a second member.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        wireMember(engine, find("closetDoor" + std::to_string(i)), "openCloseLuckaL", Motion::Hatch);
    }
    wireMember(engine, find("closetDoor11"), "openCloseLuckaR", Motion::Hatch);
    wireMember(engine, find("KitchenDoor1"), "OpenCloseKitchenDoor1", Motion::Hatch);
    wireMember(engine, find("KitchenDoor2"), "OpenCloseKitchenDoor2", Motion::Hatch);
    wireMember(engine, find("KylDoor"), "OpenCloseKyl", Motion::Swing);
    wireMember(engine, find("vitrindoorR"), "openCloseVitrindoorR", Motion::Hatch);
    wireMember(engine, find("vitrindoorVRL"), "openCloseVitrindoorVRL", Motion::Swing);
    wireMember(engine, find("vitrindoorVRR"), "openCloseVitrindoorVRR", Motion::Swing);
    if (DoorMember* d = wireMember(engine, find("OpenCloseGarde1"), "OpenCloseGarde1", Motion::Swing)) {
        d->gameObject().setTag("gardedoorclosed");
    }
    if (GameObject* locker = w.need("lockerdoorscript", "locker")) {
        oneOffSwing(locker, lockerdoorscript::kOpenClip, kDoorSwing * doorSwingSign(engine, *locker), 0.5f);
        // oneOffSwing only adds a clip and doesn't turn the locker, so this still reads the closed
        // pose. The close clip has to start at the angle where the open clip ends.
        Vec3 e = locker->transform().localEulerAngles();
        float sw = kDoorSwing * doorSwingSign(engine, *locker);
        animationOn(locker)->addClip(ClipBuilder(lockerdoorscript::kCloseClip, 0.5f)
                                         .once()
                                         .rotation("", {{0, e + Vec3(0, sw, 0)}, {0.5f, e}}));
        locker->addComponent<lockerdoorscript>();
    }

    // Drawers.
    for (int i : {1, 2, 3}) wireDrawer(engine, scene, "loda" + std::to_string(i), "OpenCloseLoda2");
    for (int i : {4, 5}) wireDrawer(engine, scene, "loda" + std::to_string(i), "OpenCloseLoda3");
    for (int i = 6; i <= 11; i++) wireDrawer(engine, scene, "loda" + std::to_string(i), "OpenCloseLoda1");
    for (int i = 12; i <= 15; i++) wireDrawer(engine, scene, "loda" + std::to_string(i), "OpenCloseLoda4");

    // The locks a lockpick opens: each holds the door it sits on or beside.
    std::vector<GameObject*> cellar = allNamed(scene, "CellarDoor");
    if (GameObject* l1 = w.need("lockpickCollider1", "l1")) {
        // A lock placed under a door belongs to that parent. Only a lock without a parent falls
        // back to the nearest cellar door.
        GameObject* d = l1->transform().parent() ? &l1->transform().parent()->gameObject() : nearest(cellar, l1->transform().position());
        wireLock(l1, d);
    }
    wireLock(find("lockpickCollider2"), find("door2"));
    if (GameObject* l3 = w.need("lockpickCollider3", "l3")) wireLock(l3, nearest(cellar, l3->transform().position()));
}

void wireSpecialDoors(Engine& engine, Scene& scene) {
    Wiring w(scene);
    auto find = [&](std::string_view n, SourceLocation at = SourceLocation::current()) { return w.need(n, n, at); };

    // The cell door starts swung open; closing turns it back into its frame.
    if (GameObject* cell = w.need("CellDoor", "cell")) {
        Vec3 open = cell->transform().localEulerAngles();
        // The pose in the scene is the open one here, the reverse of the house doors, so the
        // closed angle is derived from it: open at y = 90 means shut at y = 0. Wiring this door
        // through wireMember would take the open pose for closed.
        Vec3 shut = open - Vec3(0, 90, 0);
        Animation* a = animationOn(cell);
        a->addClip(ClipBuilder(prisonDoorOpenClose::kOpenClip, 1.0f).once().rotation("", {{0, shut}, {1.0f, open}}));
        a->addClip(ClipBuilder(prisonDoorOpenClose::kCloseClip, 1.0f).once().rotation("", {{0, open}, {1.0f, shut}}));
        a->addClip(ClipBuilder(prisonDoorOpenClose::kLockedClip, 0.4f)
                       .once()
                       .rotation("", {{0, shut}, {0.1f, shut + Vec3(0, 2, 0)}, {0.25f, shut}}));
        sourceOn(cell);
        // One kinematic body for the door and its parts, so that its doorway volume reports to the
        // door and the whole door can fall out of its frame once both bolts are out.
        cell->addComponent<Rigidbody>()->setIsKinematic(true);
        auto* p = cell->addComponent<prisonDoorOpenClose>();
        p->sprint1 = w.need("Sprint1", "sprint1");
        p->sprint2 = w.need("Sprint2", "sprint2");
        p->sparcle1 = w.need("Sparkle1", "sparcle1");
        p->sparcle2 = w.need("Sparkle2", "sparcle2");
        p->doorTrigger = w.need("doorTrigger", "doorTrigger");
        p->camSeeTrigger = w.need("camSeeTrigger", "camSeeTrigger");
        p->gallerColliders = w.need("gallerColliders", "gallerColliders");
        // This field takes the collider itself, not the object, so the lookup needs its own null
        // test.
        if (GameObject* g = w.need("galler", "g")) p->galler = g->getComponent<Collider>();
        p->camSound = w.need("Kameralampa", "camSound");
        p->doorOpen = sounds::get("door_creak");
        p->doorClose = sounds::get("door_close");
        p->doorLockedLjud = sounds::get("door_locked");
        // Searches upwards from the object first and then among its children, so any part of the
        // creature will do. An object without EnemyAIBrimla gives false.
        p->brimlaAlert = [](GameObject& o) {
            EnemyAIBrimla* ai = o.getComponentInParent<EnemyAIBrimla>();
            if (!ai) ai = o.getComponentInChildren<EnemyAIBrimla>(true);
            return ai && (ai->seePlayer || ai->brimlaIsFollow || ai->brimlaHearObject);
        };
    }

    // The iron maiden's two leaves.
    if (GameObject* im = w.need("IronMaiden", "im")) {
        Animation* a = animationOn(im);
        // One Animation on the maiden moves both leaves, each by its name as the path. The
        // opposite signs make them part from each other, and they shut in half the time they take
        // to open. A missing leaf is skipped without losing the other.
        for (auto [leaf, openName, closeName, swing] :
             {std::tuple{"IronMaidenDoorH", "HDopen", "HDclose", -100.0f}, std::tuple{"IronMaidenDoorV", "VDopen", "VDclose", 100.0f}}) {
            GameObject* l = find(leaf);
            if (!l) continue;
            Vec3 e = l->transform().localEulerAngles();
            a->addClip(ClipBuilder(openName, 1.0f).once().rotation(leaf, {{0, e}, {1.0f, e + Vec3(0, swing, 0)}}));
            a->addClip(ClipBuilder(closeName, 0.5f).once().rotation(leaf, {{0, e + Vec3(0, swing, 0)}, {0.5f, e}}));
        }
        sourceOn(im);
        im->addComponent<openCloseIronlady>()->doorOpenClose = sounds::get("door_close");
    }

    // One-off doors and switches the door button plays.
    oneOffSwing(find("Safedoor"), "safeDoorOpen", -100);
    // The door is looked up before it is dereferenced for its sign. If it is missing the factor is
    // 1, and oneOffSwing ignores the null object.
    oneOffSwing(find("WeaponDoor"), "weaponDoorOpen", kDoorSwing * (find("WeaponDoor") ? doorSwingSign(engine, *find("WeaponDoor")) : 1));
    // This clip name differs from the one for Safedoor only in the case of one letter, so keep the
    // spelling exact wherever either is played.
    oneOffSwing(find("CodeSafeDoor"), "safedoorOpen", -100);
    if (GameObject* p = w.need("PedistalLucka", "p")) oneOffSwing(p, "PedistalLuckaOpen", kDoorSwing * doorSwingSign(engine, *p));
    for (GameObject* b : allNamed(scene, "MathissButton")) pressClip(b, "KlickMathissButton");
    pressClip(find("GeneratorButton"), "generatorButton");
    if (GameObject* shutter = w.need("garageShutter", "shutter")) {
        Vec3 p = shutter->transform().localPosition();
        Animation* a = animationOn(shutter);
        // The shutter rises 6.3 from its present place, which must therefore be the closed one.
        // The second clip runs the same keys backwards.
        a->addClip(ClipBuilder("ElectricDoorOpen", 3.0f).once().position("", {{0, p}, {3.0f, p + Vec3(0, 6.3f, 0)}}));
        a->addClip(ClipBuilder("ElectricDoorClose", 3.0f).once().position("", {{0, p + Vec3(0, 6.3f, 0)}, {3.0f, p}}));
    }
    // The piano lid turns up about its hinge; the board it carries is what the aim finds.
    if (GameObject* lid = w.need("PianoLucka", "lid")) {
        Vec3 e = lid->transform().localEulerAngles();
        animationOn(lid)->addClip(ClipBuilder("PianoOpen", 0.8f).once().rotation("", {{0, e}, {0.8f, e + Vec3(-75, 0, 0)}}));
    }
    // The guillotine's blade drops onto the block and is wound back up.
    if (GameObject* gil = w.need("Giljotin", "gil")) {
        if (Transform* blade = gil->transform().find("Blade")) {
            Vec3 up = blade->localPosition();
            Vec3 down = up - Vec3(0, 3.05f, 0);
            // The blade falls 3.05 in a quarter of a second, rests until 0.6 and takes a full
            // second to rise. It ends where it started, so the clip can be played again without a
            // jump.
            animationOn(gil)->addClip(ClipBuilder("giljotinOn", 1.6f)
                                          .once()
                                          .linear()
                                          .position("Blade", {{0, up}, {0.25f, down}, {0.6f, down}, {1.6f, up}}));
        }
    }
    // The gate: the locked rattle and the escape opening.
    if (GameObject* gate = w.need("Grind", "gate")) {
        Animation* a = animationOn(gate);
        // These keys are fixed angles and not offsets from the scene's pose, so both leaves must
        // rest at zero local rotation or they would snap when a clip starts. The right leaf
        // mirrors the left with opposite signs.
        a->addClip(ClipBuilder("GateLocked", 0.5f)
                       .once()
                       .rotation("GrindLeafL", {{0, {0, 0, 0}}, {0.1f, {0, -2, 0}}, {0.25f, {0, 0, 0}}, {0.35f, {0, -1, 0}}, {0.5f, {0, 0, 0}}})
                       .rotation("GrindLeafR", {{0, {0, 0, 0}}, {0.1f, {0, 2, 0}}, {0.25f, {0, 0, 0}}, {0.35f, {0, 1, 0}}, {0.5f, {0, 0, 0}}}));
        a->addClip(ClipBuilder("GrindOpenEscape", 4.0f)
                       .once()
                       .rotation("GrindLeafL", {{0, {0, 0, 0}}, {4.0f, {0, -95, 0}}})
                       .rotation("GrindLeafR", {{0, {0, 0, 0}}, {4.0f, {0, 95, 0}}}));
    }
}

void wireButton(Engine& engine, Scene& scene) {
    Wiring w(scene);
    // Everything below hangs on this object: without it neither the door button nor the lockpick
    // controls are wired.
    GameObject* holder = w.need("DoorHolder", "holder");
    if (!holder) return;
    auto* src = holder->addComponent<AudioSource>();
    src->setSpatialBlend(0);
    src->setVolume(0.9f);
    auto* ods = holder->addComponent<OpenDoorsSystem>();
    // Everything but the trigger volumes, the water boxes, the player and the sight spheres.
    ods->layerMask = int(~((1u << kIgnoreRaycastLayer) | (1u << kWater) | (1u << kPlayer) | (1u << kSightPoint)));
    ods->gameController = w.need("GameController", "gameController");
    ods->player = w.need("Player", "player");
    ods->doorRay = w.need("doorRay", "doorRay");
    ods->openDoorButton = w.need("openDoorButton", "openDoorButton");
    ods->BrimlaHearSound = w.need("BrimlaHearSound", "BrimlaHearSound");
    ods->BrimlaHearPianoSound = w.need("BrimlaHearPianoSound", "BrimlaHearPianoSound");
    ods->Crow = w.need("CrowParent", "Crow");
    ods->CrowAttackSound = w.need("CrowAttackSound", "CrowAttackSound");
    ods->CrowAttackBlood = w.need("CrowAttackBlood", "CrowAttackBlood");
    ods->Giljotin = w.need("Giljotin", "Giljotin");
    ods->gateOpenSound = w.need("gateOpenSound", "gateOpenSound");
    ods->NoElectricityText = w.need("NoElectricityText", "NoElectricityText");
    ods->doorIsLockedText = w.need("doorIsLockedText", "doorIsLockedText");
    ods->ventHintText = w.need("ventHintText", "ventHintText");
    ods->startRoomDoor = w.need("door2", "startRoomDoor");
    ods->GarageShutter = w.need("garageShutter", "GarageShutter");
    ods->giljotinLjud = sounds::get("thud_heavy");
    ods->safeOpenLjud = sounds::get("door_creak");
    ods->klickButton = sounds::get("menu_click");
    ods->lockedLjud = sounds::get("door_locked");
    ods->luckaOpen = sounds::get("door_creak");
    ods->gateLocked = sounds::get("door_locked");
    ods->spolaLjud = sounds::get("splash_small");
    ods->bakluckaOpenLjud = sounds::get("door_creak");
    ods->bakluckaCloseLjud = sounds::get("door_close");
    ods->pianoOpenLjud = sounds::get("door_creak");
    ods->playPianoLjud = sounds::get("bell");
    // The links below outlive this function, so they copy this pointer. The scene has to live as
    // long as the components that hold them.
    Scene* s = &scene;
    // The component is searched for at each call, so it needn't exist yet during wiring, and the
    // call does nothing while there is none.
    ods->links.newText = [s] {
        if (auto* d = s->findComponent<disableText>(true)) d->newText();
    };
    // Without a StartNewDay in the scene the day reads as 0.
    ods->links.day = [s] {
        const auto* days = s->findComponent<StartNewDay>(true);
        return days ? static_cast<int>(days->DayCounter) : 0;
    };

    if (GameObject* btn = w.need("openDoorButton", "btn")) {
        auto* p = btn->addComponent<pressOpenDoor>();
        p->doorScriptHolder = holder;
        p->btn1 = btn->getComponent<Button>();
    }
    // The lockpick's controls, on their holder: the button with its bar takes over from the door
    // button while a lock is aimed at, once the lockpick has been found.
    if (GameObject* lockHolder = w.need("lockpickButtonHolder", "lockHolder")) {
        auto* lsrc = lockHolder->addComponent<AudioSource>();
        lsrc->setSpatialBlend(0);
        auto* pick = lockHolder->addComponent<LockpickDoor>();
        GameObject* lockButton = w.need("lockpickButton", "lockButton");
        pick->buttonHolder = lockButton;
        if (lockButton) pick->button = lockButton->getComponent<UIImage>();
        pick->buttonAnim = w.need("buttonAnim", "buttonAnim");
        if (GameObject* anim = w.need("buttonAnim", "anim")) {
            // The tilt goes from -8 to 8 degrees and back. The last key equals the first, so the
            // loop repeats without a jerk.
            animationOn(anim)->addClip(ClipBuilder(LockpickDoor::kPickClip, 0.4f)
                                           .loop()
                                           .rotation("", {{0, {0, 0, -8}}, {0.2f, {0, 0, 8}}, {0.4f, {0, 0, -8}}}));
        }
        if (GameObject* bar = w.need("lockpickBar", "bar")) pick->lockpickBar = bar->getComponent<UIImage>();
        pick->SeeRay = w.need("SeeRay", "SeeRay");
        pick->LockpickImage = w.need("LockpickImage", "LockpickImage");
        // The sound has an object of its own, switched off once it is set up. The picker and its
        // button both hold this same object.
        GameObject* loop = scene.createObject("lockpickSound", &lockHolder->transform());
        auto* ls = loop->addComponent<AudioSource>();
        ls->setClip(sounds::get("lockpick_loop"));
        ls->setLoop(true);
        ls->setSpatialBlend(0);
        ls->playOnAwake = true;
        loop->setActive(false);
        pick->lockpickSound = loop;
        pick->unlockDoorSound = sounds::get("unlock");
        pick->HoldToPickLockText = w.need("HoldToPickLockText", "HoldToPickLockText");
        pick->newText = [s] {
            if (auto* d = s->findComponent<disableText>(true)) d->newText();
        };
        // Must stay below the line that fills pick->lockpickBar, because the button takes its bar
        // from there. The two components then refer to each other through pickButton and
        // rayHolder.
        if (lockButton) {
            auto* b = lockButton->addComponent<lockpickButton>();
            b->lockpickBar = pick->lockpickBar;
            b->rayHolder = lockHolder;
            b->lockpickSound = loop;
            pick->pickButton = b;
        }
        ods->lockpickHolder = lockHolder;
        Ref<LockpickDoor> picker = pick;
        // The reference is tested before it is read, so an empty one answers false.
        ods->links.haveFoundLockpick = [picker] { return picker && picker->haveFoundLockpick; };
    }

    auto* see = holder->addComponent<SeeDooropener>();
    see->yellowRay1 = w.need("doorRay", "yellowRay1");
    see->hitDoorButton = w.need("hitDoorButton", "hitDoorButton");
    (void)engine;
}

}  // namespace

// Counts the blocked points for each direction and returns the sign of the freer one. With 0
// blocked for plus and 2 for minus it returns 1; with 3 and 0, or with a tie, it returns -1. The
// door must stand closed, since the swing is measured from its present pose.
float doorSwingSign(Engine& engine, GameObject& door) {
    std::vector<Aabb> own;
    const std::vector<Aabb>* boxes = g_boxes;
    // Outside wireDoors there is no shared list, so each call scans the scene anew. The local list
    // is declared above so that it lives until the counting is done.
    if (!boxes) {
        own = solidBoxes(engine.scene());
        boxes = &own;
    }
    Leaf l = leafOf(door);
    int plus = blockedPoints(door, l, 1, *boxes), minus = blockedPoints(door, l, -1, *boxes);
    return plus < minus ? 1.0f : -1.0f;
}

// Collects the solid boxes once and shares them through g_boxes while the house doors, the special
// doors and the door button are wired in turn. Poses are read as the closed or starting ones
// throughout, so this has to run before anything moves a door or drawer.
void wireDoors(Engine& engine) {
    Scene& scene = engine.scene();
    std::vector<Aabb> boxes = solidBoxes(scene);
    g_boxes = &boxes;
    wireHouseDoors(engine, scene);
    wireSpecialDoors(engine, scene);
    wireButton(engine, scene);
    // The list dies with this function. Cleared, the pointer sends later calls of doorSwingSign to
    // a fresh list instead of freed memory.
    g_boxes = nullptr;
}

}  // namespace moat::house

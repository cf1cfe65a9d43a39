/*
 * Turns a prop's touch of the floor into noise the old people can act on, and holds small triggers
 * that let bodies fall, follow or vanish. The alarming props share one class steered by a table
 * row: a trigger entry is filtered by tag and time, then the alarm plays, alerts, places a marker
 * and starts a timed aftermath. That aftermath and the trigger handler share flags on the prop,
 * which is how a landed carton later lets the player through. The other scripts stand alone, with
 * a flag where they may act only once.
 */
#include "game/props/falling_props.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/player/fps_controller.h"
#include "game/run/background_sound.h"

namespace moat {

using noise::Procedure;

namespace {

constexpr unsigned kFull = noise::kFullSet;
constexpr unsigned kNoSafe = noise::kWithoutResetSafeTimer;
constexpr unsigned kNoSearching = noise::kWithoutBrimlaSearching;
// The bell leaves her search clock as it is.
constexpr unsigned kBell = noise::kFullSet & ~noise::kResetSafeTimer & ~noise::kTimerSearch;

// Fields left out of a row keep the defaults of FallingPropSpec. className must match the class
// made by MOAT_FALLING_PROP letter for letter, because its constructor dereferences the look-up
// without a null check.
std::vector<FallingPropSpec> makeMembers() {
    std::vector<FallingPropSpec> m;
    auto add = [&](FallingPropSpec s) { m.push_back(std::move(s)); };
    add({.className = "objectFallFloor", .floorTags = {"floor"}, .marker = Procedure::M1});
    add({.className = "ObjectFallFloorMultiple", .floorTags = {"golv"}, .flags = kNoSafe, .marker = Procedure::M1,
         .after = AfterAlarm::Settle, .settleAfter = 5, .soundOnlyWithMarker = true});
    add({.className = "kartongTrigger", .floorTags = {"golv"}, .marker = Procedure::M1, .after = AfterAlarm::Settle,
         .settleAfter = 5, .soundOnlyOnAttic = true});
    add({.className = "ljusstakeFallFloar", .floorTags = {"golv"}, .marker = Procedure::M1,
         .after = AfterAlarm::Settle, .settleAfter = 3});
    // Both times count from the alarm: the parent settles at 3 s and is destroyed at 10 s, so the
    // second wait is 7 s.
    add({.className = "ObjectFallFloorDestroys", .floorTags = {"golv"}, .once = true, .flags = kNoSafe,
         .marker = Procedure::M1, .after = AfterAlarm::SettleAndGo, .settleAfter = 3, .destroyAfter = 10});
    add({.className = "objectsFallFloorTavla", .floorTags = {"golv"}, .marker = Procedure::M2,
         .after = AfterAlarm::Freeze, .settleAfter = 6, .randomSound = true});
    add({.className = "noiceObjectFalls", .floorTags = {"golv", "grus", "balkong"}, .flags = kNoSafe,
         .marker = Procedure::M2, .after = AfterAlarm::StopAndGo, .destroyAfter = 5, .silent = true});
    add({.className = "KartongMakeSound", .floorTags = {"golv"}, .flags = kNoSearching, .marker = Procedure::M2,
         .after = AfterAlarm::PassThrough});
    add({.className = "PlanksMakesSound", .floorTags = {"golv"}, .marker = Procedure::M2,
         .after = AfterAlarm::PassThrough});
    add({.className = "objectSoundAndDestroys", .floorTags = {"golv"}, .marker = Procedure::M2,
         .after = AfterAlarm::PassAndGo, .destroyAfter = 10});
    add({.className = "HandObjectFallsOnes", .floorTags = {"floor"}, .once = true, .marker = Procedure::M2,
         .silent = true, .alsoOldMan = true});
    // No floor tags are needed, since a playerTriggered row is handled before the tags are read.
    add({.className = "klockaTrigger", .floorTags = {}, .flags = kBell, .marker = Procedure::M4, .silent = true,
         .playerTriggered = true});
    return m;
}

// Built on first use and never changed afterwards, so the row pointers held by the props stay
// valid.
const std::vector<FallingPropSpec>& members() {
    static const std::vector<FallingPropSpec> m = makeMembers();
    return m;
}

// An empty tag list matches nothing.
bool hasTag(const std::vector<std::string_view>& tags, const GameObject& o) {
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view t) { return o.compareTag(t); });
}

const char* markerName(Procedure p) {
    switch (p) {
        case Procedure::M1: return "M1";
        case Procedure::M2: return "M2";
        case Procedure::M3: return "M3";
        case Procedure::M4: return "M4";
    }
    return "?";
}

}  // namespace

std::span<const FallingPropSpec> fallingPropMembers() { return members(); }

// Exact, case-sensitive match; an unknown name gives null.
const FallingPropSpec* findFallingProp(std::string_view className) {
    for (const FallingPropSpec& s : members())
        if (className == s.className) return &s;
    return nullptr;
}

// Each name must create its own class, so that it can be found as that type. A new member needs a
// table row, a MOAT_FALLING_PROP line and a branch here; without the branch the result is null.
FallingProp* addFallingProp(GameObject& g, std::string_view n) {
    if (n == "objectFallFloor") return g.addComponent<objectFallFloor>();
    if (n == "ObjectFallFloorMultiple") return g.addComponent<ObjectFallFloorMultiple>();
    if (n == "kartongTrigger") return g.addComponent<kartongTrigger>();
    if (n == "ljusstakeFallFloar") return g.addComponent<ljusstakeFallFloar>();
    if (n == "ObjectFallFloorDestroys") return g.addComponent<ObjectFallFloorDestroys>();
    if (n == "objectsFallFloorTavla") return g.addComponent<objectsFallFloorTavla>();
    if (n == "noiceObjectFalls") return g.addComponent<noiceObjectFalls>();
    if (n == "KartongMakeSound") return g.addComponent<KartongMakeSound>();
    if (n == "PlanksMakesSound") return g.addComponent<PlanksMakesSound>();
    if (n == "objectSoundAndDestroys") return g.addComponent<objectSoundAndDestroys>();
    if (n == "HandObjectFallsOnes") return g.addComponent<HandObjectFallsOnes>();
    if (n == "klockaTrigger") return g.addComponent<klockaTrigger>();
    return nullptr;
}

// ---- The floor alarm ------------------------------------------------------------------------------

GameObject* FallingProp::parent() { return ParentObject ? ParentObject.get() : &gameObject(); }

void FallingProp::start() {
    // She is hidden for the first seconds of a day; the look-up sees hidden objects, and the alarm
    // looks again if she is not there yet.
    noise::findBrimla(engine(), Brimla);
    if (m_spec->alsoOldMan) noise::findGranpa(engine(), granpa);
    // The settling time is measured from here, so each prop has its own, even one that starts late
    // in the scene.
    m_startedAt = time().time();
}

// The order of the tests matters. The bell leaves first and so has no settling time; the player is
// dealt with before the floor tests, and the attic floor before the general tag match.
void FallingProp::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    const FallingPropSpec& s = *m_spec;
    if (s.playerTriggered) {
        if (o.compareTag("Player")) alarm();
        return;
    }
    // Once it has made its noise, the player no longer bumps into a fallen carton or plank.
    if (haveMakedSound && o.compareTag("Player")) {
        // The solid collider to be ignored is the parent's, not this trigger. A parent whose
        // collider is itself a trigger blocks nobody and is left alone.
        GameObject* p = parent();
        if (auto* mine = p->getComponent<Collider>(); mine && !mine->isTrigger()) physics().ignoreCollision(*mine, other);
        return;
    }
    // A prop started at 40.0 s ignores a floor touched at 40.6 s but answers to one touched at
    // 41.0 s.
    if (time().time() - m_startedAt < kSettling) return;
    // Returns before alarm(), so this floor brings no alert, no marker and no aftermath, and the
    // sound may repeat.
    if (s.soundOnlyOnAttic && o.compareTag("golvVind")) {
        playSound();
        return;
    }
    if (!hasTag(s.floorTags, o)) return;
    // alarm() sets both flags, so either one being set beforehand also keeps a once-only prop
    // quiet.
    if (s.once && (touchGround || noicePlayed)) return;
    alarm();
}

// Without clips, or with an empty first slot, nothing sounds. The prop's own source is preferred;
// lacking one, the clip plays at the prop's position.
void FallingProp::playSound() {
    if (ObjectLjud.empty()) return;
    AudioClipPtr clip = ObjectLjud.front();
    // Both ends of the range count: with three clips the index is 0, 1 or 2.
    if (m_spec->randomSound) clip = ObjectLjud[size_t(engine().random().range(0, int(ObjectLjud.size()) - 1))];
    if (!clip) return;
    if (auto* src = getComponent<AudioSource>()) src->playOneShot(clip);
    else audio().playClipAtPoint(clip, transform().position());
}

// Runs the whole alarm in one go; only the removal of old markers and the aftermath are left to
// sequences.
void FallingProp::alarm() {
    const FallingPropSpec& s = *m_spec;
    // Set before anything else, so that a once-only prop is already spent when its next floor
    // touch arrives.
    touchGround = true;
    noicePlayed = true;
    m_alarms++;
    // A soundOnlyWithMarker prop has to wait, because whether a marker is new is known only after
    // placeMarker.
    if (!s.silent && !s.soundOnlyWithMarker) playSound();
    bool heard = noise::alertBrimla(engine(), Brimla, s.flags, s.className);
    // The call stands left of the || on purpose: the other way round, an old woman who had heard
    // would keep the old man from being told.
    if (s.alsoOldMan) heard = noise::alertGranpa(engine(), granpa, s.flags, s.className) || heard;
    // The marker where the thing lies (the bell: where the player passed).
    const Vec3 at = transform().position();
    const noise::MarkerStep step = noise::placeMarker(engine(), spawnObject, at, transform().rotation(), s.marker);
    if (s.soundOnlyWithMarker && step.created) playSound();
    // The removal is delayed by kOldMarkerLife, so the old markers outlast this call.
    if (step.destroyOldLater) startSequence(oldMarkersGo(), "FallingProp.oldMarkers");
    if (s.playerTriggered)
        if (GameObject* holder = ljudHolder.get())
            if (auto* ringer = holder->getComponent<klockaRinger>()) ringer->startKlock = true;
    trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "propAlarm")
            .field("prop", s.className)
            .field("object", parent()->name())
            .field("marker", markerName(s.marker))
            .field("heard", heard)
            .field("x", double(at.x))
            .field("y", double(at.y))
            .field("z", double(at.z));
    });
    if (s.after != AfterAlarm::Nothing) startSequence(afterAlarm(), "FallingProp.after");
}

// Waits first, then asks the noise module to clear the old markers for the whole engine, not just
// those of this prop.
Sequence FallingProp::oldMarkersGo() {
    co_await wait(noise::kOldMarkerLife);
    noise::destroyOldMarkers(engine());
}

// Stops the visible thing where it lies: with its collider off and its body kinematic it neither
// blocks nor falls further. A missing collider or body is skipped.
void FallingProp::settleParent(bool rename) {
    GameObject* p = parent();
    if (auto* c = p->getComponent<Collider>()) c->setEnabled(false);
    if (auto* rb = p->getComponent<Rigidbody>()) rb->setIsKinematic(true);
    if (rename) p->setName(p->name() + "(Clone)");
}

// notMore guards the suffix, so repeated calls add it once: "Vase" becomes "Vase(Clone)" and stays
// so.
void FallingProp::nameIt() {
    if (notMore) return;
    notMore = true;
    GameObject* p = parent();
    p->setName(p->name() + "(Clone)");
}

// Waits run from the alarm that started the sequence. A prop that alarms twice has two of these
// running side by side.
Sequence FallingProp::afterAlarm() {
    const FallingPropSpec& s = *m_spec;
    switch (s.after) {
        case AfterAlarm::Nothing: co_return;
        case AfterAlarm::Settle:
        case AfterAlarm::SettleAndGo:
            // Off at once, not after the wait, so the prop raises no second alarm while it is
            // still rolling.
            if (auto* own = getComponent<Collider>()) own->setEnabled(false);
            if (GameObject* extra = extraCollider.get()) extra->setActive(false);
            co_await wait(s.settleAfter);
            settleParent(true);
            if (s.after == AfterAlarm::SettleAndGo) {
                co_await wait(s.destroyAfter - s.settleAfter);
                scene().destroy(parent());
            }
            co_return;
        case AfterAlarm::Freeze:
            // The trigger stays on here, so the painting can alarm again during the wait. Settling
            // twice does no harm, as no name is changed.
            co_await wait(s.settleAfter);
            settleParent(false);
            co_return;
        case AfterAlarm::StopAndGo:
            // Held still at once, while the destruction is handed to the scene with a delay, so
            // this sequence need not wait.
            if (auto* rb = parent()->getComponent<Rigidbody>()) rb->setIsKinematic(true);
            scene().destroy(parent(), s.destroyAfter);
            co_return;
        case AfterAlarm::PassThrough:
        case AfterAlarm::PassAndGo:
            co_await wait(kPassThroughAfter);
            // The flag alone changes nothing in the physics: the collision is dropped when the
            // player next enters this trigger.
            haveMakedSound = true;
            if (s.after == AfterAlarm::PassAndGo) {
                // destroyAfter counts from the alarm, so with 10 s in the row and 2 s already
                // waited, 8 s remain.
                co_await wait(s.destroyAfter - kPassThroughAfter);
                scene().destroy(parent());
            }
            co_return;
    }
}

// ---- The bell -------------------------------------------------------------------------------------

void klockaRinger::update() {
    if (!startKlock) return;
    // Cleared before ringing, so one request gives one ring; several requests before the same
    // update also give just one.
    startKlock = false;
    if (auto* src = getComponent<AudioSource>(); src && klockljud) src->playOneShot(klockljud);
    if (auto* a = getComponent<Animation>()) {
        // Stopped first so that a ring during an earlier swing starts the swing over.
        a->stop("Klocka");
        a->play("Klocka");
    }
}

// ---- Things that start to fall ---------------------------------------------------------------------

namespace {

// A body at rest may be asleep, and a sleeping body is not simulated; waking it makes gravity act
// at once.
void letGo(Rigidbody* rb) {
    if (!rb) return;
    rb->setIsKinematic(false);
    rb->wakeUp();
}

Rigidbody* bodyOf(Behaviour& b, const Ref<Rigidbody>& given) {
    if (Rigidbody* rb = given.get()) return rb;
    return b.getComponent<Rigidbody>();
}

bool creatureOrOldPerson(const GameObject& o) {
    return o.compareTag("bob") || o.compareTag("buck") || o.compareTag("brimla") || o.compareTag("granpa");
}

}  // namespace

void brokenPlankaFall::onTriggerEnter(Collider& other) {
    if (hasDestroyed || !creatureOrOldPerson(other.gameObject())) return;
    activateGravity();
}

// Checks hasDestroyed itself because it is public and can be called without the trigger.
void brokenPlankaFall::activateGravity() {
    if (hasDestroyed) return;
    letGo(gameObject().getComponentInParent<Rigidbody>());
    if (GameObject* o = otherFall.get()) {
        letGo(o->getComponent<Rigidbody>());
        o->setName("brokenPlankaOK");
    }
    hasDestroyed = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "boardsBreak"); });
    // The delay leaves the halves time to fall in view.
    scene().destroy(&gameObject(), 10);
}

// The landing trigger is shown only after the body is loose, and this object goes 20 s later.
void activateRigi::onTriggerEnter(Collider& other) {
    if (IsActivated || !other.gameObject().compareTag("Player")) return;
    IsActivated = true;
    letGo(bodyOf(*this, rigi));
    if (GameObject* t = trigger.get()) t->setActive(true);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "propLetGo").field("by", "activateRigi"); });
    scene().destroy(&gameObject(), 20);
}

void disableKinematic::onTriggerEnter(Collider& other) {
    if (done || !other.gameObject().compareTag("Player")) return;
    done = true;
    letGo(bodyOf(*this, rigi));
    // Played at a point, so no audio source is needed on this object.
    if (sound) audio().playClipAtPoint(sound, transform().position());
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "propLetGo").field("by", "disableKinematic"); });
}

// Trigger entries and solid contacts both end here and share `played`, so whichever comes first
// makes the only thud.
void boxFall::onTriggerEnter(Collider& other) {
    if (played || !other.gameObject().compareTag("Terrain")) return;
    played = true;
    if (boxLjud) audio().playClipAtPoint(boxLjud, transform().position());
}

void boxFall::onCollisionEnter(const Collision& c) {
    // The crate is a solid body itself: its landing on the lawn is a contact.
    if (c.collider) onTriggerEnter(*c.collider);
}

// ---- Small helpers ------------------------------------------------------------------------------------

void teddyFalls::start() {
    // A reset point wired in the scene wins; the look-up by name only fills an empty one.
    if (!resetPoint) resetPoint = scene().find("ObjectResetPoint");
    GameObject* playerObj = scene().find("Player");
    GameObject* p = ParentObject.get();
    if (!playerObj || !p) return;
    auto* mine = p->getComponent<Collider>();
    auto* his = playerObj->getComponent<CharacterController>();
    if (mine && his) physics().ignoreCollision(*mine, *his);
}

// Needs both the parent and the reset point; with either missing the teddy stays where it is.
void teddyFalls::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("resetfloor")) return;
    GameObject* p = ParentObject.get();
    GameObject* to = resetPoint.get();
    if (!p || !to) return;
    p->transform().setPosition(to->transform().position());
    // Without this it would arrive with the speed of its fall.
    if (auto* rb = p->getComponent<Rigidbody>()) rb->setVelocity(Vec3(0));
}

// The drawer is known by its object's name, so renaming it in the scene breaks the ride. Nothing
// here undoes the parenting.
void objectIsMoving::onTriggerEnter(Collider& other) {
    const std::string& n = other.gameObject().name();
    if (n != "ByroLoda" && n != "Loda") return;
    transform().setParent(&other.gameObject().transform(), true);
}

void handObjectMoves::start() {
    // Taken once at start, so the two objects must already stand in their intended places.
    if (GameObject* g = goFollow.get()) vectOffset = transform().position() - g->transform().position();
}

void handObjectMoves::update() {
    GameObject* g = goFollow.get();
    if (!g) return;
    // The offset is in world axes and does not turn with the target.
    transform().setPosition(g->transform().position() + vectOffset);
    // At speed 10 a frame of 0.02 s covers 0.2 of the remaining turn; one of 0.2 s would give 2
    // and is held at 1, so the turn never overshoots.
    const float t = std::clamp(time().deltaTime() * speed, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), g->transform().rotation(), t));
}

void pushRigidbody::onControllerColliderHit(const ControllerColliderHit& hit) {
    Rigidbody* rb = hit.rigidbody;
    if (!rb || rb->isKinematic()) return;
    if (hit.moveDirection.y < -0.3f) return;  // standing on it is no push
    Vec3 d = hit.moveDirection;
    d.y = 0;
    // A purely vertical move leaves no direction, and normalizing a zero vector would give invalid
    // numbers.
    if (glm::length(d) < 1e-4f) return;
    // Replaces the body's velocity rather than adding to it, so pushing on does not build up
    // speed. A move of (0.6, -0.2, 0.8) gives (1.2, 0, 1.6) at power 2.
    rb->setVelocity(glm::normalize(d) * pushPower);
    rb->wakeUp();
}

// Each reference is optional and handled by itself, so a missing sound does not stop the fall
// timer.
void stratFallTimer::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* p = player.get())
        if (auto* fps = p->getComponent<FPSControllerNEW>()) fps->fallTimerStarted = true;
    if (GameObject* s = Sound1.get())
        if (auto* b = s->getComponent<backgroundSound>()) b->fadeDown = true;
    if (GameObject* s = Sound2.get())
        if (auto* b = s->getComponent<backgroundSound>()) b->fadeUp = true;
}

// `timer` is read once, at start; later changes have no effect.
void destroyObjects::start() { scene().destroy(&gameObject(), timer); }

void triggerDestroy::start() {
    if (GameObject* p = Parent.get()) scene().destroy(p, 20);
}

void TriggerDust::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != "BrickWall") return;
    if (GameObject* d = dust.get()) d->setActive(true);
    // Removes this script alone, not its object, so the dust is shown once.
    scene().destroy(this);
}

}  // namespace moat

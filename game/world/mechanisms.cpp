/*
 * Moves the house's mechanisms: bookcase, cog, locks, platforms, falling plates, sliding tiles and
 * the pressure plate's door. Triggers, buttons and flags set from elsewhere start them; those that
 * run once or take time set a flag against a second start and leave the waiting to a sequence.
 * Some work in pairs through shared flags. skruvButton marks screws as out and the plate's own
 * update sees when it may fall; the side triggers keep a tile's free sides up to date for
 * movePlatta; tryckplatta tells doorSlide which way to go. Both platform types carry the player
 * through PlatformRider.
 */
#include "game/world/mechanisms.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/names.h"
#include "game/core/objects.h"

namespace moat {

namespace {

bool isPlayer(const Collider& c) { return c.gameObject().compareTag("Player"); }

void traceMechanism(Engine& e, const char* what, const char* state) {
    e.trace().emit(TraceCat::Game, [&] { return TraceData().field("event", what).field("state", state); });
}

// A kinematic body is not moved by gravity; clearing the flag lets it fall. Null is accepted, so
// callers can hand over the result of getComponent as it is.
void letGo(Rigidbody* rb) {
    if (rb) rb->setIsKinematic(false);
}

}  // namespace

// ---- The revolving bookcase ---------------------------------------------------------------------

void snurrDoorControll::playerClickButton() {
    // Clicks are refused from the first one until the sound ends, which is kSoundAfter plus
    // kSoundFor. The clip's own length is not asked, so a longer or shorter clip needs those two
    // changed with it.
    if (doorSnurrar) return;
    doorSnurrar = true;
    startSequence(turn(), "snurrDoor");
}

Sequence snurrDoorControll::turn() {
    if (GameObject* d = snurrDoor.get())
        if (auto* a = d->getComponent<Animation>()) a->play(kClip);
    traceMechanism(engine(), "bookcase", "turning");
    co_await wait(kSoundAfter);
    show(snurrDoorLjud, true);
    co_await wait(kSoundFor);
    doorSnurrar = false;
    show(snurrDoorLjud, false);
    traceMechanism(engine(), "bookcase", "still");
}

// ---- The cog ------------------------------------------------------------------------------------

void kuggSpin::update() {
    // z keeps its value between turns, so the cog goes on from where it stopped. The rotation is
    // written each frame even at rest, and overrides anything else that turns this object.
    if (startSpinn) z += speed * time().deltaTime();
    transform().setRotation(euler(0, -90, z));
}

void kuggSpin::spinnTimer() {
    traceMechanism(engine(), "cog", "turning");
    // A press while it turns gives it its full turn from now: the earlier turn's end must not cut
    // this one short.
    stopSequence(m_spin);
    // The sequence is kept so that the next press can stop it. startSpinn is still true from the
    // stopped turn, so the cog runs on without a halt: pressed again after one second, it turns
    // for one second plus kSpinSeconds in all.
    m_spin = startSequence(spin(), "kuggSpin");
}

Sequence kuggSpin::spin() {
    startSpinn = true;
    co_await wait(kSpinSeconds);
    startSpinn = false;
}

// ---- The tunnel lock ----------------------------------------------------------------------------

void moveTunnellock::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || LockMoved) return;
    startSequence(moveAside(other), "moveTunnellock");
}

// The lock moves once: LockMoved is not cleared, and the object destroys itself kGoneAfter seconds
// later. That must stay the last step, as the sequence runs on the object it removes.
Sequence moveTunnellock::moveAside(Collider& player) {
    LockMoved = true;
    if (auto* a = getComponent<Animation>()) a->play(kClip);
    if (ObjectLjud)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(ObjectLjud);
    // The slab's solid body no longer holds the player while it slides aside.
    for (Collider* own : gameObject().getComponents<Collider>())
        if (!own->isTrigger()) physics().ignoreCollision(*own, player, true);
    traceMechanism(engine(), "tunnelLock", "moved");
    co_await wait(kGoneAfter);
    scene().destroy(&gameObject());
}

// ---- Things that come down ----------------------------------------------------------------------

void rivNerTavla::start() {
    // A body already set on the component is kept; the object's own is only the fallback.
    if (!rb) rb = getComponent<Rigidbody>();
}

void rivNerTavla::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || havePushed) return;
    havePushed = true;
    if (Rigidbody* b = rb.get()) {
        b->setIsKinematic(false);
        // The push goes along the board's own down axis, turned into world space. The body must
        // have stopped being kinematic first, or the impulse would not move it. As an impulse it
        // is given once, and a heavier board gets less speed from it.
        b->addForce(-(transform().rotation() * Vec3(0, 1, 0)) * pushPower, ForceMode::Impulse);
    }
    if (pushSound)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(pushSound);
    traceMechanism(engine(), "board", "torn");
    scene().destroy(&gameObject(), kGoneAfter);
}

void rivNerObject::onTriggerEnter(Collider& other) {
    Rigidbody* b = rb.get();
    // The body's kinematic state doubles as the latch: once let go it is no longer kinematic, and
    // later entries end here.
    if (!isPlayer(other) || !b || !b->isKinematic()) return;
    letGo(b);
    traceMechanism(engine(), "hungUp", "dropped");
}

// ---- The beam lock ------------------------------------------------------------------------------

void balkLockWeight::update() {
    const Quat to = WeightInPlace ? euler(wipX, wipY, wipZ) : euler(wnipX, wnipY, wnipZ);
    // Each frame covers a share of the angle still left, so the beam slows as it nears its rest.
    // With a speed of 2, a frame of 0.1 s covers a fifth. The clamp makes a very long frame land
    // on the target instead of swinging past it.
    const float k = std::clamp(time().deltaTime() * (WeightInPlace ? speedUp : speedDown), 0.0f, 1.0f);
    transform().setRotation(slerp(transform().rotation(), to, k));
    GameObject* c = balkCollider.get();
    // The blocker is to be active exactly when the weight is off. When that already holds there is
    // nothing to do, so the steps below run only on a change.
    if (!c || c->activeSelf() != WeightInPlace) return;
    if (WeightInPlace) {
        // What rests against the blocker falls or rolls on once it is gone, even a body gone to sleep.
        Vec3 reach{1, 1, 1};
        // The search sphere reaches half the box's diagonal in world size, plus half a unit.
        // Without a BoxCollider a box of 1 by 1 by 1 is taken: 1.73 * 0.5 + 0.5, about 1.37.
        if (auto* box = c->getComponent<BoxCollider>()) reach = box->size() * c->transform().lossyScale();
        for (Collider* near : physics().overlapSphere(c->transform().position(), glm::length(reach) * 0.5f + 0.5f))
            if (Rigidbody* rb = near->attachedRigidbody(); rb && !rb->isKinematic()) rb->wakeUp();
    }
    c->setActive(!WeightInPlace);
}

void balkWeightPlace::tell(Collider& other, bool inPlace) {
    GameObject* w = weight.get();
    if (!w) return;
    const Rigidbody* body = other.attachedRigidbody();
    // The weight counts whether the collider sits on the weight itself or on another object that
    // belongs to its body. Everything else that enters or leaves is ignored.
    if (&other.gameObject() != w && !(body && &body->gameObject() == w)) return;
    if (auto* b = componentOn<balkLockWeight>(balkLock)) {
        b->WeightInPlace = inPlace;
        traceMechanism(engine(), "beamLock", inPlace ? "weightOn" : "weightOff");
    }
}

void balkWeightPlace::onTriggerEnter(Collider& other) { tell(other, true); }
void balkWeightPlace::onTriggerExit(Collider& other) { tell(other, false); }

// ---- Platforms ----------------------------------------------------------------------------------

void PlatformRider::stay(Transform& platform, Collider& other) {
    GameObject& o = other.gameObject();
    if (o.name() != names::kPlayer) return;
    // Stay events keep coming while the player stands here; once he is the platform's child there
    // is nothing more to do.
    if (o.transform().parent() == &platform) return;
    // The scale is noted only at the start of a ride. If something takes him off the platform in
    // the middle of one, the value from before he stepped on is not overwritten.
    if (!m_riding) m_scale = o.transform().localScale();
    m_riding = true;
    o.transform().setParent(&platform, true);
    traceRide(platform, o, "riding");
}

void PlatformRider::exit(Transform& platform, Collider& other) {
    GameObject& o = other.gameObject();
    // Only a player who is still this platform's child is let go. One who has meanwhile been given
    // another parent, such as a second platform, stays with it.
    if (o.name() != names::kPlayer || o.transform().parent() != &platform) return;
    o.transform().setParent(nullptr, true);
    // Back at the root the player has the scale he stepped on with (a turned or scaled platform
    // must not leave him squashed).
    o.transform().setLocalScale(m_scale);
    m_riding = false;
    traceRide(platform, o, "off");
}

void PlatformRider::traceRide(Transform& platform, GameObject& rider, const char* state) {
    GameObject& p = platform.gameObject();
    p.engine().trace().emit(TraceCat::Game, [&] {
        const Vec3 at = rider.transform().position();
        return TraceData()
            .field("event", "platform")
            .field("name", p.name())
            .field("state", state)
            .field("x", at.x)
            .field("z", at.z);
    });
}

void MovingPlatform::start() {
    // The first point is the first goal. With speed 2 and a fixed step of 0.02 s the tolerance
    // becomes 0.04; it is worked out once, so a later change of speed does not reach it.
    if (!points.empty()) current_target = points[0];
    // Within one step's travel of a point counts as there: a smaller tolerance could leave the
    // platform stepping to and fro across a point for ever.
    tolerance = speed * time().fixedDeltaTime();
}

void MovingPlatform::fixedUpdate() {
    if (points.empty()) return;  // nowhere to go
    const Vec3 at = transform().position();
    // An exact comparison works here because arriving writes current_target itself into the
    // position.
    if (at != current_target) {
        const Vec3 heading = current_target - at;
        const float distance = glm::length(heading);
        if (distance <= tolerance) {
            transform().setPosition(current_target);
            // The wait at a point is counted from this moment of arrival.
            delay_start = static_cast<float>(time().time());
            if (soundPlaying) {
                soundPlaying = false;
                show(soundHolder, false);
            }
        } else {
            // Dividing by the distance gives the direction at length one. The distance cannot be
            // zero here, as the two positions differ and it is greater than the tolerance.
            transform().setPosition(at + heading / distance * speed * time().deltaTime());
        }
        return;
    }
    if (!automatic || time().time() - delay_start <= delay_time) return;
    // After the last point comes the first again: with three points, 2 + 1 gives 0.
    point_number = (point_number + 1) % static_cast<int>(points.size());
    current_target = points[static_cast<size_t>(point_number)];
    if (!soundPlaying) {
        soundPlaying = true;
        show(soundHolder, true);
    }
}

void MovingPlatform::onTriggerStay(Collider& other) { m_rider.stay(transform(), other); }
void MovingPlatform::onTriggerExit(Collider& other) { m_rider.exit(transform(), other); }
void SpinningPlatform::onTriggerStay(Collider& other) { m_rider.stay(transform(), other); }
void SpinningPlatform::onTriggerExit(Collider& other) { m_rider.exit(transform(), other); }

// ---- The ball catcher ---------------------------------------------------------------------------

void SafeSpawnKugg::onTriggerEnter(Collider& other) {
    GameObject* p = SpawnPoint.get();
    if (!p) return;
    GameObject* ball = &other.gameObject();
    Rigidbody* rb = other.attachedRigidbody();
    // The ball is known by its own tag or by that of the object holding its body. In the second
    // case it is that object which is moved, so the whole ball goes and not just the part that
    // touched.
    if (!ball->compareTag("kugg")) {
        if (!rb || !rb->gameObject().compareTag("kugg")) return;
        ball = &rb->gameObject();
    }
    ball->transform().setPosition(p->transform().position());
    // Put back at rest: it must not roll straight off its rack with the speed it fell at.
    if (rb) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
    traceMechanism(engine(), "ball", "caught");
}

// ---- Screwed plates -----------------------------------------------------------------------------

namespace {

// The screw's reference is held by value across the wait and looked up only afterwards, so a screw
// that has gone by then is passed over.
Sequence screwGone(Scene& scene, Ref<GameObject> screw) {
    co_await wait(skruvplatta::kScrewGoneAfter);
    if (GameObject* s = screw.get()) scene.destroy(s);
}

}  // namespace

void skruvplatta::update() {
    // The plate watches its flags, so the order in which the screws come out does not matter.
    // skruvBorta makes it fall once, though the flags stay set.
    if (!skruv1 || !skruv2 || skruvBorta) return;
    skruvBorta = true;
    startSequence(fall(), "skruvplatta");
}

Sequence skruvplatta::fall() {
    co_await wait(kFallAfter);
    // The plate is freed only after kFallAfter, counted from the frame in which the last screw's
    // flag was seen.
    letGo(getComponent<Rigidbody>());
    traceMechanism(engine(), "screwPlate", "fallen");
}

void skruvplatta::Screw1Bort() { startSequence(screwGone(scene(), Screw1), "Screw1Bort"); }
void skruvplatta::Screw2Bort() { startSequence(screwGone(scene(), Screw2), "Screw2Bort"); }

void skruvplattaOutside::update() {
    if (!skruv1 || !skruv2 || !skruv3 || !skruv4 || skruvBorta) return;
    skruvBorta = true;
    startSequence(fall(), "skruvplattaOutside");
}

Sequence skruvplattaOutside::fall() {
    // The wait is the one belonging to skruvplatta; changing it there changes both kinds of plate.
    co_await wait(skruvplatta::kFallAfter);
    letGo(getComponent<Rigidbody>());
    traceMechanism(engine(), "screwPlate", "fallen");
}

void skruvplattaOutside::Screw1Bort() { startSequence(screwGone(scene(), Screw1), "Screw1Bort"); }
void skruvplattaOutside::Screw2Bort() { startSequence(screwGone(scene(), Screw2), "Screw2Bort"); }
void skruvplattaOutside::Screw3Bort() { startSequence(screwGone(scene(), Screw3), "Screw3Bort"); }
void skruvplattaOutside::Screw4Bort() { startSequence(screwGone(scene(), Screw4), "Screw4Bort"); }

namespace {

// Takes out the first screw still in: sets its flag and starts its going. False when none is left.
template <size_t N>
bool unscrewFirst(bool* const (&flags)[N], const std::function<void(int)>& bort) {
    // The order of the list is the order in which the screws come out, and N is the list's own
    // length. With the first flag set and the second not, i = 1 goes to bort, which counts from 0
    // and so takes Screw2.
    for (size_t i = 0; i < N; i++) {
        if (*flags[i]) continue;
        *flags[i] = true;
        bort(static_cast<int>(i));
        return true;
    }
    return false;
}

}  // namespace

// One press takes out one screw. The button never drops the plate itself: setting the last flag is
// enough, and the plate's next update does the rest.
void skruvButton::unscrewNext() {
    GameObject* p = plate.get();
    if (!p) return;
    bool out = false;
    // A plate is tried as the two-screw kind first and as the four-screw kind only if that fails.
    // An object with neither script leaves out false, and nothing is traced.
    if (auto* s = p->getComponent<skruvplatta>()) {
        bool* const flags[] = {&s->skruv1, &s->skruv2};
        out = unscrewFirst(flags, [s](int i) { i == 0 ? s->Screw1Bort() : s->Screw2Bort(); });
    } else if (auto* o = p->getComponent<skruvplattaOutside>()) {
        bool* const flags[] = {&o->skruv1, &o->skruv2, &o->skruv3, &o->skruv4};
        out = unscrewFirst(flags, [o](int i) {
            if (i == 0) o->Screw1Bort();
            if (i == 1) o->Screw2Bort();
            if (i == 2) o->Screw3Bort();
            if (i == 3) o->Screw4Bort();
        });
    }
    if (out) traceMechanism(engine(), "screwPlate", "screwOut");
}

// ---- The sliding tiles --------------------------------------------------------------------------

void plattaflyttas::neighbour(int side, bool entered) {
    if (side < 0 || side > 3) return;
    // Neighbours are counted because one tile can enter a side before another has left it: 1, 2,
    // then 1 again, and the side stays blocked throughout. The floor at 0 keeps an exit without an
    // entry from upsetting later counts.
    m_count[side] = std::max(0, m_count[side] + (entered ? 1 : -1));
    // A true flag means that side is free. The order here must match the side numbers the four
    // triggers pass: 0 for Upp, 1 for H, 2 for Ner and 3 for V.
    bool* flags[] = {&Upp, &H, &Ner, &V};
    *flags[side] = m_count[side] == 0;
}

// The first free side in this order is taken, and the tile moves by one cell along one axis. A
// tile shut in on all sides stays put, with no sound and no trace.
void plattaflyttas::MovePlatta() {
    Vec3 step{0, 0, 0};
    if (Upp) step.z = -kCell;
    else if (H) step.x = -kCell;
    else if (Ner) step.z = kCell;
    else if (V) step.x = kCell;
    else return;
    // The side flags are not touched here. The enter and exit events that follow from the move
    // bring them up to date, for this tile and for its neighbours.
    transform().setLocalPosition(transform().localPosition() + step);
    if (flyttaPlatta) audio().playClipAtPoint(flyttaPlatta, transform().position());
    engine().trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "tile")
            .field("name", gameObject().name())
            .field("x", transform().localPosition().x)
            .field("z", transform().localPosition().z);
    });
}

namespace {

// Only things tagged platta block a side, so the player or a loose object in the trigger does not.
void tileNeighbour(const Ref<GameObject>& tile, int side, Collider& other, bool entered) {
    if (!other.gameObject().compareTag("platta")) return;
    if (auto* t = componentOn<plattaflyttas>(tile)) t->neighbour(side, entered);
}

}  // namespace

void TriggerU::onTriggerEnter(Collider& o) { tileNeighbour(plattaU, 0, o, true); }
void TriggerU::onTriggerExit(Collider& o) { tileNeighbour(plattaU, 0, o, false); }
void TriggerH::onTriggerEnter(Collider& o) { tileNeighbour(plattaH, 1, o, true); }
void TriggerH::onTriggerExit(Collider& o) { tileNeighbour(plattaH, 1, o, false); }
void TriggerN::onTriggerEnter(Collider& o) { tileNeighbour(plattaN, 2, o, true); }
void TriggerN::onTriggerExit(Collider& o) { tileNeighbour(plattaN, 2, o, false); }
void TriggerV::onTriggerEnter(Collider& o) { tileNeighbour(plattaV, 3, o, true); }
void TriggerV::onTriggerExit(Collider& o) { tileNeighbour(plattaV, 3, o, false); }

// The tile must be the first thing the ray meets within kReach, so one behind something else is
// not found. A result that is not null has the plattaflyttas script, and the callers use it
// without testing.
GameObject* movePlatta::tileAlong(const Vec3& origin, const Vec3& direction) const {
    RaycastHit hit;
    if (!physics().raycast(origin, direction, hit, kReach)) return nullptr;
    GameObject* o = hit.gameObject;
    return o && o->compareTag("platta") && o->getComponent<plattaflyttas>() ? o : nullptr;
}

GameObject* movePlatta::aimedTile() const {
    GameObject* eye = scene().find(names::kMainCamera);
    if (!eye) return nullptr;
    // The ray leaves the main camera along its forward axis, so it finds the tile in the middle of
    // the view.
    return tileAlong(eye->transform().position(), eye->transform().rotation() * Vec3(0, 0, 1));
}

// There are two ways to move a tile: a touch on the tile itself, or aiming at it and pressing the
// button, which is shown only while a tile is in aim.
void movePlatta::update() {
    GameObject* eye = scene().find(names::kMainCamera);
    Camera* cam = eye ? eye->getComponent<Camera>() : nullptr;
    if (cam) {
        // The height is needed to turn a finger's y upside down: on a screen 1080 high, 100 from
        // the bottom becomes 980 from the top.
        const float height = static_cast<float>(engine().app().screenHeight());
        for (const Input::Touch& t : input().touches()) {
            // Only the frame in which a finger lands counts, so a finger held down does not push
            // the tile on and on.
            if (t.phase != Input::Touch::Phase::Began) continue;
            // Fingers count from the bottom of the screen, the camera's screen points from the top.
            const ScreenRay r = cam->screenPointToRay({t.position.x, height - t.position.y});
            if (GameObject* tile = tileAlong(r.origin, r.direction)) {
                tile->getComponent<plattaflyttas>()->MovePlatta();
                trace().emit(TraceCat::Game, [] { return TraceData().field("event", "Moving platta"); });
            }
        }
    }
    if (GameObject* b = button.get()) {
        const bool aimed = aimedTile() != nullptr;
        if (b->activeSelf() != aimed) b->setActive(aimed);
    }
}

void movePlatta::pressButton() {
    // The aim is worked out afresh at the press, not remembered from update, so a tile that has
    // since left the aim is not moved.
    if (GameObject* tile = aimedTile()) tile->getComponent<plattaflyttas>()->MovePlatta();
}

// ---- The pressure plate and its sliding door ----------------------------------------------------

void doorSlide::start() {
    // The door begins closed wherever it was placed along x; its height and depth are kept.
    Vec3 p = transform().position();
    p.x = kClosedX;
    transform().setPosition(p);
}

void doorSlide::update() {
    Vec3 p = transform().position();
    // Open lies at the smaller x, so opening subtracts and closing adds. plattaTryck alone decides
    // the direction, and a door that is half way simply turns back when it changes.
    const float step = kSpeed * time().deltaTime();
    // The door stops at its ends: a long frame never carries it past them.
    if (plattaTryck && !maxH) p.x = std::max(kOpenX, p.x - step);
    else if (!plattaTryck && !maxV) p.x = std::min(kClosedX, p.x + step);
    transform().setPosition(p);
    if (p.x <= kOpenX) {
        // maxH is still false in the frame of arrival, so the trace is written once and not in
        // each frame the door stands open. maxV does the same at the closed end.
        if (!maxH) traceMechanism(engine(), "slidingDoor", "open");
        maxH = true;
        StopSound();
    } else if (p.x < kClosedX) {
        stopsound = false;
        maxH = false;
    }
    if (p.x >= kClosedX) {
        if (!maxV) traceMechanism(engine(), "slidingDoor", "closed");
        maxV = true;
        StopSound();
    } else if (p.x > kOpenX) {
        // This runs only strictly between the two ends. Without the lower limit, stopsound would
        // be cleared in each frame at the open end, and StopSound would stop the source over and
        // over.
        stopsound = false;
        maxV = false;
    }
}

void doorSlide::StartSound() {
    if (auto* a = getComponent<AudioSource>()) a->play();
    startsound = true;
}

void doorSlide::StopSound() {
    // One stop is let through for each arrival; leaving the end clears the flag and so arms it
    // again.
    if (stopsound) return;
    stopsound = true;
    if (auto* a = getComponent<AudioSource>()) a->stop();
}

void tryckplatta::update() {
    // With the iron weight on the plate the door is told to open in every frame. Entering and
    // leaving return early then, so a player who steps off does not close it.
    if (!ironKlumpOnPlace) return;
    if (auto* d = componentOn<doorSlide>(slideDoor)) d->plattaTryck = true;
}

void tryckplatta::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || ironKlumpOnPlace) return;
    // The door is only told that the plate is down; its own update does the moving. The same call
    // on leaving, with false, sends it back.
    if (auto* d = componentOn<doorSlide>(slideDoor)) d->plattaTryck = true;
    if (auto* h = componentOn<haveObjects>(standOnPlatta)) h->playerStandOnPlatta = true;
    if (tryckplattaLjud) audio().playClipAtPoint(tryckplattaLjud, transform().position());
    // The sound is started through soundHolder, a reference separate from slideDoor, and the door
    // script found there plays it. Reaching an end is what stops it again.
    if (auto* s = componentOn<doorSlide>(soundHolder)) s->StartSound();
    traceMechanism(engine(), "pressurePlate", "pressed");
}

void tryckplatta::onTriggerExit(Collider& other) {
    if (!isPlayer(other) || ironKlumpOnPlace) return;
    if (auto* d = componentOn<doorSlide>(slideDoor)) d->plattaTryck = false;
    if (auto* h = componentOn<haveObjects>(standOnPlatta)) h->playerStandOnPlatta = false;
    // Closing has its sound as well, so it is started anew here; the door may have stopped it on
    // reaching its open end.
    if (auto* s = componentOn<doorSlide>(soundHolder)) s->StartSound();
    traceMechanism(engine(), "pressurePlate", "released");
}

}  // namespace moat

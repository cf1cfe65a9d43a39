/*
 * Drives small scene devices, most of them by switching scene objects on and off and setting flags
 * that stop a one-time event from repeating. The spray spans four components: sprayUnderBed shows
 * the button and places the puff, a press goes through sprayPepper, which takes its count from
 * checkSprayCounter, and pepperCloud flags the enemy near the puff. The plasma gauge works in a
 * similar chain, with plasmaGunChecker turning the bar into a shot count that checkIfLoaded reads.
 * The charges, the blast push, the laser, the bolt and the arrow volume each work alone.
 * References are looked up again at each use, and a missing one usually means that the step is
 * left out.
 */
#include "game/weapons/gadgets.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/run/bed_button.h"

namespace moat {

namespace {

void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* x = t.get()) x->setText(s);
}

void playOnce(Behaviour& b, const AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* src = b.getComponent<AudioSource>()) src->playOneShot(clip);
}

// The turn that carries the up axis onto `n`.
Quat upTo(const Vec3& n) {
    const float len = magnitude(n);
    // A zero normal has no direction to turn to, and dividing by its length would spoil the
    // result.
    if (len < 1e-6f) return kIdentity;
    const Vec3 d = n / len;
    const Vec3 axis = cross(vec3::up, d);
    const float s = magnitude(axis);
    // Straight up and straight down both give a zero cross product, so no axis can be taken from
    // it. Up needs no turn; down is a half turn, for which any horizontal axis serves. Otherwise,
    // a normal of (1, 0, 0) gives the axis (0, 0, -1) and a turn of 90 degrees.
    if (s < 1e-6f) return d.y > 0 ? kIdentity : angleAxis(180, vec3::right);
    return angleAxis(angleBetween(vec3::up, d), axis / s);
}

}  // namespace

// ---- The grenade -----------------------------------------------------------------------------------

void explodeHandgranat::start() { startSequence(fuse(), "explodeHandgranat.fuse"); }

Sequence explodeHandgranat::fuse() {
    co_await wait(time);
    explodeNow();
}

void explodeHandgranat::explodeNow() {
    if (exploded) return;
    exploded = true;
    // A call that comes before the fuse has run out also ends the pending wait.
    stopAllSequences();
    show(explosion, true);
    GameObject* body = parent.get();
    if (body)
        if (auto* r = body->getComponent<MeshRenderer>()) r->setEnabled(false);
    // The noise is placed at the body, which may have moved away from this object; without a body
    // this object's own place is used.
    const Transform& at = body ? body->transform() : transform();
    if (brimlaHearSound) scene().instantiate(brimlaHearSound, at.position(), at.rotation());
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "grenade").field("name", gameObject().name()); });
}

// ---- The push of a blast ---------------------------------------------------------------------------

void explosionForce::start() {
    const Vec3 centre = transform().position();
    // A body made of several colliders is thrown once, not once per collider.
    std::unordered_set<Rigidbody*> pushed;
    for (Collider* c : physics().overlapSphere(centre, radius)) {
        Rigidbody* body = c->attachedRigidbody();
        // The set is tested last, so only bodies that can really be pushed are entered in it;
        // insert reports false for a body already thrown through another of its colliders.
        if (!body || body->isKinematic() || !pushed.insert(body).second) continue;
        // The blast seems to come from below its centre, so things are thrown up as well as away.
        const Vec3 from = centre - vec3::up * kUpwards;
        const Vec3 at = body->gameObject().transform().position();
        Vec3 d = at - from;
        const float dist = magnitude(d);
        // A body exactly at the lowered origin has no direction away from it and goes straight up.
        d = dist > 1e-5f ? d / dist : vec3::up;
        // Strength is measured from the true centre, direction from the lowered one. With radius 5
        // and power 10, a body 4 units to the side gets direction (0.8, 0.6) and falloff 0.2, so
        // an impulse of (1.6, 1.2). A large body whose collider reaches into the sphere while its
        // origin lies outside gets 0.
        const float falloff = clamp01(1 - magnitude(at - centre) / radius);
        body->addForce(d * (power * falloff), ForceMode::Impulse);
    }
}

// ---- The dynamite ----------------------------------------------------------------------------------

void dynamiteTimer::start() {
    currentTime = startTime;
    updateTime = true;
    noPip = false;
    // One above the first whole second, so that the first update already counts as entering a new
    // second and beeps.
    m_second = static_cast<int>(std::ceil(startTime)) + 1;
    showTime();
}

void dynamiteTimer::showTime() { setText(countdownText, std::to_string(static_cast<int>(currentTime))); }

void dynamiteTimer::pip() { playOnce(*this, pipLjud); }

void dynamiteTimer::update() {
    if (!updateTime) return;
    currentTime -= time().deltaTime();
    // With startTime 5 the beeps come on the first update and on reaching 4, 3 and 2, and the last
    // one here at 1. Clearing updateTime makes this branch run once.
    if (currentTime <= 1) {
        show(Dynamite, false);
        show(Explosion, true);
        gameObject().setTag("Untagged");
        updateTime = false;
        currentTime = 0;
        pip();
        noPip = true;
        showTime();
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "dynamiteBlows"); });
        return;
    }
    // One beep on entering each whole second of the count, however long the frames are.
    const int second = static_cast<int>(std::ceil(currentTime));
    // A frame long enough to skip several seconds still gives a single beep, because only the
    // second it lands in is compared.
    if (second != m_second) {
        m_second = second;
        pip();
        noPip = true;
    }
    showTime();
}

void destroyDynamite::start() { startSequence(later(), "destroyDynamite"); }

Sequence destroyDynamite::later() {
    co_await wait(timer);
    if (GameObject* d = dynamite.get()) scene().destroy(d);
}

// ---- The pepper spray ------------------------------------------------------------------------------

void checkSprayCounter::checkingSpray() {
    // Asking again while the text is up restarts its full time.
    textTimer = 0;
    show(sprayEmptyText, true);
    textTimerOnOff = true;
}

void checkSprayCounter::update() {
    if (!textTimerOnOff) return;
    textTimer += time().deltaTime();
    if (textTimer <= kTextTime) return;
    show(sprayEmptyText, false);
    textTimerOnOff = false;
    textTimer = 0;
}

void sprayPepper::start() {
    if (!btn1) btn1 = getComponent<Button>();
    if (Button* b = btn1.get()) b->onClick.addListener(this, [this] { TaskOnClick(); });
}

void sprayPepper::TaskOnClick() {
    auto* counter = componentOn<checkSprayCounter>(checkSpray);
    if (counter && counter->sprayCounter > 0) {
        // The count is checked before this, so a press during the last puff finds 0 left and goes
        // to the empty text instead.
        if (sprayTime) return;
        show(spray, true);
        show(soundHolder, true);
        sprayTime = true;
        counter->sprayCounter -= 1;
        m_puff = startSequence(puff(), "sprayPepper.puff");
        trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "sprayPuff").field("left", counter->sprayCounter); });
        return;
    }
    if (counter) counter->checkingSpray();
}

Sequence sprayPepper::puff() {
    co_await wait(kPuff);
    show(spray, false);
    show(soundHolder, false);
    sprayTime = false;
}

void sprayPepper::stopPuff() {
    // Without this the old wait would run on: a puff stopped at 0.4 s and followed by a new one at
    // 0.5 s would have the new one hidden at 1.0 s, after half its time. The puff already spent is
    // not given back.
    stopSequence(m_puff);
    m_puff = {};
    show(spray, false);
    show(soundHolder, false);
    sprayTime = false;
}

void pepperCloud::update() {
    if (!brimla) brimla = scene().find(names::kBrimlaParent);
    GameObject* her = brimla.get();
    auto* ai = her ? her->getComponent<EnemyAIBrimla>() : nullptr;
    // An enemy already shot or stunned is passed over, so the flag and the trace are not repeated
    // while she is in that state.
    if (!ai || ai->shotOrStunned() || !her->activeInHierarchy()) return;
    Vec3 d = her->transform().position() - transform().position();
    // Height is left out: an offset of (3, 2, 3) counts as about 4.24 and lies within a reach of
    // 4.5, though the full distance is about 4.69.
    d.y = 0;
    if (magnitude(d) > reach) return;
    ai->getStunned = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "sprayStuns"); });
}

void sprayUnderBed::update() {
    GameObject* view = nullptr;
    bool under = false;
    for (const Ref<bedButton>& r : beds) {
        if (bedButton* b = r.get(); b && b->PlayerHiding) {
            under = true;
            view = b->underBedCam.get();
        }
    }
    if (bedButton4* b = atticBed.get(); b && b->PlayerHiding) {
        under = true;
        view = b->underBedCam.get();
    }
    // Acts only on the change between hiding and not hiding. The puff is therefore placed once, on
    // going under, and does not follow the view afterwards.
    if (under == m_under) return;
    m_under = under;
    if (under) {
        if (GameObject* puff = spray.get(); puff && view) {
            const Transform& t = view->transform();
            // Half a unit ahead of the view under the bed, facing the same way.
            puff->transform().setPositionAndRotation(t.position() + t.forward() * 0.5f, t.rotation());
        }
        show(sprayButton, true);
        return;
    }
    // Stopped before the button is hidden, since sprayTime is otherwise cleared only at the end of
    // puff(); left true, it would block every later press.
    if (auto* p = componentOn<sprayPepper>(sprayButton)) p->stopPuff();
    show(sprayButton, false);
}

// ---- The laser -------------------------------------------------------------------------------------

void laser::start() {
    Scene& s = scene();
    bob = s.find("BobParent");
    buck = s.find("BuckParent");
    brimla = s.find(names::kBrimlaParent);
    granpa = s.find(names::kGranpaParent);
    player = s.find(names::kPlayer);
}

bool laser::crossedBy(const GameObject& hit) {
    static constexpr std::array<std::string_view, 5> kTags{"bob", "buck", "Player", "brimla", "granpa"};
    static constexpr std::array<std::string_view, 8> kBones{"spine1",    "hip.R",     "hip.L",  "forearm.R",
                                                            "forearm.L", "head",      "shin.R", "shin.L"};
    for (std::string_view t : kTags)
        if (hit.compareTag(t)) return true;
    // A ray may meet the collider of a single bone, which need not carry the person's tag, so bone
    // names count too.
    for (std::string_view n : kBones)
        if (hit.name() == n) return true;
    return false;
}

void laser::update() {
    if (exploded) return;
    LineRenderer* line = lr.get();
    const Vec3 from = transform().position();
    const Vec3 fwd = transform().forward();
    if (line) {
        line->setPositionCount(2);
        line->setPosition(0, from);
    }
    // Only the first thing met matters: a wall or a piece of furniture shortens the beam and
    // shields whoever is behind it.
    std::optional<RaycastHit> hit = physics().raycast(from, fwd);
    if (!hit) {
        // Into the open the beam runs 50 units from the laser itself.
        if (line) line->setPosition(1, from + fwd * kOpenLength);
        return;
    }
    if (line) line->setPosition(1, hit->point);
    if (hit->gameObject && crossedBy(*hit->gameObject)) {
        exploded = true;
        show(Explosion, true);
        show(Laser, false);
        trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "laserCrossed").field("by", hit->gameObject->name()); });
    }
}

void LaserShot::laserGetShot() {
    show(Explosion, true);
    show(Laser, false);
}

// ---- The plasma gun --------------------------------------------------------------------------------

float plasmaGunChecker::gasPerShot(int difficulty) {
    switch (difficulty) {
        case 0: return 20;
        case 1: return 30;
        case 2:
        case 3: return 50;
        case 4: return 30;
        default: return 0;
    }
}

void plasmaGunChecker::update() {
    UIImage* bar = fillGasBar.get();
    // The bar's fill from 0 to 1 becomes whole percent; a missing bar reads as empty.
    gasCylinder = static_cast<float>(roundHalfEven((bar ? bar->fillAmount() : 0) * 100));
    const float d = gasPerShot(stored::read(prefs(), stored::DifficultyData));
    if (d > 0) howManyShot = gasCylinder / d;
    if (gasCylinder < 0) howManyShot = 0;
    // Halves go to the even number: 50 gas at 20 per shot is 2.5 and reads 2, while 70 gas is 3.5
    // and reads 4.
    setText(ammoNumber, std::to_string(roundHalfEven(howManyShot)));
}

void plasmaGunChecker::FillGas() {
    // Adds one frame's share, so it has to be called on each frame of filling; an empty bar takes
    // about ten seconds.
    if (UIImage* bar = fillGasBar.get()) bar->setFillAmount(bar->fillAmount() + kFillRate * time().deltaTime());
}

void checkIfLoaded::start() {
    if (!gameController) gameController = scene().find(names::kGameController);
}

void checkIfLoaded::update() {
    auto* gun = componentOn<plasmaGunChecker>(gameController);
    const bool loaded = gun && gun->plasmaGunLoaded;
    show(gasCylinder, loaded);
    // Testing loaded first also guards gun, which may be null. The unrounded count is compared, so
    // the glow needs gas for one full shot.
    show(gasGlow, loaded && gun->howManyShot >= 1);
}

void plasmaProjectileMove::start() {
    if (muzzlePrefab) {
        if (GameObject* m = scene().instantiate(muzzlePrefab, transform().position(), lookRotation(transform().forward()))) {
            auto* p = m->getComponent<ParticleSystem>();
            // The flash lasts as long as its particles, or one second if it has no particle
            // system.
            scene().destroy(m, p ? p->duration : 1.0);
        }
    }
    scene().destroy(&gameObject(), kLife);
}

void plasmaProjectileMove::fixedUpdate() {
    if (speed != 0) transform().setPosition(transform().position() + transform().forward() * (speed * time().deltaTime()));
}

void plasmaProjectileMove::onCollisionEnter(const Collision& c) {
    // Stops the flight first, so that a fixed step coming before the removal takes effect cannot
    // carry the bolt on.
    speed = 0;
    // A collision that reports no contact point gives no burst, but the bolt still goes.
    if (hitPrefab && c.contactCount() > 0) {
        const ContactPoint& p = c.getContact(0);
        scene().instantiate(hitPrefab, p.point, upTo(p.normal));
    }
    scene().destroy(&gameObject());
}

void teleportTaserArrow::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("taserarrow")) return;
    // Only the position is set here; the arrow's rotation is left as it was.
    if (GameObject* to = taserArrowTelePoint.get()) other.gameObject().transform().setPosition(to->transform().position());
}

}  // namespace moat

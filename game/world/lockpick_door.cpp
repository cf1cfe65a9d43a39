/*
 * Fills a bar while a button is held with a lock in view, and unlocks when the bar is full.
 * LockpickDoor casts the view ray, tells the button through its seeLock copy whether a lock is in
 * view, and does the filling; lockpickButton turns press and release into LockpickDoor's
 * lockpicking flag and drains or empties the bar. A pick therefore needs the ray to find the lock
 * before the press.
 */
#include "game/world/lockpick_door.h"

#include <optional>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/world/open_doors_system.h"

namespace moat {

namespace {

void setFill(const Ref<UIImage>& bar, float f) {
    if (UIImage* b = bar.get()) b->setFillAmount(f);
}

// A missing bar reads as empty, so a pick without one never completes.
float fillOf(const Ref<UIImage>& bar) {
    UIImage* b = bar.get();
    return b ? b->fillAmount() : 0;
}

Animation* animOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<Animation>() : nullptr;
}

}  // namespace

// ---- LockpickDoor ----------------------------------------------------------------------------

void LockpickDoor::start() { layerMask = 9; }

void LockpickDoor::setButton(bool shown) {
    show(buttonHolder, shown);
    if (UIImage* b = button.get()) b->setEnabled(shown);
    show(LockpickImage, !shown);
}

void LockpickDoor::setSeeLock(bool on) {
    seeLock = on;
    if (lockpickButton* b = pickButton.get()) b->seeLock = on;
}

// The seeLock test makes the cleanup run once per look away, not on every frame without a lock.
void LockpickDoor::leaveLock() {
    if (!seeLock) return;
    setSeeLock(false);
    setFill(lockpickBar, 0);
    setButton(false);
    lockpicking = false;
    show(lockpickSound, false);
    if (Animation* a = animOf(buttonAnim)) a->stop(kPickClip);
}

void LockpickDoor::update() {
    if (playerTaken || !haveFoundLockpick) return;
    GameObject* origin = SeeRay.get();
    if (!origin) return;
    Transform& t = origin->transform();
    std::optional<RaycastHit> hit =
        physics().raycast(t.position(), t.forward(), kRayLength, static_cast<LayerMask>(layerMask));
    if (!hit || !hit->gameObject || !hit->gameObject->compareTag("lockpickcollider")) {
        leaveLock();
        return;
    }
    GameObject& lock = *hit->gameObject;
    setButton(true);
    if (!seeLockFirstTime) {
        seeLockFirstTime = true;
        show(HoldToPickLockText, true);
        if (newText) newText();
    }
    setSeeLock(true);
    if (!lockpicking) return;
    if (Animation* a = animOf(buttonAnim)) a->play(kPickClip);
    // At the starting skillCheck of 0.1 a lock takes about 10 s of holding; after one step, at
    // 0.15, about 6.7 s.
    setFill(lockpickBar, fillOf(lockpickBar) + skillCheck * time().deltaTime());
    if (fillOf(lockpickBar) < 1) return;

    setFill(lockpickBar, 0);
    if (auto* health = lock.getComponent<lockHealth>()) health->unlockingTheDoor();
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "lockPicked").field("lock", lock.name()); });
    setButton(false);
    // Only a new press sets this again, so a button still held does not start on the next lock.
    lockpicking = false;
    if (unlockDoorSound) {
        if (AudioSource* src = getComponent<AudioSource>()) src->playOneShot(unlockDoorSound);
    }
    // Only the button's copy is cleared: this object's own seeLock stays set, so looking away
    // still runs the rest of leaveLock().
    if (lockpickButton* b = pickButton.get()) b->seeLock = false;
    show(lockpickSound, false);
    if (Animation* a = animOf(buttonAnim)) a->stop(kPickClip);
    if (skillCheck < 1) skillCheck += kSkillStep;
}

// ---- lockpickButton --------------------------------------------------------------------------

LockpickDoor* lockpickButton::door() const {
    GameObject* h = rayHolder.get();
    return h ? h->getComponent<LockpickDoor>() : nullptr;
}

void lockpickButton::start() { setFill(lockpickBar, 0); }

void lockpickButton::update() {
    // Drains at one whole bar per second, so a half-full bar is gone 0.5 s after release.
    if (!PressButton) setFill(lockpickBar, fillOf(lockpickBar) - time().deltaTime());
    if (!seeLock) setFill(lockpickBar, 0);
}

void lockpickButton::onPointerDown(const PointerEventData&) {
    if (playerTaken) return;
    LockpickDoor* d = door();
    if (seeLock) {
        PressButton = true;
        if (d) d->lockpicking = true;
        show(lockpickSound, true);
    } else {
        setFill(lockpickBar, 0);
        if (d) d->lockpicking = false;
    }
}

// Release is handled even when playerTaken is set, so a hold begun before that still ends.
void lockpickButton::onPointerUp(const PointerEventData&) {
    PressButton = false;
    if (LockpickDoor* d = door()) d->lockpicking = false;
    show(lockpickSound, false);
}

}  // namespace moat

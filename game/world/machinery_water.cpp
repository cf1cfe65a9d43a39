// The backyard pump with its lock box, and the well winch.
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/world/machinery.h"

namespace moat {

namespace {

// An angle in (-180, 180].
float signedAngle(float a) {
    // fmod keeps the sign of its input, so both corrections are needed: 350 becomes -10, -190
    // becomes 170, and 180 stays as it is.
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace

// ---- The pump ---------------------------------------------------------------------------------------

void PumpControl::start() { layerMask = 9; }

// The held flag is dropped too. A player who looks away with the button down must press again,
// since only onPointerDown raises it.
void PumpControl::leave() {
    show(pumpButton, false);
    playerHoldButton = false;
    show(pumpSoundHolder1, false);
    show(pumpSoundHolder2, false);
    show(Mittenring, false);
}

void PumpControl::update() {
    if (noMoreFill) return;
    GameObject* ray = Ray.get();
    std::optional<RaycastHit> hit;
    // While the player is taken, or with no Ray set, nothing is cast and hit stays empty, which
    // the test below treats like aiming at nothing.
    if (!playerTaken && ray)
        hit = physics().raycast(ray->transform().position(), ray->transform().forward(), kRayLength,
                                static_cast<LayerMask>(layerMask));
    GameObject* on = hit ? hit->gameObject : nullptr;
    if (playerTaken || !on || on->compareTag("floor") || on->compareTag("concrete") || on->compareTag("Untagged")) {
        leave();
        return;
    }
    if (on->name() != "ReadyPumpCollider") return;
    show(pumpButton, true);
    show(Mittenring, true);
    // Letting go silences the pump but leaves m_handle and pumpOn alone, so the next press carries
    // on from the same angle in the same direction.
    if (!playerHoldButton) {
        show(pumpSoundHolder1, false);
        show(pumpSoundHolder2, false);
        return;
    }
    GameObject* handle = pumpHandle.get();
    if (!handle) return;
    // The handle's angle is read once and from then on kept in m_handle. Angles read back from a
    // transform may come round by 360, while this one runs on through zero and can be compared
    // with the stops.
    if (!m_handleRead) {
        m_handle = signedAngle(handle->transform().localEulerAngles().y);
        m_handleRead = true;
    }
    const float dt = time().deltaTime();
    // The handle swings up to its top stop (40..50 degrees) and back down to its bottom stop (320..330).
    // A long frame can carry it past a stop: passing one counts as reaching it, so it never spins on.
    const float up = kUpLow, down = kDownHigh - 360.0f;
    // The bottom stop of 330 degrees is -30 in signed form, so the handle travels between -30 and
    // 40. Between the stops neither branch runs, and pumpOn keeps the direction last chosen.
    if (m_handle >= up) {
        pumpOn = true;
        show(pumpSoundHolder1, true);
        show(pumpSoundHolder2, false);
    } else if (m_handle <= down) {
        pumpOn = false;
        if (!boxLockOpen) {
            if (GameObject* lid = BoxLock.get()) {
                // As much as the lid opens in one frame of a steady 60 a second, whatever the frame rate.
                const float step = kLidStep * 60.0f * dt;
                lid->transform().rotate({0, step, 0});
                // The opening is judged by the sum of the steps, not by the lid's own rotation, so
                // the angle the lid starts at does not matter.
                m_lidAngle += step;
                if (luckaKnarr) audio().playClipAtPoint(luckaKnarr, lid->transform().position());
                if (m_lidAngle > kLidOpen) {
                    boxLockOpen = true;
                    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "lockBox").field("state", "open"); });
                }
            }
        }
        show(pumpSoundHolder2, true);
        show(pumpSoundHolder1, false);
    }
    // After the top stop pumpOn is true and the angle falls; after the bottom stop it rises. The
    // same turn goes to the handle and to m_handle, which must stay in step.
    const float turn = kHandleSpeed * dt * (pumpOn ? -1.0f : 1.0f);
    handle->transform().rotate({0, turn, 0});
    m_handle += turn;
    // The box is open for good: the pump has done its work.
    if (boxLockOpen) {
        // With this set, update returns at its first line, so the button, the ring and the sounds
        // must be put away now: no later frame would do it.
        noMoreFill = true;
        leave();
    }
}

// The button only raises or drops a flag. The pumping itself is done in PumpControl::update, and
// only while the player aims at the pump.
void PressPumpButton::onPointerDown(const PointerEventData&) {
    if (GameObject* h = pumpRayHolder.get())
        if (auto* p = h->getComponent<PumpControl>()) p->playerHoldButton = true;
}

void PressPumpButton::onPointerUp(const PointerEventData&) {
    if (GameObject* h = pumpRayHolder.get())
        if (auto* p = h->getComponent<PumpControl>()) p->playerHoldButton = false;
}

// ---- The well winch ---------------------------------------------------------------------------------

void playerVevar::start() { layerMask = ~layerMask; }

// This only sets a wish; vevarBrunnLjud::update starts or stops the clip when it sees the wish
// change.
void playerVevar::setSound(bool on) {
    if (GameObject* b = brunnsLjud.get())
        if (auto* s = b->getComponent<vevarBrunnLjud>()) s->PlayerVevar = on;
}

void playerVevar::leave() {
    show(brunnsVevButton, false);
    playerHoldButton = false;
    setSound(false);
}

void playerVevar::update() {
    // The winch is dead until the crank is in place, and again once stopRopeTrigger has set
    // noMoreVev.
    if (!vevInPlace || noMoreVev) return;
    GameObject* ray = doorRay.get();
    std::optional<RaycastHit> hit;
    if (!playerTaken && ray)
        hit = physics().raycast(ray->transform().position(), ray->transform().forward(), kRayLength,
                                static_cast<LayerMask>(layerMask));
    GameObject* on = hit ? hit->gameObject : nullptr;
    if (playerTaken || !on || on->compareTag("grus") || on->compareTag("Untagged")) {
        leave();
        return;
    }
    if (!on->compareTag("brunnsvev")) return;
    show(brunnsVevButton, true);
    if (!playerHoldButton) {
        setSound(false);
        return;
    }
    const float dt = time().deltaTime();
    // The drum turns about its axle and the crank about its hub on the axle's end (so the hub the
    // player aims at stays where it is); the rope winds up onto the drum.
    if (GameObject* drum = winch.get()) {
        // The axle is the drum's up axis in world space. Turning about it leaves it unchanged, so
        // the crank can use the same value after the drum has turned.
        const Vec3 axle = drum->transform().up();
        drum->transform().rotateAround(drum->transform().position(), axle, kTurnSpeed * dt);
        if (GameObject* crank = vev.get()) crank->transform().rotateAround(crank->transform().position(), axle, kTurnSpeed * dt);
    }
    // The rope has a speed of its own, not worked out from the drum's turn: a change to kTurnSpeed
    // calls for one to kRopeSpeed if they are to look tied together.
    if (GameObject* r = rope.get()) r->transform().translate(-r->transform().forward() * (kRopeSpeed * dt), Space::World);
    setSound(true);
}

void vevaBrunnsVev::onPointerDown(const PointerEventData&) {
    isDown = true;
    if (GameObject* h = brunnsVevScriptHolder.get())
        if (auto* w = h->getComponent<playerVevar>()) w->playerHoldButton = true;
}

// The sound is switched off here directly as well, because playerVevar::update may return before
// it gets that far, for one when the winding is over.
void vevaBrunnsVev::onPointerUp(const PointerEventData&) {
    isDown = false;
    if (GameObject* h = brunnsVevScriptHolder.get())
        if (auto* w = h->getComponent<playerVevar>()) w->playerHoldButton = false;
    if (GameObject* b = brunnsLjud.get())
        if (auto* s = b->getComponent<vevarBrunnLjud>()) s->PlayerVevar = false;
}

void vevarBrunnLjud::start() {
    if (!audioSource) audioSource = getComponent<AudioSource>();
}

void vevarBrunnLjud::update() {
    AudioSource* src = audioSource.get();
    if (!src) return;
    // soundPlaying remembers what was last done, so the clip is started once when the flag goes up
    // and not anew in each frame.
    if (PlayerVevar && !soundPlaying) {
        soundPlaying = true;
        src->setClip(vevLjud);
        src->play();
    } else if (!PlayerVevar && soundPlaying) {
        src->stop();
        soundPlaying = false;
    }
}

void stopRopeTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("stoprope")) return;
    GameObject* h = vevaHolder.get();
    auto* w = h ? h->getComponent<playerVevar>() : nullptr;
    if (!w || w->noMoreVev) return;
    // This ends playerVevar::update for good, so what that method would have put away, the held
    // flag, the button and the sound, is cleared here. The test above makes a second entry do
    // nothing.
    w->noMoreVev = true;
    w->playerHoldButton = false;
    if (GameObject* crank = vev.get()) {
        crank->setTag("Untagged");
        // The winch's ray compares the tag of the very object it hits, which may be a part of the
        // crank, so its children lose their tags as well.
        for (Transform* c : crank->transform().children()) c->gameObject().setTag("Untagged");
    }
    show(vevButton, false);
    show(w->brunnsVevButton, false);
    if (GameObject* b = brunnsLjud.get())
        if (auto* s = b->getComponent<vevarBrunnLjud>()) s->PlayerVevar = false;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "well").field("state", "bucketUp"); });
}

}  // namespace moat

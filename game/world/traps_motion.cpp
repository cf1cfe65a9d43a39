/*
 * Raises the alarm when the player's collider enters the volume and ends it for good when a stone
 * hits. The trigger sets detectingPlayer, makes the noise and starts blink, which clears the flag
 * as its last step, so entries in between do nothing. Once broken is set, later entries and later
 * hits both return at once.
 */
#include "game/world/traps_motion.h"

#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/props/destroy_mot_dec.h"

namespace moat {

void MotionDetector::start() { setLamp(kWhite); }

void MotionDetector::setLamp(const Vec4& c) {
    if (auto* r = componentOn<MeshRenderer>(Lamp)) r->material().setColor("_Color", c);
}

void MotionDetector::onTriggerEnter(Collider& other) {
    if (broken || detectingPlayer || !other.gameObject().compareTag("Player")) return;
    detectingPlayer = true;
    if (NoiceObject) {
        GameObject* at = NoiceSP.get();
        const Transform& t = at ? at->transform() : transform();
        scene().instantiate(NoiceObject, t.position(), t.rotation());
    }
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "motionDetector").field("name", gameObject().name()); });
    startSequence(blink(), "MotionDetector.blink");
}

Sequence MotionDetector::blink() {
    for (int i = 0; i < kFlashes; i++) {
        setLamp(kRed);
        if (i < kAlarms && alarmLjud) {
            if (auto* src = getComponent<AudioSource>()) src->playOneShot(alarmLjud);
        }
        co_await wait(kPhase);
        setLamp(kWhite);
        // The last flash skips this wait: 8 red and 7 white phases of 0.5 s give 7.5 s, and then
        // the detector can go off again.
        if (i + 1 < kFlashes) co_await wait(kPhase);
    }
    detectingPlayer = false;
}

void MotionDetector::hitByStone() {
    if (broken) return;
    broken = true;
    // A stopped blink never reaches its last line, so detectingPlayer has to be cleared here as
    // well.
    stopAllSequences();
    detectingPlayer = false;
    if (auto* src = getComponent<AudioSource>()) src->stop();
    show(Lamp, false);
    if (auto* dec = getComponent<DestroyMotDec>()) dec->destroyDec();
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "motionDetectorBroken").field("name", gameObject().name()); });
}

}  // namespace moat

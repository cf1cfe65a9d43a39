// The generator, its sound and the garage's electric shutter.
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/items/places_of_use.h"
#include "game/props/disable_text.h"
#include "game/world/machinery.h"

namespace moat {

namespace {

const Vec4 kLampRed{0.9f, 0.08f, 0.05f, 1};

}  // namespace

// Two flags guard the start: starting covers the seconds before the engine catches, generatorOn
// the time after. Without the cable neither is set, so the player can try again once cableOK is
// true.
void generatorController::startGenerator() {
    // Once started it runs: a second press while it catches is not a second start.
    if (generatorOn || starting) return;
    if (cableOK) {
        starting = true;
        startSequence(running(), "generatorRunning");
        return;
    }
    show(somethingMissingHereText, false);
    show(cantStartGenYetText, true);
    show(gencableInPlaceGlow, true);
    if (GameObject* gc = gameController.get())
        if (auto* d = gc->getComponent<disableText>()) d->newText();
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "generator").field("state", "noCable"); });
}

// The start sound plays alone for kCatchSeconds, then together with the running sound for
// kSettleSeconds, and is then hidden. generatorOn turns true at the catch, not at the press.
Sequence generatorController::running() {
    show(generatorStartSound, true);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "generator").field("state", "starting"); });
    co_await wait(kCatchSeconds);
    show(generatorSound, true);
    generatorOn = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "generator").field("state", "running"); });
    co_await wait(kSettleSeconds);
    show(generatorStartSound, false);
    // The monitor lights up with the locked gate, unless the player has already let the gate go.
    if (monitorShowsGate && monitorShowsGate()) co_return;
    // The gate is asked about only after both waits, so one let go while the generator was
    // catching keeps its own picture on the monitor. With no monitorShowsGate set, the locked
    // picture is shown.
    if (GameObject* l = MonitorPanelLamp.get()) setLookColour(*l, kLampRed, true);
    if (GameObject* s = MonitorScreen.get()) setLookTexture(*s, gateLockedTexture);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "generator").field("state", "monitorLit"); });
}

void generatorSound::startGen() { startSequence(startGenSeq(), "startGen"); }

Sequence generatorSound::startGenSeq() {
    auto* src = getComponent<AudioSource>();
    if (!src) co_return;
    if (generatorStart) src->playOneShot(generatorStart);
    co_await wait(kLoopAfter);
    // The one-shot start sound is followed after kLoopAfter by the source's own clip.
    src->play();
}

void openElectricDoor::update() {
    auto* a = getComponent<Animation>();
    if (!a) return;
    // The shutter is not told that it opens; it watches its clip. DoorOpen lets the sound and the
    // timer start once for each opening, though the clip plays over many frames, and the closing
    // clip clears it for the next time.
    if (!DoorOpen && a->isPlaying("ElectricDoorOpen")) {
        if (doorOpen)
            if (auto* src = getComponent<AudioSource>()) src->playOneShot(doorOpen);
        DoorOpen = true;
        DoorMoving = true;
        invoke("doorMoving", kMovingSeconds, [this] { DoorMoving = false; });
    }
    if (a->isPlaying("ElectricDoorClose")) DoorOpen = false;
}

}  // namespace moat

/*
 * Turns named animation events into what the intro shows and plays. start() registers one handler
 * per event on this object's Animation, and the clips then decide when each method runs. Most
 * methods only show objects or start clips on other objects; closeGrind also starts a sequence
 * that puts the padlock back later. References that are not set are skipped.
 */
#include "game/run/intro_script.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "game/core/objects.h"

namespace moat {

namespace {

Animation* animationOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<Animation>() : nullptr;
}

void play(const Ref<GameObject>& o, const char* clip) {
    if (Animation* a = animationOf(o)) a->play(clip);
}

}  // namespace

void IntroScript::start() {
    if (GameObject* bridge = Brygga.get()) bridge->transform().setLocalEulerAngles({-0.983f, 0, 0});
    // The film's clips on this object call the events by name.
    if (auto* a = getComponent<Animation>()) {
        // The strings must match the event names in the clips. Each handler captures this and is
        // registered under it as the key.
        a->addEventHandler(this, "startWalkSound", [this] { startWalkSound(); });
        a->addEventHandler(this, "openGrind", [this] { openGrind(); });
        a->addEventHandler(this, "closeGrind", [this] { closeGrind(); });
        a->addEventHandler(this, "bryggaUp", [this] { bryggaUp(); });
        a->addEventHandler(this, "granpaJumpScare", [this] { granpaJumpScare(); });
        a->addEventHandler(this, "granpaStandBehind", [this] { granpaStandBehind(); });
        a->addEventHandler(this, "granpaShoot", [this] { granpaShoot(); });
        a->addEventHandler(this, "playerGetShot", [this] { playerGetShot(); });
    }
}

void IntroScript::onDestroy() {
    // Removes the handlers by that same key, so the Animation cannot call into a destroyed script.
    if (auto* a = getComponent<Animation>()) a->removeEventHandlers(this);
}

void IntroScript::startWalkSound() {
    show(walkSound, true);
    show(introMusic, true);
}

void IntroScript::openGrind() {
    play(Grind, "IntroGrindOpen");
    show(GrindLock, false);  // off the hasp: it must not hang in the air between open leaves
    show(openGrindSound, true);
}

void IntroScript::closeGrind() {
    play(Grind, "IntroGrindClose");
    // Runs on its own, so the event returns at once and the closing sound starts with the gate,
    // not after the wait.
    startSequence(lockGate(), "lockGate");
    show(closeGrindSound, true);
    show(openGrindSound, false);
}

Sequence IntroScript::lockGate() {
    co_await wait(gateCloseSeconds);
    // openGrind hid the padlock, so it is shown before its own clip is started.
    show(GrindLock, true);
    play(GrindLock, "GrindLocked");
}

void IntroScript::bryggaUp() {
    play(Brygga, "BryggaUpp");
    show(bryggaSound, true);
}

void IntroScript::granpaJumpScare() {
    if (granpaJumpScareClip) audio().playClipAtPoint(granpaJumpScareClip, transform().position());
}

void IntroScript::granpaStandBehind() {
    GameObject* man = granpa.get();
    GameObject* at = granpaPos.get();
    // Checked before he is hidden: with no position set he stays visible where he is.
    if (!man || !at) return;
    man->setActive(false);
    man->transform().setPositionAndRotation(at->transform().position(), at->transform().rotation());
    man->setActive(true);
    play(granpa, "idle");
}

void IntroScript::granpaShoot() {
    if (Animation* a = animationOf(granpa)) {
        // Set before the fade, so the shot runs at normal speed whatever speed the clip had
        // before.
        a->setSpeed("shootGun", 1);
        a->crossFade("shootGun");
    }
}

void IntroScript::playerGetShot() {
    show(playerEyeCam, false);
    GameObject* at = playerRagdollPos.get();
    if (playerRagdoll && at) scene().instantiate(playerRagdoll, at->transform().position(), at->transform().rotation());
}

}  // namespace moat

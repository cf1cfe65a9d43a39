/*
 * Starts and stops the head bob and plays a sound at its footfalls. The controller calls walk or
 * stopwalk before it updates isWalking, and reports the ground covered through moved; the bob
 * clip's "step" events then call step, which picks a clip from the surface flags.
 */
#include "game/player/footsteps.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"

namespace moat {

const char* Footsteps::bobClip() const {
    if (hurt) return "HeadBobAnimation2";
    if (morehurt) return "HeadBobAnimation3";
    return "HeadBobAnimation";
}

Animation* Footsteps::bobAnimation() const {
    GameObject* o = headBob.get();
    return o ? o->getComponent<Animation>() : nullptr;
}

void Footsteps::listenForSteps() {
    Animation* a = bobAnimation();
    if (!a || m_listening == a) return;
    a->addEventHandler(this, "step", [this] { step(); });
    m_listening = a;
}

void Footsteps::start() { listenForSteps(); }

// The handler captures this, so it has to be removed before the object goes.
void Footsteps::onDestroy() {
    if (Animation* a = m_listening.get()) a->removeEventHandlers(this);
}

void Footsteps::walk() {
    Animation* a = bobAnimation();
    if (a && a->isPlaying("playerHurt")) return;
    // Called before the controller sets isWalking, so the bob starts on a movement's second step and
    // is not restarted while it goes on.
    if (!isWalking) {
        playerNotMoving = false;
        if (a) a->stop(bobClip());
    } else if (!playerNotMoving) {
        playerNotMoving = true;
        if (a) a->play(bobClip());
    }
}

void Footsteps::stopwalk() {
    playerNotMoving = false;
    if (AudioSource* s = gameObject().getComponent<AudioSource>()) s->stop();
    if (Animation* a = bobAnimation()) a->stop(bobClip());
}

void Footsteps::step() {
    if (!isWalking) return;
    const float headway = m_headway;
    // Cleared even when the footfall stays silent, so short moves do not add up: 0.2 and then 0.2
    // are both under 0.35 and make no sound.
    m_headway = 0;
    if (headway < kMinHeadway) return;
    const std::vector<AudioClipPtr>* list;
    // No surface flag set counts as concrete. Nightmare mode outranks boards, and boards without
    // clips fall back to concrete.
    if (walkConcrete || (!walkGrus && !walkWater)) {
        list = prefs().getInt(kNightMareOnOffKey) == 1 ? &footstepConcreteSticky
               : walkBoards && !footstepBoards.empty() ? &footstepBoards
                                                       : &footstepConcrete;
    } else {
        list = walkGrus ? &footstepGrus : &footstepWater;
    }
    // An empty list would make the upper bound below -1.
    if (list->empty()) return;
    int i = random().range(0, static_cast<int>(list->size()) - 1);
    if (AudioSource* s = gameObject().getComponent<AudioSource>()) s->playOneShot((*list)[static_cast<size_t>(i)], 1.0f);
}

}  // namespace moat

#include "game/run/fade_up_down_brimla_hunt.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void fadeUpDownBrimlaHunt::update() {
    AudioSource* hunt = getComponent<AudioSource>();
    if (!hunt) return;
    GameObject* normalObj = InGameMusic.get();
    // With music off the normal music's holder is hidden: its source ignores every call, but the
    // volume it is given is still kept for when it is shown again.
    AudioSource* normal = normalObj ? normalObj->getComponent<AudioSource>() : nullptr;
    const float dt = time().deltaTime();

    if (playerGameOver) {
        if (normal) normal->setVolume(normal->volume() - kGameOverNormalRate * dt);
        hunt->setVolume(hunt->volume() - kGameOverHuntRate * dt);
        return;
    }

    if (brimlaHunting || granpaHunting) {
        if (startFadeUp) return;
        startFade = false;
        BGmusicOn = false;
        hunt->setVolume(hunt->volume() + kChaseRate * dt);
        if (normal) normal->setVolume(normal->volume() - kChaseRate * dt);
        if (!HuntmusicOn) {
            HuntmusicOn = true;
            hunt->play();
        }
        if (hunt->volume() >= kHuntFull) {
            hunt->setVolume(kHuntFull);
            startFadeUp = true;
        }
        if (normal && normal->volume() <= 0) normal->stop();
        if (!jumpscarePlayed) {
            jumpscarePlayed = true;
            if (GameObject* j = JumpscareSound.get()) j->setActive(true);
        }
        return;
    }

    if (startFade) return;
    startFadeUp = false;
    HuntmusicOn = false;
    hunt->setVolume(hunt->volume() - kCalmRate * dt);
    if (normal) normal->setVolume(normal->volume() + kCalmRate * dt);
    if (!BGmusicOn) {
        BGmusicOn = true;
        if (normal) normal->play();
    }
    if (hunt->volume() <= 0) {
        startFade = true;
        hunt->setVolume(0);
        jumpscarePlayed = false;
        hunt->stop();
        // The sting sounds when its object is shown; showing an object that is still shown does
        // nothing, so it is put away here for the next chase to show it again.
        if (GameObject* j = JumpscareSound.get()) j->setActive(false);
    }
    if (normal && normal->volume() >= kNormalFull) normal->setVolume(kNormalFull);
}

}  // namespace moat

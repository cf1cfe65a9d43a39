#pragma once
// The intro film's events. The film's clips call these by name as they play: the walk in, the gate
// opening and closing behind the player, the bridge rising, the old man's scare and his shot.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;

class IntroScript : public Behaviour {
public:
    Ref<GameObject> Grind, GrindLock, Brygga;
    // The padlock comes off while the gate stands open and goes back on once the leaves have met:
    // the seconds the leaves take to close.
    float gateCloseSeconds = 4.0f;
    Ref<GameObject> walkSound, introMusic;
    Ref<GameObject> openGrindSound, closeGrindSound, bryggaSound;
    Ref<GameObject> granpa;      // the film's old man (carries "idle" and "shootGun")
    Ref<GameObject> granpaPos;   // where he stands behind the player
    AudioClipPtr granpaJumpScareClip;
    Prefab playerRagdoll;        // the shot player; its copy is removed by the intro's hand-over
    Ref<GameObject> playerRagdollPos;
    Ref<GameObject> playerEyeCam;

    void start() override;
    void onDestroy() override;

    void startWalkSound();
    void openGrind();
    void closeGrind();
    Sequence lockGate();
    void bryggaUp();
    void granpaJumpScare();
    void granpaStandBehind();
    void granpaShoot();
    void playerGetShot();
};

}  // namespace moat

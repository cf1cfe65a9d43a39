#pragma once
// On the player's body: turns the taking of the player into the end of a day. A taker (the old woman,
// the old man, the moat monster, a gun, a deadly fall) only raises one request flag here; the next
// frame picks it up, freezes the player, takes every touch control away, drops the carried item,
// turns the eyes to whoever took them, waits and hands over to EndDay::endDay. The third enemy's stare
// is measured here too (faceVorthessa, once per physics step while she sees the player).
//
// A taker sets exactly one flag and never clears it; the sequence clears every request at its end.
// While a day is ending (from the first capture until the next day's controls are back) new requests
// start nothing, so no capture can end a second day.
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

namespace moat {

class CameraFollowExample;
class GameObject;
class Graphic;
class Transform;

class playerCaught : public Behaviour {
public:
    // Requests, in the order the dispatch serves them.
    bool brimlaTakePlayer = false;
    bool granpaTakePlayer = false;
    bool monsterTakePlayer = false;
    bool vorthessaTakePlayer = false;  // set here by the stare
    bool playerIsShot = false;
    bool playerFallDead = false;
    // A capture sequence runs for the current request; no other starts until it ends.
    bool playerLostLife = false;

    // The enemies (their AI components) and the points the eyes turn to.
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> brimlaEye, granpaEye, monsterEye, vorthessaEye;
    Ref<GameObject> playerEye;   // the camera node; its idle clip is switched off while it is turned
    Ref<GameObject> PlayerNeck;  // turned with the eye during the stare
    float speed = 3;              // radians per second toward a taker
    float speedTurnVorthessa = 2; // radians per second toward the third enemy
    Ref<GameObject> monster, vorthessa;

    // Touch controls hidden by the sequences.
    Ref<GameObject> joystick, swipe, duckaKnapp, optionButton, pickUpButton, OpenDoorButton, ShootButton,
        mittenring, allBedButtons, bedButton1, bedButton2, bedButton3, lockpickButton, beartrapButton;

    Ref<GameObject> footstepScriptHolder;  // Footsteps
    Ref<GameObject> player;                // FPSControllerNEW
    Ref<GameObject> dooropener;            // OpenDoorsSystem
    Ref<GameObject> seeHolder;             // PickUpSystem
    Ref<GameObject> playerStop;                 // "Main Camera", looked up at start
    Ref<CameraFollowExample> playerStopscript;  // its look controller

    // Zoom: the old woman asks for it with startFOV; stopFOV marks it done for this capture.
    bool stopFOV = false;
    bool startFOV = false;

    Ref<GameObject> soundHolder;  // the soundEffects bank
    bool soundPlaying = false;    // the nightmare capture sound has played in this capture
    Ref<GameObject> gameController;  // EndDay, InventorySystem, disableText

    // The third enemy's stare.
    float VorthessaSeeTimer = 0;
    float faceVorthessaTime = 0;
    float faceVorthessaDiffTime = 1;
    Ref<GameObject> playerSeeVorthessaAnim;  // "LookAtVorthessa"
    Ref<Graphic> bloodScreenVorthessa;
    bool testFacingVorthessa = false;
    bool teddyInVagga = false;  // the teddy is in the wall: the stare does nothing

    AudioClipPtr splashAttackSound;

    // Called by the third enemy once per physics step while she has the player in view.
    void faceVorthessa();
    // Starts the end of the day on the EndDay of gameController.
    void ToEndDay();

    // Any capture request is raised (the controller's "a hunter has the player" test reads this).
    bool anyRequest() const {
        return brimlaTakePlayer || granpaTakePlayer || monsterTakePlayer || vorthessaTakePlayer || playerIsShot ||
               playerFallDead;
    }
    // How many capture sequences have started in this scene load (tests and the trace).
    int capturesStarted() const { return m_captures; }

    void start() override;
    void update() override;

private:
    Sequence faceBrimla();
    Sequence faceGranpa();
    Sequence faceMonster();
    Sequence playerGetShot();
    Sequence vorthessaKill();
    Sequence fallingDead();
    Sequence faceTaker(Ref<GameObject> takerEye, bool brimlaSide);

    bool dayEnding() const;
    void freeze(bool alsoBeartrapButton);
    void hideControls(bool alsoBeartrapButton);
    void takeAway();  // door and pick-up buttons dead, the carried item dropped, the item names closed
    void nightmareSound();
    void endStep(bool eyeAnimationOn);
    void clearRequests();
    void eyeAnimation(bool on);
    void thirdEnemyHides();  // a capture runs: the third enemy hides until the next day
    void turnToward(GameObject* node, const Vec3& target, float maxRadians);
    void callPlayerGetsCaught();

    int m_captures = 0;
};

}  // namespace moat

#pragma once
// The first-person controller of the player's body. Every physics step it turns the stick into a
// move, adds gravity, notices falls and landings (a long fall kills), reads the surface underfoot for
// the footsteps and decides whether a crouching player has room to stand.
//
// The three speed fields are the player's freedom: other behaviours stop, slow and free him by
// writing them (0 while caught or trapped, 2.5 crouched, 6/4/6 on foot).
#include <functional>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class CharacterController;
class GameObject;
class NewJoystickScript;
class Footsteps;

class FPSControllerNEW : public Behaviour {
public:
    // What the controller asks of behaviours that live with the enemies, the sound bank, the crouch
    // button and the capture sequences. The scene connects each to its owner; an empty one is skipped.
    struct Links {
        std::function<void()> playerLandJumpSound;  // soundEffects: a landing
        std::function<void()> landInWater;          // soundEffects: the moat splash
        std::function<void()> standUp;              // playerCrawl: forced stand-up
        std::function<void()> moatAlert;            // the moat monster hunts, the old people leave him to it
        std::function<void()> huntMusicOff;         // the hunt music fades (brimlaHunting, granpaHunting off)
        std::function<void()> fallDead;             // playerCaught.playerFallDead: the fall-death sequence
        std::function<bool()> captureRunning;       // any hunter's take flag is set
    };

    Ref<NewJoystickScript> joystick;
    float forwardSpeed = 0;
    float backwardSpeed = 0;
    float sidestepSpeed = 0;
    float gravity = 20;
    float inAirMultiplier = 0.6f;
    Ref<GameObject> thisTransform;
    Ref<CharacterController> character;
    Vec3 velocity{0, 0, 0};
    Prefab playerRagdoll;
    bool ragdollIsHere = false;
    Ref<GameObject> footstepScriptHolder;
    Ref<GameObject> headBobAnimHolder;
    bool playerCaught = false;
    bool playerRestart = false;
    bool playerCrouch = false;
    bool PlayerIsGrounded = false;
    bool PlayerIsFalling = false;
    bool fallTimerStarted = false;
    bool NotStand = false;
    bool walkingWater = false;
    bool haveSplashed = false;
    bool landSoundPlayed = false;
    float timeInAir = 0;
    float fallHurtBad = 0.6f;
    Ref<GameObject> soundHolder;
    Ref<GameObject> FallsoundHolder;
    Ref<GameObject> huntMusicHolder;
    Ref<GameObject> Player;
    Ref<GameObject> checkGround;
    Ref<GameObject> joystickParent;
    Ref<GameObject> crouchButton;
    Ref<GameObject> crouchButtonScript;
    Ref<GameObject> playerLandAnim;
    Ref<GameObject> monster;
    Ref<GameObject> brimla;
    Ref<GameObject> granpa;
    bool tempGravity = false;
    bool playerMoving = false;
    bool onElevator = false;

    Links links;

    // The ceiling a crouching player needs above the body's origin to stand up.
    static constexpr float kStandRoom = 3.83f;

    void start() override;
    void fixedUpdate() override;

    void OnEndGame();
    void PlayerGetsCaught();
    void PlayerLandBad();
    void resetPlayerMovement();
    void vorthessaAttack();
    Sequence playerFalling();

    // One band of the stick: the speed it moves at and how fast the head bobs.
    struct Band {
        float speed;
        float bob;
    };
    // The band the stick falls in, or false in the sideways dead zone (the stick's y forward).
    bool band(Vec2 stick, Band& out) const;

private:
    // The footsteps on the holder, looked up once per holder: the step asks for them several times.
    Footsteps* footsteps() const;
    mutable Ref<Footsteps> m_steps;
    mutable const GameObject* m_stepsOf = nullptr;
    void makeRagdoll();
    void setBobSpeed(float bob);
    void surfaceRay();
    void ceilingRay();
    void playClip(const Ref<GameObject>& o, const char* clip);
};

}  // namespace moat

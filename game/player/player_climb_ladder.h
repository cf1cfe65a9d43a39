#pragma once
// Ladders. Inside a ladder's volume and looking at its rails, the climb button takes the crouch
// button's place; pressing it hands the body over from the first-person controller to the ladder,
// which lifts it at a steady rate and, at the top, walks it off along the world's forward axis (every
// ladder's top exit faces that way). Looking away or leaving the volumes gives the controller back.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/player/player_presence.h"

namespace moat {

class GameObject;

class PlayerclimbLadder : public Behaviour {
public:
    Ref<GameObject> chController;  // the body moved while climbing
    bool playerclimbing = false;   // inside a ladder volume (the ladder triggers write it)
    bool playerStartclimbing = false;
    float climbingSpeed = 0.4f;       // seconds per unit of climb
    float walkOffLadderSpeed = 0.5f;  // seconds per unit of the step off at the top
    Ref<GameObject> eyeToLadder;
    Ref<GameObject> climbButton, crouchButton;
    bool seeLadder = false;
    bool playerIsUp = false;  // in a ladder's top volume (UpFromLadder)
    bool NotSeeAndNotClimb = false;
    Ref<GameObject> climbSound;
    Ref<GameObject> player;  // carries FPSControllerNEW

    static constexpr float kRayLength = 1.0f;

    void update() override;
    void climbButtonPressed();

private:
    bool m_controllerTaken = false;  // this ladder switched the controller off
    void setController(bool on);
    void ladderRay();
};

// The volumes along a ladder: they only report the player to PlayerclimbLadder on `player`.
class climbLadder : public Behaviour {
public:
    Ref<GameObject> player;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

class DownFromLadder : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> ladderTrigger1;  // the top volume, live only once he has come to the ladder's foot
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

class UpFromLadder : public Behaviour {
public:
    Ref<GameObject> player;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

class LeaveLadder : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> ladderTrigger1;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

}  // namespace moat

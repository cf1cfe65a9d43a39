#pragma once
// The attic's follower monster. It walks between the attic's patrol points "Nav1" ... "Nav19" and
// never notices the player by itself: a scripted scare (the bats in the west attic) shows the player
// to it, and from then on a long ray from its eyes keeps the chase alive while it sees him. Chasing,
// it breathes fast, screams once, runs, opens the old doors and the wardrobe that stand in its way,
// and strikes when it comes within reach: its blow costs the day. Lost for 10 s (4 s once the player
// hides in the wardrobe), it gives up, stands 5 s and goes back to its rounds.
#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"
#include "engine/math/math.h"
#include "engine/core/random.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Collider;
class GameObject;
class NavMeshAgent;

class AIfollow : public Behaviour {
public:
    static constexpr float kPatrolSpeed = 3.8f;
    static constexpr float kChaseSpeed = 7.6f;
    static constexpr float kLostAfter = 10;     // seconds without a sight of him
    static constexpr float kLostHiding = 4;     // at most, once he hides
    static constexpr float kGiveUpWait = 5;
    static constexpr float kRepickWait = 10;
    static constexpr float kWaypointWait = 10;
    static constexpr float kWaypointNear = 7;
    static constexpr float kStuckLimit = 40;
    static constexpr float kStrikeDelay = 0.5f;

    Ref<GameObject> target;
    Ref<GameObject> player;
    Ref<GameObject> nav1, nav2, nav3, nav4, nav5, nav6, nav7, nav8, nav9, nav10, nav11, nav12, nav13, nav14,
        nav15, nav16, nav17, nav18, nav19;
    Ref<NavMeshAgent> navComponent;
    bool seePlayer = false;
    bool FollowPlayer = false;
    bool attackingPlayer = false;
    bool stopFollow = false;
    bool playerHiding = false;
    bool PlayerVisible = false;
    bool DoorClosedVisible = false;
    bool maniacMoving = false;
    bool footstepPlaying = false;
    bool maniacSeePlayer = false;
    bool timerOnOff = true;
    bool timerStop = false;
    bool waypointWaitTime = false;
    bool waypointStop = false;
    bool reduseraTimerHiding = false;
    bool startHittingPlayer = false, stopHittingPlayer = false;
    bool StucktimerOnOff = false;
    bool monsterHurt = false, monsterIsFreezed = false, disableMonster = false;
    bool ManiacSeeLocker = false, ManiacOpenLocker = false, seeLockerDoor = false;
    float timer = 0;
    float Stucktimer = 0;
    float playerVisibleTimer = 0;
    float seeClosedDoorTimer = 3;
    float seeClosedGarderobDoorTimer = 3;
    float timerCount2 = 2;
    float seeRange = 10;
    float attackRange = 4;
    float RobotRotatespeed = 0.1f;
    float yellowRayLenght = 25;
    float number = 0;
    float distance = 0, distanceWaypoint = 0;
    Ref<GameObject> animationHolder;  // "Walk", "idle", "attack", "hurt"
    Ref<GameObject> monsterHeadAnim;  // "ManiacHeadAnim"
    Ref<GameObject> yellowRay1, yellowRay2;
    Ref<GameObject> maniacHandSmash;
    Ref<GameObject> monsterHand;
    Ref<GameObject> breathSoundHolder, screamSoundHolder;
    AudioClipPtr maniacFootstepsWalk, maniacFootstepsFollow;
    Ref<GameObject> playerCaughtHolder;  // the player's body: its blow raises a capture there

    void start() override;
    void update() override;

    // The scripted start of a chase (the bats): it has seen the player.
    void startChase();

    void followPlayer();
    Sequence attackPlayer();
    Sequence stopfollowPlayer();
    Sequence randomNavAfterAttack();
    void randomNav();
    void newNav();

    // The patrol point of a patrol number (1-2 "Nav1" ... 37-39 "Nav19"); null outside 1..39.
    GameObject* patrolPoint(float n) const;
    // How far from the player it stops while it chases: inside its reach, so that it strikes.
    float chaseStoppingDistance() const { return attackRange * 0.75f; }

private:
    Random m_rng;
    void setSpeed(float v);
    void setStopping(float v);
    bool agentMoving() const;
    void crossFade(const char* clip);
    void clipSpeed(const char* clip, float s);
    void startLoop(const AudioClipPtr& clip);
    void stopAudio();
    void walkLook();
    void longRay();
    void shortRay(float dt);
    void openDoor(GameObject* hit, const char* clip);
    bool m_wasSeeing = false;
    bool m_attackRunning = false;
};

// Its breath: slow on its rounds, fast in a chase, and its cries when hurt or frozen.
class maniacBreath : public Behaviour {
public:
    AudioClipPtr breathSlow, breathFast, hurt, freezed;
    void start() override;
    void maniacBreathSlow();
    void maniacBreathFast();
    void maniachurt();
    void maniafreezed();
    void stopAudio() {}

private:
    void playClip(const AudioClipPtr& c);
};

// Its scream when it first sees the player, and two one-shots.
class maniacScream : public Behaviour {
public:
    AudioClipPtr seePlayerSound, hitSword, scream;
    void maniacSeePlayer();
    void swordHit();
    void ManiacScream();
};

// The nest's mouth: a player who comes here while the follower is not after him makes it vanish.
class TeleportMonster : public Behaviour {
public:
    Ref<GameObject> monster, teleportPoint;
    void onTriggerEnter(Collider& other) override;
};

// The same for the second follower, by the north gable.
class MomTeleport : public Behaviour {
public:
    Ref<GameObject> mom, teleportPoint;
    void onTriggerEnter(Collider& other) override;
};

// Round the ladder hatch: a follower that comes here is put back at its point.
class teleportAwayTrigger : public Behaviour {
public:
    Ref<GameObject> teleportPointNOS, NOS;
    void onTriggerEnter(Collider& other) override;
};

// A face that flashes up once when the scene readies it.
class MomHead : public Behaviour {
public:
    Ref<GameObject> momFaceScare;
    bool faceReady = false;
    bool faceNot = false;
    Ref<GameObject> ljudHolder;
    void update() override;
};

// Shows a head 5 s after it starts.
class startMomHead : public Behaviour {
public:
    Ref<GameObject> head;
    void start() override;
};

// Destroys a head 1 s after it starts.
class selfDestructMomFly : public Behaviour {
public:
    Ref<GameObject> head;
    void start() override;
};

// An on-screen head that turns from side to side every 10 s.
class movHead : public Behaviour {
public:
    Ref<GameObject> head;  // a UI image
    ImagePtr headR, headL;
    bool headMove = false;
    void start() override;
};

}  // namespace moat

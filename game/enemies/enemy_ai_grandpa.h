#pragma once
// The old man, the second hunter. He walks the same kind of patrol as the old woman, with nine points
// of his own, sees with his own eye, hears his own noises and opens the same doors; what is his alone:
// he falls asleep on the living-room sofa when he reaches it, he carries a shotgun and fires it at a
// player he has kept in sight for a moment from beyond arm's reach, and he picks up a shotgun he finds
// lying in his way.
//
// Like her he senses nothing himself: his eye (EnemyEyeGranpa) and his proximity volume write
// seePlayer, his noise sources write the hearing flags, the hiding places, the beds and the weapons
// write theirs. Many fields keep the names they share with her behaviour (brimlaHearObject,
// brimlaIsFollow, playerNearBrimla ...): the other behaviours write both enemies the same way.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Animation;
class GranpaFootstep;
class GameObject;
class playerCrawl;
class NavMeshAgent;
class Collider;

class EnemyAIGrandpa : public Behaviour {
public:
    // Difficulty: the chase, how long he keeps aiming before he fires, his spread and how fast the
    // shot clip plays. Negative values keep the scene's value.
    struct Settings {
        float followSpeed;
        float animFollowSpeed;
        float howLongFollow;
        float beforeShootTime;
        float hitAccMin, hitAccMax;
        float shootClipSpeed;
        bool avoidanceOff;
        bool spreadSet;  // hitAccMin/hitAccMax are the difficulty's
    };
    static Settings settings(int difficulty, int whoHunts);

    static constexpr float kWaitAtPoint = 10.0f;
    static constexpr float kSearchTime = 8.0f;
    static constexpr float kWatchdogMoving = 80.0f;
    static constexpr float kWatchdogStanding = 40.0f;
    static constexpr float kStandStillLimit = 40.0f;
    static constexpr float kBeforeHit = 0.2f;
    static constexpr float kDoorRay = 3.0f;
    static constexpr float kGroundRay = 5.0f;
    static constexpr float kBedLook = 3.0f;
    static constexpr float kTeddyFade = 7.0f;
    static constexpr float kAttackDistance = 3.5f;
    static constexpr float kStopping = 1.5f;

    Ref<GameObject> boneController;
    Ref<GameObject> gameController;  // granpaRestartReal, playerDead, playerCaughtUnderBed
    Ref<GameObject> granpaEye;       // distance is measured from the player's eye to it
    Ref<GameObject> target;
    Ref<GameObject> brimla;          // carries EnemyAIBrimla
    Ref<GameObject> SleepingGranpa;  // the figure asleep on the sofa
    bool granpaSleeping = false;
    bool brimlaGetPlayer = false;
    bool monsterGetPlayer = false;
    bool vorthessaGetPlayer = false;
    Ref<GameObject> bedtargetTemp1;
    Ref<GameObject> bedtargetTemp2;
    Ref<GameObject> bedtargetTemp3;
    float walkSpeed = 1.6f;
    float walkAnimSpeed = 0.8f;
    float brimlasFollowSpeed = 3.8f;
    float brimlasAnimFollowSpeed = 1.9f;
    Ref<GameObject> bedCam1;
    Ref<GameObject> bedCam2;
    Ref<GameObject> bedCam3;
    bool hidingUnderBed1 = false;
    bool hidingUnderBed2 = false;
    bool hidingUnderBed3 = false;
    bool playerHiding = false;
    bool playerHidingNotTouch = false;
    Ref<GameObject> playerSeePoint;  // "PlayerSee": where he runs when he chases
    Ref<GameObject> player;
    Ref<GameObject> playerPos;       // "Main Camera"
    Ref<NavMeshAgent> navComponent;
    float number = 0;
    float speed = 3.0f;  // turn rate, radians per second
    Ref<GameObject> nav1, nav2, nav3, nav4, nav5, nav6, nav7, nav8, nav9;
    float shootDistance = 18.0f;
    float Sleepingtimer = 0;
    float Sleepingtime = 60.0f;
    bool granpaWillShoot = false;
    Ref<GameObject> redEyes;
    Ref<GameObject> shotgunHand;
    bool granpaSeeSound = false;
    bool granpaIsStunned = false;
    bool noRotate = false;
    float beforeShootTimer = 0;
    float beforeShootTime = 1.2f;
    bool seePlayer = false;
    bool seePlayerTimer = false;
    bool waypointStop = false;
    bool waypointStart = true;
    float distanceWaypoint = 0;
    float distance = 0;
    float attackDistance = kAttackDistance;
    float timer = 0;
    float timerSee = 0;
    float timerSearch = 0;
    float timerBed = 0;
    float safeTimer = 0;
    float safeTimerStandStill = 0;
    bool resetSafeTimer = false;
    bool startTimerSearch = false;
    bool BrimlaSearching = false;
    bool BrimlaMoving = false;
    bool attackingPlayer = false;
    bool huntPlayer = false;
    bool brimlaIsFollow = false;
    Ref<GameObject> animationHolder;
    bool stopWalk = false;
    bool brimlaHearObject = false;
    bool playerHidingUnderBed = false;
    bool brimlaLookUnderBed = false;
    Ref<GameObject> allBedButtons;
    bool playerGetCaught = false;
    bool dontHitPlayer = false;
    Ref<GameObject> doorRay;
    Ref<GameObject> checkGround;
    float seeClosedDoorTimer = 0;
    bool brimlaSeeDoor = false;
    bool brimlaNOTSeeDoor = false;
    bool brimlaSeeLockedDoor = false;
    bool stopSeeLockedDoor = false;
    bool playerCaughtLastTime = false;
    Ref<GameObject> playerHukaKnapp;
    Ref<GameObject> playerHukaKnappParent;
    bool soundPlaying = false;
    Ref<GameObject> soundHolder1;
    Ref<GameObject> soundHolder2;
    Ref<GameObject> soundHolder3;
    Ref<GameObject> playerSounds;
    Ref<GameObject> brimlaSounds;
    bool hitByGun = false;
    bool getStunned = false;
    bool ragdollSpawn = false;
    Prefab brimlaForceRagdoll;
    Ref<GameObject> brimlaDisaper;  // his walking body
    Ref<GameObject> brimlaGoneEasyShotText;
    Ref<GameObject> brimlaGoneNormalShotText;
    Ref<GameObject> brimlaGoneHardShotText;
    Ref<GameObject> brimlaGoneExtremeShotText;
    bool playerNearBrimla = false;
    bool BrimlaGonnaSmack = false;
    float teddyTimer = 0;
    bool teddyTimerOn = false;
    Ref<GameObject> teddyMusicHolder;
    Ref<GameObject> BrimlaHuntMusicHolder;
    bool PlayerEscaped = false;
    bool PlayerDead = false;
    bool walkingWater = false;
    bool playerHaveTeddy = false;
    float beforeHitTimer = 0;
    float howLongFollow = 8.0f;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void newNav();
    void followPlayer();
    void facePlayer();
    void facePlayerBed();
    void BrimlaDecisions();
    Sequence Playercaught();
    Sequence resetLockedDoorSee();
    void brimlaHitByGun();
    void playerFallDead();
    void disableHeadFollow();
    void disableOnlyHeadFollow();

    // Out of his bed: the sleeping figure hidden, his walking body shown, the sleep clock full again.
    // The day's end calls it too, so that no sleeping figure is left on the sofa for the next day.
    void leaveBed();

    // The patrol point for a patrol number (1-2 nav1 ... 17-18 nav9), null outside 1..18.
    GameObject* patrolPoint(float n) const;
    bool chasing() const { return brimlaIsFollow; }
    bool shotOrStunned() const { return hitByGun || getStunned; }
    bool anotherEnemyHasPlayer() const { return brimlaGetPlayer || monsterGetPlayer || vorthessaGetPlayer; }
    // He carries his gun (granpaRestartReal.granpaHoldWeapon; true when there is no recovery controller).
    bool holdsWeapon() const;
    // Practice, or the old woman hunting alone: he walks on unseen, and never shoots, sleeps, picks
    // up a gun, opens a door, takes the player or reacts to the teddy.
    bool reducedMode() const;

private:
    bool decides() const;
    bool doorStopsHim() const { return brimlaSeeDoor || brimlaSeeLockedDoor; }
    void resolveReferences();
    void teddy(float dt);
    void watchdog(float dt);
    void movingAndStanding(float dt);
    void reachAndStopping();
    void arrival();
    void sleep(float dt);
    void waiting(float dt);
    void sight();
    void chaseUpkeep(float dt);
    void search(float dt);
    void doors(float dt);
    void ground();
    void shooting(float dt);
    void captureReach(float dt);
    void bedChaseNoise(float dt);
    void facing(float dt);
    void fallAsleep();
    void wake();
    bool anyoneHasPlayer() const;

    void turnToward(const Vec3& point, float dt);
    Animation* anim() const;
    void crossFade(const char* clip);
    bool clipPlaying(const char* clip) const;
    void walkOrIdle();
    void setWalkClipSpeed(float s);
    void setAgentSpeed(float s);
    void setStopping(float d);
    bool agentMoving() const;
    void huntMusic(bool on);
    void teddyMusic(bool on);
    void headLook(bool on);
    void forgetNoise() { brimlaHearObject = false; }
    void pickPatrol(int lo, int hi);
    void restoreSpeeds();
    void traceEvent(const char* event) const;
    void traceDoor(GameObject& door, const char* what);

    bool m_resolved = false;
    bool m_bedCaptureThisStep = false;
    bool m_reducedStep = false;
    float m_shootClipSpeed = -1;  // the difficulty's "shootGun" speed; negative keeps the clip's
    const char* m_lastFade = nullptr;
    mutable Ref<GameObject> m_animOf, m_crawlOf, m_stepsOf;
    mutable Ref<Animation> m_anim;
    mutable Ref<playerCrawl> m_crawl;
    mutable Ref<GranpaFootstep> m_steps;
    playerCrawl* crawl() const;
};

}  // namespace moat

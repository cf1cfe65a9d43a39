#pragma once
// The old woman, the first and busiest hunter of the house. Every physics step she decides whether she
// walks her patrol, waits at a point, runs to a noise, chases the player, searches where she lost him,
// opens a door in her way, checks a bed, drops a bear trap or takes the player.
//
// She senses nothing herself: the sight sensor and the proximity volume write seePlayer, noise sources
// write brimlaHearObject (and leave a marker), hiding places write the hiding flags, weapons write
// hitByGun and getStunned. So nearly every field is public: a score of other behaviours write them.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Animation;
class BrimlaFootstep;
class GameObject;
class playerCrawl;
class NavMeshAgent;
class Collider;

class EnemyAIBrimla : public Behaviour {
public:
    // Difficulty: chase speed, chase clip speed and how long she chases after losing sight.
    struct ChaseSettings {
        float followSpeed;
        float animFollowSpeed;
        float howLongFollow;  // negative: keep the scene's value
        bool avoidanceOff;
    };
    // The row for a stored "DifficultyData" and "brimlagrampsboth" pair.
    static ChaseSettings chaseSettings(int difficulty, int whoHunts);

    // Distances and times the step works with.
    static constexpr float kWaitAtPoint = 10.0f;
    static constexpr float kSearchTime = 8.0f;
    static constexpr float kWatchdogMoving = 80.0f;
    static constexpr float kWatchdogStanding = 40.0f;
    static constexpr float kStandStillLimit = 40.0f;
    static constexpr float kBeforeHit = 0.2f;
    static constexpr float kDoorRay = 3.0f;
    static constexpr float kGroundRay = 5.0f;
    static constexpr float kBedLook = 3.0f;
    static constexpr float kEyeFade = 7.0f;

    Ref<GameObject> boneController;
    Ref<GameObject> gameController;
    Ref<GameObject> brimlaEye;
    Ref<GameObject> target;
    Ref<GameObject> granpa;
    bool granpaGetPlayer = false;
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
    Ref<GameObject> player;
    Ref<GameObject> playerPos;
    Ref<NavMeshAgent> navComponent;
    float number = 0;
    float speed = 3.0f;  // turn rate, radians per second
    Ref<GameObject> nav1, nav2, nav3, nav4, nav5, nav6, nav7, nav8, nav9, nav10, nav11, nav12, nav13, nav14,
        nav15, nav16;
    bool seePlayer = false;
    bool seePlayerTimer = false;
    bool waypointStop = false;
    bool waypointStart = true;
    float distanceWaypoint = 0;
    float distance = 0;
    float attackDistance = 3.5f;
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
    Prefab bearTrap;
    Prefab bearTrapNightmare;
    Ref<GameObject> bearTrapSP;
    bool droppingBeartrap = false;
    bool soundPlaying = false;
    Ref<GameObject> soundHolder1;
    Ref<GameObject> soundHolder2;
    Ref<GameObject> soundHolder3;
    Ref<GameObject> playerSounds;
    Ref<GameObject> brimlaSounds;
    std::vector<Ref<GameObject>> NPoints;
    bool hitByGun = false;
    bool getStunned = false;
    bool brimlaIsStunned = false;
    bool ragdollSpawn = false;
    Prefab brimlaForceRagdoll;
    Ref<GameObject> brimlaDisaper;
    Ref<GameObject> brimlaGoneEasyShotText;
    Ref<GameObject> brimlaGoneNormalShotText;
    Ref<GameObject> brimlaGoneHardShotText;
    Ref<GameObject> brimlaGoneExtremeShotText;
    bool playerNearBrimla = false;
    bool BrimlaGonnaSmack = false;
    bool brimlaEyeColorTimerOn = false;
    float brimlaEyeColorTimer = 0;
    Ref<GameObject> brimlaEyeColor;
    Ref<GameObject> teddyMusicHolder;
    Ref<GameObject> BrimlaHuntMusicHolder;
    bool PlayerEscaped = false;
    bool PlayerDead = false;
    bool walkingWater = false;
    bool playerHaveTeddy = false;
    float beforeHitTimer = 0;
    float howLongFollow = 8.0f;

    // Eye colours: calm and with the teddy in sight.
    static constexpr Vec3 kEyeCalm{0.8018868f, 0.8018868f, 0.8018868f};
    static constexpr Vec3 kEyeRed{0.745283f, 0.0f, 0.0f};

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void newNav();
    void followPlayer();
    void facePlayer();
    void facePlayerBed();
    void BrimlaDecisions();
    Sequence Playercaught();
    Sequence dropBearTrap();
    Sequence resetLockedDoorSee();
    void brimlaHitByGun();
    void playerFallDead();
    void disableHeadFollow();
    void disableOnlyHeadFollow();

    // The patrol point for a patrol number (1-2 nav1 ... 31-32 nav16), null outside 1..32.
    GameObject* patrolPoint(float n) const;
    // True while she chases the player (her target is him).
    bool chasing() const { return brimlaIsFollow; }
    bool shotOrStunned() const { return hitByGun || getStunned; }
    bool anotherEnemyHasPlayer() const { return granpaGetPlayer || monsterGetPlayer || vorthessaGetPlayer; }

private:
    // The player is not being taken, the run goes on, nobody else has him and she is not stunned: the
    // condition every part of her decisions checks when it starts.
    bool decides() const;
    bool doorStopsHer() const { return brimlaSeeDoor || brimlaSeeLockedDoor; }
    void resolveReferences();
    // The step's parts, in the order they run.
    void watchdog(float dt);
    void movingAndStanding(float dt);
    void reachAndStopping();
    void arrival();
    void waiting(float dt);
    void sight();
    void lostSight(float dt);
    void search(float dt);
    void doors(float dt);
    void ground();
    void captureReach(float dt);
    void bedChaseNoise(float dt);
    void facing(float dt);

    void turnToward(const Vec3& point, float dt);
    Animation* anim() const;
    void crossFade(const char* clip);
    void walkOrIdle();
    void setWalkClipSpeed(float s);
    void setAgentSpeed(float s);
    void setStopping(float d);
    bool agentMoving() const;
    void huntMusic(bool on);
    void teddyMusic(bool on);
    void headLook(bool on);
    void setEyeColor(const Vec3& c);
    void forgetNoise() { brimlaHearObject = false; }
    void pickPatrol(int lo, int hi);
    void restoreSpeeds();
    void traceDoor(GameObject& door, const char* what);
    // Practice, or the old man hunting alone: no doors, traps, teddy, stand-still watchdog or steps.
    bool reducedMode() const;

    bool m_resolved = false;
    bool m_bedCaptureThisStep = false;
    bool m_trapDropRunning = false;
    uint64_t m_generation = 0;  // bumped whenever she is enabled or disabled
    const char* m_lastFade = nullptr;
    bool m_reducedStep = false;  // reducedMode(), read once per step
    // Components on the objects her fields name; looked up again when a field points elsewhere.
    mutable Ref<GameObject> m_animOf, m_crawlOf, m_stepsOf;
    mutable Ref<Animation> m_anim;
    mutable Ref<playerCrawl> m_crawl;
    mutable Ref<BrimlaFootstep> m_steps;
    playerCrawl* crawl() const;
};

}  // namespace moat

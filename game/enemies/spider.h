#pragma once
// The great spider of the vault under the front yard. It sits in its nest behind the hatch; when the
// player comes into the vault it runs at him, and if it reaches him it bites: the bite costs him the
// day. When he leaves the vault it backs off, waits 7 s and goes home. Meat on its plate draws it out
// to eat for 10 s. A stone shot into the hatch's target plate drops the hatch: with the spider in the
// nest it is shut away for good; with it out, its nest is moved in front of the hatch and it hunts.
//
// The small volumes round the nest, the vault, the plate and the hatch drive it (their classes
// follow); `spiderSoundEffects` plays its voice. The small spiders of the torture room (`spiderControl`,
// `spiderRay`) only run about and turn away from walls.
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/core/random.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Animator;
class Collider;
class GameObject;
class Rigidbody;

class spiderControll : public Behaviour {
public:
    static constexpr float kEatTime = 10;
    static constexpr float kBackoffWait = 7;
    static constexpr float kFoodRunSpeed = 10;
    static constexpr float kDeadTime = 8;

    Ref<GameObject> gameController;
    bool playerCaught = false;
    bool spiderDead = false;
    Ref<GameObject> spiderParent;
    Ref<GameObject> spiderStartPosition, spiderPlayerPosition;
    bool huntPlayer = false;
    bool foodTime = false;
    float spiderDeadTimer = kDeadTime;
    float spiderEatTimer = 0;
    float beforeBackToNestTimer = 0;
    bool spiderStartEat = false;
    bool SpiderBitePlayer = false;
    Ref<GameObject> PlayerPos;
    Ref<GameObject> Brimla;
    Ref<GameObject> FoodPlate;
    float spiderSpeed = 4;
    Ref<GameObject> spider2AnimHolder;  // its Animator: "idle", "Walk", "attack", "die"
    Ref<GameObject> foodCollider, playerCollider;
    float damping = 4;
    bool soundSeePlayed = false, soundAttackPlayed = false;
    bool spiderResetNow = false;
    bool spiderRunToNest = false;
    bool spiderBackoff = false;
    bool spiderInNest = true;
    Ref<GameObject> soundEffectHolder;
    Ref<GameObject> playerHukaKnapp, playerHukaKnappParent;
    Ref<GameObject> inactivateSpider, inactivateSpiderTrigger;
    Ref<GameObject> spiderTrigger2;
    Ref<GameObject> meatOnPlate;
    Ref<GameObject> leavetrigger;
    Ref<GameObject> spiderNestPosition, spiderNotHuntPosition;
    Ref<GameObject> player;  // carries playerCaught: the bite ends the day

    void start() override;
    void update() override;

    void running();
    void idle();
    void attack();
    void playerDead();  // the bite
    Sequence spiderToStartPos();
    void brimlaCaughtPlayer();
    void brimlaCaughtPlayerReset();
    void spiderIsDead();

    // What it is doing, for the trace and the tests.
    const char* state() const;

private:
    void setAnim(const char* state);
    void moveToward(GameObject* goal, float speed, float dt, bool slerpTurn);
    Transform& mover();
};

// Its voice, at its position.
class spiderSoundEffects : public Behaviour {
public:
    AudioClipPtr spiderSee, SpiderAttack, SpiderDie;
    void spiderSeePlayer();
    void spiderAttackPlayer();
    void spiderDie();

private:
    void at(const AudioClipPtr& clip);
};

// The volume at the vault's entrance: opens the hunting area.
class spiderHuntPlayer : public Behaviour {
public:
    Ref<GameObject> Spider, largeTrigger, startTrigger;
    void onTriggerEnter(Collider& other) override;
};

// The hunting area: the spider hunts while the player is in it and backs off when he leaves.
class spiderTrigger : public Behaviour {
public:
    Ref<GameObject> Spider, spiderbackOfPoint;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Beyond the arch: the player has left the spider.
class playerLeaveSpider : public Behaviour {
public:
    Ref<GameObject> Spider, SpiderTrigger1, SpiderTrigger2, spiderbackOfPoint;
    void onTriggerEnter(Collider& other) override;
};

// The point it backs off to.
class SpiderBackoff : public Behaviour {
public:
    Ref<GameObject> Spider;
    void onTriggerEnter(Collider& other) override;
};

// The nest.
class resetSpider : public Behaviour {
public:
    Ref<GameObject> Spider, SpiderTrigger1, SpiderTrigger2, spiderbackOfPoint;
    void onTriggerEnter(Collider& other) override;
};

// The food plate.
class spiderFoodTrigger : public Behaviour {
public:
    Ref<GameObject> Spider;
    void onTriggerEnter(Collider& other) override;
};

// The spider's reach: its body touching the player is the attack.
class spiderHitPlayer : public Behaviour {
public:
    Ref<GameObject> Spider;
    void onTriggerEnter(Collider& other) override;
};

// The target plate beside the hatch: a stone ("arrow") drops the hatch, once.
class shootSpiderButton : public Behaviour {
public:
    // Where the hatch moves the nest when it falls with the spider out: in front of the hatch.
    static constexpr Vec3 kNestInFront{20.28f, 91.04f, -17.06f};
    static constexpr Vec3 kStartInFront{22.68f, 90.5774f, -9.64f};

    bool buttonShot = false;
    Ref<GameObject> luckaAnim, spider, spiderTrigger1, spiderTrigger2, leaveTrigger, shootbutton, foodPos,
        spiderNestpos, spiderStartpos;
    Ref<GameObject> luckaFaller;  // the sound of the falling hatch

    void onTriggerEnter(Collider& other) override;
    void closeSpiderlucka();

private:
    void close(bool fromProjectile);
};

// A small spider: runs straight on, stops at a wall, waits and turns to a new heading; flees the
// player; jumps off a wall it has stood at for 20 s.
class spiderControl : public Behaviour {
public:
    Ref<GameObject> spider2AnimHolder;
    float speed = 3;
    Ref<GameObject> checkWallsForward, checkWallsRight, checkWallsLeft, checkWallsDown;
    bool seWall = false;
    bool Walking = false;
    float SeWalltimer = 0, Walktimer = 0, timer = 0, waitTime = 0;
    float rotateDegrees = 0;
    float walkStop = 0;
    Ref<GameObject> sound, sound2;
    Ref<GameObject> objectResetPos;
    Ref<Rigidbody> rb;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void rotating();
    void safeJump();

private:
    Random m_rng;
    void setYaw(float degrees);
    void setAnim(const char* state);
    bool wallAhead(const Ref<GameObject>& from);
};

// A ray ahead of a small spider: whether a wall is there.
class spiderRay : public Behaviour {
public:
    Ref<GameObject> Parent, checkWalls;
    bool seWall = false;
    void fixedUpdate() override;
};

}  // namespace moat

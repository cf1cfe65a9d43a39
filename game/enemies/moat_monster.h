#pragma once
// The monster of the moat. It rests on the moat bed under the water until something wakes it: the
// player stepping into the water beside the jetty (MonsterTrigger) or wading on the moat bed (the
// player's controller and the floor resets write huntPlayer). Woken, it rises, and 1.7 s later wades
// after the player at its hunting speed; it never gives up. Within 7 units it takes him: the old
// people stand back, the capture of the player starts, the monster holds him, and 5 s later it sinks
// back. A shotgun hit stops it for 1.9 s.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/core/random.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Collider;
class GameObject;
class NavMeshAgent;

class MoatMonsterControls : public Behaviour {
public:
    // How near it must come to take the player, and how long a shot holds it.
    static constexpr float kTakeDistance = 7.0f;
    static constexpr float kShotStun = 1.9f;
    static constexpr float kRiseTime = 1.7f;
    static constexpr float kWalkClipSpeed = 1.5f;

    float walkSpeed = 2;
    float huntingSpeed = 4.5f;
    Ref<NavMeshAgent> navComponent;
    Ref<GameObject> target;
    float speed = 3;  // turn rate, radians per second
    float distanceTarget = 0;
    Ref<GameObject> animationHolder;       // "idle", "walk", "attack", "hit"
    Ref<GameObject> StartanimationHolder;  // "startAnim" (rises), "endAnim" (sinks)
    Ref<GameObject> player;
    Ref<GameObject> playerPos;
    Ref<GameObject> nav1;
    bool huntPlayer = false;
    bool huntingPlayer = false;
    bool isDead = false;
    bool playerDead = false;
    bool GameOverScenePlay = false;
    Ref<GameObject> playerHukaKnapp, playerHukaKnappParent;
    Ref<GameObject> BrimlaHuntMusicHolder;
    Ref<GameObject> brimla, granpa;
    bool havePlayedWakeupSound = false;
    Ref<GameObject> wakeUpSound, walkingSound, getHitSound;
    bool hitByGun = false;
    float hitByGunTimer = 0;
    bool animPlayed = false;

    void start() override;
    void fixedUpdate() override;

    Sequence Playercaught();
    Sequence faceMonster();
    Sequence monsterHide();

    // The end of the day: asleep again on its resting point, sunk under the water, untagged and
    // without a body, its sequences stopped.
    void resetForNewDay();

private:
    void setAgentSpeed(float v);
    void setBody(bool on);
};

// The water beside the jetty: stepping into it wakes the monster.
class MonsterTrigger : public Behaviour {
public:
    Ref<GameObject> monster;
    void onTriggerEnter(Collider& other) override;
};

// The first visit to the jetty's end: a monster surfaces in the water, idle, with a splash, and is
// gone again 4 s later (a scare).
class TriggerMonsterSplash : public Behaviour {
public:
    static constexpr double kSurfaced = 4;  // seconds it stays up
    Ref<GameObject> monster, monsterAnim, monsterSplashSound, MonsterPosition, monsterSplash;
    void onTriggerEnter(Collider& other) override;

private:
    bool m_done = false;
};

// Something thrown into the water beside the jetty sounds.
class CallMonsterTrigger : public Behaviour {
public:
    Ref<GameObject> Sound;
    void onTriggerEnter(Collider& other) override;
};

// The clip events of the monster's body: its steps, the splash of its wading, the grab and its roar.
class MonsterFootsteps : public Behaviour {
public:
    Ref<GameObject> footstepMonster;  // an audio source; its clips are the step variants
    std::vector<AudioClipPtr> stepClips;
    Ref<GameObject> waterSplashSound, attackPlayerSound, splashAttackSound;
    Ref<GameObject> player;  // carries playerCaught

    void start() override;
    void step();
    void waterSplash();
    void attackPlayer();
    void attackSound();

private:
    Random m_rng;
};

}  // namespace moat

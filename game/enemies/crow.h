#pragma once
// The crow on its nest in the chimney's soot door, guarding the bridge crank that lies in the nest. It
// watches the player who comes near, flies at him when he reaches into the nest, and dodges when a
// stone strikes the nest. It never walks: its flights are clips. A burning hearth below smokes it out
// for a while (the fireplace timer hides it and brings it back); a shot at the nest drives it off for
// good. The bats under the ridge nearby start the attic follower's chase.
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class CrowControl : public Behaviour {
public:
    static constexpr float kLandSeconds = 3.8f;    // its first flight, from when it is shown
    static constexpr float kWatchRange = 6;        // it turns to a player nearer than this
    static constexpr float kAttackSeconds = 1.5f;
    static constexpr float kAttackSpeed = 3;       // playback speed of "attack"
    static constexpr float kDodgeSeconds = 0.33f;

    Ref<GameObject> target;          // the player point it turns toward
    Ref<GameObject> crowGone;
    Ref<GameObject> CrowAnimHolder;  // its clips "idle", "fly", "attack"
    bool isAttacking = false;
    bool playerSteal = false;        // the player reached into the nest (the door button sets it)
    bool crowDead = false;           // stops all behaviour
    Ref<GameObject> crowShootLjud;   // shown while it dodges
    float distanceTarget = 0;
    float speed = 3;                 // turn rate, radians a second
    bool crowGetShot = false;        // it is dodging
    bool playerNear = false;         // the player is in its watch volume

    void onEnable() override;
    void update() override;
    // A stone struck the nest: the crow flies out and back.
    void CrowShot();

private:
    Sequence CrowFlying();
    Sequence crowProtectItem();
    Sequence AvoidShot();
    void crossFade(const char* clip);
};

// The crow's watch volume.
class playerNearCrowTrigger : public Behaviour {
public:
    Ref<GameObject> Crow;  // carries CrowControl
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Around the nest: a fired stone arriving makes the crow's alarm cry.
class crowArrowShotEat : public Behaviour {
public:
    static constexpr float kVolume = 0.7f;
    AudioClipPtr crowShootLjud;
    void onTriggerEnter(Collider& other) override;
};

// Kept for the scene: it reacts to nothing.
class crowArrowShot : public Behaviour {};

// The volume in the arch to the west attic: the first time the player passes, the follower starts its
// chase, the bats fly and the loose roof tile falls.
class batsTrigger : public Behaviour {
public:
    Ref<GameObject> NOS;  // the follower
    Ref<GameObject> nextTrigger;
    Ref<GameObject> bats;
    // The follower's AIfollow: seePlayer and FollowPlayer set. Empty while the attic has none.
    std::function<void()> startChase;
    void onTriggerEnter(Collider& other) override;
};

// The loose tile: landing on the floor sets the bats off, once.
class TriggerBats : public Behaviour {
public:
    Ref<GameObject> bats;
    Ref<GameObject> triggerHolder;
    void onTriggerEnter(Collider& other) override;
};

// The bats fly for 2 s each time they are shown.
class destroyBats : public Behaviour {
public:
    static constexpr float kFlySeconds = 2;
    Ref<GameObject> bats;
    float timer = kFlySeconds;
    void start() override;
    void update() override;
};

}  // namespace moat

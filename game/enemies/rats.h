#pragma once
// The cellar rats. A rat sits a moment, then scurries to a spot a few units away on its own mesh,
// sits again, and so on. It bites a player who steps on it: he flinches, and its squeal is a noise the
// old woman hears. A stone or the old woman coming at it sends it off at once.
#include "engine/core/random.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Collider;
class GameObject;
class NavMeshAgent;

class ratController : public Behaviour {
public:
    static constexpr float kRunSpeed = 4.5f;

    float wanderRadius = 8;
    float wanderTimer = 0;
    float waitingTimer = 3;
    Ref<GameObject> ratAnim;  // its Animator: "Idle", "Run"
    Ref<GameObject> target;
    Ref<NavMeshAgent> agent;
    float timer = 0;
    float Waittimer = 0;
    bool wait = false;
    float distanceWaypoint = 0;
    bool ratS = false;  // it has stopped
    bool ratR = false;  // it runs
    Ref<GameObject> ratNoise;  // an audio source
    Ref<Collider> boxCol;

    void start() override;
    void onEnable() override;
    void update() override;
    void getShoot();
    void ratRunning();
    void ratStopped();

    // The destinations it has been sent to (the tests follow its travels).
    int destinationsPicked() const { return m_picked; }

private:
    Random m_rng;
    bool standing() const;
    void setAnim(const char* state);
    int m_picked = 0;
};

// The rat's bite volume.
class ratBite : public Behaviour {
public:
    Ref<GameObject> playerAnim;  // plays "playerHurt"
    Prefab noiseobject;          // a noise source the old woman hears
    Ref<GameObject> noiseDropPoint;
    Ref<GameObject> gameController;
    Ref<GameObject> ratController;
    Ref<GameObject> ratNoise, ratNoise2;  // audio sources: the bite, and the squeal as it flees

    void onTriggerEnter(Collider& other) override;

    int bites() const { return m_bites; }

private:
    int m_bites = 0;
};

}  // namespace moat

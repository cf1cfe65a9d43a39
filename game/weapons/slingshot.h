#pragma once
// The slingshot and its stones. Stones lie about in a few spawn areas and come back there over time;
// the player carries up to three of them in his pocket, slingshot or not. With the slingshot in the
// hand its fire button shows while a stone is carried; a press sends one stone straight along the
// aim. A stone that strikes one of the old people on the head knocks them down, anywhere else on the
// body it stuns them; it wakes the old man on his sofa, makes the crow dodge, pushes a vase over and
// works the targets, levers and plates that a stone sets off. After a shot the slingshot is ready
// again 1 s later, with the next stone fitted at 0.7 s when one is left.
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class CapsuleCollider;

// The fire button: a press asks the slingshot to fire.
class shootSlingshotButton : public Behaviour {
public:
    Ref<GameObject> shootHolder;  // carries CheckSlingshot
    Ref<GameObject> btn1;         // the button
    void start() override;
    void TaskOnClick();
};

// On "GameController": the stones carried, their icons, the shot and the pause after it.
class CheckSlingshot : public Behaviour {
public:
    static constexpr float kReloadAt = 0.7f;
    static constexpr float kReadyAgain = 1.0f;
    static constexpr float kMaxStones = 3;

    Ref<GameObject> GameController;  // carries InventorySystem
    float HowMuchStones = 0;         // a whole number 0..3
    Ref<GameObject> stone1Pic, stone2Pic, stone3Pic;
    float shootAgainTimer = 0;
    bool haveShot = false;  // the pause after a shot runs
    bool reload = false;    // the next stone was fitted during this pause
    Ref<GameObject> SlingshotReady, SlingshotNotReady;
    Ref<GameObject> soundHolder;    // carries soundEffects
    Ref<GameObject> shootButton;    // the fire button
    Ref<GameObject> slingshotAnim;  // the slingshot in the hand: "slingshotShoot", "slingshotReload"
    bool shooting = false;          // a press of the fire button, for this frame only
    Ref<GameObject> shootPoint;     // where fired stones start, facing the aim
    Prefab stone;                   // the fired stone ("StoneShoot")
    bool animPlayed = false;        // the current stone has been fitted (its reload was played)

    void update() override;
    // The slingshot was taken: with stones in the pocket one is fitted at once.
    void reloadPickup();

    bool slingshotInHand() const;

private:
    void fire();
    void fitStone();
};

// On the fired stone: it flies straight along its forward axis and ends where it strikes something.
//
// The stone is fast (30 units a second covers 0.6 a physics step, more than a thin plate is thick), so
// every step sweeps its whole way from where it was to where it goes: the first solid thing on that
// way stops it there, and its trigger is stretched back over the way so that every volume it passed
// through notices it, however thin.
class StoneProjectileMoves : public Behaviour {
public:
    static constexpr double kLife = 3.0;        // a stone that strikes nothing is gone after this
    static constexpr double kEffectLife = 1.5;  // the puff where it strikes
    static constexpr float kRadius = 0.08f;

    float speed = 0;  // units a second, along the stone's forward axis
    Prefab hitPrefab;
    // Layers the stone can strike: every one but the trigger layer, the player's own and his sight
    // spheres.
    uint32_t strikeMask = ~((1u << 2) | (1u << 8) | (1u << 9));

    void start() override;
    void fixedUpdate() override;

    // Where the stone struck (once it has), for tests and the trace.
    bool struck() const { return m_struck; }

private:
    void stretchTrigger(float travelled);
    void strike();
    bool m_struck = false;  // it has reached something: the next step ends it
    Vec3 m_hitPoint{0}, m_hitNormal{0, 1, 0};
    std::string m_hitName;
};

// On the fired stone: what a stone does to what it strikes.
class StoneHitTrigger : public Behaviour {
public:
    static constexpr float kVasePush = 50;

    Ref<GameObject> brimla, granpa, gameController, crow, player;
    bool hitVas = false;  // this stone has pushed a vase already

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// One spawn area: a stone appears in its box now and then, as long as the area is shown. No more
// than a few lie about from one area at a time, so a run that leaves them where they are never fills
// the yard with stones.
class StoneSpawner : public Behaviour {
public:
    static constexpr int kMaxLying = 3;

    Prefab stone;  // a stone to take (tag "stone")
    Vec3 center{0};
    Vec3 size{0};        // the box: center ± size on each axis
    float timerStart = 0;  // s before the first stone
    float timer = 0;       // s between stones

    void onEnable() override;

    // The stones of this area that still lie where they can be taken.
    int lying();

private:
    Sequence spawning();
    void spawn();
    std::vector<Ref<GameObject>> m_stones;
    Random m_draws;
    bool m_seeded = false;
};

}  // namespace moat

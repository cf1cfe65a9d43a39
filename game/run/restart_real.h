#pragma once
// On "GameController": the return of a knocked-out old person. Shot, an enemy lies as a ragdoll that
// fades; when the fade is over the ragdoll hands over here (setTime2, startTimer2), the difficulty's
// time runs down and the enemy comes back at one of its four respawn points, chosen by a draw and by
// the floor the player is on. Stunned, it stands where it is under circling stars until the
// difficulty's stun time has passed. A day that ends (playerDead) brings a downed enemy back at once;
// after the player has won nothing comes back.
//
// One controller per enemy: brimlaRestartReal for the old woman, granpaRestartReal for the old man
// (who also keeps here whether he still carries his shotgun). granpaKilledSleep handles a shot at the
// old man asleep on the sofa.
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "game/core/cached_component.h"

namespace moat {

class GameObject;
class CheckExitDoors;
class PlayerFloorFlags;
class EnemyAIBrimla;
class EnemyAIGrandpa;

// What both controllers share: the countdowns, the floor flags and the stun clock.
class RestartRealBase : public Behaviour {
public:
    // Seconds after the ragdoll's fade before a shot enemy returns (negative: the difficulty has
    // none and the last value stays).
    static float respawnTime(int difficulty);
    // Seconds a stun lasts (negative: it lasts until the day ends).
    static float stunTime(int difficulty);

    Ref<GameObject> gameController;  // CheckExitDoors (playerWon), when the escapes exist
    float timerCount = 30;
    bool startTimer = false;
    bool startTimer2 = false;
    float RandomNR = 0;
    bool playerDead = false;
    bool playerOnCellarFloor = false;
    bool playerOnFirstFloor = false;
    bool playerOnSecondFloor = false;
    bool playerOnThirdFloor = false;
    float stunnedTimer = 0;
    Ref<GameObject> starsStunned;
    bool haveFinishedSpawn = false;

    void setTime2();
    void start() override;
    void update() override;

    // How many times this controller has brought its enemy back (tests and the trace).
    int respawns() const { return m_respawns; }

protected:
    virtual GameObject* enemy() const = 0;
    virtual GameObject* body() const = 0;
    virtual GameObject* startPos(int n) const = 0;
    // The respawn point (1..4) for a draw and the player's floor (0 cellar, 1 first, 2 second, 3 third).
    virtual int respawnPoint(int draw, int floor) const = 0;
    virtual bool& stunFlag() = 0;
    virtual bool enemyShot() const = 0;  // its ragdollSpawn
    virtual void endStunOnEnemy(bool awake) = 0;
    virtual void noArrow() = 0;
    virtual const char* who() const = 0;
    virtual void everyFrame() {}
    bool playerWon() const;

private:
    void respawn();
    void stun(float dt, bool won);
    int m_respawns = 0;
    // Asked every frame, so found once.
    mutable CachedComponent<CheckExitDoors> m_exits;
    mutable CachedComponent<PlayerFloorFlags> m_floors;
    mutable CachedComponent<EnemyAIBrimla> m_her;
    mutable CachedComponent<EnemyAIGrandpa> m_him;
};

class brimlaRestartReal : public RestartRealBase {
public:
    Ref<GameObject> Brimla, BrimlaEye, BrimlaBody;
    Ref<GameObject> BrimlaStartPos1, BrimlaStartPos2, BrimlaStartPos3, BrimlaStartPos4;
    bool BrimlaIsStunned = false;

    void noArrow() override;

protected:
    GameObject* enemy() const override { return Brimla.get(); }
    GameObject* body() const override { return BrimlaBody.get(); }
    GameObject* startPos(int n) const override;
    int respawnPoint(int draw, int floor) const override;
    bool& stunFlag() override { return BrimlaIsStunned; }
    bool enemyShot() const override;
    void endStunOnEnemy(bool awake) override;
    const char* who() const override { return "brimla"; }
};

class granpaRestartReal : public RestartRealBase {
public:
    Ref<GameObject> Grandpa, GrandpaEye, GrandpaBody;
    Ref<GameObject> GrandpaStartPos1, GrandpaStartPos2, GrandpaStartPos3, GrandpaStartPos4;
    bool GranpaIsStunned = false;
    bool granpaHoldWeapon = true;
    Ref<GameObject> GrandpaShotgun;

    void start() override;
    void noArrow() override;

protected:
    GameObject* enemy() const override { return Grandpa.get(); }
    GameObject* body() const override { return GrandpaBody.get(); }
    GameObject* startPos(int n) const override;
    int respawnPoint(int draw, int floor) const override;
    bool& stunFlag() override { return GranpaIsStunned; }
    bool enemyShot() const override;
    void endStunOnEnemy(bool awake) override;
    const char* who() const override { return "granpa"; }
    void everyFrame() override;
};

// A hint text that hides itself 5 s after it is shown.
class BrimlaGoneText : public Behaviour {
public:
    static constexpr float kShown = 5.0f;
    bool textOnOff = false;
    float timer = 0;
    void onEnable() override;
    void update() override;
};

// The old man shot (or hit on the head by a stone) while asleep on the sofa: a ragdoll falls off the
// sofa and the hint of the difficulty tells how long he is gone.
class granpaKilledSleep : public Behaviour {
public:
    Ref<GameObject> gameController;  // playerDead
    Ref<GameObject> player;          // FPSControllerNEW
    Ref<GameObject> granpa;          // EnemyAIGrandpa
    Prefab brimlaForceRagdoll;
    Ref<GameObject> GranpaSoffa;
    Ref<GameObject> brimlaGoneEasyShotText, brimlaGoneNormalShotText, brimlaGoneHardShotText,
        brimlaGoneExtremeShotText;

    void granpaHitByGun();
};

}  // namespace moat

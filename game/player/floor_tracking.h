#pragma once
// Volumes that tell the rest of the game where the player is: on which storey of the house (a
// knocked-out enemy comes back on another one), in shallow water, in the moat, in the locked start
// room (where the enemies cannot take him) or fallen below the world (he is put back).
#include <functional>
#include <vector>

#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

// The storey the player was last seen entering, on "GameController". The recovery of knocked-out
// enemies reads it to bring them back on a storey the player is not on; outdoors all four are clear.
class PlayerFloorFlags : public Behaviour {
public:
    bool playerOnCellarFloor = false, playerOnFirstFloor = false, playerOnSecondFloor = false,
         playerOnThirdFloor = false;
    // Told of every change, with the flags already written (the enemies' restart controllers).
    std::vector<std::function<void(const PlayerFloorFlags&)>> listeners;

    void set(bool cellar, bool first, bool second, bool third);
};

// One storey volume at an entrance; the five kinds differ only in which flag they leave set.
class PlayerStoreyVolume : public Behaviour {
public:
    enum class Storey { Cellar, First, Second, Third, Outdoors };
    Ref<GameObject> GameController;  // carries PlayerFloorFlags

    void onTriggerEnter(Collider& other) override;
    virtual Storey storey() const = 0;
};

class PlayerIsOnCellarFloor : public PlayerStoreyVolume {
public:
    Storey storey() const override { return Storey::Cellar; }
};
class PlayerIsOnFirstFloor : public PlayerStoreyVolume {
public:
    Storey storey() const override { return Storey::First; }
};
class PlayerIsOnSecondFloor : public PlayerStoreyVolume {
public:
    Storey storey() const override { return Storey::Second; }
};
class PlayerIsOnThirdFloor : public PlayerStoreyVolume {
public:
    Storey storey() const override { return Storey::Third; }
};
// Outdoors, where a recovering enemy is not moved: every flag clear.
class PlayerIsOnFourthFloor : public PlayerStoreyVolume {
public:
    Storey storey() const override { return Storey::Outdoors; }
};

// Shallow water: the player wades (his steps splash and the surface ray leaves them so); with the
// stored "haveGuests" at 1 the old woman wades too.
class playerWalkingWater : public Behaviour {
public:
    Ref<GameObject> player;  // carries FPSControllerNEW
    Ref<GameObject> brimla;  // carries EnemyAIBrimla
    Ref<GameObject> granpa;
    Ref<GameObject> footstepScriptHolder;  // carries Footsteps

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void wade(Collider& other, bool in);
};

// On the player's own trigger: the catch volume under the world puts him back, water boxes let him
// through, and the moat wakes the moat monster.
class playerResetFloor : public Behaviour {
public:
    Ref<GameObject> player;          // carries FPSControllerNEW and the mover
    Ref<GameObject> playerResetPos;  // where a fallen player is put
    Ref<GameObject> monster;         // the moat monster
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> footstepScriptHolder;  // carries Footsteps
    bool haveSplashed = false;       // the moat splash plays once a run
    Ref<GameObject> soundHolder;     // carries soundEffects
    // The moat monster's hunt (MoatMonsterControls.huntPlayer); empty while the house has none.
    std::function<void()> monsterHunts;

    void onTriggerEnter(Collider& other) override;
};

// The start room: while the player stays in it with its door locked, the enemies' eyes may not take
// him, unless both old people know he carries the teddy.
class playerStartPosNotTouch : public Behaviour {
public:
    Ref<GameObject> brimlaEye;  // carries EnemyEye
    Ref<GameObject> granpaEye;  // carries EnemyEyeGranpa
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> door;       // the start room's door
    // Whether the old man knows of the teddy (his AI's playerHaveTeddy).
    std::function<bool()> granpaHasTeddy;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    bool protecting() const;

private:
    void setNotTouch(bool on);
};

// A landing spot with its own thud, once a run.
class playerLandBR : public Behaviour {
public:
    Ref<GameObject> soundHolder;  // carries soundEffects
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

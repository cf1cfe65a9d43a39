#pragma once
// The player's shotgun. While it is in the hand its fire button shows; a press fires one shell: the
// bang, the kick of the gun and of the view, smoke at the muzzle and a noise both old people hear.
// 0.15 s later a ray goes out from the eye along the aim: a body it meets is pushed, an old person it
// meets goes down, a gas can goes up, the crow's nest is emptied for good. The gun holds two shells;
// after a shot it is ready again 1.5 s later, with the sound of the next shell going in at 0.7 s when
// one is left.
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class Button;

// The fire button: a press asks the gun to fire.
class shootGunButton : public Behaviour {
public:
    Ref<GameObject> shootHolder;  // carries shootGun
    Ref<GameObject> btn1;         // the button
    void start() override;
    void TaskOnClick();
};

class shootGun : public Behaviour {
public:
    static constexpr float kHitDelay = 0.15f;
    static constexpr double kEffectLife = 2.0;

    Ref<GameObject> gameController;  // checkShotgun, FireplaceTimer, granpaKilledSleep, InventorySystem
    Ref<GameObject> SeeRay1;         // the aim: origin and forward axis
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> crow, crowFeathers;
    Ref<GameObject> FireplaceHolder;  // FireplaceTimer, when it lives elsewhere than gameController
    Ref<GameObject> Monster;          // MoatMonsterControls
    Ref<GameObject> playerShootAnim;  // "playerShootNew"
    bool shooting = false;
    int power = 500;
    Ref<GameObject> shotgunAnim;  // "shotgunShootAnim"
    Ref<GameObject> soundHolder;  // soundEffects
    Prefab theyHearSound;
    Ref<GameObject> noiceDP;
    bool readyToShoot = false;
    bool shootingOnGascan = false;  // some gas can has gone up
    bool bulletHit = false;
    Prefab muzzleSmoke;
    Ref<GameObject> shootPoint;
    float weaponRange = 50.0f;
    float shootHitTime = 0;
    Prefab impactSound;

    void update() override;

private:
    void fire();
    void resolveHit();
    bool gunInHand() const;
};

// On "GameController": the shells in the gun, their icons and the pause between shots.
class checkShotgun : public Behaviour {
public:
    static constexpr float kReloadAt = 0.7f;
    static constexpr float kReadyAgain = 1.5f;

    float HowMuchAmmo = 0;
    Ref<GameObject> ammo1Pic, ammo2Pic;
    float shootAgainTimer = 0;
    bool haveShot = false;
    bool reload = false;
    Ref<GameObject> gunHolder;    // shootGun
    Ref<GameObject> soundHolder;  // soundEffects

    void start() override;
    void update() override;
};

// A gas can: a shot sets it off, once.
class explode : public Behaviour {
public:
    Ref<GameObject> explosion;
    Ref<GameObject> parent;
    bool exploded = false;
    void explodeNow();
};

// On the shot's noise object: both old people hear the shot where it was fired and run to it.
class gunShotNoise : public Behaviour {
public:
    Prefab brimlaMarker;  // "TempNavObjects"
    Prefab granpaMarker;  // "TempNavObjectsGranpa"
    void start() override;
};

}  // namespace moat

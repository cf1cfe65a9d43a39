#pragma once
// The sound bank, on "soundHolder" under the player's camera: every player-related one-shot (a
// capture, a blow, crouching and standing, beds and coffins, landings, shots and reloads) is asked
// for by name and plays once where the bank is, on a temporary source, so calls may overlap freely.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class soundEffects : public Behaviour {
public:
    AudioClipPtr PCaught, PCaughtNightmare, exitDoorOpen, playerHit, hukaSig, stand, bedNer, bedUpp, taserGunShoot,
        taserGunLoad, inCoffin, OutCoffin, landSound, landBRSound, landJumpSound, fallFloor, gunShot, gunShotOpen,
        shotgunLoad, shotgunEmpty, shotslingshot, pickUpLoaded, ClickStartButton, plaskljud, seeplayerNear,
        seeplayerFar, loadslingshot;

    // The shot is the one effect played at half volume: it sits right at the ear.
    static constexpr float kGunShotVolume = 0.5f;

    void playerCaught();
    void playerCaughtNightmare();  // both capture clips at once
    void openExitDoor();
    void playerGetHit();
    void hukarSig();
    void standUp();
    void underBed();
    void fromBed();
    void CrossbowShoot();
    void CrossbowLoad();
    void CoffinIn();
    void CoffinUt();
    void playerLandSound();
    void playerLandBRSound();
    void playerLandJumpSound();
    void playerFallFloor();
    void GunShoot();
    void GunShootOpen();
    void loadShotgun();
    void emptyShotgun();
    void loadedPickup();
    void clickStartButton();
    void landInWater();
    void seePlayerNear();
    void seePlayerFar();
    void shootSlinshot();
    void loadSlingshot();

private:
    void playOnce(const AudioClipPtr& clip, float volume = 1.0f);
};

}  // namespace moat

#include "game/props/sound_effects.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

// A temporary source at the bank's position for each play: the bank's object is never tied up, so
// two effects asked for in the same frame both sound, and the bank sounds even while its holder is
// hidden.
void soundEffects::playOnce(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    audio().playClipAtPoint(clip, transform().position(), volume);
}

void soundEffects::playerCaught() { playOnce(PCaught); }
void soundEffects::playerCaughtNightmare() {
    playOnce(PCaught);
    playOnce(PCaughtNightmare);
}
void soundEffects::openExitDoor() { playOnce(exitDoorOpen); }
void soundEffects::playerGetHit() { playOnce(playerHit); }
void soundEffects::hukarSig() { playOnce(hukaSig); }
void soundEffects::standUp() { playOnce(stand); }
void soundEffects::underBed() { playOnce(bedNer); }
void soundEffects::fromBed() { playOnce(bedUpp); }
void soundEffects::CrossbowShoot() { playOnce(taserGunShoot); }
void soundEffects::CrossbowLoad() { playOnce(taserGunLoad); }
void soundEffects::CoffinIn() { playOnce(inCoffin); }
void soundEffects::CoffinUt() { playOnce(OutCoffin); }
void soundEffects::playerLandSound() { playOnce(landSound); }
void soundEffects::playerLandBRSound() { playOnce(landBRSound); }
void soundEffects::playerLandJumpSound() { playOnce(landJumpSound); }
void soundEffects::playerFallFloor() { playOnce(fallFloor); }
void soundEffects::GunShoot() { playOnce(gunShot, kGunShotVolume); }
void soundEffects::GunShootOpen() { playOnce(gunShotOpen); }
void soundEffects::loadShotgun() { playOnce(shotgunLoad); }
void soundEffects::emptyShotgun() { playOnce(shotgunEmpty); }
void soundEffects::loadedPickup() { playOnce(pickUpLoaded); }
void soundEffects::clickStartButton() { playOnce(ClickStartButton); }
void soundEffects::landInWater() { playOnce(plaskljud); }
void soundEffects::seePlayerNear() { playOnce(seeplayerNear); }
void soundEffects::seePlayerFar() { playOnce(seeplayerFar); }
void soundEffects::shootSlinshot() { playOnce(shotslingshot); }
void soundEffects::loadSlingshot() { playOnce(loadslingshot); }

}  // namespace moat

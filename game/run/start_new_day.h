#pragma once
// The run controller of the game scene, on "GameController". At scene start it hides the enemies and
// the touch controls, plays the intro film (or skips it), puts the player at the wake point and runs
// newDay, the timed sequence that starts each of the five days: it counts the day, places the run's
// item layout once, applies practice mode and the choice of enemies, the day's effects (limp, blood,
// an ad on days 3 and 5), shows the title card, raises the player and sends the enemies out.
#include <string>

#include "engine/scene/behaviour.h"
#include "game/core/ad_service.h"

namespace moat {

class CameraFollowExample;
class GameObject;
class Graphic;

class StartNewDay : public Behaviour {
public:
    // Covers and title cards.
    Ref<Graphic> blackScreenStartTexture;  // over the intro's first seconds
    Ref<Graphic> blackScreenTexture;       // every fade to and from black
    float fadeTextSpeed = 1;               // title fades per second; the scene's value for the first fade-in
    Ref<GameObject> bloodOnGround, bloodDay4;
    Ref<Graphic> day1, day2, day3, day4, day5;
    Ref<GameObject> day1Text, day2Text, day3Text, day4Text, day5Text;
    Ref<GameObject> savedValue;

    float DayCounter = 0;

    // The player.
    Ref<GameObject> playerStop;  // "Main Camera", looked up at each day start
    Ref<CameraFollowExample> playerStopscript;  // its look controller
    Ref<GameObject> Player;
    Ref<GameObject> PlayerCam;   // the footsteps and the "PlayerRise" clip
    Ref<GameObject> PlayerSpawnPosition_1;

    // Sounds.
    Ref<GameObject> soundHolder;   // active only while a day is being started
    Ref<GameObject> soundHolder2;  // its fader swells when the title card goes
    Ref<GameObject> backgroundSoundOutside, backgroundSoundInside;
    Ref<GameObject> musicHolder, NightmareMusicHolder;  // the day's music in the normal and the nightmare look
    Ref<GameObject> fadeMusicHolder;

    // The enemies.
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> brimlaSkin, granpaSkin;
    Ref<GameObject> brimlaBone, granpaBone;
    Ref<GameObject> brimlaStartPos1, brimlaStartPos2, brimlaStartPos3;
    Ref<GameObject> granpaStartPos1, granpaStartPos2, granpaStartPos3, granpaStartPos4;
    Ref<GameObject> Vorthessa;
    Ref<GameObject> Crow;
    Ref<GameObject> FireplaceHolder;  // carries FireplaceTimer: a crow shot off its nest stays away

    // Touch controls.
    Ref<GameObject> joystick, joystickScript, swipeControl;
    Ref<GameObject> crouchButtonParent, crouchButton, optionButton, mittPrick, pickUpButton, openDoorButton,
        lockpickButton, beartrapButton, allBedButtons;

    // The item layouts and the alternative key places.
    Ref<GameObject> padlockKey_Vorthessa, safeKey_Vorthessa, weaponKey_Vorthessa, safeKey_Coconut, weaponKey_Coconut;
    Ref<GameObject> objectsPlace1, objectsPlace2, objectsPlace3, objectsPlace4, objectsPlace5, objectsPlace6;
    Ref<GameObject> op1_1, op1_2, op2_1, op2_2, op3_1, op3_2, op3_3, op5_1, op6_1;
    float RandomObjectsStart = 0;
    float RandomStartbrimla = 0, RandomStartgranpa = 0;
    bool objectsPlaceIsChosen = false;

    // The intro.
    Ref<GameObject> IntroScene;       // everything of the film; hidden when it ends
    Ref<GameObject> startIntroScene;  // carries "IntroAnimation"
    bool abortIntroScene = false;     // request: skip the intro
    bool IntroSceneStop = false;      // the intro is over or being skipped
    Ref<GameObject> SkipIntroButton;
    Ref<GameObject> Grind, GrindLock, Brygga;
    Ref<GameObject> AllStoneSpawnAreas;
    Ref<GameObject> pianoLucka;

    // Starts the day-start sequence. Called when the intro ends, by the end of a day and by a capture
    // under a bed; the callers have already reset the player, the enemies and the house.
    void newDay();
    // The skip button's handler.
    void skipIntro();

    // How many newDay sequences have been started in this scene load (tests, and the trace).
    int newDaysStarted() const { return m_newDays; }
    // How many days have handed the controls back to the player (the end of each newDay).
    int controlsReturned() const { return m_controlsReturned; }

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    Sequence opening();
    Sequence skipSequence();
    Sequence newDaySequence();
    // The title-card fade of `card`: alpha from startLevel toward endLevel, one step per frame.
    Sequence FadeText(Ref<Graphic> card, float startLevel, float endLevel);

    void introHandOver(bool skipped);
    void chooseItemLayout();
    void showLayout(int layout);
    void makeHarmless(GameObject* enemy, GameObject* skin, GameObject* bone);
    void dayEffects();
    void showAd();
    void controlsOff();
    void controlsOn();
    void sendEnemiesOut();
    void onAd(AdEvent e);

    AdService::Subscription m_adSubscription;
    int m_newDays = 0;
    int m_controlsReturned = 0;
};

}  // namespace moat

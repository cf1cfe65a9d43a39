#pragma once
// On "GameController": what follows every capture. endDay blacks the screen out, clears away the
// remains of the day (ragdolls, dropped guns, traps, noise markers), puts the player and the enemies
// back in their starting state, closes the house (resetDay) and starts the next day, or after the fifth
// lost day plays a game-over film. It also owns the red tint and the sound of the third enemy's stare.
//
// One guard covers the whole end of a day: it is raised by the first capture (dayEnding) and lowered
// only when the next day gives the controls back, so no capture in between ends a second day.
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class Graphic;
class StartNewDay;

class EndDay : public Behaviour {
public:
    Ref<Graphic> bloodScreenTexture;  // the stare's full-screen red tint
    bool FadingBlood = false;         // the third enemy is staring at the player
    bool fadeUpMusic = false;         // the stare sound is at full volume
    Ref<GameObject> gameController;   // StartNewDay, resetDay, playerDead
    Ref<GameObject> boneControllerBrimla, boneControllerGranpa;
    Ref<GameObject> brimla, granpa, monster, vorthessa;
    Ref<GameObject> brimlaEye, granpaEye;
    bool enDayStart = false;  // the first part of endDay, up to the black screen, is running
    std::vector<GameObject*> NPoints;  // scratch: the noise markers found at the end of the day
    Ref<Graphic> blackScreenTexture;
    Ref<GameObject> daysCountHolder;  // the StartNewDay whose newDay is started
    Ref<GameObject> Player;
    Ref<GameObject> ScreenSwipe;      // CameraFollowExample and the player's Footsteps
    Ref<GameObject> brimlaStartPos1, granpaStartPos1, monsterStartPos1;
    Ref<GameObject> playerCam, playerHead;
    Ref<GameObject> swipe;
    Ref<GameObject> PlayerSpawnPosition_1;
    Ref<GameObject> shootButtonHolder;
    Ref<GameObject> bobHuntMusicHolder;  // fadeUpDownBrimlaHunt
    Ref<GameObject> backgroundSound, backgroundSoundOutside;
    Ref<GameObject> teddyMusicHolder;    // fadeUpDownTeddyMusic
    Ref<GameObject> PickUpHolder, DoorHolder;
    Ref<GameObject> playerHukarSigButton;  // playerCrawl
    Ref<GameObject> granpaWeapon;
    Ref<GameObject> FireplaceHolder, Fire, Crow;
    Ref<GameObject> bedButton1, bedButton2, bedButton3;
    bool noBrimla_Granpa = false;  // the enemies are not put back at scene start

    // The body's own scale, put back at the end of every day (read from Player when the scene starts).
    Vec3 playerScale{1, 1, 1};
    // The mover's standing height the body gets back (the crouch clips and the traps compare with it).
    float standingHeight = 2.55f;

    // Starts the end of the day; does nothing while one is running.
    void endDay();
    // 1.1 s, then the game-over film of playerDead on gameController.
    Sequence GameOver();

    // The day-ending guard: raised by the first capture of a day, lowered when the next day's controls
    // come back (or, on the last day, never).
    bool dayEnding() const { return m_dayEnding; }
    void beginDayEnding() { m_dayEnding = true; }
    void dayControlsBack() { m_dayEnding = false; }

    // How many end-of-day sequences have started in this scene load (tests and the trace).
    int endDaysStarted() const { return m_endDays; }

    void start() override;
    void update() override;

private:
    Sequence endDaySequence();
    Sequence awaitControls(Ref<StartNewDay> days, int given);
    float dayCounter() const;
    void huntMusicOff();
    void resetPlayer();
    void resetEnemies();
    void destroyRemains();

    bool m_dayEnding = false;
    bool m_resetRunning = false;  // from endDay until the next day's controls (or for good on the last day)
    int m_endDays = 0;
};

}  // namespace moat

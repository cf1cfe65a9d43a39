#pragma once
// On "GameController": the end of a day lost under a bed. The enemy that found the player has turned
// the bed's view to its face; this holds that view, blacks out, takes the player out of every bed,
// puts the player and the enemies back at their starts and opens the next day (or, on the last day,
// plays a game-over film).
//
// It shares the day-ending guard of EndDay: a bed capture while another capture ends the day (or a
// second finder) changes nothing, and no capture ends a second day before the next one has started.
#include <vector>

#include "engine/scene/behaviour.h"

namespace moat {

class EndDay;
class GameObject;
class Graphic;
class StartNewDay;

class playerCaughtUnderBed : public Behaviour {
public:
    Ref<Graphic> blackScreenTexture;
    Ref<GameObject> daysCountHolder;  // StartNewDay
    Ref<GameObject> brimla, granpa, vorthessa;
    Ref<GameObject> BrimlaStartPos, GranpaStartPos;
    Ref<GameObject> Player, PlayerStartPos, PlayerSpawnPosition_1;
    Ref<GameObject> playerCam, playerHead;
    Ref<GameObject> ScreenSwipe;           // the look controller and the footsteps
    Ref<GameObject> playerHukarSigButton;  // playerCrawl
    Ref<GameObject> mittPrick;
    Ref<GameObject> joystick, crouchButton, optionButton;
    Ref<GameObject> DoorHolder, PickUpHolder;
    Ref<GameObject> dropButtonHolder, dropButton, shootButtonHolder;
    Ref<GameObject> teddyMusicHolder;       // fadeUpDownTeddyMusic
    Ref<GameObject> soundHolder2;           // backgroundSound: the title card's fader
    Ref<GameObject> brimlaHuntMusicHolder;  // fadeUpDownBrimlaHunt
    Ref<GameObject> granpaWeapon;
    Ref<GameObject> FireplaceHolder, Fire, Crow;
    Ref<GameObject> backgroundSound, backgroundSoundOutside;
    // The beds.
    Ref<GameObject> allBedButtons;
    Ref<GameObject> bedCam1Holder, bedCam2Holder, bedCam3Holder;
    Ref<GameObject> bedCam1, bedCam2, bedCam3;
    Ref<GameObject> bedButton1, bedButton2, bedButton3;
    std::vector<GameObject*> beartraps;  // scratch

    // The local turn each bed's camera gets back when the player is taken out.
    static constexpr float kBedCamYaw[3] = {-90, 90, 270};

    // Started by the enemy that found the player under a bed.
    void EndDayUnderBed();
    // 1.1 s, then the game-over film.
    Sequence GameOver();
    // Every snapped trap ("BearTrapActivated") goes.
    void beartrapDestroy();

    // True from EndDayUnderBed until the next day gives the controls back (for good on the last day).
    bool running() const { return m_running; }
    int endDaysStarted() const { return m_started; }

private:
    Sequence endDayUnderBedSequence();
    Sequence awaitControls(Ref<StartNewDay> days, int given);
    EndDay* endDay() const;
    void leaveBeds(bool hidePlayer);
    void resetPlayer();
    void resetOldWoman();
    void resetOldMan();
    void huntMusicOff();

    bool m_running = false;
    int m_started = 0;
};

}  // namespace moat

#pragma once
// The ways out and their endings. The run is won through the front gate (once it has been unlocked
// and opened, walking over the bridge to the road) or in the repaired car through the garage wall.
// Both end in a short film with a closing text and then the main menu. CheckExitDoors, on
// "GameController", also lays out the shotgun cartridges and the creaking floorboards by difficulty
// when the game scene starts, and times the exit doors' "locked" hints.
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class Graphic;

class CheckExitDoors : public Behaviour {
public:
    static constexpr float kHintSeconds = 3;
    static constexpr float kFadeInPerSecond = 0.3f;  // the third enemy's body and hair in the gate film
    static constexpr float kBodyAlpha = 0.4f, kHairAlpha = 0.5f;

    Ref<GameObject> gameController;  // carries FetchAds
    Ref<GameObject> blackScreen;
    Ref<Graphic> blackScreenFade;
    Ref<GameObject> CongratulationsText;
    Ref<Graphic> CongratulationsTextFade;
    Ref<GameObject> player;
    Ref<GameObject> brimla, brimlaSkin, brimlaBone, granpa, granpaSkin, granpaBone, vorthessa;
    Ref<GameObject> KnarrGolv;  // the creaking floorboards
    Ref<GameObject> ammo_1, ammo_2, ammo_3, ammo_4;
    Ref<GameObject> joystick, swipe, pickUpButton, openDoorButton, optionButton, crouchButton, gunButton, stoneImages,
        handObjects, lockpickPic, bloodScreen;
    Ref<GameObject> MusicHolder, EscapeMusic, HuntMusicHolder;  // the last carries fadeUpDownBrimlaHunt
    bool textOn = false;
    float texttimer = 0;
    Ref<GameObject> doorIsLockedText, YouCantLeaveYetText;
    bool playerWon = false;       // the player has escaped; stays set until the scene is left
    bool vorthessaAwake = false;  // her figure is fading in during the gate film
    Ref<GameObject> vorthessaTexture, hairTexture;
    bool testGateEscapeEscape = false, testOK = false;  // a switch that plays the gate film once
    Ref<GameObject> brimlaAnim, granpaAnim;
    Ref<GameObject> brimlaStandPoint, granpaStandPoint, vorthessaStandPoint;
    Ref<GameObject> GateEscapeScene;

    // What the scene start lays out for a difficulty and a choice of enemies.
    struct Layout {
        bool creakingFloor;
        int cartridges;  // ammo_1 .. ammo_n are shown
    };
    static Layout layoutFor(int difficulty, int enemyChoice);

    void start() override;
    void update() override;

    // The player walked out beyond the gate: the gate film. Only the first call of a run counts.
    void CheckGateEscape();
    // The car is on its way through the wall: the run is won and the hunt ends, as the car film
    // takes over. Only the first escape of a run counts.
    void carEscape();

    bool gateFilmStarted() const { return m_gateFilm; }

private:
    Sequence playerEscapeGate();
    void stopTheHunt();
    void raiseAlpha(const Ref<GameObject>& part, float upTo);

    bool m_gateFilm = false;
};

// The volume on the road end of the bridge: the player walking into it starts the gate film.
class escapeGateTrigger : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries CheckExitDoors
    void onTriggerEnter(Collider& other) override;
};

// On the car film's camera: showing it plays the film's closing text, then the menu.
class theEndCarEscape : public Behaviour {
public:
    Ref<GameObject> GameController;  // carries FetchAds
    Ref<GameObject> theEndText;
    float time = 6;   // seconds before the text
    float time2 = 5;  // and after it, before the menu

    void start() override;

private:
    Sequence film();
};

// The third end film, of a way out this house does not have: two variants by the stored
// "teddyInPlace", each with a Practice form. It always ends in the main menu.
class startEndScene : public Behaviour {
public:
    static constexpr float kFogThinPerSecond = 9;

    float fadeBlackSpeed = 1;
    Ref<Graphic> blackScreen;
    float fogEndDistance = 45;
    bool fog = false;  // the fog is thinning
    Ref<GameObject> brimla1, brimla1Anim, brimla2, brimla2Gone, brimla3Home, BrimlaGoneTeddy, teddy;
    Ref<GameObject> cam1, cam2;
    Ref<GameObject> brimlaAnim, soundEffects;
    Ref<GameObject> vorthessaTexture;
    float fadeSpeed = 1;
    bool vorthessaFade = false;
    Ref<GameObject> theEndText1, theEndText2;

    void start() override;
    void update() override;

    // Time scale 1 and the menu.
    void readyToMainMenu();

private:
    Sequence firstVariant(bool practice);
    Sequence secondVariant(bool practice);
};

// The boat at the jetty: its start button shows while the player stands in the boat.
class startBoat : public Behaviour {
public:
    Ref<GameObject> startButton;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// The helicopter's nose knocks the old people down where they stand (outside Practice).
class HeliHitBrimlaGrandpa : public Behaviour {
public:
    Ref<GameObject> Brimla, Grandpa;
    Prefab brimlaRagdoll, grandpaRagdoll;
    Ref<GameObject> BrimlaPos, GrandpaPos;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

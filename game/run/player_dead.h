#pragma once
// On "GameController": the end of a lost run. When the fifth day is lost it plays one of the two
// game-over films, alternating from one game over to the next (the stored "GameOverSceneData"): the old
// people blow up the car the player sits in, or they stand on the roof with the moat monster, which
// attacks. Practice has a short film with the closing text only. Every film ends in the main menu.
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class Graphic;

class playerDead : public Behaviour {
public:
    Ref<GameObject> gameController;  // FetchAds
    Ref<GameObject> blackScreen;
    Ref<Graphic> blackScreenFade;
    Ref<GameObject> player;
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> brimlaAnim, granpaAnim;
    Ref<GameObject> vorthessa;
    Prefab brimlaRagdoll, granpaRagdoll;
    Ref<GameObject> monster, monsterBody, monsterAnim;
    Ref<GameObject> GameOverText;
    Ref<Graphic> GameOverTextFade;
    bool endSceneRunning = false;  // shots at the enemies are ignored while set (scene value)
    Ref<GameObject> joystick, swipe, pickUpButton, openDoorButton, optionButton, crouchButton, gunButton, stoneImages,
        handObjects, lockpickPic, objectPlaces;
    Ref<GameObject> backgroundSoundInside, backgroundSoundOutside;
    Ref<GameObject> MusicHolder, GameOverMusic;
    // The car film.
    Ref<GameObject> GameOverSceneCarScene;
    Ref<GameObject> playerEyeCam, CamOutsideCar;
    Ref<GameObject> brimlaStandPoint, granpaStandPoint;
    Ref<GameObject> Explosion, dynamite;
    // The roof film.
    Ref<GameObject> GameOverSceneRoofScene;
    Ref<GameObject> brimlaStandPointRoof, granpaStandPointRoof, monsterStandPointRoof, monsterBodyStandPointRoof;
    Ref<GameObject> monsterSound;

    // Which film a game over plays.
    enum class Film { Car, Roof, Practice };
    // The film for a stored difficulty and "GameOverSceneData", and the value to store after it (-1:
    // store nothing). A damaged value outside 0 and 1 plays the car film, as a first game over would.
    struct Choice {
        Film film;
        int toStore;
    };
    static Choice choose(int difficulty, int gameOverSceneData);

    // Chooses and starts one of the three films.
    void randomGameOverScene();
    // Starts that film, storing nothing (randomGameOverScene, and the films' preview scenes).
    void playFilm(Film film);

    // The film started last (tests and the trace); meaningful once filmsStarted() > 0.
    Film lastFilm() const { return m_lastFilm; }
    int filmsStarted() const { return m_films; }

private:
    Sequence carFilm();
    Sequence roofFilm();
    Sequence practiceFilm();
    Sequence closingText(float linger);
    void opening();
    void hideControls();
    void toMenu();

    Film m_lastFilm = Film::Car;
    int m_films = 0;
};

}  // namespace moat

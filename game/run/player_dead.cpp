#include "game/run/player_dead.h"

#include "engine/anim/animation.h"
#include "engine/anim/look_at.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/moat_monster.h"
#include "game/run/background_sound.h"
#include "game/run/capture_util.h"
#include "game/run/fetch_ads.h"

namespace moat {

using capture::componentOn;
using capture::fadeTo;
using capture::placeAt;
using capture::show;
using capture::showAll;

namespace {

const char* filmName(playerDead::Film f) {
    switch (f) {
        case playerDead::Film::Car: return "car";
        case playerDead::Film::Roof: return "roof";
        case playerDead::Film::Practice: return "practice";
    }
    return "";
}

// The enemy's head stops following the player: through her AI where she has one, otherwise the
// look-at motor on the enemy itself.
void headFollowOff(const Ref<GameObject>& enemy) {
    if (auto* ai = componentOn<EnemyAIBrimla>(enemy)) {
        ai->disableHeadFollow();
        return;
    }
    if (auto* look = componentOn<LookAtMotor>(enemy)) look->setEnabled(false);
}

}  // namespace

playerDead::Choice playerDead::choose(int difficulty, int gameOverSceneData) {
    if (difficulty == stored::Practice) return {Film::Practice, -1};
    // Only 0 and 1 are ever stored; anything else (a damaged store) would play nothing and leave the
    // player on a black screen for good, so it counts as a first game over.
    if (gameOverSceneData == 1) return {Film::Roof, 0};
    return {Film::Car, 1};
}

void playerDead::randomGameOverScene() {
    const Choice c =
        choose(stored::read(prefs(), stored::DifficultyData), stored::read(prefs(), stored::GameOverSceneData));
    if (c.toStore >= 0) stored::write(prefs(), stored::GameOverSceneData, c.toStore);
    playFilm(c.film);
}

void playerDead::playFilm(Film film) {
    m_lastFilm = film;
    m_films++;
    trace().emit(TraceCat::Game,
                 [film] { return TraceData().field("event", "gameOverFilm").field("film", filmName(film)); });
    switch (film) {
        case Film::Car: startSequence(carFilm(), "playerDead.carFilm"); break;
        case Film::Roof: startSequence(roofFilm(), "playerDead.roofFilm"); break;
        case Film::Practice: startSequence(practiceFilm(), "playerDead.practiceFilm"); break;
    }
}

void playerDead::hideControls() {
    showAll({&joystick, &swipe, &pickUpButton, &openDoorButton, &optionButton, &crouchButton, &gunButton, &stoneImages,
             &lockpickPic, &handObjects, &objectPlaces},
            false);
}

void playerDead::opening() {
    if (auto* inside = componentOn<backgroundSound>(backgroundSoundInside)) inside->fadeDown = true;
    if (auto* outside = componentOn<backgroundSound>(backgroundSoundOutside)) outside->fadeUp = true;
    headFollowOff(brimla);
    headFollowOff(granpa);
    showAll({&brimla, &granpa}, false);
    // The films stand the figures where no walker goes (a car roof, the house roof): their agents
    // would pull them back onto the walkable floor.
    for (const Ref<GameObject>* who : {&brimla, &granpa, &monster})
        if (auto* agent = componentOn<NavMeshAgent>(*who)) agent->setEnabled(false);
    // The moat monster's own step would hunt on; the film's flag keeps its agent off.
    if (auto* m = componentOn<MoatMonsterControls>(monster)) m->GameOverScenePlay = true;
    show(blackScreen, true);
    show(player, false);
}

void playerDead::toMenu() {
    if (auto* ads = componentOn<FetchAds>(gameController)) {
        ads->setEnabled(true);
        ads->toMainMenu();
    }
}

Sequence playerDead::carFilm() {
    opening();
    show(GameOverSceneCarScene, true);
    hideControls();
    show(MusicHolder, false);
    show(GameOverMusic, true);
    co_await wait(0.2);

    // 1. The old people at the car: she holds the dynamite over the roof, he peers in.
    placeAt(brimla.get(), brimlaStandPoint.get());
    placeAt(granpa.get(), granpaStandPoint.get());
    showAll({&brimla, &granpa}, true);
    capture::playClip(brimlaAnim, "dropDynamite");
    capture::playClip(granpaAnim, "LookInCar");
    for (const char* shot : {"BrimlaRagdollShoot(Clone)", "GranpaRagdollShoot(Clone)"})
        for (GameObject* o : scene().findAll(shot)) scene().destroy(o);
    fadeTo(blackScreenFade, 0, 1);
    co_await wait(7.5);

    // 2. - 3. The dynamite appears in her hand, then falls.
    show(dynamite, true);
    co_await wait(5.5);
    if (GameObject* stick = dynamite.get()) {
        stick->transform().setParent(nullptr, true);
        if (auto* body = stick->getComponent<Rigidbody>()) body->setIsKinematic(false);
    }
    co_await wait(3.2);

    // 4. - 5. Seen from outside: the explosion, and the old people thrown down where they stood.
    show(playerEyeCam, false);
    show(CamOutsideCar, true);
    co_await wait(1);
    show(Explosion, true);
    showAll({&brimla, &granpa, &dynamite}, false);
    if (GameObject* p = brimlaStandPoint.get(); p && brimlaRagdoll)
        scene().instantiate(brimlaRagdoll, p->transform().position(), p->transform().rotation());
    if (GameObject* p = granpaStandPoint.get(); p && granpaRagdoll)
        scene().instantiate(granpaRagdoll, p->transform().position(), p->transform().rotation());
    co_await wait(4);

    // 6. - 9. Black, the closing text, the menu.
    fadeTo(blackScreenFade, 1, 2.5f);
    co_await closingText(5);
}

// Every film ends the same way over the black: the game-over text comes up, stays, fades, and
// `linger` seconds later the menu loads.
Sequence playerDead::closingText(float linger) {
    co_await wait(2);
    show(GameOverText, true);
    fadeTo(GameOverTextFade, 1, 0.5f);
    co_await wait(5);
    fadeTo(GameOverTextFade, 0, 3);
    co_await wait(linger);
    toMenu();
}

Sequence playerDead::roofFilm() {
    opening();
    show(monster, false);
    show(GameOverSceneRoofScene, true);
    hideControls();
    show(MusicHolder, false);
    show(GameOverMusic, true);
    co_await wait(0.2);

    // 1. On the roof: the old people, the monster below them.
    placeAt(brimla.get(), brimlaStandPointRoof.get());
    placeAt(granpa.get(), granpaStandPointRoof.get());
    placeAt(monster.get(), monsterStandPointRoof.get());
    placeAt(monsterBody.get(), monsterBodyStandPointRoof.get());
    showAll({&brimla, &granpa, &monster}, true);
    for (const Ref<GameObject>* a : {&brimlaAnim, &granpaAnim, &monsterAnim}) capture::playClip(*a, "idle");
    for (const char* shot : {"BrimlaRagdollShoot(Clone)", "GranpaRagdollShoot(Clone)"})
        for (GameObject* o : scene().findAll(shot)) scene().destroy(o);
    fadeTo(blackScreenFade, 0, 1);
    co_await wait(6.5);

    // 2. - 4. The roar, the old man's gun, the attack.
    show(monsterSound, true);
    co_await wait(4.6);
    if (auto* a = componentOn<Animation>(granpaAnim)) a->crossFade("shootGun");
    co_await wait(2.38);
    if (auto* a = componentOn<Animation>(monsterAnim)) {
        a->setSpeed("attack", 0.8f);
        a->crossFade("attack");
    }
    co_await wait(0.7);

    // 5. - 8. Black at once, the closing text, the menu.
    fadeTo(blackScreenFade, 1, 0.1f);
    co_await closingText(6);
}

Sequence playerDead::practiceFilm() {
    show(vorthessa, false);
    show(blackScreen, true);
    hideControls();
    co_await wait(1.7);
    fadeTo(blackScreenFade, 1, 0.1f);
    co_await closingText(5);
}

}  // namespace moat

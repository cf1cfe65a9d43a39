/*
 * Runs the ways a run is won and the films that follow. CheckExitDoors lays out the house by
 * difficulty at scene start, then lets the first escape, by gate or by car, claim the win through
 * playerWon. The gate film is a sequence here, while its update raises the third figure's alpha
 * once the sequence sets a flag. The car film and the end scene are separate behaviours that start
 * their own sequences. The end scene picks its film from the stored teddyInPlace and difficulty,
 * and every film finishes by asking for the menu. Small triggers handle the gate, the boat button
 * and the helicopter's hit.
 */
#include "game/run/escapes.h"

#include <algorithm>

#include "engine/anim/look_at.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/run/capture_util.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fetch_ads.h"

namespace moat {

using capture::componentOn;
using capture::fadeTo;
using capture::placeAt;
using capture::show;
using capture::showAll;

namespace {

// Tries the old woman's AI, then the old man's, and returns at the first one found. An object with
// neither falls back to the look motor in its children, and an empty reference does nothing.
void headFollowOff(const Ref<GameObject>& enemy) {
    if (auto* ai = componentOn<EnemyAIBrimla>(enemy)) {
        ai->disableHeadFollow();
        return;
    }
    if (auto* ai = componentOn<EnemyAIGrandpa>(enemy)) {
        ai->disableHeadFollow();
        return;
    }
    if (GameObject* g = enemy.get())
        if (auto* look = g->getComponentInChildren<LookAtMotor>(true)) look->setEnabled(false);
}

// The component is enabled before it is asked for the menu. Without a FetchAds on the controller
// nothing happens, and the film stays on its last picture.
void toMenuThrough(const Ref<GameObject>& controller) {
    if (auto* ads = componentOn<FetchAds>(controller)) {
        ads->setEnabled(true);
        ads->toMainMenu();
    }
}

// Every renderer of a part (a figure may be made of several), with the alpha of its own material.
template <class F>
void eachMaterial(const Ref<GameObject>& part, F&& f) {
    GameObject* g = part.get();
    if (!g) return;
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true))
        for (size_t i = 0; i < r->materialCount(); i++) f(r->material(i));
}

}  // namespace

// ---- CheckExitDoors --------------------------------------------------------------------------------

CheckExitDoors::Layout CheckExitDoors::layoutFor(int difficulty, int enemyChoice) {
    // Hard with both enemies gives a creaking floor and 2 cartridges; Hard with only the old woman
    // keeps the floor but drops the cartridges to 0.
    Layout l{false, 0};
    switch (difficulty) {
        case stored::Easy: l = {false, 4}; break;
        case stored::Normal: l = {true, 3}; break;
        case stored::Hard: l = {true, 2}; break;
        case stored::Extreme: l = {true, 1}; break;
        case stored::Practice: l = {true, 0}; break;
        default: return {false, 0};  // not a difficulty: nothing is laid out
    }
    // Without the old man there is no shotgun to load.
    if (enemyChoice == stored::OnlyOldWoman) l.cartridges = 0;
    return l;
}

void CheckExitDoors::start() {
    const Layout l =
        layoutFor(stored::read(prefs(), stored::DifficultyData), stored::read(prefs(), stored::brimlagrampsboth));
    show(KnarrGolv, l.creakingFloor);
    const Ref<GameObject>* ammo[] = {&ammo_1, &ammo_2, &ammo_3, &ammo_4};
    // Cartridges are filled from the first reference up: with 3, ammo_1 to ammo_3 are shown and
    // ammo_4 is hidden. Each is set either way, so the state saved in the scene doesn't matter.
    for (int i = 0; i < 4; i++) show(*ammo[i], i < l.cartridges);
}

void CheckExitDoors::update() {
    const float dt = static_cast<float>(time().deltaTime());
    // Both hints share one timer and go out together. It is zeroed on expiry so that the next hint
    // gets its full time.
    if (textOn) {
        texttimer += dt;
        if (texttimer > kHintSeconds) {
            textOn = false;
            texttimer = 0;
            showAll({&doorIsLockedText, &YouCantLeaveYetText}, false);
        }
    }
    // testOK is never lowered here, so this switch can start the gate escape only once.
    if (testGateEscapeEscape && !testOK) {
        testGateEscapeEscape = false;
        testOK = true;
        CheckGateEscape();
    }
    if (vorthessaAwake) {
        raiseAlpha(vorthessaTexture, kBodyAlpha);
        raiseAlpha(hairTexture, kHairAlpha);
    }
}

void CheckExitDoors::raiseAlpha(const Ref<GameObject>& part, float upTo) {
    const float step = kFadeInPerSecond * static_cast<float>(time().deltaTime());
    eachMaterial(part, [&](Material& m) {
        // The min stops the last step from overshooting: at 0.49 with a step of 0.02 and a limit
        // of 0.5 the alpha becomes 0.5. A material already at or above the limit keeps its value.
        if (m.color.a < upTo) m.color.a = std::min(upTo, m.color.a + step);
    });
}

// Both escapes call this. It leaves both enemies hidden; the gate film later shows again the ones
// that belong in it.
void CheckExitDoors::stopTheHunt() {
    headFollowOff(brimla);
    headFollowOff(granpa);
    if (auto* hunt = componentOn<fadeUpDownBrimlaHunt>(HuntMusicHolder)) {
        hunt->brimlaHunting = false;
        hunt->granpaHunting = false;
    }
    showAll({&brimla, &granpa}, false);
}

void CheckExitDoors::CheckGateEscape() {
    // Two of the player's colliders in the volume, or a car escape already under way, start nothing.
    if (playerWon) return;
    playerWon = true;
    m_gateFilm = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "playerWon").field("way", "gate"); });
    startSequence(playerEscapeGate(), "CheckExitDoors.playerEscapeGate");
}

// Only claims the win and clears the enemies away; no film starts here. With playerWon set, a
// later touch of the gate volume does nothing.
void CheckExitDoors::carEscape() {
    if (playerWon) return;
    playerWon = true;
    stopTheHunt();
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "playerWon").field("way", "car"); });
}

// The waits add up to 20.4 s from the trigger to the menu request: 0.2, 0.2, 8, 4, 5 and 3.
Sequence CheckExitDoors::playerEscapeGate() {
    // 1. Out of play: the hunt over, the controls and the player gone, the escape music.
    stopTheHunt();
    showAll({&GateEscapeScene, &blackScreen}, true);
    showAll({&player, &joystick, &swipe, &pickUpButton, &openDoorButton, &optionButton, &crouchButton, &gunButton,
             &stoneImages, &lockpickPic, &handObjects, &MusicHolder, &bloodScreen},
            false);
    show(EscapeMusic, true);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "escapeFilm").field("film", "gate"); });
    co_await wait(0.2);

    // 2. The three of them on the road behind the gate, watching him go. Her figure starts unseen
    // and fades in later. In Practice the old people were never there; an enemy not chosen to hunt
    // is not in the film either (only part of that figure is ever set up).
    for (const Ref<GameObject>* who : {&brimla, &granpa, &vorthessa})
        if (auto* agent = componentOn<NavMeshAgent>(*who)) agent->setEnabled(false);
    // The agents are switched off first, so that none of them steers its figure away from the
    // stand point.
    placeAt(brimla.get(), brimlaStandPoint.get());
    placeAt(granpa.get(), granpaStandPoint.get());
    placeAt(vorthessa.get(), vorthessaStandPoint.get());
    // The alpha goes to zero before the figure is shown; the other way round she could be seen at
    // full strength before her fade.
    for (const Ref<GameObject>* part : {&vorthessaTexture, &hairTexture})
        eachMaterial(*part, [](Material& m) { m.color.a = 0; });
    show(vorthessa, true);
    if (stored::read(prefs(), stored::DifficultyData) != stored::Practice) {
        const int choice = stored::read(prefs(), stored::brimlagrampsboth);
        // The test is against the other enemy's "only" value, so a choice of both passes this
        // check and the next one.
        if (choice != stored::OnlyOldMan) {
            showAll({&brimla, &brimlaBone}, true);
            capture::playClip(brimlaAnim, "Look");
        }
        if (choice != stored::OnlyOldWoman) {
            showAll({&granpa, &granpaBone}, true);
            capture::playClip(granpaAnim, "search");
        }
        // An enemy shot during the run may have left a ragdoll, which would double the standing
        // figure in the film.
        for (const char* shot : {"BrimlaRagdollShoot(Clone)", "GranpaRagdollShoot(Clone)"})
            for (GameObject* o : scene().findAll(shot)) scene().destroy(o);
    }
    co_await wait(0.2);

    // 3. - 4. Out of the black; after a while she begins to show.
    fadeTo(blackScreenFade, 0, 4);
    co_await wait(8);
    // From here update raises her alpha each frame, alongside the waits of this sequence.
    vorthessaAwake = true;
    co_await wait(4);

    // 5. - 7. The closing text over the black, then the menu.
    show(CongratulationsText, true);
    fadeTo(CongratulationsTextFade, 1, 1.2f);
    fadeTo(blackScreenFade, 1, 0.8f);
    co_await wait(5);
    fadeTo(CongratulationsTextFade, 0, 2);
    co_await wait(3);
    toMenuThrough(gameController);
}

// ---- escapeGateTrigger -----------------------------------------------------------------------------

void escapeGateTrigger::onTriggerEnter(Collider& other) {
    // Matches by object name, not by tag. Repeated entries are harmless because CheckGateEscape
    // ignores them once the win is claimed.
    if (other.gameObject().name() != "Player") return;
    if (auto* exits = componentOn<CheckExitDoors>(gameController)) exits->CheckGateEscape();
}

// ---- theEndCarEscape -------------------------------------------------------------------------------

void theEndCarEscape::start() { startSequence(film(), "theEndCarEscape"); }

Sequence theEndCarEscape::film() {
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "escapeFilm").field("film", "car"); });
    // Here time is this behaviour's own delay field, not the engine clock called as time()
    // elsewhere.
    co_await wait(time);
    show(theEndText, true);
    co_await wait(time2);
    toMenuThrough(GameController);
    // No wait lies between the menu request and this write, so both happen in the same step of the
    // sequence.
    stored::write(prefs(), stored::teddyInPlace, 0);
}

// ---- startEndScene ---------------------------------------------------------------------------------

void startEndScene::start() {
    // The Practice forms are chosen by the difficulty the run was played on.
    const bool practice = stored::read(prefs(), stored::DifficultyData) == stored::Practice;
    // Only a stored 1 selects the second film, which resets the value itself.
    if (stored::read(prefs(), stored::teddyInPlace) == 1)
        startSequence(secondVariant(practice), "startEndScene.second");
    else
        startSequence(firstVariant(practice), "startEndScene.first");
}

void startEndScene::update() {
    const float dt = static_cast<float>(time().deltaTime());
    if (fog) {
        if (Renderer* r = engine().findService<Renderer>()) {
            RenderSettings& s = r->settings();
            // Lowering the end distance brings the fog closer to the camera. It stops at zero and
            // drops the flag, which also happens when there is no renderer.
            s.fogEndDistance -= kFogThinPerSecond * dt;
            if (s.fogEndDistance <= 0) {
                s.fogEndDistance = 0;
                fog = false;
            }
        } else {
            fog = false;
        }
    }
    // Frame-rate independent: with a fadeSpeed of 1, an alpha of 1 is used up in about 3.3 s.
    if (vorthessaFade)
        eachMaterial(vorthessaTexture, [&](Material& m) { m.color.a -= 0.3f * fadeSpeed * dt; });
}

void startEndScene::readyToMainMenu() {
    // The time scale is restored before the load, so the menu does not inherit a slowed or stopped
    // clock.
    time().setTimeScale(1);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "toMainMenu"); });
    app().loadScene("Menu");
}

// The normal form takes 17 s to the menu. Practice skips the fog, the clips and the sounds but
// holds the picture 6 s longer, so it takes 23 s.
Sequence startEndScene::firstVariant(bool practice) {
    if (practice) {
        showAll({&brimla3Home, &theEndText2, &cam1}, true);
        showAll({&brimla1, &brimla2, &cam2}, false);
    } else {
        showAll({&brimla1, &theEndText1, &cam1}, true);
        showAll({&brimla2, &cam2}, false);
    }
    fadeTo(blackScreen, 0, 3);
    co_await wait(7);
    if (!practice) fog = true;
    co_await wait(2);
    if (!practice) {
        capture::playClip(brimla1Anim, "BrimlaMoveCamera");
        capture::playClip(brimlaAnim, "idle");
    }
    co_await wait(1);
    if (!practice) show(soundEffects, true);
    if (practice) co_await wait(6);
    fadeTo(blackScreen, 1, 3);
    co_await wait(7);
    // The film always ends in the menu: nothing else would take the player off the black.
    readyToMainMenu();
}

// Keeps the same 17 s and 23 s totals as the first film. Unlike the fog, her fade-out runs in
// Practice too.
Sequence startEndScene::secondVariant(bool practice) {
    show(brimla2, true);
    if (practice) {
        showAll({&theEndText2, &BrimlaGoneTeddy, &brimla3Home}, true);
        showAll({&brimla2Gone, &teddy}, false);
    } else {
        showAll({&theEndText1, &teddy}, true);
        show(BrimlaGoneTeddy, false);
    }
    show(cam2, true);
    showAll({&brimla1, &cam1}, false);
    fadeTo(blackScreen, 0, 3);
    co_await wait(7);
    vorthessaFade = true;
    if (!practice) fog = true;
    co_await wait(3);
    // Cleared 10 s in, before the closing fade; a film broken off earlier leaves the value at 1,
    // and the second film would be chosen again.
    stored::write(prefs(), stored::teddyInPlace, 0);
    if (practice) co_await wait(6);
    fadeTo(blackScreen, 1, 3);
    co_await wait(7);
    readyToMainMenu();
}

// ---- startBoat, HeliHitBrimlaGrandpa ---------------------------------------------------------------

void startBoat::onTriggerStay(Collider& other) {
    // Being a stay event, this shows the button again for as long as the player is inside, even if
    // something else hid it meanwhile.
    if (other.gameObject().compareTag("Player")) show(startButton, true);
}

void startBoat::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) show(startButton, false);
}

void HeliHitBrimlaGrandpa::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != "HeliFront") return;
    if (stored::read(prefs(), stored::DifficultyData) == stored::Practice) return;
    const int choice = stored::read(prefs(), stored::brimlagrampsboth);
    // The figure is hidden in any case, but the ragdoll appears only when both its prefab and its
    // position are set. It takes its place and rotation from the marker, not from the figure.
    auto knockDown = [&](const Ref<GameObject>& who, const Prefab& ragdoll, const Ref<GameObject>& at) {
        show(who, false);
        if (GameObject* p = at.get(); p && ragdoll)
            scene().instantiate(ragdoll, p->transform().position(), p->transform().rotation());
    };
    if (choice != stored::OnlyOldMan) knockDown(Brimla, brimlaRagdoll, BrimlaPos);
    if (choice != stored::OnlyOldWoman) knockDown(Grandpa, grandpaRagdoll, GrandpaPos);
}

}  // namespace moat

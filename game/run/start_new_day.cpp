#include "game/run/start_new_day.h"

#include <array>
#include <initializer_list>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/player/camera_follow_example.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/new_joystick_script.h"
#include "game/player/sensitivity.h"
#include "game/props/fireplace_timer.h"
#include "game/run/background_sound.h"
#include "game/run/fade_up_down_brimla_hunt.h"

namespace moat {

namespace {

void showAll(std::initializer_list<const Ref<GameObject>*> objects, bool on) {
    for (const Ref<GameObject>* o : objects) show(*o, on);
}

void fadeTo(const Ref<Graphic>& g, float alpha, float seconds) {
    if (Graphic* img = g.get()) img->crossFadeAlpha(alpha, seconds, false);
}

void playClip(const Ref<GameObject>& o, const char* clip) {
    if (GameObject* g = o.get())
        if (auto* a = g->getComponent<Animation>()) a->play(clip);
}

// A transform write warps an agent on the object there (shown or hidden); hiding it for the move
// would run its behaviours' disable and enable hooks for nothing.
// The old woman's new day: switched on, nobody near or hiding, and nothing left over from the last
// day (a sighting, a search, a door, a bed check, red eyes), so she cannot start the day searching,
// opening the first door at once or capturing at once. The capture flag is cleared before her patrol
// choice, which a capture in progress would refuse; the wait timer of 20 sends her off at once.
void sendOut(EnemyAIBrimla& ai) {
    ai.setEnabled(true);
    ai.playerNearBrimla = false;
    ai.timer = 20;
    ai.playerHiding = false;
    ai.playerHidingNotTouch = false;
    ai.playerGetCaught = false;
    ai.seePlayer = false;
    ai.startTimerSearch = false;
    ai.BrimlaSearching = false;
    ai.timerSearch = 0;
    ai.droppingBeartrap = false;
    ai.seeClosedDoorTimer = 0;
    ai.brimlaSeeDoor = false;
    ai.brimlaSeeLockedDoor = false;
    ai.safeTimerStandStill = 0;
    ai.timerBed = 0;
    ai.beforeHitTimer = 0;
    ai.brimlaEyeColorTimer = EnemyAIBrimla::kEyeFade;  // a teddy dropped yesterday: grey at the first step
    ai.newNav();
}

void sendOut(EnemyAIGrandpa& ai) {
    ai.setEnabled(true);
    ai.playerNearBrimla = false;
    ai.timer = 20;
    ai.playerHiding = false;
    ai.playerHidingNotTouch = false;
    ai.seePlayer = false;
    ai.startTimerSearch = false;
    ai.BrimlaSearching = false;
    ai.timerSearch = 0;
    ai.seeClosedDoorTimer = 0;
    ai.brimlaSeeDoor = false;
    ai.brimlaSeeLockedDoor = false;
    ai.safeTimerStandStill = 0;
    ai.timerBed = 0;
    ai.beforeHitTimer = 0;
    ai.beforeShootTimer = 0;
    ai.playerGetCaught = false;
    ai.stopWalk = false;
    ai.newNav();
}

}  // namespace

void StartNewDay::onEnable() {
    // Held by this behaviour alone: disabling or destroying it disconnects, so an event that arrives
    // after the scene is gone reaches nothing.
    if (AdService* ads = findAdService(engine()))
        m_adSubscription = ads->subscribe([this](AdEvent e) { onAd(e); });
}

void StartNewDay::onDisable() { m_adSubscription.reset(); }

void StartNewDay::onAd(AdEvent e) {
    switch (e) {
        case AdEvent::Closed:
        case AdEvent::FailedToLoad:
        case AdEvent::FailedToShow: time().setTimeScale(1); break;
        case AdEvent::Ready:
        case AdEvent::Opened:
        case AdEvent::Clicked:
        case AdEvent::Shown: break;
    }
}

void StartNewDay::start() { startSequence(opening(), "StartNewDay.opening"); }

void StartNewDay::update() {
    if (!abortIntroScene) return;
    abortIntroScene = false;
    // A second request, or one after the film handed over by itself, finds the guard set.
    if (IntroSceneStop) return;
    IntroSceneStop = true;
    startSequence(skipSequence(), "StartNewDay.skipIntro");
}

void StartNewDay::skipIntro() {
    abortIntroScene = true;
    show(SkipIntroButton, false);
}

Sequence StartNewDay::opening() {
    if (AdService* ads = findAdService(engine())) ads->loadInterstitial();
    showAll({&brimla, &granpa, &Vorthessa, &joystick, &crouchButtonParent, &optionButton, &mittPrick, &pickUpButton,
             &openDoorButton, &swipeControl, &lockpickButton},
            false);
    placeAt(brimla.get(), brimlaStartPos1.get());
    placeAt(granpa.get(), granpaStartPos1.get());
    if (auto* ai = componentOn<EnemyAIGrandpa>(granpa)) ai->setEnabled(false);
    if (GameObject* lid = pianoLucka.get()) lid->transform().setEulerAngles({-90, 0, 90});
    if (auto* sens = componentOn<saveSensitivityData>(savedValue))
        sens->sliderValue = static_cast<float>(stored::sensitivity(prefs()));
    if (stored::read(prefs(), stored::introOnOff) == stored::kIntroSkipped) skipIntro();
    co_await wait(1);

    if (!IntroSceneStop)
        if (auto* outside = componentOn<backgroundSound>(backgroundSoundOutside)) outside->fadeUp = true;
    co_await wait(1);

    if (!IntroSceneStop) {
        playClip(startIntroScene, "IntroAnimation");
        fadeTo(blackScreenTexture, 0, 4);
        fadeTo(blackScreenStartTexture, 0, 2);
    }
    co_await wait(4);

    if (!IntroSceneStop) show(SkipIntroButton, true);
    co_await wait(64);

    if (!IntroSceneStop) {
        fadeTo(blackScreenTexture, 1, 0.8f);
        co_await wait(3);
    }
    show(SkipIntroButton, false);
    if (IntroSceneStop) co_return;  // the skip sequence finishes the intro
    // The film ended by itself. Setting the guard here too means a skip pressed in this very frame
    // cannot start a second hand-over (and a second day 1) two seconds later.
    IntroSceneStop = true;
    introHandOver(false);
}

Sequence StartNewDay::skipSequence() {
    fadeTo(blackScreenTexture, 1, 0.8f);
    co_await wait(2);
    introHandOver(true);
}

void StartNewDay::introHandOver(bool skipped) {
    for (GameObject* ragdoll : scene().findAll("PlayerRagdoll(Clone)")) scene().destroy(ragdoll);
    if (auto* steps = componentOn<Footsteps>(PlayerCam)) {
        steps->walkWater = false;
        steps->walkGrus = false;
        steps->walkConcrete = false;
    }
    if (GameObject* body = Player.get()) {
        body->setActive(false);
        if (GameObject* spawn = PlayerSpawnPosition_1.get())
            body->transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
        body->setActive(true);
    }
    show(IntroScene, false);
    if (auto* outside = componentOn<backgroundSound>(backgroundSoundOutside)) outside->fadeDown = true;
    if (auto* inside = componentOn<backgroundSound>(backgroundSoundInside)) inside->fadeUp = true;
    // The start cover is faded only by the film; after a skip it would stay opaque over the title
    // cards and the whole day. The main cover is black at this point, so clearing it shows nothing.
    if (Graphic* cover = blackScreenStartTexture.get()) cover->setFadeAlpha(0);
    show(GrindLock, true);  // whatever moment of the film was left, the gate ends locked
    if (skipped) {
        // The end state the film would have left: gate shut and locked, bridge up.
        playClip(Grind, "IntroGrindClose");
        playClip(GrindLock, "GrindLocked");
        playClip(Brygga, "BryggaUpp");
    }
    newDay();
}

void StartNewDay::newDay() {
    m_newDays++;
    startSequence(newDaySequence(), "newDay");
}

Sequence StartNewDay::newDaySequence() {
    DayCounter += 1;
    co_await wait(1);

    if (!objectsPlaceIsChosen) {
        objectsPlaceIsChosen = true;
        chooseItemLayout();
    }

    if (stored::read(prefs(), stored::DifficultyData) == stored::Practice) {
        makeHarmless(brimla.get(), brimlaSkin.get(), brimlaBone.get());
        makeHarmless(granpa.get(), granpaSkin.get(), granpaBone.get());
    }
    const int32_t choice = stored::read(prefs(), stored::brimlagrampsboth);
    if (choice == stored::OnlyOldWoman) makeHarmless(granpa.get(), granpaSkin.get(), granpaBone.get());
    if (choice == stored::OnlyOldMan) makeHarmless(brimla.get(), brimlaSkin.get(), brimlaBone.get());

    dayEffects();
    co_await wait(2);

    controlsOff();

    const std::array<Ref<Graphic>*, 5> cards{&day1, &day2, &day3, &day4, &day5};
    const std::array<Ref<GameObject>*, 5> holders{&day1Text, &day2Text, &day3Text, &day4Text, &day5Text};
    const int day = static_cast<int>(DayCounter);
    if (static_cast<float>(day) == DayCounter && day >= 1 && day <= 5) {
        trace().emit(TraceCat::Game, [day] { return TraceData().field("event", "titleCard").field("day", day); });
        co_await FadeText(*cards[day - 1], 0, 1);
        co_await wait(2);
        fadeTextSpeed = 1;
        if (auto* tone = componentOn<backgroundSound>(soundHolder2)) tone->fadeUp = true;
        co_await FadeText(*cards[day - 1], 1, 0);
        show(*holders[day - 1], false);
    }
    co_await wait(1);

    // The music of the chosen look, and never both: the options may have switched looks since.
    const bool music = stored::read(prefs(), stored::musikOnOff) == stored::kMusicOn;
    const bool nightmare = stored::read(prefs(), stored::NightMareOnOff) == 1;
    show(musicHolder, music && !nightmare);
    show(NightmareMusicHolder, music && nightmare);
    if (auto* hunt = componentOn<fadeUpDownBrimlaHunt>(fadeMusicHolder)) {
        hunt->brimlaHunting = false;
        hunt->granpaHunting = false;
    }
    co_await wait(1);

    fadeTo(blackScreenTexture, 0, 4);
    if (GameObject* cam = PlayerCam.get())
        if (auto* a = cam->getComponent<Animation>()) a->crossFade("PlayerRise");
    co_await wait(4);

    controlsOn();
    sendEnemiesOut();
    if (AdService* ads = findAdService(engine())) ads->loadInterstitial();
}

Sequence StartNewDay::FadeText(Ref<Graphic> card, float startLevel, float endLevel) {
    float t = 0;
    while (t < 1) {
        if (Graphic* g = card.get()) g->setFadeAlpha(startLevel + (endLevel - startLevel) * t);
        co_await nextFrame();
        // A speed of 0 or less would never finish, and the day would never start: such a scene value
        // falls back to one second per fade.
        const float speed = fadeTextSpeed > 0 ? fadeTextSpeed : 1.0f;
        t += time().deltaTime() * speed;
    }
}

void StartNewDay::chooseItemLayout() {
    const stored::LayoutStep next = stored::nextLayout(stored::read(prefs(), stored::randomNR));
    int layout = next.layout;
    if (layout == 0) {
        layout = random().range(1, stored::kLayoutCount);
        RandomObjectsStart = static_cast<float>(layout);
    }
    showLayout(layout);
    stored::write(prefs(), stored::randomNR, next.toStore);
}

void StartNewDay::showLayout(int layout) {
    switch (layout) {
        case 1: showAll({&objectsPlace1, &op1_1, &op1_2, &safeKey_Vorthessa, &weaponKey_Coconut}, true); break;
        case 2: showAll({&objectsPlace2, &op2_1, &op2_2, &padlockKey_Vorthessa, &weaponKey_Coconut}, true); break;
        case 3:
            showAll({&objectsPlace3, &op3_1, &op3_2, &op3_3, &padlockKey_Vorthessa, &safeKey_Coconut}, true);
            break;
        case 4: showAll({&objectsPlace4, &padlockKey_Vorthessa, &weaponKey_Coconut}, true); break;
        case 5: showAll({&objectsPlace5, &op5_1, &padlockKey_Vorthessa, &weaponKey_Coconut}, true); break;
        case 6: showAll({&objectsPlace6, &op6_1, &weaponKey_Vorthessa, &safeKey_Coconut}, true); break;
        default: break;
    }
}

void StartNewDay::makeHarmless(GameObject* enemy, GameObject* skin, GameObject* bone) {
    if (enemy)
        if (auto* c = enemy->getComponent<Collider>()) c->setEnabled(false);
    if (skin)
        if (auto* r = skin->getComponent<MeshRenderer>()) r->setEnabled(false);
    if (bone) bone->setActive(false);
}

void StartNewDay::dayEffects() {
    Footsteps* steps = componentOn<Footsteps>(PlayerCam);
    if (DayCounter == 2) {
        if (steps) steps->hurt = true;
    } else if (DayCounter == 3) {
        showAd();
        show(bloodOnGround, true);
    } else if (DayCounter == 4) {
        if (steps) {
            steps->hurt = false;
            steps->morehurt = true;
        }
        show(bloodDay4, true);
    } else if (DayCounter == 5) {
        showAd();
    }
}

void StartNewDay::showAd() {
    AdService* ads = findAdService(engine());
    if (!ads || !ads->isInterstitialReady()) return;
    // Paused first: an ad that closes or fails inside the show call sets the time scale back to 1
    // itself, and must not find it set to 0 afterwards (that would freeze the day for good).
    time().setTimeScale(0);
    ads->showInterstitial();
}

void StartNewDay::controlsOff() {
    playerStop = scene().find(names::kMainCamera);
    playerStopscript = componentOn<CameraFollowExample>(playerStop);
    showAll({&joystick, &crouchButtonParent, &optionButton, &mittPrick, &pickUpButton, &openDoorButton, &swipeControl,
             &lockpickButton},
            false);
    showAll({&AllStoneSpawnAreas, &soundHolder}, true);
}

void StartNewDay::controlsOn() {
    show(joystick, true);
    if (auto* stick = componentOn<NewJoystickScript>(joystickScript)) stick->resetJoystick();
    showAll({&crouchButtonParent, &crouchButton, &optionButton, &pickUpButton, &openDoorButton, &swipeControl,
             &mittPrick},
            true);
    if (CameraFollowExample* look = playerStopscript.get()) look->setEnabled(true);
    show(soundHolder, false);
    showAll({&lockpickButton, &allBedButtons, &beartrapButton}, true);

    if (auto* fps = componentOn<FPSControllerNEW>(Player)) {
        fps->playerCaught = false;
        fps->setEnabled(true);
        fps->resetPlayerMovement();
        fps->forwardSpeed = 6;
        fps->backwardSpeed = 4;
        fps->sidestepSpeed = 6;
    }
    m_controlsReturned++;
}

void StartNewDay::sendEnemiesOut() {
    const std::array<GameObject*, 3> womanStarts{brimlaStartPos1.get(), brimlaStartPos2.get(), brimlaStartPos3.get()};
    const std::array<GameObject*, 4> manStarts{granpaStartPos1.get(), granpaStartPos2.get(), granpaStartPos3.get(),
                                               granpaStartPos4.get()};
    const int w = random().range(1, 3);
    RandomStartbrimla = static_cast<float>(w);
    placeAt(brimla.get(), womanStarts[w - 1]);
    const int m = random().range(1, 4);
    RandomStartgranpa = static_cast<float>(m);
    placeAt(granpa.get(), manStarts[m - 1]);
    showAll({&brimla, &granpa}, true);
    if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) sendOut(*ai);
    if (auto* ai = componentOn<EnemyAIGrandpa>(granpa)) sendOut(*ai);
    show(Vorthessa, true);
    auto* fire = componentOn<FireplaceTimer>(FireplaceHolder);
    if (!fire || !fire->crowDead) show(Crow, true);
}

}  // namespace moat

#include "game/run/end_day.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/anim/look_at.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/enemy_eye_granpa.h"
#include "game/enemies/moat_monster.h"
#include "game/enemies/spider.h"
#include "game/items/pick_up_system.h"
#include "game/player/camera_follow_example.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/props/fireplace_timer.h"
#include "game/run/background_sound.h"
#include "game/run/capture_util.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/run/player_caught.h"
#include "game/run/player_dead.h"
#include "game/run/reset_day.h"
#include "game/run/restart_real.h"
#include "game/run/start_new_day.h"
#include "game/world/door_triggers.h"
#include "game/world/lockpick_door.h"
#include "game/world/open_doors_system.h"

namespace moat {

using capture::componentOn;
using capture::fadeTo;
using capture::relocate;
using capture::show;

namespace {

// The remains a day can leave behind, destroyed at its end (every copy of each: the old woman drops
// a new trap after each search, so several traps can lie about).
constexpr const char* kRemains[] = {"PlayerRagdoll(Clone)", "GranpaRagdollShoot(Clone)", "BrimlaRagdollShoot(Clone)",
                                    "Shotgun(Clone)", "BearTrap(Clone)"};

// The stare sound: how fast it swells and dies away, and where it stops swelling.
constexpr float kStareRise = 0.4f, kStareFall = 0.1f, kStareTop = 0.7f;

}  // namespace

// The look controller and the footsteps ride on the touch pad in some scenes and on the camera in
// others (this house keeps both on "Main Camera"); either carrier serves.
template <class T>
static T* onPadOrCamera(const Ref<GameObject>& pad, const Ref<GameObject>& cam) {
    if (T* t = componentOn<T>(pad)) return t;
    return componentOn<T>(cam);
}

void EndDay::start() {
    // Putting the enemies back here would show them while the intro runs (the day start hides them
    // and shows them only when it sends them out), and an old woman shown with her AI on could take a
    // player who has not started yet. They are only placed, in whatever state the day start left them.
    if (!noBrimla_Granpa) {
        capture::placeAt(brimla.get(), brimlaStartPos1.get());
        capture::placeAt(granpa.get(), granpaStartPos1.get());
    }
    capture::placeAt(monster.get(), monsterStartPos1.get());
    fadeTo(bloodScreenTexture, 0, 1);
    if (GameObject* body = Player.get()) playerScale = body->transform().localScale();
}

void EndDay::update() {
    AudioSource* stare = getComponent<AudioSource>();
    const float dt = time().deltaTime();
    if (FadingBlood) {
        fadeTo(bloodScreenTexture, 1, 2);
        if (stare && !fadeUpMusic) {
            float v = stare->volume() + kStareRise * dt;
            if (v > kStareTop) {
                v = kStareTop;
                fadeUpMusic = true;
            }
            stare->setVolume(v);
        }
    } else {
        fadeUpMusic = false;
        fadeTo(bloodScreenTexture, 0, 2);
        if (stare) stare->setVolume(std::max(0.0f, stare->volume() - kStareFall * dt));
    }
}

void EndDay::endDay() {
    // One end per day: a second request while this one runs, or while the next day has not yet
    // given the controls back, changes nothing.
    if (enDayStart || m_resetRunning) return;
    m_dayEnding = true;
    m_resetRunning = true;
    m_endDays++;
    startSequence(endDaySequence(), "EndDay.endDay");
}

Sequence EndDay::endDaySequence() {
    // 1. Black.
    if (AdService* ads = findAdService(engine())) ads->loadInterstitial();
    enDayStart = true;
    FadingBlood = false;
    if (auto* pc = componentOn<playerCaught>(Player)) pc->VorthessaSeeTimer = 0;
    fadeTo(blackScreenTexture, 1, 0.8f);
    trace().emit(TraceCat::Game, [this] {
        return TraceData().field("event", "endDay").field("day", static_cast<double>(dayCounter()));
    });
    co_await wait(1.5);

    // 2. Sounds down, the look pad back, the day's remains cleared away. A knocked-out enemy is
    // brought back at once, so that the day's reset finds both on their feet.
    if (auto* back = componentOn<brimlaRestartReal>(gameController)) back->playerDead = true;
    if (auto* back = componentOn<granpaRestartReal>(gameController)) back->playerDead = true;
    if (auto* inside = componentOn<moat::backgroundSound>(backgroundSound)) inside->fadeDown = true;
    if (auto* outside = componentOn<moat::backgroundSound>(backgroundSoundOutside)) outside->fadeDown = true;
    huntMusicOff();
    if (auto* teddy = componentOn<fadeUpDownTeddyMusic>(teddyMusicHolder)) teddy->playerCaught = true;
    show(ScreenSwipe, true);
    // A deadly fall hides the footsteps' carrier; where that is the camera, the view comes back here.
    if (auto* steps = onPadOrCamera<Footsteps>(ScreenSwipe, playerCam)) steps->gameObject().setActive(true);
    if (auto* look = onPadOrCamera<CameraFollowExample>(ScreenSwipe, playerCam)) look->rotationx = 0;
    destroyRemains();
    co_await wait(2);

    // 3. The player.
    resetPlayer();
    // 4. The enemies back to their reset points, by the stored choice of enemies.
    const int32_t who = stored::read(prefs(), stored::brimlagrampsboth);
    if (who == stored::BothEnemies || who == stored::OnlyOldWoman) relocate(brimla.get(), brimlaStartPos1.get());
    if (who == stored::BothEnemies || who == stored::OnlyOldMan) relocate(granpa.get(), granpaStartPos1.get());
    // 5. The old woman, 6. the old man.
    resetEnemies();
    // 7. The moat monster: asleep under the water again, its body out of reach, no longer a taker.
    if (GameObject* m = monster.get()) {
        if (auto* c = m->getComponent<Collider>()) c->setEnabled(false);
        m->setTag("Untagged");
        if (auto* ai = m->getComponent<MoatMonsterControls>()) ai->resetForNewDay();
    }
    // The vault's spider goes home to its nest, whatever it was doing.
    for (spiderControll* spider : scene().findComponents<spiderControll>(true)) spider->brimlaCaughtPlayerReset();
    // Taken out of the attic wardrobe, he hides there no more.
    for (triggerCloseGarderobdoor* w : scene().findComponents<triggerCloseGarderobdoor>(true)) w->dayEnds();
    // 8. The third enemy may come back 20 s into the next day (not after the last one: the run is
    // over). No head turning toward the player.
    if (auto* her = componentOn<EnemyAIVorthessa>(vorthessa)) {
        auto* days = componentOn<StartNewDay>(gameController);
        if (!days || days->DayCounter != 5) her->startVorthessa();
    }
    for (const Ref<GameObject>* bones : {&boneControllerBrimla, &boneControllerGranpa})
        if (auto* look = componentOn<LookAtMotor>(*bones)) look->setEnabled(false);
    // 9. The mover at its standing size.
    if (auto* mover = componentOn<CharacterController>(Player)) {
        mover->setSlopeLimit(50);
        mover->setStepOffset(0.09f);
        mover->setSkinWidth(0.1f);
        mover->setRadius(0.2f);
        mover->setHeight(standingHeight);
        mover->setCenter({0, 0.52f, 0});
    }
    // 10. The fire out; the crow back on its nest unless it was shot.
    huntMusicOff();
    if (auto* fire = componentOn<FireplaceTimer>(FireplaceHolder)) {
        fire->fireIsStarted = false;
        fire->fireTimer = 0;
        show(Fire, false);
        if (!fire->crowDead) show(Crow, true);
    }
    // 11. The noise markers.
    enDayStart = false;
    NPoints = scene().findAllWithTag("noiseobject");
    for (GameObject* marker : NPoints) scene().destroy(marker);
    NPoints.clear();

    // 12. The next day, or 13. the end of the run.
    auto* days = componentOn<StartNewDay>(gameController);
    if (!days || days->DayCounter != 5) {
        if (auto* steps = onPadOrCamera<Footsteps>(ScreenSwipe, playerCam)) {
            steps->walkWater = false;
            steps->walkGrus = false;
            steps->walkConcrete = false;
        }
        relocate(Player.get(), PlayerSpawnPosition_1.get());
        if (auto* crawl = componentOn<playerCrawl>(playerHukarSigButton)) crawl->standUp();
        if (auto* reset = componentOn<resetDay>(gameController)) reset->resetDays();
        if (auto* next = componentOn<StartNewDay>(daysCountHolder)) {
            const int given = next->controlsReturned();
            next->newDay();
            // The guard stays up until the new day hands the controls back.
            Ref<StartNewDay> nextRef = next;
            startSequence(awaitControls(nextRef, given), "EndDay.awaitControls");
        } else {
            m_dayEnding = false;
            m_resetRunning = false;
        }
        if (auto* outside = componentOn<moat::backgroundSound>(backgroundSoundOutside)) outside->fadeDown = true;
        if (auto* inside = componentOn<moat::backgroundSound>(backgroundSound)) inside->fadeUp = true;
        capture::showAll({&bedButton1, &bedButton2, &bedButton3}, false);
        co_return;
    }
    if (auto* hunt = componentOn<fadeUpDownBrimlaHunt>(bobHuntMusicHolder)) hunt->playerGameOver = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "gameOver"); });
    startSequence(GameOver(), "EndDay.GameOver");
}

Sequence EndDay::awaitControls(Ref<StartNewDay> days, int given) {
    co_await until([days, given] {
        const StartNewDay* d = days.get();
        return !d || d->controlsReturned() > given;
    });
    m_dayEnding = false;
    m_resetRunning = false;
}

Sequence EndDay::GameOver() {
    co_await wait(1.1);
    if (auto* dead = componentOn<playerDead>(gameController)) dead->randomGameOverScene();
}

float EndDay::dayCounter() const {
    const auto* days = componentOn<StartNewDay>(gameController);
    return days ? days->DayCounter : 0;
}

void EndDay::huntMusicOff() {
    if (auto* hunt = componentOn<fadeUpDownBrimlaHunt>(bobHuntMusicHolder)) {
        hunt->brimlaHunting = false;
        hunt->granpaHunting = false;
    }
}

void EndDay::destroyRemains() {
    for (const char* name : kRemains)
        for (GameObject* o : scene().findAll(name)) scene().destroy(o);
    // A trap that has snapped shut (on the player or on nothing) is as much a remain of the day as
    // one still set; left, it would hold a foot on the next day's first step there.
    for (GameObject* o : scene().findAllWithTag("BearTrapActivated")) scene().destroy(o);
}

void EndDay::resetPlayer() {
    if (auto* cam = componentOn<Camera>(playerCam)) cam->fieldOfView = 60;
    show(swipe, true);
    if (GameObject* cam = playerCam.get()) cam->transform().setLocalEulerAngles({0, 0, 0});
    if (auto* fps = componentOn<FPSControllerNEW>(Player)) {
        fps->forwardSpeed = 0;
        fps->backwardSpeed = 0;
        fps->sidestepSpeed = 0;
        fps->playerCrouch = false;
        fps->tempGravity = false;
        fps->ragdollIsHere = false;
        fps->playerCaught = false;
        fps->resetPlayerMovement();
    }
    if (GameObject* head = playerHead.get()) head->transform().setLocalEulerAngles({0, 0, 0});
    if (auto* pick = componentOn<PickUpSystem>(PickUpHolder)) pick->playerTaken = false;
    if (auto* doors = componentOn<OpenDoorsSystem>(DoorHolder)) doors->playerTaken = false;
    if (auto* picker = scene().findComponent<LockpickDoor>(true)) picker->playerTaken = false;
    if (auto* caught = componentOn<playerCaught>(Player)) {
        caught->soundPlaying = false;
        // The zoom is ready again for the next capture.
        caught->startFOV = false;
        caught->stopFOV = false;
    }
    if (auto* crawl = componentOn<playerCrawl>(playerHukarSigButton)) crawl->playerIsStuck = false;
    // The body's own uniform scale: a zero depth scale would flatten the body and everything on it.
    if (GameObject* body = Player.get()) body->transform().setLocalScale(playerScale);
    show(shootButtonHolder, true);
}

void EndDay::resetEnemies() {
    if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) {
        ai->attackingPlayer = false;
        ai->huntPlayer = false;
        ai->setEnabled(false);
        ai->dontHitPlayer = false;
        ai->BrimlaGonnaSmack = false;
        ai->brimlaHearObject = false;
        ai->waypointStop = true;
        ai->timer = 20;
        ai->seePlayerTimer = false;
        ai->resetSafeTimer = false;
        ai->BrimlaMoving = false;
        ai->granpaGetPlayer = false;
        ai->monsterGetPlayer = false;
        ai->vorthessaGetPlayer = false;
        ai->walkingWater = false;
        if (auto* agent = componentOn<NavMeshAgent>(brimla)) agent->setEnabled(true);
        ai->brimlaIsFollow = false;
        ai->getStunned = false;
        ai->brimlaIsStunned = false;
        ai->playerHaveTeddy = false;
    }
    if (auto* eye = componentOn<EnemyEye>(brimlaEye)) eye->PlayerUnhideShadow();
    if (auto* back = componentOn<brimlaRestartReal>(gameController)) {
        back->startTimer2 = false;
        back->playerDead = false;
        back->haveFinishedSpawn = false;
    }

    if (auto* ai = componentOn<EnemyAIGrandpa>(granpa)) {
        ai->attackingPlayer = false;
        ai->huntPlayer = false;
        ai->setEnabled(false);
        ai->dontHitPlayer = false;
        ai->BrimlaGonnaSmack = false;
        ai->brimlaHearObject = false;
        ai->waypointStop = true;
        ai->timer = 20;
        ai->seePlayerTimer = false;
        ai->resetSafeTimer = false;
        ai->BrimlaMoving = false;
        ai->brimlaGetPlayer = false;
        ai->monsterGetPlayer = false;
        ai->vorthessaGetPlayer = false;
        ai->walkingWater = false;
        if (auto* agent = componentOn<NavMeshAgent>(granpa)) agent->setEnabled(true);
        ai->brimlaIsFollow = false;
        // Asleep when the day ended: he starts the next one on his feet, not also on the sofa.
        ai->leaveBed();
        ai->getStunned = false;
        ai->granpaIsStunned = false;
        ai->playerHaveTeddy = false;
        ai->granpaWillShoot = false;
    }
    if (auto* eye = componentOn<EnemyEyeGranpa>(granpaEye)) eye->PlayerUnhideShadow();
    if (auto* back = componentOn<granpaRestartReal>(gameController)) {
        back->startTimer2 = false;
        back->granpaHoldWeapon = true;
        back->playerDead = false;
        back->haveFinishedSpawn = false;
    }
    show(granpaWeapon, true);
}

}  // namespace moat

/*
 * Carries a lost day to its end in one long sequence: the capture view, the blackout, the clearing
 * of the world, the reset of player, enemies and house, then the next day or the game-over film.
 * EndDayUnderBed lets one run through and marks the day as ending, both in m_running and in the
 * EndDay on the same object. On a next day awaitControls lifts both marks once the controls are
 * back; on the last day they stay. The resets depend on their order, because several helpers write
 * the same flags and the player is moved more than once. Most holders are looked up and tested on
 * use, so an absent one skips its own step.
 */
#include "game/run/player_caught_under_bed.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/ad_service.h"
#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/player/camera_follow_example.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/props/fireplace_timer.h"
#include "game/run/background_sound.h"
#include "game/run/bed_button.h"
#include "game/run/bed_eyes.h"
#include "game/run/capture_util.h"
#include "game/run/end_day.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/run/player_caught.h"
#include "game/run/player_dead.h"
#include "game/run/reset_day.h"
#include "game/run/restart_real.h"
#include "game/run/start_new_day.h"
#include "game/world/open_doors_system.h"

namespace moat {

using capture::componentOn;
using capture::relocate;
using capture::show;
using capture::showAll;

namespace {

// Step 3 destroys whatever findAll returns for these names, so a new kind of spawned remains that
// must not outlive the day needs its name here.
constexpr const char* kRemains[] = {"PlayerRagdoll(Clone)", "GranpaRagdollShoot(Clone)", "BrimlaRagdollShoot(Clone)",
                                    "Shotgun(Clone)"};

// The pad wins when both objects carry a T; the camera is asked only when the pad has none. Null
// when neither has one, so callers must test the result.
template <class T>
T* onPadOrCamera(const Ref<GameObject>& pad, const Ref<GameObject>& cam) {
    if (T* t = componentOn<T>(pad)) return t;
    return componentOn<T>(cam);
}

}  // namespace

// Null when this object carries no EndDay. The callers test for that and go on without the shared
// guard or the stored body size.
EndDay* playerCaughtUnderBed::endDay() const { return getComponent<EndDay>(); }

void playerCaughtUnderBed::EndDayUnderBed() {
    // One end per day, whoever ends it: a second finder, or a bed capture while an ordinary capture
    // is already ending the day, would otherwise reset twice and skip a day.
    EndDay* end = endDay();
    // m_running covers a second finder even without an EndDay; the other two tests cover a day
    // already being ended elsewhere. After the last day m_running stays true, so later calls also
    // return here.
    if (m_running || (end && (end->dayEnding() || end->enDayStart))) return;
    m_running = true;
    m_started++;
    // Marked before the sequence starts, so another capture finds the day already ending during
    // the opening waits too.
    if (end) end->beginDayEnding();
    startSequence(endDayUnderBedSequence(), "playerCaughtUnderBed.EndDayUnderBed");
}

// The waits add up to 1.7 + 2 + 3 + 0.1 = 6.8 s. After the last one nothing suspends any more, so
// steps 5 to 10 run in one go and no frame shows a half-reset house.
Sequence playerCaughtUnderBed::endDayUnderBedSequence() {
    auto* days = componentOn<StartNewDay>(daysCountHolder);
    trace().emit(TraceCat::Game, [days] {
        return TraceData().field("event", "endDayUnderBed").field("day", static_cast<double>(days ? days->DayCounter : 0));
    });
    // 1. The enemy's face under the bed.
    if (AdService* ads = findAdService(engine())) ads->loadInterstitial();
    show(mittPrick, false);
    co_await wait(1.7);

    // 2. Black, and the third enemy's stare forgotten with the day, as at any end of day.
    huntMusicOff();
    if (EndDay* end = endDay()) end->FadingBlood = false;
    if (auto* pc = componentOn<playerCaught>(Player)) pc->VorthessaSeeTimer = 0;
    capture::fadeTo(blackScreenTexture, 1, 0.2f);
    co_await wait(2);

    // 3. Sounds down, the day's remains away (every copy of each). What he held goes back to the world
    // first, so that a held gun is among the remains cleared, not dropped anew after them.
    if (auto* fader = componentOn<moat::backgroundSound>(soundHolder2)) fader->fadeDown = true;
    if (auto* teddy = componentOn<fadeUpDownTeddyMusic>(teddyMusicHolder)) teddy->playerCaught = true;
    if (auto* inventory = scene().findComponent<InventorySystem>(true)) inventory->CheckInventory();
    for (const char* name : kRemains)
        for (GameObject* o : scene().findAll(name)) scene().destroy(o);
    co_await wait(3);

    // 4. Out of the bed, the player as at the start of a day; a knocked-out enemy is brought back.
    if (auto* him = componentOn<EnemyAIGrandpa>(granpa); him && him->ragdollSpawn)
        if (auto* back = getComponent<granpaRestartReal>()) back->playerDead = true;
    // playerDead is a request to the restart component. It stands during the 0.1 s wait below and
    // is lowered again by resetOldWoman and resetOldMan, so raising it after that wait would leave
    // the component no time to see it.
    if (auto* her = componentOn<EnemyAIBrimla>(brimla); her && her->ragdollSpawn)
        if (auto* back = getComponent<brimlaRestartReal>()) back->playerDead = true;
    // The player is shown here, so the resets below work on an active body.
    leaveBeds(false);
    resetPlayer();
    // Must follow resetPlayer, which lowers the same two playerTaken flags. They are held up for
    // the 0.1 s wait and lowered right after it.
    if (auto* pick = componentOn<PickUpSystem>(PickUpHolder)) pick->playerTaken = true;
    if (auto* doors = componentOn<OpenDoorsSystem>(DoorHolder)) doors->playerTaken = true;
    if (GameObject* cam = scene().find(names::kMainCamera)) {
        // The look controller's own rotationx and the camera's angles are zeroed together, so the
        // two agree when looking starts again.
        if (auto* look = cam->getComponent<CameraFollowExample>()) look->rotationx = 0;
        cam->transform().setLocalEulerAngles({0, 0, 0});
    }
    co_await wait(0.1);

    // 5. Everyone back at their starts.
    if (auto* pick = componentOn<PickUpSystem>(PickUpHolder)) pick->playerTaken = false;
    if (auto* doors = componentOn<OpenDoorsSystem>(DoorHolder)) doors->playerTaken = false;
    showAll({&dropButtonHolder, &shootButtonHolder}, true);
    // The holders come on, but the drop button itself stays off: what the player carried was given
    // back in step 3.
    show(dropButton, false);
    // A stop on the way only: on either branch of step 9 the player ends up at
    // PlayerSpawnPosition_1.
    capture::placeAt(Player.get(), PlayerStartPos.get());
    // Only the enemies chosen in the settings are moved. With OnlyOldMan the first test fails and
    // the second passes, so the old woman stays where she is; BothEnemies passes both.
    const int32_t who = stored::read(prefs(), stored::brimlagrampsboth);
    if (who == stored::BothEnemies || who == stored::OnlyOldWoman) relocate(brimla.get(), BrimlaStartPos.get());
    if (who == stored::BothEnemies || who == stored::OnlyOldMan) relocate(granpa.get(), GranpaStartPos.get());
    showAll({&joystick, &crouchButton, &optionButton}, false);
    // The beds were emptied in step 4, so this call mainly hides the player while he is moved to
    // the spawn point; he is shown again right after.
    leaveBeds(true);
    capture::placeAt(Player.get(), PlayerSpawnPosition_1.get());
    show(Player, true);

    // 6. The old woman.
    resetOldWoman();
    // 7. The old man, his gun back in his hands.
    resetOldMan();
    show(granpaWeapon, true);

    // 8. The third enemy may act again, the house and the fire.
    if (auto* her = componentOn<EnemyAIVorthessa>(vorthessa)) her->vorthessaPassive = false;
    show(mittPrick, false);
    auto* reset = getComponent<resetDay>();
    if (reset) reset->resetDays();
    if (auto* fire = componentOn<FireplaceTimer>(FireplaceHolder)) {
        fire->fireIsStarted = false;
        fire->fireTimer = 0;
        show(Fire, false);
        // crowDead is not reset here, so a dead crow stays away on the following days while a
        // living one returns.
        if (!fire->crowDead) show(Crow, true);
    }

    // 9. The next day, or the end of the run.
    if (!days || days->DayCounter != 5) {
        // The player no longer stands on the ground he was caught on, so the surface flags of the
        // old place must not colour his first steps.
        if (auto* steps = onPadOrCamera<Footsteps>(ScreenSwipe, playerCam)) {
            steps->walkWater = false;
            steps->walkGrus = false;
            steps->walkConcrete = false;
        }
        relocate(Player.get(), PlayerSpawnPosition_1.get());
        if (auto* crawl = componentOn<playerCrawl>(playerHukarSigButton)) crawl->standUp();
        if (reset) reset->resetDays();
        if (days) {
            // Read before newDay, as the mark awaitControls compares with. If it is 2 here, the
            // wait ends at 3. Read afterwards, it could already include this day's return, and the
            // guard would hold on into the next one.
            const int given = days->controlsReturned();
            days->newDay();
            startSequence(awaitControls(Ref<StartNewDay>(days), given), "playerCaughtUnderBed.awaitControls");
        } else {
            // With no StartNewDay nothing would ever count the controls as returned, so the guard
            // is lifted at once instead of waited for.
            m_running = false;
            if (EndDay* end = endDay()) end->dayControlsBack();
        }
        if (auto* outside = componentOn<moat::backgroundSound>(backgroundSoundOutside)) outside->fadeDown = true;
        if (auto* inside = componentOn<moat::backgroundSound>(backgroundSound)) inside->fadeUp = true;
        showAll({&bedButton1, &bedButton2, &bedButton3}, false);
    } else {
        // Reached only when the day just lost is number 5; a loss on day 4 still takes the branch
        // above. Neither m_running nor the EndDay mark is lifted here, so no other day can end
        // while the film is coming.
        if (auto* hunt = componentOn<fadeUpDownBrimlaHunt>(brimlaHuntMusicHolder)) hunt->playerGameOver = true;
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "gameOver"); });
        startSequence(GameOver(), "playerCaughtUnderBed.GameOver");
    }
    // 10.
    beartrapDestroy();
}

// Holds the component by Ref because it waits over many frames. Should the StartNewDay vanish
// meanwhile, the condition turns true and the guard is lifted rather than kept for good.
Sequence playerCaughtUnderBed::awaitControls(Ref<StartNewDay> days, int given) {
    co_await until([days, given] {
        const StartNewDay* d = days.get();
        return !d || d->controlsReturned() > given;
    });
    m_running = false;
    if (EndDay* end = endDay()) end->dayControlsBack();
}

// playerDead picks the film from the stored settings: its own one in practice, otherwise car and
// roof in turn (a stored 0 plays the car and stores 1, the next game over plays the roof and
// stores 0).
Sequence playerCaughtUnderBed::GameOver() {
    co_await wait(1.1);
    if (auto* dead = getComponent<playerDead>()) dead->randomGameOverScene();
}

void playerCaughtUnderBed::beartrapDestroy() {
    beartraps = scene().findAllWithTag("BearTrapActivated");
    for (GameObject* trap : beartraps) scene().destroy(trap);
    // Emptied at once, since the pointers name traps that have just been given up for destruction.
    beartraps.clear();
}

// Safe to repeat: beds and buttons that are already off are passed over, and only the bed buttons'
// parent node and the player's visibility are set again.
void playerCaughtUnderBed::leaveBeds(bool hidePlayer) {
    // Comes first because activeInHierarchy below also looks at parents: a bed button under this
    // node would be skipped while the node is off.
    show(allBedButtons, true);
    // The three arrays and kBedCamYaw share one index: i = 2 means bedCam3Holder, bedCam3 and a
    // yaw of 270.
    const Ref<GameObject>* holders[] = {&bedCam1Holder, &bedCam2Holder, &bedCam3Holder};
    const Ref<GameObject>* cams[] = {&bedCam1, &bedCam2, &bedCam3};
    const Ref<GameObject>* buttons[] = {&bedButton1, &bedButton2, &bedButton3};
    for (int i = 0; i < 3; i++) {
        GameObject* holder = holders[i]->get();
        if (!holder || !holder->activeInHierarchy()) continue;
        if (auto* eyes = componentOn<bedEyes>(*cams[i])) {
            // With both flags down the eyes no longer turn to an enemy, and the look controller is
            // given back, so the next hiding starts with a free view.
            eyes->lookAtBrimla = false;
            eyes->lookAtGranpa = false;
            if (CameraFollowExample* look = eyes->playerStopscript.get()) look->setEnabled(true);
        }
        if (GameObject* cam = cams[i]->get()) cam->transform().setLocalEulerAngles({0, kBedCamYaw[i], 0});
        holder->setActive(false);
    }
    for (const Ref<GameObject>* b : buttons) {
        GameObject* o = b->get();
        if (!o || !o->activeInHierarchy()) continue;
        if (auto* bed = o->getComponent<bedButton>()) {
            // The flag and the picture change together, so the button offers hiding again when it
            // is next shown.
            bed->PlayerHiding = false;
            beds::showPicture(bed->button, bed->hideTexture, bed->UnhideTexture, false);
        }
        o->setActive(false);
    }
    show(Player, !hidePlayer);
}

// Scale and standing height come from EndDay and are left alone without it; the other body
// measures are fixed numbers below, so a change to the player's standing shape has to be made here
// as well.
void playerCaughtUnderBed::resetPlayer() {
    EndDay* end = endDay();
    if (auto* cam = componentOn<Camera>(playerCam)) cam->fieldOfView = 60;
    if (GameObject* cam = playerCam.get()) cam->transform().setLocalEulerAngles({0, 0, 0});
    if (GameObject* head = playerHead.get()) head->transform().setLocalEulerAngles({0, 0, 0});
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
    if (auto* pick = componentOn<PickUpSystem>(PickUpHolder)) pick->playerTaken = false;
    if (auto* doors = componentOn<OpenDoorsSystem>(DoorHolder)) doors->playerTaken = false;
    if (auto* caught = componentOn<playerCaught>(Player)) {
        // These last for one capture. Left set, they would tell the next capture that its sound
        // and zoom are already done.
        caught->soundPlaying = false;
        caught->startFOV = false;
        caught->stopFOV = false;
    }
    // As after any lost day: no trap still holding a foot, the body at its own size and standing.
    if (auto* crawl = componentOn<playerCrawl>(playerHukarSigButton)) crawl->playerIsStuck = false;
    if (GameObject* body = Player.get(); body && end) body->transform().setLocalScale(end->playerScale);
    if (auto* mover = componentOn<CharacterController>(Player)) {
        mover->setSlopeLimit(50);
        mover->setStepOffset(0.09f);
        mover->setSkinWidth(0.1f);
        mover->setRadius(0.2f);
        if (end) mover->setHeight(end->standingHeight);
        mover->setCenter({0, 0.52f, 0});
    }
}

// Restart flags are cleared first, so that happens even when her AI is not found. The AI is left
// switched off, and nothing in this class switches it on again.
void playerCaughtUnderBed::resetOldWoman() {
    if (auto* back = getComponent<brimlaRestartReal>()) {
        back->startTimer2 = false;
        back->playerDead = false;
        back->haveFinishedSpawn = false;
    }
    auto* ai = componentOn<EnemyAIBrimla>(brimla);
    if (!ai) return;
    ai->playerGetCaught = false;
    ai->attackingPlayer = false;
    ai->huntPlayer = false;
    ai->setEnabled(false);
    ai->brimlaLookUnderBed = false;
    ai->hidingUnderBed1 = false;
    ai->hidingUnderBed2 = false;
    ai->hidingUnderBed3 = false;
    ai->playerHidingUnderBed = false;
    ai->granpaGetPlayer = false;
    ai->brimlaHearObject = false;
    ai->waypointStop = false;
    ai->timer = 20;
    ai->seePlayerTimer = false;
    ai->resetSafeTimer = false;
    ai->getStunned = false;
    ai->brimlaIsStunned = false;
    ai->playerHaveTeddy = false;
}

void playerCaughtUnderBed::resetOldMan() {
    if (auto* back = getComponent<granpaRestartReal>()) {
        // Goes with the weapon shown right after this call in step 7: the flag and the visible gun
        // must agree.
        back->granpaHoldWeapon = true;
        back->startTimer2 = false;
        back->playerDead = false;
        back->haveFinishedSpawn = false;
    }
    auto* ai = componentOn<EnemyAIGrandpa>(granpa);
    if (!ai) return;
    ai->playerGetCaught = false;
    ai->attackingPlayer = false;
    ai->huntPlayer = false;
    ai->setEnabled(false);
    ai->brimlaLookUnderBed = false;
    ai->hidingUnderBed1 = false;
    ai->hidingUnderBed2 = false;
    ai->hidingUnderBed3 = false;
    ai->playerHidingUnderBed = false;
    ai->brimlaGetPlayer = false;
    ai->leaveBed();
    ai->ragdollSpawn = false;
    ai->hitByGun = false;
    ai->brimlaHearObject = false;
    ai->timer = 20;
    ai->seePlayerTimer = false;
    ai->resetSafeTimer = false;
    ai->getStunned = false;
    ai->granpaIsStunned = false;
    ai->playerHaveTeddy = false;
    ai->granpaWillShoot = false;
}

// Lowers only the two hunt flags and leaves the fading to the component that reads them.
void playerCaughtUnderBed::huntMusicOff() {
    if (auto* hunt = componentOn<fadeUpDownBrimlaHunt>(brimlaHuntMusicHolder)) {
        hunt->brimlaHunting = false;
        hunt->granpaHunting = false;
    }
}

}  // namespace moat

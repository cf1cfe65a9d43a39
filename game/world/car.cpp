/*
 * Runs the car from the repair check to the escape. Starting it needs every part and the key; then
 * the player drives it back and forth, one button press playing one animated run. The sensors at
 * the front and back end a run when the car reaches them, and choose the direction that comes
 * next. The button and sensor classes share their state through checkTheCar: carMoving marks a run
 * in progress, while forwardOK and reverseOK remember the direction across getting out and in
 * again. Forward hits with the garage door open are counted on the front sensor, and the run after
 * the second one breaks through.
 */
#include "game/world/car.h"

#include "engine/anim/animation.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/controls.h"
#include "game/core/stored_settings.h"
#include "game/run/bed_button.h"
#include "game/run/capture_util.h"
#include "game/run/escapes.h"

namespace moat {

using capture::componentOn;
using capture::playClip;
using capture::show;
using capture::showAll;

namespace {

// Captures the pointer and not the text, so pass a string that outlives the call; the callers here
// pass literals.
void traceCar(const Behaviour& b, const char* what) {
    b.trace().emit(TraceCat::Game, [what] { return TraceData().field("event", "car").field("step", what); });
}

bool isCar(const Collider& c) { return c.gameObject().compareTag("car"); }

}  // namespace

// ---- checkTheCar -----------------------------------------------------------------------------------

bool checkTheCar::repaired() const {
    // The screws must match kScrews exactly; a count above it fails just as one below it does.
    return batteryOK && topplockOK && sparkplugOK && fuelOK && topplocksskruvar == kScrews;
}

// One timer serves both hints, which is why both are hidden when it runs out.
void checkTheCar::update() {
    if (!textTimerOnOff) return;
    textTimer += static_cast<float>(time().deltaTime());
    if (textTimer > kHintSeconds) {
        textTimerOnOff = false;
        textTimer = 0;
        showAll({&canNotStartCarText, &needCarKeyText}, false);
    }
}

// Hides both texts first so that the two hints never overlap, and sets the timer to zero so that a
// new hint gets its full time even if another was showing.
void checkTheCar::showText(const Ref<GameObject>& text) {
    showAll({&canNotStartCarText, &needCarKeyText}, false);
    show(text, true);
    textTimer = 0;
    textTimerOnOff = true;
}

void checkTheCar::startCar() {
    // The repairs are judged before the key: with a part and the key both missing, the player sees
    // the text for a car that can't start, and the key is asked for only once the car is whole.
    if (repaired() && playerHaveCarKey) {
        show(startButton, false);
        startEngine();
        // The first drive is backwards, away from the wall; after that the way the last hit allows.
        if (reverseOK || !forwardOK) {
            // With both flags false, !forwardOK leads here. After a hit at the back reverseOK is
            // false and forwardOK true, so the forward button is offered instead.
            show(reverseButton, true);
            show(forwardButton, false);
        } else {
            show(forwardButton, true);
            show(reverseButton, false);
        }
        traceCar(*this, "started");
    } else if (repaired()) {
        showText(needCarKeyText);
        traceCar(*this, "needKey");
    } else {
        showText(canNotStartCarText);
        traceCar(*this, "wontStart");
    }
}

void checkTheCar::startEngine() { startSequence(engineStarts(), "checkTheCar.startEngine"); }

Sequence checkTheCar::engineStarts() {
    // Set before the wait, so that insideCarButton::click already finds the engine on during the
    // start sound.
    engineOn = true;
    show(engineStartSound, true);
    co_await wait(kStartDelay);
    show(engineOnSound, true);
}

// ---- insideCarButton -------------------------------------------------------------------------------

void insideCarButton::start() {
    beds::onPress(btn1, this, [this] { click(); });
    // The player starts outside the car, so the button begins with the picture for not hiding, the
    // same one that click shows after getting out.
    beds::showPicture(button, hideTexture, UnhideTexture, false);
}

// One button does both ways, and PlayerHiding tells which. Keep the two branches in step: a
// control hidden on the way in stays hidden unless the other branch, or code elsewhere, shows it.
void insideCarButton::click() {
    if (!PlayerHiding) {
        show(player, false);
        PlayerHiding = true;
        show(inCoffin, true);
        if (GameObject* cam = underBedCam.get()) cam->transform().setLocalEulerAngles({0, 0, 0});
        showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder,
                 &sprayButtonHolder, &pickupButton, &openDoorButton, &mittenRing},
                false);
        // Offered each time the player gets in, because getting out switches the engine off.
        show(startButton, true);
        showAll({&engineOffSound, &objectsHolder}, false);
    } else {
        show(inCoffin, false);
        if (GameObject* body = player.get()) {
            // The body is placed and turned while it is still inactive, so it appears already
            // standing at the exit point.
            if (GameObject* p = playerPosition.get()) body->transform().setPosition(p->transform().position());
            body->transform().setLocalEulerAngles({0, 0, 0});
            body->setActive(true);
        }
        PlayerHiding = false;
        showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder,
                 &sprayButtonHolder},
                true);
        showAll({&spraySoundholder, &sprayParticle}, false);
        // All three are hidden, since which of them is showing depends on how far the driving has
        // got.
        showAll({&startButton, &reverseButton, &forwardButton}, false);
        show(objectsHolder, true);
        // An engine that was never started makes no stopping sound. forwardOK and reverseOK are
        // left as they are, so the next start offers the same direction again.
        if (auto* car = componentOn<checkTheCar>(gameController); car && car->engineOn) {
            show(engineOffSound, true);
            showAll({&engineOnSound, &engineStartSound}, false);
            car->engineOn = false;
        }
    }
    // Runs after both branches, when PlayerHiding already holds its new value.
    beds::showPicture(button, hideTexture, UnhideTexture, PlayerHiding);
    trace().emit(TraceCat::Game,
                 [this] { return TraceData().field("event", "car").field("step", PlayerHiding ? "getIn" : "getOut"); });
}

// ---- forwardCar, reverseCar ------------------------------------------------------------------------

void forwardCar::start() { beds::onPress(btn1, this, [this] { click(); }); }

void forwardCar::click() {
    auto* car = componentOn<checkTheCar>(gameController);
    // Must be set for the run to count: both sensors ignore the car while carMoving is false.
    if (car) car->carMoving = true;
    auto* front = componentOn<carFrontSensor>(carSensorFront);
    // A count of 2 means the wall has been hit twice with the garage door open, so this run is the
    // one that goes through.
    const bool throughTheWall = front && front->hitGaragedoorCounter == 2;
    // The way out is taken away for the length of the run, so that the player can't leave a moving
    // car. A sensor gives it back after an ordinary hit.
    showAll({&forwardButton, &outOffCarButton}, false);
    show(carForwardSound, true);
    show(optionButton, false);
    if (throughTheWall) {
        playClip(carAnimation, "CarEscape");
        show(escapeMusic, true);
        show(mainMusic, false);
        // The hit volumes stay on: the front sensor must notice the car on its way out.
        show(CarHitTriggers, true);
        traceCar(*this, "CarEscape");
    } else {
        playClip(carAnimation, "CarForward");
        showAll({&engineOnSound, &backCrashSound}, false);
        // The hit volumes are on only for a run; the sensor that takes the hit switches them off
        // again.
        show(CarHitTriggers, true);
        traceCar(*this, "CarForward");
    }
}

void reverseCar::start() { beds::onPress(btn1, this, [this] { click(); }); }

void reverseCar::click() {
    if (auto* car = componentOn<checkTheCar>(gameController)) car->carMoving = true;
    // The first reverse has a clip of its own, and each later one uses CarReverse2. The flag lives
    // on this object, so getting out of the car doesn't bring the first clip back.
    const char* clip = reverse1Played ? "CarReverse2" : "CarReverse";
    reverse1Played = true;
    playClip(carAnimation, clip);
    showAll({&reverseButton, &outOffCarButton}, false);
    show(carReverseSound1, true);
    showAll({&engineOnSound, &frontCrashSound, &frontCrashSound2}, false);
    show(CarHitTriggers, true);
    show(optionButton, false);
    traceCar(*this, clip);
}

// ---- carFrontSensor --------------------------------------------------------------------------------

void carFrontSensor::update() {
    if (!textTimerOnOff) return;
    textTimer += static_cast<float>(time().deltaTime());
    if (textTimer > checkTheCar::kHintSeconds) {
        textTimerOnOff = false;
        textTimer = 0;
        show(shouldOpenDoorFirstText, false);
    }
}

void carFrontSensor::onTriggerEnter(Collider& other) {
    if (!isCar(other)) return;
    auto* car = componentOn<checkTheCar>(gameController);
    // The car's body and its hit volume both arrive at the end of one run: one run is one hit.
    if (car && !car->carMoving) return;
    startSequence(hit(), "carFrontSensor.hit");
}

// Handles one arrival at the front. It is a sequence because the buttons come back only after the
// car has settled, while the flags and sounds change before that wait.
Sequence carFrontSensor::hit() {
    m_hits++;
    if (auto* car = componentOn<checkTheCar>(gameController)) {
        // After a front hit the only way on is back. Clearing carMoving here is what makes the
        // sensor ignore the second volume of the same run.
        car->reverseOK = true;
        car->forwardOK = false;
        car->carMoving = false;
    }
    // Leaves the wall as it is when the wall, its renderer or the texture is missing.
    auto wallTexture = [this](const ImagePtr& tex) {
        if (GameObject* w = brickWallStart.get())
            if (auto* r = w->getComponent<MeshRenderer>(); r && tex) r->material().mainTexture = tex;
    };
    // Hits count only with the garage door open. The first takes the counter from 0 to 1 and shows
    // the lighter damage, the second takes it to 2 with the heavier damage, and the third finds 2
    // and breaks through. Hits on the closed shutter leave the counter alone.
    if (garagedoorOpen) {
        if (hitGaragedoorCounter == 2) {
            // Through the wall and out: the car film takes over from here.
            show(brickWallStart, false);
            show(brickWallBroken, true);
            showAll({&camInCar, &brimla}, false);
            // Practice uses the camera without Brimla if one is set, and falls back on the usual
            // escape camera if not.
            const bool practice = stored::read(prefs(), stored::DifficultyData) == stored::Practice;
            show(practice && escapeCamNoBrimla ? escapeCamNoBrimla : escapeCam, true);
            if (Renderer* r = engine().findService<Renderer>()) r->settings().fog = false;
            show(optionButton, false);
            for (GameObject* o : scene().findAll("BrimlaRagdoll(Clone)")) scene().destroy(o);
            show(crashSound, true);
            show(CarHitTriggers, false);
            if (auto* exits = componentOn<CheckExitDoors>(gameController)) exits->carEscape();
            trace().emit(TraceCat::Game, [] { return TraceData().field("event", "car").field("step", "wallBroken"); });
            // Leaves before the settling part below, so no driving or exit button returns once the
            // escape has begun.
            co_return;
        }
        if (hitGaragedoorCounter == 1) {
            wallTexture(brokenTextureMax);
            hitGaragedoorCounter = 2;
            show(dust2, true);
        } else {
            hitGaragedoorCounter += 1;
            wallTexture(brokenTextureMin);
            show(dust1, true);
        }
    }
    // An open door means the car met the wall, a closed one that it met the shutter, and each has
    // its own crash sound.
    const Ref<GameObject>& crash = garagedoorOpen ? crashSound : crashSoundPort;
    playClip(headAnim, "HeadForward");
    show(carForwardSound, false);
    showAll({&engineOnSound, &crash}, true);
    show(CarHitTriggers, false);
    const float counter = hitGaragedoorCounter;
    const bool open = garagedoorOpen;
    trace().emit(TraceCat::Game, [counter, open] {
        return TraceData().field("event", "car").field("step", open ? "wallHit" : "shutterHit").field("hits", counter);
    });
    co_await wait(kSettleSeconds);

    show(forwardButton, false);
    // Reverse and the way out return together, and only now, so no new run can start from these
    // buttons while the car settles.
    showAll({&ReverseButton, &optionButton, &outOffCarButton}, true);
    // The hint about the door comes once, after the first hit on the closed shutter; textShown is
    // not cleared here, so later hits stay silent.
    if (!garagedoorOpen && !textShown) {
        textShown = true;
        show(shouldOpenDoorFirstText, true);
        textTimer = 0;
        textTimerOnOff = true;
    }
}

// ---- carBackSensor ---------------------------------------------------------------------------------

void carBackSensor::onTriggerEnter(Collider& other) {
    if (!isCar(other)) return;
    auto* car = componentOn<checkTheCar>(gameController);
    if (car && !car->carMoving) return;
    // The mirror of the front hit: forward is now the only way. Unlike there, the buttons return
    // at once, with no wait to settle.
    if (car) {
        car->reverseOK = false;
        car->forwardOK = true;
        car->carMoving = false;
    }
    playClip(headAnim, "HeadBackward");
    show(forwardButton, true);
    show(ReverseButton, false);
    showAll({&outOffCarButton, &optionButton}, true);
    show(carReverseSound1, false);
    showAll({&engineOnSound, &crashSound}, true);
    show(CarHitTriggers, false);
    // Only the first hit at the back knocks the lid off; bakluckaLoss keeps later ones from trying
    // again.
    if (!bakluckaLoss) {
        bakluckaLoss = true;
        if (GameObject* lid = baklucka.get()) {
            // Taken off the car before physics gets hold of it, so that it falls by itself and
            // does not follow the next run.
            lid->transform().setParent(nullptr, true);
            if (auto* body = lid->getComponent<Rigidbody>()) body->setIsKinematic(false);
            lid->setTag("Untagged");
            scene().destroy(lid, kLidGoneSeconds);
        }
    }
    traceCar(*this, "backHit");
}

// ---- small car props -------------------------------------------------------------------------------

void inactivateButtons::onTriggerStay(Collider& other) {
    // Works for as long as the player stays inside, so a button that other code shows in the
    // meantime is hidden again.
    if (other.gameObject().compareTag("Player")) showAll({&forwardButton, &backButton, &startButton}, false);
}

void carbumberTrigger::onTriggerEnter(Collider& other) {
    if (knockedOff || !other.gameObject().compareTag("Player")) return;
    GameObject* b = bumper.get();
    if (!b) return;
    // Set only once a bumper has been found, so a touch without one doesn't use up the single
    // knock.
    knockedOff = true;
    b->transform().setParent(nullptr, true);
    if (auto* body = b->getComponent<Rigidbody>()) body->setIsKinematic(false);
    scene().destroy(b, kGoneSeconds);
}

void destroyCarDoor::update() {
    if (!destroyBrokenCardorr) return;
    // The time left runs down only after destroyBrokenCardorr is set; a timer already at zero
    // removes the door in the first update after that.
    brokenCardoorTimer -= static_cast<float>(time().deltaTime());
    if (brokenCardoorTimer <= 0) scene().destroy(&gameObject());
}

}  // namespace moat

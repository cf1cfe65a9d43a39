#pragma once
// The old car in the garage, the second way out. Once the battery, the spark plug and the engine
// cover are in, the cover's six screws fastened, the tank filled and the key found, the player gets in
// at the driver door and starts it. The car then drives back and forth between the tyre stack behind
// it and the bricked arch in front: with the shutter rolled up each forward run hits the brick wall
// harder, and the third drives through it and out, which starts the car film. With the shutter down,
// a forward run only bangs into the shutter.
//
// The car's moves are its clips ("CarReverse", "CarReverse2", "CarForward", "CarEscape"); the two
// sensor volumes at either end notice the car's hit volumes arriving.
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class Button;
class GameObject;
class UIImage;

// The car's repair state and its start button, on "GameController".
class checkTheCar : public Behaviour {
public:
    static constexpr int kScrews = 6;
    static constexpr float kHintSeconds = 3;
    static constexpr float kStartDelay = 0.6f;  // from the starter's turn to the engine running

    Ref<GameObject> brimla;
    // What is in the car; the places of use at the car fill them in.
    bool batteryOK = false, topplockOK = false, sparkplugOK = false, fuelOK = false, playerHaveCarKey = false;
    float topplocksskruvar = 0;  // cover screws fastened; the car starts only with all six
    Ref<GameObject> startButton, forwardButton, reverseButton, outOffCarButton;
    bool forwardOK = false, reverseOK = false;  // which way the car may drive next
    bool engineOn = false;
    bool carMoving = false;
    Ref<GameObject> engineStartSound, engineOnSound;
    Ref<GameObject> canNotStartCarText, needCarKeyText;
    bool textTimerOnOff = false;
    float textTimer = 0;

    // Everything the engine needs but the key.
    bool repaired() const;

    void update() override;
    // The start button.
    void startCar();
    void startEngine();

private:
    Sequence engineStarts();
    void showText(const Ref<GameObject>& text);
};

// The get-in and get-out button at the driver door (shown by the volume there). Inside, the view is
// from the driver's seat and the start button takes the play controls' place.
class insideCarButton : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> inCoffin;     // the driver's view holder
    Ref<GameObject> underBedCam;  // its camera
    Ref<GameObject> playerPosition;
    bool PlayerHiding = false;    // the player sits in the car
    Ref<GameObject> joystick, crouchButton, dropButtonHolder, shootButtonHolder, shootGunButtonHolder,
        sprayButtonHolder, spraySoundholder, sprayParticle, pickupButton, openDoorButton, mittenRing;
    ImagePtr hideTexture, UnhideTexture;
    Ref<UIImage> button;
    Ref<Button> btn1;
    Ref<GameObject> startButton, reverseButton, forwardButton;
    Ref<GameObject> gameController;  // carries checkTheCar
    Ref<GameObject> engineOffSound, engineOnSound, engineStartSound;
    Ref<GameObject> objectsHolder;   // the carried-items display

    void start() override;
    void click();
};

// The forward button.
class forwardCar : public Behaviour {
public:
    Ref<GameObject> carAnimation;  // the car, with its clips
    Ref<GameObject> forwardButton, outOffCarButton;
    Ref<GameObject> carSensorFront;  // carries carFrontSensor
    Ref<GameObject> carForwardSound, engineOnSound, backCrashSound;
    Ref<GameObject> CarHitTriggers;
    Ref<GameObject> optionButton;
    Ref<GameObject> escapeMusic, mainMusic;
    Ref<GameObject> gameController;  // carries checkTheCar
    Ref<Button> btn1;

    void start() override;
    void click();
};

// The reverse button.
class reverseCar : public Behaviour {
public:
    Ref<GameObject> carAnimation;
    Ref<GameObject> reverseButton, outOffCarButton;
    bool reverse1Played = false;  // the first reverse starts from where the car stood
    Ref<GameObject> carReverseSound1, engineOnSound, frontCrashSound, frontCrashSound2;
    Ref<GameObject> CarHitTriggers;
    Ref<GameObject> optionButton;
    Ref<GameObject> gameController;
    Ref<Button> btn1;

    void start() override;
    void click();
};

// At the front, by the shutter: each forward run ends here.
class carFrontSensor : public Behaviour {
public:
    static constexpr float kSettleSeconds = 1;

    Ref<GameObject> gameController;  // carries checkTheCar and CheckExitDoors
    Ref<GameObject> forwardButton, ReverseButton, outOffCarButton;
    bool garagedoorOpen = false;      // the shutter is rolled up (its wall button sets it)
    float hitGaragedoorCounter = 0;   // hits on the brick wall so far
    Ref<GameObject> brickWallStart, brickWallBroken;
    ImagePtr brokenTextureMin, brokenTextureMax;
    Ref<GameObject> camInCar, escapeCam, escapeCamNoBrimla;
    Ref<GameObject> brimla;
    Ref<GameObject> dust1, dust2;
    Ref<GameObject> headAnim;  // the driver's head, jolted at each hit
    Ref<GameObject> carForwardSound, engineOnSound, crashSound, crashSoundPort;
    Ref<GameObject> CarHitTriggers;
    Ref<GameObject> shouldOpenDoorFirstText;
    Ref<GameObject> optionButton;
    bool textTimerOnOff = false;
    float textTimer = 0;
    bool textShown = false;  // the hint to open the shutter is given once per scene

    void update() override;
    void onTriggerEnter(Collider& other) override;

    int hits() const { return m_hits; }

private:
    Sequence hit();
    int m_hits = 0;
};

// Behind the car, by the tyre stack: each reverse run ends here. The first time the boot lid falls off.
class carBackSensor : public Behaviour {
public:
    static constexpr float kLidGoneSeconds = 8;

    Ref<GameObject> gameController;  // carries checkTheCar
    Ref<GameObject> forwardButton, ReverseButton;
    Ref<GameObject> baklucka;  // the boot lid
    bool bakluckaLoss = false;
    Ref<GameObject> outOffCarButton;
    Ref<GameObject> headAnim;
    Ref<GameObject> carReverseSound1, engineOnSound, crashSound;
    Ref<GameObject> CarHitTriggers;
    Ref<GameObject> optionButton;

    void onTriggerEnter(Collider& other) override;
};

// Around the car: the car's own buttons stay away while the player walks about it.
class inactivateButtons : public Behaviour {
public:
    Ref<GameObject> forwardButton, backButton, startButton;
    void onTriggerStay(Collider& other) override;
};

// The rear bumper hangs loose: the player brushing it knocks it off.
class carbumberTrigger : public Behaviour {
public:
    static constexpr float kGoneSeconds = 30;
    Ref<GameObject> bumper;  // the bumper itself (with its rigid body)
    bool knockedOff = false;
    void onTriggerEnter(Collider& other) override;
};

// A broken car door that is cleared away a while after it is let go.
class destroyCarDoor : public Behaviour {
public:
    bool destroyBrokenCardorr = false;
    float brokenCardoorTimer = 10;
    void update() override;
};

}  // namespace moat

#pragma once
// The food elevator between the kitchen and the storage room above it: a platform in a shaft that a
// button at either end sends up or down ("MathissUpp", "MathissNer" on the platform). A player who
// stands on it rides along; one caught beneath it as it comes down is crushed, which costs the day,
// and 10 s later it goes on down.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Collider;
class GameObject;

class MathissControls : public Behaviour {
public:
    Ref<GameObject> platform;  // carries the clips
    bool mathissMoving = false;
    bool mathissUppe = false;  // at the top
    bool mathissNere = true;   // at the bottom
    float speed = 1;           // the clips' playing speed
    Ref<GameObject> hissSound;  // the motor, shown while it runs

    // The button at either end (the door button's press on "MathissButton").
    void pressHissButton();
};

// The volume on the platform: the clips' ends land here, and the player's controller is told while
// he stands on it.
class CheckMathiss : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries MathissControls
    Ref<GameObject> hissSound;
    Ref<GameObject> player;  // FPSControllerNEW

    void start() override;
    void mathissUppe();
    void mathissNere();
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void arrived(bool top);
};

// The volume under the platform: a player in it while the platform comes down is crushed.
class killByHiss : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries MathissControls
    Ref<GameObject> player;          // playerCaught, FPSControllerNEW
    Ref<GameObject> platform;
    Ref<GameObject> hissljud;
    AudioClipPtr crushSound;  // played where the player is crushed

    void onTriggerEnter(Collider& other) override;
    Sequence afterHit();
};

}  // namespace moat

#pragma once
// The hide button of a coffin (the cellar's coffinButton and the graveyard's coffinButtonBackyard):
// in, the lid shuts over the player and the view is from inside; out, the lid opens and the player
// steps out at the coffin's stand-up point. No enemy is told, so none ever looks in a coffin.
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class Button;
class GameObject;
class UIImage;

class coffinButton : public Behaviour {
public:
    Ref<GameObject> player, brimla;
    Ref<GameObject> inCoffin;     // the holder of the view from inside
    Ref<GameObject> underBedCam;  // its camera
    Ref<GameObject> coffinLock;   // the lid on its lock
    Ref<GameObject> playerPosition;
    bool PlayerHiding = false;
    Ref<GameObject> joystick, crouchButton, soundHolder, dropButtonHolder, shootButtonHolder, shootGunButtonHolder,
        sprayButtonHolder, spraySoundholder, sprayButton, sprayParticle, pickupButton, openDoorButton, mittenRing;
    ImagePtr hideTexture, UnhideTexture;
    Ref<UIImage> button;
    Ref<Button> btn1;
    float lockRotXNer = -80;  // the lid's x angle with the player inside
    float lockRotXUpp = 0;    // and without

    void start() override;
    void click();
};

}  // namespace moat

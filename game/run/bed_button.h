#pragma once
// The hide buttons of the beds. Beds 1..3 are the ones the enemies know about: lying down tells them
// which bed the player is under, and one of them may come and look (bedButton, with its bed's index).
// The fourth bed, in the attic, hides the player without telling anyone (bedButton4).
//
// A press toggles: in (the body hidden, the view from under the bed, the controls away) or out (the
// body back at the bed's stand-up point, the controls back).
#include <functional>

#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class Button;
class GameObject;
class UIImage;

class bedButton : public Behaviour {
public:
    int bed = 1;  // which of the three known beds: sets hidingUnderBed1, 2 or 3 on the enemies

    Ref<GameObject> player;
    Ref<GameObject> brimla, granpa, vorthessa;
    Ref<GameObject> underBed;     // the holder of the camera under this bed
    Ref<GameObject> underBedCam;  // the camera under this bed
    Ref<GameObject> playerPosition;
    bool PlayerHiding = false;
    Ref<GameObject> joystick, joystickScript, crouchButton, dropButtonHolder, shootButtonHolder, optionButton,
        pickupButton, openDoorButton, mittenRing;
    Ref<GameObject> soundHolder;  // soundEffects
    ImagePtr hideTexture, UnhideTexture;
    Ref<UIImage> button;
    Ref<Button> btn1;

    void start() override;
    void click();

private:
    void goIn();
    void comeOut();
    void tellEnemies(bool hiding);
};

class bedButton4 : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> brimla, granpa;
    Ref<GameObject> underBed, underBedCam, playerPosition;
    bool PlayerHiding = false;
    Ref<GameObject> joystick, crouchButton, soundHolder, dropButtonHolder, shootButtonHolder, shootGunButtonHolder,
        throwButtonHolder, pickupButton, openDoorButton, mittenRing;
    ImagePtr hideTexture, UnhideTexture;
    Ref<UIImage> button;
    Ref<Button> btn1;

    void start() override;
    void click();
};

namespace beds {
// The on-screen picture of a hide button: "get in" while out, "get out" while in.
void showPicture(const Ref<UIImage>& button, const ImagePtr& hide, const ImagePtr& unhide, bool hiding);
// Hooks the press of a hide button to `fn`, dropped with its owner.
void onPress(const Ref<Button>& button, const Component* owner, std::function<void()> fn);
}  // namespace beds

}  // namespace moat

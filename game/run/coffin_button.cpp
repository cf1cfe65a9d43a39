/*
 * Moves the player in and out of a coffin on each press, using the picture and press helpers of
 * the bed buttons. click holds both directions, chosen by PlayerHiding, and each one sets the lid
 * angle, the view, the body and the controls. The picture and the trace come last because both
 * read the flag after it has flipped.
 */
#include "game/run/coffin_button.h"

#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "engine/trace/trace.h"
#include "game/props/sound_effects.h"
#include "game/run/bed_button.h"
#include "game/run/capture_util.h"

namespace moat {

using capture::componentOn;
using capture::show;
using capture::showAll;

void coffinButton::start() {
    beds::onPress(btn1, this, [this] { click(); });
    beds::showPicture(button, hideTexture, UnhideTexture, false);
}

void coffinButton::click() {
    // Looked up once for both directions; without a sound bank the toggle still runs, silently.
    auto* bank = componentOn<soundEffects>(soundHolder);
    if (!PlayerHiding) {
        show(player, false);
        PlayerHiding = true;
        show(inCoffin, true);
        if (GameObject* cam = underBedCam.get()) cam->transform().setLocalEulerAngles({0, -180, 0});
        if (GameObject* lid = coffinLock.get()) lid->transform().setLocalEulerAngles({lockRotXNer, 0, 0});
        showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder,
                 &sprayButtonHolder, &pickupButton, &openDoorButton, &mittenRing},
                false);
        if (bank) bank->CoffinIn();
    } else {
        show(inCoffin, false);
        if (GameObject* body = player.get()) {
            // Moved while still hidden, so the body appears at the stand-up point; with no point
            // set it reappears where it was.
            if (GameObject* p = playerPosition.get()) body->transform().setPosition(p->transform().position());
            body->setActive(true);
            body->transform().setLocalEulerAngles({0, 0, 0});
        }
        if (GameObject* lid = coffinLock.get()) lid->transform().setLocalEulerAngles({lockRotXUpp, 0, 0});
        PlayerHiding = false;
        showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder,
                 &sprayButtonHolder},
                true);
        // A spray left hissing when the player climbed in stops now.
        showAll({&spraySoundholder, &sprayParticle}, false);
        if (bank) bank->CoffinUt();
    }
    beds::showPicture(button, hideTexture, UnhideTexture, PlayerHiding);
    // A press that put the player in is traced as hideInCoffin, since PlayerHiding is already true
    // here.
    trace().emit(TraceCat::Game, [this] {
        return TraceData().field("event", PlayerHiding ? "hideInCoffin" : "leaveCoffin").field("coffin", gameObject().name());
    });
}

}  // namespace moat

#include "game/run/bed_button.h"

#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "engine/trace/trace.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/player/new_joystick_script.h"
#include "game/props/sound_effects.h"
#include "game/run/capture_util.h"

namespace moat {

using capture::componentOn;
using capture::show;
using capture::showAll;

namespace beds {

void showPicture(const Ref<UIImage>& button, const ImagePtr& hide, const ImagePtr& unhide, bool hiding) {
    if (UIImage* img = button.get()) img->sprite = hiding ? unhide : hide;
}

void onPress(const Ref<Button>& button, const Component* owner, std::function<void()> fn) {
    // The callbacks hooked here capture a raw this, so the owner goes along with the listener: a
    // press must not reach a button script that is gone.
    if (Button* b = button.get()) b->onClick.addListener(owner, std::move(fn));
}

}  // namespace beds

namespace {

void traceHide(Behaviour& b, const char* what, int bed) {
    b.trace().emit(TraceCat::Game, [&] { return TraceData().field("event", what).field("bed", static_cast<double>(bed)); });
}

// Back on its feet at the stand-up point, whichever way it lay down.
void standAt(const Ref<GameObject>& player, const Ref<GameObject>& point, const Vec3& euler) {
    GameObject* body = player.get();
    if (!body) return;
    // Without a stand-up point the body still comes back, at the place where it was hidden. The
    // move comes before setActive so the body never shows at its old place.
    if (GameObject* p = point.get()) body->transform().setPosition(p->transform().position());
    body->setActive(true);
    body->transform().setLocalEulerAngles(euler);
}

}  // namespace

// ---- Beds 1..3 ------------------------------------------------------------------------------------

void bedButton::start() {
    beds::onPress(btn1, this, [this] { click(); });
    beds::showPicture(button, hideTexture, UnhideTexture, false);
}

void bedButton::click() {
    if (PlayerHiding)
        comeOut();
    else
        goIn();
    beds::showPicture(button, hideTexture, UnhideTexture, PlayerHiding);
}

void bedButton::goIn() {
    show(player, false);
    PlayerHiding = true;
    show(underBed, true);
    if (GameObject* cam = underBedCam.get()) cam->transform().setLocalEulerAngles({0, 90, 0});
    tellEnemies(true);
    // The options stay: the game can be paused from under a bed like anywhere else, and Esc then
    // opens them instead of letting the mouse go with nothing on screen to say so.
    showAll({&joystick, &crouchButton, &shootButtonHolder, &dropButtonHolder, &pickupButton, &openDoorButton,
             &mittenRing},
            false);
    if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->underBed();
    traceHide(*this, "hideUnderBed", bed);
}

void bedButton::comeOut() {
    show(underBed, false);
    standAt(player, playerPosition, {0, 0, 0});
    PlayerHiding = false;
    tellEnemies(false);
    // The pick-up and door buttons and the centre dot come back when their owners next need them.
    showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder}, true);
    if (auto* stick = componentOn<NewJoystickScript>(joystickScript)) stick->resetJoystick();
    if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->fromBed();
    traceHide(*this, "leaveBed", bed);
}

void bedButton::tellEnemies(bool hiding) {
    // The old people learn which bed, and that he is out of reach of their arms while he lies there.
    auto tell = [&](auto* ai) {
        if (!ai) return;
        ai->playerHidingUnderBed = hiding;
        if (bed == 1) ai->hidingUnderBed1 = hiding;
        if (bed == 2) ai->hidingUnderBed2 = hiding;
        if (bed == 3) ai->hidingUnderBed3 = hiding;
        if (hiding) ai->playerNearBrimla = false;
    };
    tell(componentOn<EnemyAIBrimla>(brimla));
    tell(componentOn<EnemyAIGrandpa>(granpa));
    // Under a bed he is out of the third enemy's reach: she goes, and does not come while he lies there.
    if (auto* her = componentOn<EnemyAIVorthessa>(vorthessa)) {
        her->vorthessaPassive = hiding;
        if (hiding) her->Teleportaway();
    }
}

// ---- Bed 4 ----------------------------------------------------------------------------------------

void bedButton4::start() {
    beds::onPress(btn1, this, [this] { click(); });
    beds::showPicture(button, hideTexture, UnhideTexture, false);
}

void bedButton4::click() {
    // No enemy is told of this bed, so none ever looks under it.
    if (!PlayerHiding) {
        show(player, false);
        PlayerHiding = true;
        show(underBed, true);
        if (GameObject* cam = underBedCam.get()) cam->transform().setLocalEulerAngles({0, 90, 0});
        showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder,
                 &throwButtonHolder, &pickupButton, &openDoorButton, &mittenRing},
                false);
        if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->underBed();
        traceHide(*this, "hideUnderBed", 4);
    } else {
        show(underBed, false);
        standAt(player, playerPosition, {0, 90, 0});
        PlayerHiding = false;
        // Shorter than the list hidden on the way in: pickupButton, openDoorButton and mittenRing
        // stay hidden here, as they do in bedButton::comeOut.
        showAll({&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder,
                 &throwButtonHolder},
                true);
        if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->fromBed();
        traceHide(*this, "leaveBed", 4);
    }
    beds::showPicture(button, hideTexture, UnhideTexture, PlayerHiding);
}

}  // namespace moat

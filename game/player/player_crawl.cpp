/*
 * Switches the player between standing and crouching, and decides when the crouch button may be
 * seen. TaskOnClick() reads PlayerHukarSig to pick the direction, then changes clip, controller,
 * eye height, sound and icon together; standUp() reaches the same upright state with the speeds at
 * 0. The hold list is independent of posture: showFor() updates it for one caller, then sets the
 * button object's visibility.
 */
#include "game/player/player_crawl.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/player/fps_controller.h"
#include "game/props/sound_effects.h"

namespace moat {

void playerCrawl::start() {
    // Hooked once: a behaviour that is switched off and on again must not toggle twice per tap.
    if (m_clickHooked) return;
    if (Button* b = btn1.get()) {
        b->onClick.addListener(this, [this] { TaskOnClick(); });
        m_clickHooked = true;
    }
}

void playerCrawl::setHead(float y) {
    if (GameObject* h = playerHead.get()) h->transform().setLocalPosition({0, y, 0});
}

void playerCrawl::setFace() {
    if (UIImage* img = button.get()) img->sprite = PlayerHukarSig ? crouchTexture : standTexture;
    trace().emit(TraceCat::Game, [this] { return TraceData().field("event", PlayerHukarSig ? "crouch" : "stand"); });
}

void playerCrawl::TaskOnClick() {
    GameObject* body = player.get();
    FPSControllerNEW* fps = body ? body->getComponent<FPSControllerNEW>() : nullptr;
    Animation* anim = body ? body->getComponent<Animation>() : nullptr;
    soundEffects* sfx = soundHolder ? soundHolder->getComponent<soundEffects>() : nullptr;
    if (PlayerHukarSig) {
        if (anim) anim->play("PlayerReserSig");
        if (fps) {
            // While stuck, the posture still flips but the speeds keep their current values.
            if (!playerIsStuck) {
                fps->forwardSpeed = kForward;
                fps->backwardSpeed = kBackward;
                fps->sidestepSpeed = kSideways;
            }
            fps->playerCrouch = false;
            if (fps->PlayerIsGrounded) fps->timeInAir = 0;
        }
        setHead(kHeadStandY);
        PlayerHukarSig = false;
        if (sfx) sfx->standUp();
    } else {
        if (anim) anim->play("PlayerHukarSig");
        if (fps) {
            if (!playerIsStuck) {
                fps->forwardSpeed = kCrouchSpeed;
                fps->backwardSpeed = kCrouchSpeed;
                fps->sidestepSpeed = kCrouchSpeed;
            }
            fps->playerCrouch = true;
            if (fps->PlayerIsGrounded) fps->timeInAir = 0;
        }
        setHead(kHeadCrouchY);
        PlayerHukarSig = true;
        if (sfx) sfx->hukarSig();
    }
    setFace();
}

// Ignores both the current posture and playerIsStuck. The speeds then stay at 0 until a later tap
// while not stuck, or other code, sets them.
void playerCrawl::standUp() {
    GameObject* body = player.get();
    FPSControllerNEW* fps = body ? body->getComponent<FPSControllerNEW>() : nullptr;
    if (body) {
        if (Animation* anim = body->getComponent<Animation>()) anim->play("PlayerReserSig");
    }
    if (fps) {
        fps->forwardSpeed = 0;
        fps->backwardSpeed = 0;
        fps->sidestepSpeed = 0;
        fps->playerCrouch = false;
    }
    setHead(kHeadStandY);
    PlayerHukarSig = false;
    if (soundEffects* sfx = soundHolder ? soundHolder->getComponent<soundEffects>() : nullptr) sfx->standUp();
    setFace();
}

void playerCrawl::hold(const Component* who, bool on) {
    // Dropping the caller's old entry first keeps one entry per holder, so a hide repeated every
    // frame does not grow the list and a single release is enough.
    std::erase_if(m_holds, [who](const Ref<Component>& r) { return !r || r.get() == who; });
    if (on) m_holds.emplace_back(const_cast<Component*>(who));
}

bool playerCrawl::held() const {
    for (const Ref<Component>& r : m_holds)
        if (r) return true;
    return false;
}

void playerCrawl::showFor(GameObject* crouchButton, const Component* who, bool on) {
    if (!crouchButton) return;
    playerCrawl* crawl = crouchButton->getComponent<playerCrawl>();
    // The hold must change before held() is asked, or the caller's own entry would keep the button
    // hidden. With two holders, the first release leaves one entry and the button stays hidden;
    // the second shows it.
    if (crawl) crawl->hold(who, !on);
    if (!on) crouchButton->setActive(false);
    else if (!crawl || !crawl->held()) crouchButton->setActive(true);
}

}  // namespace moat

#include "game/player/player_climb_ladder.h"

#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/core/objects.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"

namespace moat {

namespace {

PlayerclimbLadder* ladderOf(const Ref<GameObject>& player) {
    GameObject* p = player.get();
    return p ? p->getComponent<PlayerclimbLadder>() : nullptr;
}

}  // namespace

void PlayerclimbLadder::climbButtonPressed() { playerStartclimbing = true; }

// The controller is given back only when the ladder took it: a capture or the end of a day may
// have switched it off for reasons of their own, and a ladder on the other side of the house must
// not hand the player his legs back in the middle of that.
void PlayerclimbLadder::setController(bool on) {
    GameObject* p = player.get();
    FPSControllerNEW* fps = p ? p->getComponent<FPSControllerNEW>() : nullptr;
    if (!fps) return;
    if (!on) {
        if (fps->enabled()) {
            fps->setEnabled(false);
            m_controllerTaken = true;
        }
    } else if (m_controllerTaken) {
        fps->setEnabled(true);
        m_controllerTaken = false;
    }
}

void PlayerclimbLadder::ladderRay() {
    GameObject* eye = eyeToLadder.get();
    GameObject* body = player.get();
    if (!eye || !body) return;
    RaycastHit hit;
    if (physics().raycast(eye->transform().position(), body->transform().forward(), hit, kRayLength)) {
        const std::string& tag = hit.gameObject ? hit.gameObject->tag() : std::string();
        if (tag == "ladder") seeLadder = true;
        else if (tag == "noLadder") seeLadder = false;
    } else {
        seeLadder = false;
    }
}

void PlayerclimbLadder::update() {
    // A capture ends the climb: he stays where he was taken, no longer climbing, and the controller
    // the ladder took goes back to the capture, which drives the body from there.
    const FPSControllerNEW* fps = player ? player->getComponent<FPSControllerNEW>() : nullptr;
    if (fps && fps->playerCaught) {
        if (playerStartclimbing || m_controllerTaken) {
            playerStartclimbing = false;
            setController(true);
            show(climbButton, false);
            show(climbSound, false);
        }
        return;
    }
    ladderRay();

    // Buttons. The crouch button's hold lasts while he could climb: another "show" (the tilt-wall
    // ray, the ceiling check) must not put it back over the climb button.
    GameObject* crouch = crouchButton.get();
    if (playerclimbing) {
        if (seeLadder) {
            show(climbButton, true);
            playerCrawl::showFor(crouch, this, false);
        } else {
            show(climbButton, false);
            playerCrawl::showFor(crouch, this, true);
            show(climbSound, false);
        }
        NotSeeAndNotClimb = true;
    } else if (!seeLadder && NotSeeAndNotClimb) {
        NotSeeAndNotClimb = false;
        show(climbButton, false);
        playerCrawl::showFor(crouch, this, true);
        show(climbSound, false);
    }

    // Movement.
    const float dt = time().deltaTime();
    GameObject* body = chController.get();
    if (playerclimbing && seeLadder && playerStartclimbing) {
        setController(false);
        if (body && climbingSpeed > 0) body->transform().translate(Vec3(0, 1, 0) * (dt / climbingSpeed), Space::World);
        show(climbSound, true);
    } else if (playerclimbing && seeLadder) {
        // At the ladder, not climbing: he stands and may look about.
    } else if (playerclimbing && playerStartclimbing && playerIsUp) {
        setController(false);
        if (body && walkOffLadderSpeed > 0)
            body->transform().translate(Vec3(0, 0, 1) * (dt / walkOffLadderSpeed), Space::World);
        show(climbSound, false);
    } else if (!playerclimbing && seeLadder) {
        // Looking at a ladder from outside its volumes changes nothing.
    } else {
        playerStartclimbing = false;
        setController(true);
        show(climbSound, false);
    }
}

void climbLadder::onTriggerStay(Collider& other) {
    m_player.enter(other);
    if (!PlayerPresence::isPlayer(other)) return;
    if (PlayerclimbLadder* l = ladderOf(player)) l->playerclimbing = true;
}

void climbLadder::onTriggerExit(Collider& other) {
    if (!m_player.exit(other)) return;
    if (PlayerclimbLadder* l = ladderOf(player)) {
        l->playerclimbing = false;
        l->seeLadder = false;
    }
}

void DownFromLadder::onTriggerStay(Collider& other) {
    m_player.enter(other);
    if (!PlayerPresence::isPlayer(other)) return;
    if (PlayerclimbLadder* l = ladderOf(player)) l->playerclimbing = true;
    show(ladderTrigger1, true);
}

void DownFromLadder::onTriggerExit(Collider& other) {
    if (!m_player.exit(other)) return;
    if (PlayerclimbLadder* l = ladderOf(player)) l->seeLadder = false;
}

void UpFromLadder::onTriggerStay(Collider& other) {
    m_player.enter(other);
    if (!PlayerPresence::isPlayer(other)) return;
    if (PlayerclimbLadder* l = ladderOf(player)) l->playerIsUp = true;
}

void UpFromLadder::onTriggerExit(Collider& other) {
    if (!m_player.exit(other)) return;
    if (PlayerclimbLadder* l = ladderOf(player)) l->playerIsUp = false;
}

void LeaveLadder::onTriggerStay(Collider& other) { m_player.enter(other); }

void LeaveLadder::onTriggerExit(Collider& other) {
    if (m_player.exit(other)) show(ladderTrigger1, false);
}

}  // namespace moat

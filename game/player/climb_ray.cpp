#include "game/player/climb_ray.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"

namespace moat {

void climbRay::start() {
    if (!character)
        if (GameObject* p = player.get()) character = p->getComponent<CharacterController>();
}

void climbRay::update() {
    GameObject* origin = SeeRay.get();
    if (!origin) return;
    GameObject* p = player.get();
    FPSControllerNEW* fps = p ? p->getComponent<FPSControllerNEW>() : nullptr;
    CharacterController* cc = character.get();
    auto limits = [cc](float slope, float step) {
        if (!cc) return;
        cc->setSlopeLimit(slope);
        cc->setStepOffset(step);
    };

    RaycastHit hit;
    if (physics().raycast(origin->transform().position(), origin->transform().forward(), hit, kRayLength, layerMask)) {
        const std::string& tag = hit.gameObject ? hit.gameObject->tag() : std::string();
        if (tag == "tiltwall" && !(fps && fps->playerCrouch)) {
            limits(kClimbSlope, kClimbStep);
            playerCrawl::showFor(crouchButton.get(), this, false);
        } else if (tag == "Untagged") {
            limits(kSlope, kStep);
        }
        return;
    }
    limits(kSlope, kStep);
    // Shown again unless there is no room to stand; the other reasons to keep it hidden (a crawl
    // hole, a ladder) hold it on their own and are not overridden here.
    GameObject* button = crouchButton.get();
    if (!(fps && fps->NotStand)) playerCrawl::showFor(button, this, true);
    else if (playerCrawl* crawl = button ? button->getComponent<playerCrawl>() : nullptr) crawl->hold(this, false);
}

}  // namespace moat

/*
 * Walks three planks in step with three marker names when a collider tagged "brimla" enters, then
 * destroys its own object, even if no plank was standing.
 */
#include "game/enemies/stop_brimla.h"

#include <array>

#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"

namespace moat {

void stopBrimla::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("brimla")) return;
    const std::array<const Ref<GameObject>*, 3> planks{&planka1, &planka2, &planka3};
    const std::array<const char*, 3> markers{"PlankaVind", "PlankaVind2", "PlankaVind3"};
    // Shared by the whole loop, so two or three planks falling together give a single crash.
    bool sounded = false;
    for (size_t i = 0; i < planks.size(); i++) {
        GameObject* plank = planks[i]->get();
        if (!plank || !scene().find(markers[i])) continue;
        if (auto* body = plank->getComponentInChildren<Rigidbody>(true)) body->setIsKinematic(false);
        // The tag goes on the object that holds the collider, which may be a child of the plank.
        if (auto* col = plank->getComponentInChildren<Collider>(true)) col->gameObject().setTag("plankawalk");
        if (!sounded && taBortPlanka) {
            if (auto* src = gameObject().getComponent<AudioSource>()) src->playOneShot(taBortPlanka);
            sounded = true;
        }
    }
    scene().destroy(&gameObject());
}

}  // namespace moat

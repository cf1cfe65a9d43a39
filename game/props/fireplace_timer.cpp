/*
 * Adds up frame time while the fire is lit and, past the limit, resets flag and count so the next
 * fire burns its full time.
 */
#include "game/props/fireplace_timer.h"

#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void FireplaceTimer::update() {
    // The count is kept while the flag is false, so code that puts the fire out early must also
    // zero fireTimer.
    if (!fireIsStarted) return;
    fireTimer += static_cast<float>(time().deltaTime());
    if (fireTimer > kBurnSeconds) {
        fireIsStarted = false;
        fireTimer = 0;
        if (GameObject* f = Fire.get()) f->setActive(false);
        if (!crowDead) {
            if (GameObject* c = Crow.get()) c->setActive(true);
        }
    }
}

}  // namespace moat

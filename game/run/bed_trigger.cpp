#include "game/run/bed_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "game/run/capture_util.h"

namespace moat {

// Hiding the body under the bed keeps its contact with the volume (no exit), so the button stays
// up for getting out again.
void bedTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) capture::show(button, true);
}

void bedTrigger::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) capture::show(button, false);
}

}  // namespace moat

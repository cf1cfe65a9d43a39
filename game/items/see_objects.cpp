#include "game/items/see_objects.h"

#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "game/items/pick_up_system.h"

namespace moat {

void SeeObjects::awake() {
    // Registered as soon as the button first shows, so that a tap in that very frame is heard.
    if (!btn1) btn1 = getComponent<Button>();
    if (Button* b = btn1.get()) {
        b->onClick.addListener(this, [this] { TaskOnClick(); });
    }
}

void SeeObjects::TaskOnClick() {
    if (GameObject* h = handHolder.get())
        if (auto* p = h->getComponent<PickUpSystem>(); p && p->isActiveAndEnabled()) p->pickUp = true;
}

}  // namespace moat

/*
 * Puts a scene into its mid-run state by looking objects up by name and switching them off or on;
 * a missing name is skipped, except that without a GameController the scene is left untouched.
 */
#include "content/scenes/house/previews.h"

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/run/start_new_day.h"

namespace moat::house {

void clearTheDay(Scene& s, std::initializer_list<const char*> controls) {
    GameObject* gc = s.find("GameController");
    if (!gc) return;
    if (auto* days = gc->getComponent<StartNewDay>()) days->setEnabled(false);
    // Only the fade alpha goes to zero; the cover objects themselves stay active.
    for (const char* cover : {"blackScreenStartTexture", "blackScreenTexture"})
        if (GameObject* o = s.find(cover))
            if (auto* g = o->getComponent<Graphic>()) g->setFadeAlpha(0);
    if (GameObject* intro = s.find("IntroScene")) intro->setActive(false);
    for (const char* control : controls)
        if (GameObject* o = s.find(control)) o->setActive(true);
}

}  // namespace moat::house

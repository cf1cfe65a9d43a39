#include "game/frontend/nightmare_look.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/graphic.h"
#include "game/core/stored_settings.h"

namespace moat {

void ChangeTextureNightmareMenu1::start() {
    stored::read(prefs(), stored::NightMareOnOff) == 1 ? ChangeImageNightmare() : ChangeImageOriginal();
}

void ChangeTextureNightmareMenu1::ChangeImageOriginal() {
    if (auto* img = gameObject().getComponent<UIImage>()) img->sprite = Original;
}

void ChangeTextureNightmareMenu1::ChangeImageNightmare() {
    if (auto* img = gameObject().getComponent<UIImage>()) img->sprite = Nightmare;
}

}  // namespace moat

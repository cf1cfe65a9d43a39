/*
 * Applies the normal or nightmare look to single objects by changing a texture, a colour or a UI
 * picture. Most classes here read the stored look once in start() and pass their choice to the two
 * helpers, which work on the object's MeshRenderer. The menu's picture and
 * ChangeToNightmareColorMenu also have methods that take the look from their caller, for switching
 * while the menu is open.
 */
#include "game/frontend/nightmare_look.h"

#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/graphic.h"
#include "game/core/stored_settings.h"

namespace moat {

namespace {

// Only 1 means nightmare; any other stored value gives the normal look.
bool nightmareOn(const Prefs& prefs) { return stored::read(prefs, stored::NightMareOnOff) == 1; }

// Writes the main texture of one material slot of the object's renderer. An unchanged texture is not
// written: the write would give the object a material of its own for nothing.
void setMainTexture(GameObject& o, size_t slot, const ImagePtr& texture) {
    auto* r = o.getComponent<MeshRenderer>();
    // The slot counts from 0, so slot 1 on a renderer with one material stops here.
    if (!r || slot >= r->materialCount()) return;
    // The comparison looks at the shared material, because asking for material(slot) would already
    // make the object's own copy.
    const MaterialPtr& shared = r->sharedMaterials()[slot];
    if (shared && shared->mainTexture == texture) return;
    r->material(slot).mainTexture = texture;
}

// Takes the object's own material without comparing first, so callers must run it only when the
// nightmare look is on. Without gloss, the metallic and glossiness values stay as the material has
// them.
void setNightmareColor(GameObject& o, const Vec4& color, bool gloss) {
    auto* r = o.getComponent<MeshRenderer>();
    if (!r) return;
    Material& m = r->material(0);
    m.color = color;
    if (gloss) {
        m.setFloat("_Metallic", 0.5f);
        m.setFloat("_Glossiness", 1.0f);
    }
}

}  // namespace

void changeTextureNightmare::start() {
    setMainTexture(gameObject(), 0, nightmareOn(prefs()) ? nightmareTexture : normalTexture);
}

void changeTextureNightmareSecond::start() {
    setMainTexture(gameObject(), 1, nightmareOn(prefs()) ? nightmareTexture : normalTexture);
}

void changeTextureNightmareMenu::start() {
    setMainTexture(gameObject(), 0, nightmareOn(prefs()) ? nightmareTexture : normalTexture);
}

void ChangeToNightmareColorMenu::NightmareOn() { setMainTexture(gameObject(), 0, nightmareTexture); }
void ChangeToNightmareColorMenu::NightmareOff() { setMainTexture(gameObject(), 0, normalTexture); }

void ChangeToNightmareColor::start() {
    if (nightmareOn(prefs())) setNightmareColor(gameObject(), kColor, true);
}

void ChangeToNightmareColorNoGloss::start() {
    if (nightmareOn(prefs())) setNightmareColor(gameObject(), kColor, false);
}

// Covers the look stored before the menu opened; later changes come from
// nightmareOnOff::changed(), which calls the two methods below directly.
void ChangeTextureNightmareMenu1::start() {
    nightmareOn(prefs()) ? ChangeImageNightmare() : ChangeImageOriginal();
}

void ChangeTextureNightmareMenu1::ChangeImageOriginal() {
    if (auto* img = gameObject().getComponent<UIImage>()) img->sprite = Original;
}

void ChangeTextureNightmareMenu1::ChangeImageNightmare() {
    if (auto* img = gameObject().getComponent<UIImage>()) img->sprite = Nightmare;
}

}  // namespace moat

/*
 * Builds the bear trap and the freeze trap from primitive meshes and hands their parts to the
 * components that run them. Both builders accept a root that already has a renderer, body or box
 * collider: the renderer is switched off and the other two are reused. The model, trigger, sound
 * source and trap component are added on every call, so a root goes through its builder once. The
 * bear trap's clips find the jaws by their path under the root, so those object names must match.
 */
#include "content/prefabs/traps.h"

#include <memory>
#include <string>

#include "content/assets/sounds/gadget_sounds.h"
#include "content/assets/sounds/sound_bank.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/scene/gameobject.h"
#include "game/core/noise.h"
#include "game/world/traps_bear.h"
#include "game/world/traps_freeze.h"

namespace moat::traps {

namespace {

constexpr float kJawReach = 0.32f;   // hinge to the toothed bar
constexpr float kJawWidth = 0.62f;
// Just short of upright: a bar then stands 0.32 * cos 86 = 0.022 from the hinge line, so the
// centres of the two closed bars are about 0.045 apart and bars 0.035 thick do not run into each
// other.
constexpr float kShut = 86;          // degrees a jaw turns up to meet the other

// The size becomes the part's own local scale, which children would inherit. Nodes that carry
// others (the model, the jaw pivots, the shin) are therefore plain unscaled objects, and parts
// hang from them as leaves.
GameObject* part(Scene& s, const char* name, GameObject* parent, Vec3 at, Vec3 size, const MaterialPtr& m,
                 const char* mesh = "box") {
    GameObject* o = s.createObject(name, &parent->transform());
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(size);
    o->addComponent<MeshRenderer>(meshes::get(mesh), m);
    return o;
}

// One jaw: a pivot on the hinge line, the toothed bar `side` (+1 or -1) along z.
GameObject* jaw(Scene& s, GameObject* root, const char* name, float side, const MaterialPtr& iron,
                const MaterialPtr& teeth) {
    // Bar, arms and teeth all hang from this pivot on the hinge line, so a clip swings the whole
    // jaw by turning one object.
    GameObject* pivot = s.createObject(name, &root->transform());
    pivot->transform().setLocalPosition({0, 0.05f, 0});
    part(s, "jawBar", pivot, {0, 0, side * kJawReach}, {kJawWidth, 0.035f, 0.035f}, iron);
    for (float x : {-1.0f, 1.0f})
        part(s, "jawArm", pivot, {x * kJawWidth * 0.5f, 0, side * kJawReach * 0.5f}, {0.035f, 0.035f, kJawReach}, iron);
    // Seven teeth 0.09 apart run from -0.27 to 0.27, inside the bar's half width of 0.31.
    for (int i = 0; i < 7; i++) {
        const float x = -0.27f + 0.09f * static_cast<float>(i);
        part(s, "tooth", pivot, {x, 0.045f, side * kJawReach}, {0.03f, 0.07f, 0.025f}, teeth);
    }
    return pivot;
}

// A 4 by 4 picture of one colour: 16 pixels of 4 bytes fill the 64. Channels must lie between 0
// and 1 to fit a byte, and the cast drops the fraction, so 0.75 becomes 191.
ImagePtr plainImage(const char* name, Vec4 c) {
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = img->height = 4;
    img->rgba.resize(64);
    for (int i = 0; i < 16; i++) {
        for (int k = 0; k < 4; k++) img->rgba[static_cast<size_t>(i * 4 + k)] = static_cast<uint8_t>(c[k] * 255);
    }
    return img;
}

}  // namespace

// `nightmare` changes the colours and adds the living clip and the organicBeartrap; the shape,
// body and trigger are the same for both kinds.
BearTrap* dressBearTrap(Scene& s, GameObject* root, bool nightmare) {
    const Vec4 ironColour = nightmare ? Vec4(0.45f, 0.10f, 0.09f, 1) : Vec4(0.58f, 0.50f, 0.42f, 1);
    const Vec4 toothColour = nightmare ? Vec4(0.92f, 0.86f, 0.72f, 1) : Vec4(0.85f, 0.85f, 0.82f, 1);
    auto iron = Material::make("lit", ironColour);
    auto teeth = Material::make("lit", toothColour);
    // Worn steel catches what little light there is: the jaws read against the ground at night.
    iron->setColor("_EmissionColor", ironColour * 0.12f);
    teeth->setColor("_EmissionColor", toothColour * 0.2f);
    if (auto* r = root->getComponent<MeshRenderer>()) r->setEnabled(false);  // a stand-in box, if any

    GameObject* look = s.createObject("BearTrapModel", &root->transform());
    part(s, "springPlate", look, {0, 0.02f, 0}, {0.16f, 0.03f, 0.16f}, iron, "cylinder");
    part(s, "springBar", look, {0, 0.02f, 0}, {kJawWidth + 0.1f, 0.03f, 0.05f}, iron);
    for (float x : {-1.0f, 1.0f})
        part(s, "spring", look, {x * 0.45f, 0.03f, 0}, {0.12f, 0.05f, 0.12f}, iron, "cylinder");
    jaw(s, look, "jawL", 1, iron, teeth);
    jaw(s, look, "jawR", -1, iron, teeth);

    // The leg it holds once it has caught the player: boot and trouser, slanting back up toward his
    // hip behind the trap (the trap lies a step ahead of him, turned the way he faces).
    GameObject* leg = s.createObject("caughtLeg", &look->transform());
    auto cloth = Material::make("lit", {0.26f, 0.30f, 0.40f, 1});
    cloth->setColor("_EmissionColor", {0.05f, 0.06f, 0.08f, 1});
    auto leather = Material::make("lit", {0.34f, 0.22f, 0.13f, 1});
    leather->setColor("_EmissionColor", {0.06f, 0.04f, 0.02f, 1});
    part(s, "boot", leg, {0, 0.09f, 0.06f}, {0.17f, 0.16f, 0.34f}, leather);
    GameObject* shin = s.createObject("shin", &leg->transform());
    shin->transform().setLocalPosition({0, 0.12f, 0});
    // Turning by -31 about x leans the shin toward -z: the trouser's centre, 0.58 along it, ends
    // up 0.12 + 0.50 = 0.62 high and 0.30 behind the pivot.
    shin->transform().setLocalRotation(euler(-31, 0, 0));
    part(s, "trouser", shin, {0, 0.58f, 0}, {0.2f, 1.16f, 0.2f}, cloth, "cylinder");
    leg->setActive(false);

    auto* anim = root->getComponent<Animation>() ? root->getComponent<Animation>() : root->addComponent<Animation>();
    // The jaws lie on opposite sides of the hinge, so they need opposite signs to swing up
    // together. Clamping holds the last pose, so the trap stays shut after the 0.12 s.
    anim->addClip(ClipBuilder(std::string(kSnapClip), 0.12f)
                      .clampForever()
                      .rotation("BearTrapModel/jawL", {{0, {0, 0, 0}}, {0.12f, {-kShut, 0, 0}}})
                      .rotation("BearTrapModel/jawR", {{0, {0, 0, 0}}, {0.12f, {kShut, 0, 0}}}));
    // The first and last keys are the same flat pose, so the loop joins without a jump.
    if (nightmare) {
        // The living trap breathes: its jaws twitch half open and back.
        anim->addClip(ClipBuilder(std::string(kLiveClip), 1.6f)
                          .loop()
                          .rotation("BearTrapModel/jawL", {{0, {0, 0, 0}}, {0.8f, {-14, 0, 0}}, {1.6f, {0, 0, 0}}})
                          .rotation("BearTrapModel/jawR", {{0, {0, 0, 0}}, {0.8f, {14, 0, 0}}, {1.6f, {0, 0, 0}}}));
    }

    auto* src = root->addComponent<AudioSource>();
    src->setSpatialBlend(1);
    src->setMinDistance(2);
    src->setMaxDistance(30);

    Rigidbody* body = root->getComponent<Rigidbody>();
    // A body that is already there keeps its own mass and drag; these values are for a new one.
    if (!body) {
        body = root->addComponent<Rigidbody>();
        body->setMass(4);
        body->setAngularDrag(1);
    }
    if (!root->getComponent<BoxCollider>()) {
        auto* plate = root->addComponent<BoxCollider>();
        plate->setSize({0.8f, 0.08f, 0.8f});
        plate->setCenter({0, 0.04f, 0});
    }
    // What it feels: a low box over the jaws, reaching the feet of whoever steps in.
    GameObject* feel = s.createObject("BearTrapTrigger", &root->transform());
    feel->setLayer(kIgnoreRaycastLayer);
    auto* t = feel->addComponent<BoxCollider>();
    t->setIsTrigger(true);
    // Spans y -0.02 to 0.58, so it reaches slightly below the plate made above, whose underside is
    // at 0, and can overlap the floor the trap lies on.
    t->setSize({0.8f, 0.6f, 0.8f});
    t->setCenter({0, 0.28f, 0});

    auto* trap = root->addComponent<BearTrap>();
    trap->ObjectLjud = sounds::get("trap_snap");
    trap->BeartrapOnFloor = sounds::get("thud_heavy");
    trap->caughtLeg = leg;
    // With no such template in the scene, spawnObject stays as the component made it.
    if (const Prefab* marker = s.prefab(noise::kBrimlaMarkers.templateName)) trap->spawnObject = *marker;
    if (nightmare) root->addComponent<organicBeartrap>()->trap = root;
    return trap;
}

// The builder runs after this call has returned, so it captures `nightmare` by value. It starts
// from a bare object, so dressBearTrap adds the body and plate itself.
Prefab bearTrapTemplate(bool nightmare) {
    return Prefab{kTemplateName, [nightmare](Scene& s) {
                      Scene::BuildScope scope(s);
                      GameObject* o = s.createObject(kTemplateName);
                      dressBearTrap(s, o, nightmare);
                      return o;
                  }};
}

freezeTrap* buildFreezeTrap(Scene& s, GameObject* root) {
    if (auto* r = root->getComponent<MeshRenderer>()) r->setEnabled(false);
    root->setTag(freezeTrap::kTag);
    auto* body = root->getComponent<Rigidbody>() ? root->getComponent<Rigidbody>() : root->addComponent<Rigidbody>();
    // Unlike the bear trap's, this mass and the rotation lock are also set on a body that was
    // already there. The lock keeps the plate level as it falls.
    body->setMass(6);
    body->setFreezeRotation(true);
    if (!root->getComponent<BoxCollider>()) root->addComponent<BoxCollider>()->setSize({1.2f, 0.08f, 1.2f});
    GameObject* plate = part(s, "freezePlate", root, {0, 0, 0}, {1.2f, 0.08f, 1.2f}, Material::make("lit", {1, 1, 1, 1}));
    part(s, "freezeRim", root, {0, 0.01f, 0}, {1.3f, 0.06f, 1.3f}, Material::make("lit", {0.25f, 0.27f, 0.3f, 1}));

    GameObject* feel = s.createObject("freezeTrapTrigger", &root->transform());
    feel->setLayer(kIgnoreRaycastLayer);
    auto* t = feel->addComponent<BoxCollider>();
    t->setIsTrigger(true);
    // Spans y -0.1 to 0.7, while the plate's collider made above ends at -0.04, so the trigger
    // reaches 0.06 into whatever the plate rests on.
    t->setSize({1.2f, 0.8f, 1.2f});
    t->setCenter({0, 0.3f, 0});

    GameObject* steam = s.createObject("freezeSteam", &root->transform());
    // Tips the forward axis straight up, so the steam rises instead of blowing along the floor.
    steam->transform().setLocalRotation(euler(-90, 0, 0));
    auto* p = steam->addComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = true;
    p->startColor = {0.85f, 0.92f, 1.0f, 0.55f};
    p->colorOverLifetime = {{0, {1, 1, 1, 0.8f}}, {1, {1, 1, 1, 0}}};
    p->startSpeed = 1.6f;
    p->startLifetime = 1.4f;
    p->startSize = 0.35f;
    p->endSizeFactor = 3;
    // With a life of 1.4 s, 40 a second keeps about 56 puffs in the air at once.
    p->rateOverTime = 40;
    p->shapeRadius = 0.5f;
    p->coneAngle = 15;

    auto* src = root->addComponent<AudioSource>();
    src->setSpatialBlend(1);
    src->setMinDistance(2);
    src->setMaxDistance(30);

    auto* trap = root->addComponent<freezeTrap>();
    trap->steam = steam;
    trap->rend = plate;
    trap->red = plainImage("freezeTrapRed", {0.75f, 0.1f, 0.08f, 1});
    trap->green = plainImage("freezeTrapGreen", {0.15f, 0.7f, 0.25f, 1});
    trap->freezeSound = sounds::gadget("ice_freeze");
    if (const Prefab* marker = s.prefab(noise::kBrimlaMarkers.templateName)) trap->spawnObject = *marker;
    return trap;
}

}  // namespace moat::traps

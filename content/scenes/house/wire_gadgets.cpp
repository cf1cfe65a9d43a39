/*
 * Builds three gadgets into a house that already has their buttons, room and film: a pepper spray,
 * a stick of dynamite with a countdown, and a laser beam wired to a grenade. Each has its own
 * function, and wireGadgets runs them in turn. Things that come into play later, such as the puff,
 * its hiss, the charge and the blast, are built complete and switched off, and the game components
 * hold references to them. A gadget whose main object is not found is left out by itself, and the
 * others still go in.
 */
#include "content/scenes/house/wire_gadgets.h"

#include <string>

#include "content/assets/sounds/gadget_sounds.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/core/names.h"
#include "game/core/noise.h"
#include "game/run/bed_button.h"
#include "game/run/coffin_button.h"
#include "game/weapons/gadgets.h"
#include "game/world/car.h"
#include "game/world/traps_noise.h"

namespace moat::house {

namespace {

constexpr float kPuffs = 3;  // for the whole run

// The position is set after parenting and in world coordinates, so callers pass the same kind of
// point at any depth: the tripwire's rig and the beam beneath it are both given the one point.
GameObject* child(Scene& s, const char* name, GameObject* parent, Vec3 at) {
    GameObject* o = s.createObject(name, parent ? &parent->transform() : nullptr);
    o->transform().setPosition(at);
    return o;
}

// Fully positional sound, with its falloff set between 2 and 35 units. With onShow the clip starts
// as the object wakes, so a source on a switched-off object sounds when that object is shown.
AudioSource* sourceOn(GameObject* o, const char* clip, bool loop, float volume, bool onShow) {
    auto* a = o->addComponent<AudioSource>();
    a->setClip(sounds::gadget(clip));
    a->setLoop(loop);
    a->setVolume(volume);
    a->setSpatialBlend(1);
    a->setMinDistance(2);
    a->setMaxDistance(35);
    a->playOnAwake = onShow;
    return a;
}

// Her marker template, for a noise object's copy.
Prefab noiseTemplate(Scene& s, const char* name) {
    // The marker is copied by value and the name into a string, because the build function runs
    // later, when the caller's pointers may no longer hold. With no marker registered, the noise
    // object carries an empty Prefab.
    const Prefab* marker = s.prefab(noise::kBrimlaMarkers.templateName);
    const Prefab m = marker ? *marker : Prefab{};
    return Prefab{name, [m, name = std::string(name)](Scene& scene) {
                      GameObject* o = scene.createObject(name);
                      o->addComponent<trapNoise>()->spawnObject = m;
                      return o;
                  }};
}

void wireSpray(Scene& s, Wiring& w) {
    GameObject* gc = w.need(names::kGameController, "checkSpray");
    GameObject* button = w.need("sprayButton", "sprayButton");
    if (!gc || !button) return;
    auto* counter = gc->addComponent<checkSprayCounter>();
    counter->sprayCounter = kPuffs;
    counter->sprayEmptyText = w.need("sprayEmptyText", "sprayEmptyText");

    // The puff: an orange mist that the old woman, bending to look under the bed, gets in her eyes.
    GameObject* puff = child(s, "sprayParticle", nullptr, Vec3(0));
    // A particle flies about 3.15 units in its life (3.5 a second for 0.9 s), and about 81 are in
    // the air at once (90 a second for 0.9 s).
    auto* p = puff->addComponent<ParticleSystem>();
    p->startColor = {1.0f, 0.55f, 0.25f, 0.55f};
    p->colorOverLifetime = {{0, {1, 1, 1, 0.9f}}, {1, {1, 1, 1, 0}}};
    p->startSpeed = 3.5f;
    p->startLifetime = 0.9f;
    p->startSize = 0.12f;
    p->endSizeFactor = 6;
    p->rateOverTime = 90;
    p->coneAngle = 12;
    puff->addComponent<pepperCloud>();
    puff->setActive(false);
    GameObject* hiss = child(s, "spraySoundholder", puff, Vec3(0));
    sourceOn(hiss, "spray_hiss", true, 0.7f, true);
    // The hiss has a switch of its own besides its parent's, so the puff can be shown without
    // sound.
    hiss->setActive(false);

    auto* spray = button->addComponent<sprayPepper>();
    spray->spray = puff;
    spray->soundHolder = hiss;
    spray->btn1 = button->getComponent<Button>();
    // The controller is passed because it carries the checkSprayCounter added above, which holds
    // the puffs left.
    spray->checkSpray = gc;

    auto* under = gc->addComponent<sprayUnderBed>();
    // The beds are gathered once, here, so a bed button added after this call would be unknown to
    // the spray.
    for (bedButton* b : s.findComponents<bedButton>(true)) under->beds.push_back(b);
    under->atticBed = s.findComponent<bedButton4>(true);
    under->sprayButton = button;
    under->spray = puff;

    // The other hiding places put the spray away too.
    for (coffinButton* c : s.findComponents<coffinButton>(true)) {
        c->sprayButton = button;
        c->sprayParticle = puff;
        c->spraySoundholder = hiss;
    }
    // The car's button gets the puff and the hiss but, unlike the coffin's, no spray button.
    for (insideCarButton* c : s.findComponents<insideCarButton>(true)) {
        c->sprayParticle = puff;
        c->spraySoundholder = hiss;
    }
}

// In the car film the stick she holds over the roof counts down while it burns, beeping each second,
// and blows as the film's blast goes up (9.7 s after she raises it).
void wireDynamite(Wiring& w) {
    GameObject* stick = w.need("dynamite", "Dynamite");
    if (!stick) return;
    sourceOn(stick, "dynamite_pip", false, 0.9f, false);
    auto* t = stick->addComponent<dynamiteTimer>();
    t->startTime = 10.7f;
    t->pipLjud = sounds::gadget("dynamite_pip");
    t->Dynamite = w.need("dynamiteStick", "dynamiteStick");
    GameObject* film = w.need("GameOverSceneCarScene", "the car film");
    if (film)
        if (Transform* blast = film->transform().find("Explosion")) t->Explosion = &blast->gameObject();
    // Explosion is still empty if the film or its "Explosion" child was not found; the countdown
    // is then wired without the part that removes the stick. That part sits on the blast and
    // points back to the stick.
    if (GameObject* blast = t->Explosion.get()) {
        auto* gone = blast->addComponent<destroyDynamite>();
        gone->dynamite = stick;
        gone->timer = 3;
    }
}

// A laser tripwire inside the attic storeroom's door, on a grenade wired to it. Crossing the beam sets
// the grenade off: a click, the blast 0.6 s later (loose things thrown about, a bang she hears).
void wireTripwire(Scene& s, Wiring& w) {
    GameObject* room = w.need("A4", "the storeroom");
    if (!room) return;
    const float floorY = kAttic;
    // The beam runs 0.55 above the attic floor, and everything below is placed from this point:
    // the emitter 0.08 behind it, the grenade 0.35 under it, which is 0.2 above the floor.
    const Vec3 at{26.6f, floorY + 0.55f, 12.15f};
    GameObject* rig = child(s, "LaserTripwire", room, at);
    rig->transform().setRotation(lookRotation(vec3::forward));
    GameObject* box = child(s, "LaserEmitter", rig, at - Vec3(0, 0, 0.08f));
    box->transform().setLocalScale({0.14f, 0.1f, 0.12f});
    box->addComponent<MeshRenderer>(meshes::get("box"), Material::make("lit", {0.2f, 0.2f, 0.22f, 1}));
    GameObject* beam = child(s, "Laser", rig, at);
    auto* line = beam->addComponent<LineRenderer>();
    line->setWidth(0.015f);
    line->setColor({1.0f, 0.08f, 0.05f, 0.9f});
    // The count comes first so that points 0 and 1 exist to be set. The beam goes 11 units along
    // z, from 12.15 to 23.15.
    line->setPositionCount(2);
    line->setPosition(0, at);
    line->setPosition(1, at + vec3::forward * 11.0f);

    // The grenade taped under the emitter, and what it becomes.
    GameObject* grenade = child(s, "Handgranat", rig, at + Vec3(0, -0.35f, 0));
    grenade->transform().setLocalScale(Vec3(0.16f, 0.2f, 0.16f));
    grenade->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("lit", {0.22f, 0.3f, 0.16f, 1}));
    // A sibling of the grenade, not its child, so whatever the fuse does to the grenade as its
    // parent does not take the charge along.
    GameObject* charge = child(s, "GrenadeCharge", rig, at + Vec3(0, -0.35f, 0));
    auto* fuse = charge->addComponent<explodeHandgranat>();
    fuse->time = 0.6f;
    fuse->parent = grenade;
    fuse->brimlaHearSound = noiseTemplate(s, "GrenadeNoise");
    sourceOn(charge, "dynamite_pip", false, 0.8f, true);  // the click of the pin
    GameObject* blast = child(s, "GrenadeBlast", charge, at + Vec3(0, -0.35f, 0));
    blast->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("unlit", {1.0f, 0.6f, 0.2f, 1}));
    auto* flash = blast->addComponent<Light>();
    flash->color = {1.0f, 0.6f, 0.3f};
    flash->intensity = 5;
    flash->range = 14;
    sourceOn(blast, "explosion", false, 1.0f, true);
    blast->addComponent<explosionForce>();
    auto* boom = blast->addComponent<Animation>();
    // Swells from 0.3 to 2.5 in a quarter of a second, then shrinks to 0.01 by 1.6 s. Clamping
    // holds that last size, so the ball does not spring back to full size when the clip ends.
    boom->addClip(ClipBuilder("explode", 1.6f)
                      .clampForever()
                      .scale("", {{0, Vec3(0.3f)}, {0.25f, Vec3(2.5f)}, {1.6f, Vec3(0.01f)}})
                      .build());
    boom->defaultClip = "explode";
    boom->playAutomatically = true;
    blast->setActive(false);
    fuse->explosion = blast;
    // Switched off last, with the click and the fuse on it, so both wait until the charge is
    // shown.
    charge->setActive(false);

    auto* l = rig->addComponent<laser>();
    l->lr = line;
    l->Laser = beam;
    // The beam's components get the charge, not the blast: crossing the beam leads to the charge,
    // and its fuse leads on to the blast.
    l->Explosion = charge;
    auto* shot = rig->addComponent<LaserShot>();
    shot->lr = line;
    shot->Laser = beam;
    shot->Explosion = charge;
}

}  // namespace

void wireGadgets(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    Scene::BuildScope scope(s);
    wireSpray(s, w);
    wireDynamite(w);
    wireTripwire(s, w);
}

}  // namespace moat::house

/*
 * Swaps the house level's trap markers for working traps and hangs the player's side of them on
 * the game controller. wireTraps opens a build scope on the scene and runs four steps that share
 * one Wiring for lookups by name and otherwise pass nothing to each other. A missing detector or
 * controller ends its own step only. The marker prefab, the old woman's AI, the stone volume and
 * the day script are looked up once, here, so they must already be in place.
 */
#include "content/scenes/house/wire_traps.h"

#include <string>

#include "content/assets/sounds/gadget_sounds.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/traps.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/run/start_new_day.h"
#include "game/world/machinery.h"
#include "game/world/traps_bear.h"
#include "game/world/traps_freeze.h"
#include "game/world/traps_motion.h"
#include "game/world/traps_noise.h"

namespace moat::house {

namespace {

// Passes null through, so a lookup that found nothing can be handed straight in; the result is
// null too when the object carries no UIImage.
UIImage* imageOf(GameObject* o) { return o ? o->getComponent<UIImage>() : nullptr; }

// A stand-in shape of the level that marks where a trap lies: it steps aside for the trap itself.
Vec3 layIn(GameObject* standIn, float halfHeight) {
    standIn->setActive(false);
    return standIn->transform().position() - Vec3(0, halfHeight, 0);
}

void wireBearTraps(Scene& s, Wiring& w) {
    if (GameObject* her = w.need(names::kBrimlaParent, "the old woman")) {
        if (auto* ai = her->getComponent<EnemyAIBrimla>()) {
            ai->bearTrap = traps::bearTrapTemplate(false);
            ai->bearTrapNightmare = traps::bearTrapTemplate(true);
        }
    }
    // One template serves the three places, and a name that isn't found is skipped without
    // stopping the others.
    const Prefab laid = traps::bearTrapTemplate(false);
    for (const char* place : {"BT1", "BT2", "BT3"}) {
        if (GameObject* o = w.need(place, "a bear trap's place")) {
            GameObject* trap = s.instantiate(laid, layIn(o, 0.1f));
            // Laid, not dropped: it lies still from the start.
            if (auto* body = trap->getComponent<Rigidbody>()) body->setIsKinematic(true);
        }
    }
}

void wireFreezeTraps(Scene& s, Wiring& w) {
    // The cellar's vent keeps its grate; the plate lies on it. The garage's stands in a stand-in's place.
    struct Place {
        // The name is that of the new root object, not of the marker in the level; the point is
        // the floor under the trap, before the lift added below.
        const char* name;
        Vec3 at;
    };
    Vec3 vent(0), garage(0);
    if (GameObject* ft1 = w.need("FT1Grate", "the cellar's freeze trap")) vent = ft1->transform().position();
    if (GameObject* ft2 = w.need("FT2", "the garage's freeze trap")) garage = layIn(ft2, 0.04f);
    const Place places[] = {{"freezeTrap1", vent}, {"freezeTrap2", garage}};
    for (const Place& p : places) {
        GameObject* root = s.createObject(p.name);
        // Set just above the floor, it drops onto it and arms.
        root->transform().setPosition(p.at + Vec3(0, 0.25f, 0));
        traps::buildFreezeTrap(s, root);
    }
}

void wireDetector(Scene& s, Wiring& w) {
    GameObject* md = w.need("MD1", "the motion detector");
    if (!md) return;
    auto* d = md->addComponent<MotionDetector>();
    // Lamp and NoiceSP are looked up as children of the detector; a child that isn't there leaves
    // its field as it was.
    if (Transform* lamp = md->transform().find("Lamp")) {
        lamp->gameObject().setActive(true);
        d->Lamp = &lamp->gameObject();
    }
    if (Transform* sp = md->transform().find("NoiceSP")) d->NoiceSP = &sp->gameObject();
    // The lookup happens now and not when the noise is made, so the senses must have registered
    // the template first; otherwise the copy below is an empty Prefab.
    const Prefab* marker = s.prefab(noise::kBrimlaMarkers.templateName);
    const Prefab markerCopy = marker ? *marker : Prefab{};
    // The maker holds its own copy of the marker prefab, so it keeps no pointer into the scene's
    // store. Instantiating it yields a new object whose trapNoise carries that marker.
    d->NoiceObject = Prefab{"MotionDetectorNoise", [markerCopy](Scene& scene) {
                                GameObject* o = scene.createObject("MotionDetectorNoise");
                                o->addComponent<trapNoise>()->spawnObject = markerCopy;
                                return o;
                            }};
    // Fully positional: the alarm is at full strength within 3 units of the wall and fades with
    // distance up to 40.
    auto* src = md->addComponent<AudioSource>();
    src->setSpatialBlend(1);
    src->setMinDistance(3);
    src->setMaxDistance(40);
    d->alarmLjud = sounds::gadget("alarm_beep");
    // A stone that strikes it (the slingshot's volume on the detector) also silences it: a broken detector
    // stops its alarm and never sounds again.
    if (Transform* t = md->transform().find("Dec/stoneHitCall")) {
        if (auto* hit = t->gameObject().getComponent<stoneHitCall>()) {
            Ref<MotionDetector> detector = d;
            // The capture moves the old call out before the new one is assigned, so what was
            // hooked up earlier still runs, and runs first. The Ref is tested at the hit because
            // the detector may be gone by then.
            hit->call = [detector, breaks = std::move(hit->call)] {
                if (breaks) breaks();
                if (MotionDetector* m = detector.get()) m->hitByStone();
            };
        }
    }
}

// The player's side, on the game controller.
void wirePlayerSide(Wiring& w) {
    GameObject* gc = w.need(names::kGameController, "the game controller");
    if (!gc) return;
    GameObject* player = w.need(names::kPlayer, "player");
    GameObject* joystick = w.need(names::kJoystick, "joystick");
    GameObject* crouch = w.need("PlayerHukarSigButton", "crouchButton");

    // Both kinds of trap screen sit on the controller, not on the player; fields whose object
    // isn't found simply receive null.
    auto* blood = gc->addComponent<playerInBeartrap>();
    blood->bloodScreen = imageOf(w.need("bloodScreen", "bloodScreen"));
    blood->bloodScreenTexture = w.need("bloodScreenTexture", "bloodScreenTexture");
    blood->lockpickButtonHolder = w.need(names::kLockpickButtonHolder, "lockpickButtonHolder");

    auto* see = gc->addComponent<seeBearTrap>();
    GameObject* button = w.need("beartrapButton", "button");
    see->button = imageOf(button);
    see->buttonParts = w.need("removeBarBackground", "buttonParts");
    see->removeBar = imageOf(w.need("removeBar", "removeBar"));
    see->SeeRay = w.need(names::kSeeRay, "SeeRay");
    see->player = player;
    see->joystick = joystick;
    see->joystickReset = joystick;
    see->crouchButton = crouch;
    see->gameController = gc;
    see->removeBeartrapSound = sounds::gadget("trap_release");
    // Other wiring may already have given the controller a source. That one is kept with its
    // settings, and only a newly added one is made flat.
    if (!gc->getComponent<AudioSource>()) gc->addComponent<AudioSource>()->setSpatialBlend(0);
    // Each day gives the player the button back with his other controls.
    if (auto* days = gc->getComponent<StartNewDay>(); days && !days->beartrapButton) days->beartrapButton = button;
    if (button) {
        // The ray script and the hold script need each other: the button gets the bar and the
        // controller, and the ray script gets the button back. Without a button the pair is left
        // unlinked.
        auto* hold = button->addComponent<removeBeartrap>();
        hold->removeBar = see->removeBar;
        hold->rayHolder = gc;
        see->releaseButton = hold;
    }

    auto* ice = gc->addComponent<PlayerFreeze>();
    ice->FreezeScreen = imageOf(w.need("FreezeScreen", "FreezeScreen"));
    ice->FreezeScreenTexture = w.need("FreezeScreenTexture", "FreezeScreenTexture");
    ice->Brimla = w.need(names::kBrimlaParent, "Brimla");
    ice->footstepScriptHolder = w.need(names::kMainCamera, "footstepScriptHolder");
    ice->player = player;
    ice->BrimlaEye = w.need(names::kBrimlaEyes, "BrimlaEye");
    ice->crawlButtonParent = w.need("playerHukaKnappParent", "crawlButtonParent");
    ice->joystick = joystick;
    ice->allBedButtons = w.need("allBedButtons", "allBedButtons");
    // The door and pick-up rays live with their buttons' holders: frozen, he can use neither.
    ice->doorRay = w.need("DoorHolder", "doorRay");
    ice->pickUpRay = w.need("PickUpHolder", "pickUpRay");
    ice->crouchButton = crouch;
    ice->iceBreakSoundHolder = w.need("iceBreakSoundHolder", "iceBreakSoundHolder");
}

}  // namespace

// The scope is declared after the Wiring, so it closes first on return, once all four steps have
// run.
void wireTraps(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    Scene::BuildScope scope(s);
    wireBearTraps(s, w);
    wireFreezeTraps(s, w);
    wireDetector(s, w);
    wirePlayerSide(w);
}

}  // namespace moat::house

// The old woman's senses and the noise sources of the house, attached by name to what the areas, the
// player rig and her character built.
#include "content/scenes/house/wire_senses.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/noise_sources.h"
#include "game/enemies/player_near.h"

namespace moat::house {

namespace {

// A marker is an empty point tagged "noiseobject": her AI runs to it, and her patrol choice and the end
// of the day sweep every one away by the tag. No timer of its own: a marker far from her would be gone
// before she got there.
Prefab markerTemplate(std::string_view name) {
    return {std::string(name), [](Scene& s) {
                GameObject* o = s.createObject("marker");
                o->setTag(std::string(noise::kMarkerTag));
                return o;
            }};
}

const Prefab& ensureTemplate(Scene& s, std::string_view name) {
    if (!s.prefab(name)) s.addPrefab(markerTemplate(name));
    return *s.prefab(name);
}

AudioSource* sourceOn(GameObject* o, float minDistance, float maxDistance) {
    auto* a = o->getComponent<AudioSource>();
    if (!a) a = o->addComponent<AudioSource>();
    a->setSpatialBlend(1.0f);
    a->setMinDistance(minDistance);
    a->setMaxDistance(maxDistance);
    return a;
}

// A falling thing hears the floor through a trigger a little larger than its solid shape, and falls as
// a body of its own.
void makeFaller(GameObject* o, Vec3 size, float mass) {
    auto* hear = o->addComponent<BoxCollider>();
    hear->setSize(size);
    hear->setIsTrigger(true);
    if (!o->getComponent<Rigidbody>()) o->addComponent<Rigidbody>()->setMass(mass);
}

}  // namespace

void wireSenses(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    const Prefab& marker = ensureTemplate(s, noise::kBrimlaMarkers.templateName);
    ensureTemplate(s, noise::kGranpaMarkers.templateName);
    GameObject* brimla = w.need(noise::kBrimlaParent, noise::kBrimlaParent);

    // Her eyes: the three sight spheres of the player; the front door as the watched door, which is
    // never locked, so she sees from the first day.
    if (GameObject* eyes = w.need("BrimlaEyes", "eyes")) {
        auto* eye = eyes->addComponent<EnemyEye>();
        eye->myTransform = eyes;
        eye->target = w.need("PlayerSightC", "target");
        eye->targetR = w.need("PlayerSightR", "targetR");
        eye->targetL = w.need("PlayerSightL", "targetL");
        eye->brimla = brimla;
        eye->cellardoor = w.need("door1", "cellardoor");
    }
    if (GameObject* nearVolume = w.need("PlayerNearBrimla", "nearVolume")) nearVolume->addComponent<PlayerNearBrimla>()->Brimla = brimla;

    // The creaking boards.
    if (GameObject* boards = w.need("KnarrGolv", "boards")) {
        for (Transform* t : boards->transform().children()) {
            GameObject* board = &t->gameObject();
            sourceOn(board, 3.0f, 30.0f);
            auto* creak = board->addComponent<BrimlaHear>();
            creak->Brimla = brimla;
            creak->spawnObject = marker;
            creak->PlayerLjud = sounds::get("door_creak");
        }
    }

    // The hidden noise objects that the piano and the toilet show: they drop the little way to the
    // floor and alarm.
    for (const char* name : {"BrimlaHearPianoSound", "BrimlaHearSound"}) {
        if (GameObject* o = w.need(name, name)) {
            makeFaller(o, {0.4f, 0.4f, 0.4f}, 0.5f);
            auto* n = o->addComponent<noiceObjectBrimlaGranpa>();
            n->Brimla = brimla;
            n->spawnObject = marker;
        }
    }

    // The kitchen plates: they crash once when pushed off the counter. Their trigger is a child, so
    // that putting it away leaves the plates lying there.
    if (GameObject* plates = w.need("Plates", "plates")) {
        if (!plates->getComponent<Rigidbody>()) plates->addComponent<Rigidbody>()->setMass(1.0f);
        GameObject* trig = s.createObject("PlatesTrigger", &plates->transform());
        trig->setLayer(2);
        auto* hear = trig->addComponent<BoxCollider>();
        hear->setSize({0.8f, 0.3f, 0.8f});
        hear->setCenter({0, 0.1f, 0});
        hear->setIsTrigger(true);
        sourceOn(trig, 3.0f, 35.0f);
        auto* m = trig->addComponent<MakeNoiceAndDestroys>();
        m->Brimla = brimla;
        m->spawnObject = marker;
        m->ParentObject = plates;
        m->trigger = trig;
        m->ObjectLjud = sounds::get("crash_pottery");
    }

    // The baby doll calls her every time it lands.
    if (GameObject* doll = w.need("BabyDoll", "doll")) {
        makeFaller(doll, {0.4f, 0.6f, 0.34f}, 0.5f);
        auto* b = doll->addComponent<babyCallBrimla>();
        b->Brimla = brimla;
        b->spawnObject = marker;
        b->ParentObject = doll;
    }
}

}  // namespace moat::house

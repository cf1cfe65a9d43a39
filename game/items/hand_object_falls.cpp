#include "game/items/hand_object_falls.h"

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/noise.h"

namespace moat {

void HandObjectFalls::start() {
    // The old woman is hidden for the first seconds of a day; the look-up sees hidden objects, and
    // the alarm looks again if she is not there yet.
    noise::findBrimla(engine(), Brimla);
    resetPoint = scene().find("ObjectResetPoint");
    vallgravSpawn = scene().find("ObjectSpawnpointVallgrav");
}

void HandObjectFalls::fixedUpdate() {
    if (!m_landed) return;
    m_landed = false;
    if (noSound) return;
    play(ObjectLjud);
    if (!noicePlayed) alarm();
}

void HandObjectFalls::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.compareTag("matta")) noSound = true;
    // Heard once the step's other touches are in: a rug lies on a floor, and an item landing on it
    // meets both in the same step, in no particular order. The rug must win.
    if (o.compareTag("floor")) m_landed = true;
    if (o.name() == "Water") {
        play(waterSplash);
        noSound = true;
    }
    if (o.compareTag("resetfloor")) moveTo(resetPoint);
    if (o.compareTag("vallgrav")) moveTo(vallgravSpawn);
    if (o.compareTag("soundNoBrimla") || o.compareTag("tak")) play(ObjectLjud);
}

void HandObjectFalls::alarm() {
    noise::alertBrimla(engine(), Brimla, noise::kFullSet);
    // The marker where the item lies; a marker already there is renamed and left standing.
    noise::placeMarker(engine(), spawnObject, transform().position(), transform().rotation(), noise::Procedure::M3);
    trace().emit(TraceCat::Game, [&] {
        const Vec3 p = transform().position();
        return TraceData()
            .field("event", "itemLanded")
            .field("object", ParentObject ? ParentObject->name() : gameObject().name())
            .field("x", double(p.x))
            .field("y", double(p.y))
            .field("z", double(p.z));
    });
}

void HandObjectFalls::moveTo(const Ref<GameObject>& point) {
    GameObject* target = point.get();
    GameObject* item = ParentObject ? ParentObject.get() : &gameObject();
    if (!target) return;
    if (auto* rb = item->getComponent<Rigidbody>()) {
        // It comes back at rest: the speed of a fall out of the level would carry it through the floor.
        rb->movePosition(target->transform().position());
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    } else {
        item->transform().setPosition(target->transform().position());
    }
}

void HandObjectFalls::play(const AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* src = getComponent<AudioSource>()) src->playOneShot(clip);
}

}  // namespace moat

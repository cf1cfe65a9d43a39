#include "game/enemies/noise_sources.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"

namespace moat {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

bool taggedAny(const Collider& c, std::initializer_list<std::string_view> tags) {
    for (std::string_view t : tags)
        if (c.gameObject().compareTag(t)) return true;
    return false;
}

void playOnce(const Behaviour& b, const AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* src = b.getComponent<AudioSource>()) src->playOneShot(clip);
}

// A landed thing lies still: its solid collider goes (a trigger is what hears the floor, so it stays)
// and its body stops being moved by physics.
void stopBody(GameObject* o) {
    if (!o) return;
    for (Collider* c : o->getComponents<Collider>()) {
        if (!c->isTrigger()) {
            c->setEnabled(false);
            break;
        }
    }
    if (auto* body = o->getComponent<Rigidbody>()) body->setIsKinematic(true);
}

void findHer(Behaviour& b, Ref<GameObject>& brimla) {
    if (!brimla) brimla = b.scene().find(noise::kBrimlaParent);
}

void traceSource(Behaviour& b, const char* kind) {
    b.trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "noise").field("source", kind).field("object", b.gameObject().name());
    });
}

}  // namespace

// ---- BrimlaHear -------------------------------------------------------------------------------------

void BrimlaHear::start() { findHer(*this, Brimla); }

void BrimlaHear::onTriggerEnter(Collider& other) {
    if (KnarrOK || !other.gameObject().compareTag("Player")) return;
    KnarrOK = true;
    traceSource(*this, "BrimlaHear");
    playOnce(*this, PlayerLjud);
    // Her watchdog and her search clock are left alone by a creak.
    noise::alertBrimla(engine(), Brimla, noise::kBrimlaHearObject | noise::kStartTimerSearch | noise::kBrimlaSearching,
                       "BrimlaHear");
    noise::placeMarker(engine(), spawnObject, transform().position(), transform().rotation(), noise::kRenameOnly);
    // A timer rather than a sequence: a board hidden while it re-arms (the boards are put away on Easy)
    // must not stay silent for good when it is shown again.
    invoke("KnarrOK", kRearm, [this] { KnarrOK = false; });
}

// ---- noiceObjectBrimlaGranpa ------------------------------------------------------------------------

void noiceObjectBrimlaGranpa::start() { findHer(*this, Brimla); }

void noiceObjectBrimlaGranpa::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("floor")) return;
    traceSource(*this, "noiceObjectBrimlaGranpa");
    noise::alertBrimla(engine(), Brimla, noise::kFullSet, "noiceObjectBrimlaGranpa");
    startSequence(landed(), "noiceObjectBrimlaGranpa");
}

Sequence noiceObjectBrimlaGranpa::landed() {
    co_await noise::markerSequence(engine(), spawnObject, transform().position(), transform().rotation(),
                                   noise::kContract);
    stopBody(&gameObject());
    scene().destroy(&gameObject(), kLife);
}

// ---- NoiceObjectGranpa ------------------------------------------------------------------------------

void NoiceObjectGranpa::start() {
    if (!Granpa) Granpa = scene().find(noise::kGranpaParent);
}

void NoiceObjectGranpa::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("golv")) return;
    traceSource(*this, "NoiceObjectGranpa");
    noise::alertGranpa(engine(), Granpa, noise::kFullSet, "NoiceObjectGranpa");
    startSequence(landed(), "NoiceObjectGranpa");
}

Sequence NoiceObjectGranpa::landed() {
    const bool replaces = scene().find(noise::kGranpaMarkers.current) != nullptr;
    co_await noise::markerSequence(engine(), spawnObject, transform().position(), transform().rotation(),
                                   noise::kContract, noise::kGranpaMarkers);
    if (!replaces) scene().destroy(&gameObject(), kLife);
}

// ---- MakeNoiceAndDestroys ---------------------------------------------------------------------------

void MakeNoiceAndDestroys::start() { findHer(*this, Brimla); }

void MakeNoiceAndDestroys::onTriggerEnter(Collider& other) {
    if (noicePlayed || !taggedAny(other, {"golv", "concrete", "balkong"})) return;
    noicePlayed = true;
    traceSource(*this, "MakeNoiceAndDestroys");
    playOnce(*this, ObjectLjud);
    // With the old man hunting alone there is nobody to tell, but the marker is still left.
    if (stored::read(prefs(), stored::brimlagrampsboth) != stored::OnlyOldMan) {
        noise::alertBrimla(engine(), Brimla,
                           noise::kBrimlaHearObject | noise::kStartTimerSearch | noise::kResetSafeTimer |
                               noise::kTimerSearch,
                           "MakeNoiceAndDestroys");
    }
    startSequence(noise::markerSequence(engine(), spawnObject, transform().position(), transform().rotation(),
                                        noise::kContract),
                  "MakeNoiceAndDestroys.marker");
    stopBody(ParentObject.get());
    startSequence(putTriggerAway(), "MakeNoiceAndDestroys");
}

Sequence MakeNoiceAndDestroys::putTriggerAway() {
    co_await wait(kTriggerLife);
    if (GameObject* t = trigger.get()) t->setActive(false);
}

// ---- babyCallBrimla ---------------------------------------------------------------------------------

void babyCallBrimla::start() { findHer(*this, Brimla); }

void babyCallBrimla::onTriggerEnter(Collider& other) {
    if (!taggedAny(other, {"golv", "balkong"})) return;
    traceSource(*this, "babyCallBrimla");
    noise::alertBrimla(engine(), Brimla, noise::kFullSet, "babyCallBrimla");
    startSequence(noise::markerSequence(engine(), spawnObject, transform().position(), transform().rotation(),
                                        noise::kAlwaysCreate),
                  "babyCallBrimla.marker");
    startSequence(renameParent(), "babyCallBrimla");
}

Sequence babyCallBrimla::renameParent() {
    co_await wait(kRename);
    GameObject* p = ParentObject.get();
    if (!p) co_return;
    // Once: the toy lands again and again, and a name that grew at every landing would no longer be
    // the name of a dropped copy.
    const std::string& n = p->name();
    if (n.size() >= kCloneSuffix.size() && n.compare(n.size() - kCloneSuffix.size(), kCloneSuffix.size(), kCloneSuffix) == 0)
        co_return;
    p->setName(n + std::string(kCloneSuffix));
}

// ---- destroyTempNav ---------------------------------------------------------------------------------

void destroyTempNav::start() { scene().destroy(&gameObject(), kLife); }

}  // namespace moat

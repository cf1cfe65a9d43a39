/*
 * Turns a noise into two effects: a marker placed in the scene and changed flags on whoever
 * listens. Markers are tracked by object name alone, so the state shared between calls is the
 * scene itself: placeMarker looks up the current and old names, and the procedure decides what to
 * rename, destroy or create. markerSequence wraps that step and adds the delayed clean-up some
 * procedures ask for. The alert functions are independent of the markers and write straight
 * through the listener's pointers.
 */
#include "game/core/noise.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"

namespace moat::noise {

namespace {

const char* procedureName(Procedure p) {
    switch (p) {
        case Procedure::M1: return "M1";
        case Procedure::M2: return "M2";
        case Procedure::M3: return "M3";
        case Procedure::M4: return "M4";
    }
    return "?";
}

// Whether a procedure has the old markers destroyed kOldMarkerLife after a rename.
bool destroysRenamedLater(Procedure p) { return p == Procedure::M1 || p == Procedure::M2; }

}  // namespace

int destroyOldMarkers(Engine& engine, const MarkerNames& names) {
    Scene& scene = engine.scene();
    // findAll hands back a copy, so destroying while walking it is safe; queued objects are not listed.
    const auto olds = scene.findAll(names.old);
    for (GameObject* o : olds) scene.destroy(o);
    return static_cast<int>(olds.size());
}

MarkerStep placeMarker(Engine& engine, const Prefab& spawnObject, const Vec3& position, const Quat& rotation,
                       Procedure procedure, const MarkerNames& names) {
    Scene& scene = engine.scene();
    MarkerStep step;
    auto create = [&] { step.created = scene.instantiate(spawnObject, position, rotation); };

    // The current name is tested first, so an old marker standing beside a current one does not
    // stop a new copy being made.
    if (GameObject* current = scene.find(names.current)) {
        // Every procedure replaces a current marker the same way; they differ in what becomes of it.
        current->setName(std::string(names.old));
        // The rename comes before the copy, so the outgoing marker no longer answers to the
        // current name when the new one appears.
        step.renamed = true;
        create();
        if (destroysRenamedLater(procedure)) {
            step.destroyOldLater = true;
            scene.destroy(current, kOldMarkerLife);
        }
    } else if (scene.find(names.old)) {
        switch (procedure) {
            case Procedure::M1:
                destroyOldMarkers(engine, names);
                step.destroyedOld = true;
                create();
                break;
            case Procedure::M2:
            case Procedure::M4:
                // Nothing is created here, so the noise leaves no marker; the next one finds
                // neither name and creates again.
                destroyOldMarkers(engine, names);
                step.destroyedOld = true;
                break;
            case Procedure::M3: break;
        }
    } else {
        create();
    }

    engine.trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "noise-marker")
            .field("procedure", procedureName(procedure))
            .field("marker", names.current)
            .field("created", step.created != nullptr)
            .field("renamed", step.renamed)
            .field("destroyedOld", step.destroyedOld)
            .field("x", static_cast<double>(position.x))
            .field("y", static_cast<double>(position.y))
            .field("z", static_cast<double>(position.z));
    });
    return step;
}

// Template, position and names are taken by value because the coroutine still uses its parameters
// after the wait; the engine is a reference and must outlive it.
Sequence markerSequence(Engine& engine, Prefab spawnObject, Vec3 position, Quat rotation, Procedure procedure,
                        MarkerNames names) {
    const MarkerStep step = placeMarker(engine, spawnObject, position, rotation, procedure, names);
    if (!step.destroyOldLater) co_return;
    co_await wait(kOldMarkerLife);
    // The sweep goes by name, so it also takes markers renamed during the wait: one renamed 0.3 s
    // in goes after 0.2 s, not 0.5.
    destroyOldMarkers(engine, names);
}

void alert(const Hearing& h, unsigned flags) {
    // Only brimlaHearObject is guaranteed by this test, so each other pointer is checked before
    // its write.
    if (!h) return;
    if (flags & kBrimlaHearObject) *h.brimlaHearObject = true;
    if ((flags & kStartTimerSearch) && h.startTimerSearch) *h.startTimerSearch = false;
    if ((flags & kBrimlaSearching) && h.BrimlaSearching) *h.BrimlaSearching = false;
    if ((flags & kResetSafeTimer) && h.resetSafeTimer) *h.resetSafeTimer = false;
    if ((flags & kTimerSearch) && h.timerSearch) *h.timerSearch = 0;
}

void alert(Engine& engine, const Hearing& h, unsigned flags, std::string_view source) {
    alert(h, flags);
    engine.trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "noise-alert")
            .field("source", source)
            .field("heard", static_cast<bool>(h))
            .field("flags", static_cast<int>(flags));
    });
}

}  // namespace moat::noise

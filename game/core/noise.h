#pragma once
// How a noise reaches the old people. Nothing is simulated acoustically: whatever makes a noise sets
// the listener's hearing flags directly and leaves a noise marker (a copy of the marker template) at
// the spot; her AI then runs to the marker, searches and goes back to patrolling.
//
// Markers are found by NAME, never by reference: the current one is "TempNavObjects(Clone)", one that
// is being replaced is renamed "TempNavObjects(Clone)Old" until it goes. Every noise source in the game
// calls placeMarker/markerSequence and alert below, so the rules live here once.
//
// Readers must treat a marker as something that can vanish at any moment (a later noise, a patrol
// choice, the end of the day or the marker's own timer destroy it): hold a Ref, never a pointer.
#include <cstdint>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/names.h"

namespace moat {

class Engine;
class GameObject;
class Scene;
struct Prefab;
class EnemyAIBrimla;
class EnemyAIGrandpa;

namespace noise {

// Objects the sources look up by name.
inline constexpr std::string_view kBrimlaParent = names::kBrimlaParent;
inline constexpr std::string_view kGranpaParent = names::kGranpaParent;
// The tag every marker carries; her patrol choice and the end of the day destroy all of them.
inline constexpr std::string_view kMarkerTag = "noiseobject";
// How long a replaced marker stands under its old name.
inline constexpr double kOldMarkerLife = 0.5;

struct MarkerNames {
    std::string_view templateName;  // the template, registered with the scene under this name
    std::string_view current;       // a fresh copy
    std::string_view old;           // a copy being replaced
};
inline constexpr MarkerNames kBrimlaMarkers{"TempNavObjects", "TempNavObjects(Clone)", "TempNavObjects(Clone)Old"};
inline constexpr MarkerNames kGranpaMarkers{"TempNavObjectsGranpa", "TempNavObjectsGranpa(Clone)",
                                            "TempNavObjectsGranpa(Clone)Old"};

// Which markers a noise leaves. "current" means an object named names.current exists, "old" one
// named names.old.
enum class Procedure : uint8_t {
    // current: rename it old, create a new one, destroy the old ones 0.5 s later;
    // otherwise: destroy any old one and create a new one. (Always creates.)
    M1,
    // current: as M1; only old: destroy it and create none; neither: create one.
    M2,
    // current: rename it old (left standing) and create one; only old: nothing; neither: create one.
    M3,
    // current: rename it old (left standing) and create one; only old: destroy it and create none;
    // neither: create one.
    M4,
};
inline constexpr Procedure kContract = Procedure::M2;      // the usual landing noise
inline constexpr Procedure kAlwaysCreate = Procedure::M1;  // the calling toy, dropped-item props
inline constexpr Procedure kRenameOnly = Procedure::M4;    // creaking boards, traps, the bell

// What the immediate part of a procedure did.
struct MarkerStep {
    GameObject* created = nullptr;  // the new "(Clone)" marker, or null
    bool renamed = false;           // the current marker took the old name
    bool destroyedOld = false;      // old markers were destroyed at once
    bool destroyOldLater = false;   // the procedure asks for the old ones to go kOldMarkerLife later
};

// The immediate part of a procedure: renames, destroys and the new copy of `spawnObject` at
// (position, rotation). A marker renamed here is also queued to be destroyed kOldMarkerLife later by
// reference, whenever the procedure asks for that, so it goes even if the source itself is destroyed
// first. An empty template creates nothing (a scene without one still alerts).
MarkerStep placeMarker(Engine& engine, const Prefab& spawnObject, const Vec3& position, const Quat& rotation,
                       Procedure procedure, const MarkerNames& names = kBrimlaMarkers);

// Destroys every object named names.old (there can be several); returns how many.
int destroyOldMarkers(Engine& engine, const MarkerNames& names = kBrimlaMarkers);

// The whole procedure, for a source to co_await: placeMarker, then, where the procedure asks for it,
// a wait of kOldMarkerLife and the destruction by name of every old marker. The source's later steps
// (kinematic, self-destroy) come after it, as they must.
Sequence markerSequence(Engine& engine, Prefab spawnObject, Vec3 position, Quat rotation, Procedure procedure,
                        MarkerNames names = kBrimlaMarkers);

// Hearing flags a source writes. Each bit names the field it writes.
enum Flag : unsigned {
    kBrimlaHearObject = 1u << 0,  // brimlaHearObject := true (a noise is pending)
    kStartTimerSearch = 1u << 1,  // startTimerSearch := false (cancel a running search)
    kBrimlaSearching = 1u << 2,   // BrimlaSearching := false (cancel a running search)
    kResetSafeTimer = 1u << 3,    // resetSafeTimer := false (the watchdog resets once for this noise)
    kTimerSearch = 1u << 4,       // timerSearch := 0 (the search clock restarts)
};
inline constexpr unsigned kFullSet = kBrimlaHearObject | kStartTimerSearch | kBrimlaSearching | kResetSafeTimer |
                                     kTimerSearch;
inline constexpr unsigned kWithoutResetSafeTimer = kFullSet & ~kResetSafeTimer;
inline constexpr unsigned kWithoutBrimlaSearching = kFullSet & ~kBrimlaSearching;

// The listener's side of the contract: the five fields, wherever they live.
struct Hearing {
    bool* brimlaHearObject = nullptr;
    bool* startTimerSearch = nullptr;
    bool* BrimlaSearching = nullptr;
    bool* resetSafeTimer = nullptr;
    float* timerSearch = nullptr;
    explicit operator bool() const { return brimlaHearObject != nullptr; }
};
Hearing hearingOf(EnemyAIBrimla& ai);

// Writes the chosen flags; a Hearing without fields (no listener) writes nothing.
void alert(const Hearing& hearing, unsigned flags);
// The same, with a trace line (category game) naming the source.
void alert(Engine& engine, const Hearing& hearing, unsigned flags, std::string_view source);

// Her AI on "BrimlaParent", hidden or not; null when she is not in the scene. `cache` is kept and
// looked up again whenever it reads null, so a source that started before she was built, or that
// outlived her, still finds her at the moment of the noise.
EnemyAIBrimla* findBrimla(Engine& engine, Ref<GameObject>& cache);

// alert() on her, found through findBrimla, with a trace line naming `source`; false when she is not
// there.
bool alertBrimla(Engine& engine, Ref<GameObject>& cache, unsigned flags, std::string_view source = {});

// The same for the old man on "GranpaParent": his fields carry the names hers do.
Hearing hearingOf(EnemyAIGrandpa& ai);
EnemyAIGrandpa* findGranpa(Engine& engine, Ref<GameObject>& cache);
bool alertGranpa(Engine& engine, Ref<GameObject>& cache, unsigned flags, std::string_view source = {});

}  // namespace noise
}  // namespace moat

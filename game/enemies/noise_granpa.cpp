// The noise contract bound to the old man's own fields.
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_grandpa.h"

namespace moat::noise {

// The result holds pointers into his own fields, in the same order as hers, so it is good only
// while he exists.
Hearing hearingOf(EnemyAIGrandpa& ai) {
    return {&ai.brimlaHearObject, &ai.startTimerSearch, &ai.BrimlaSearching, &ai.resetSafeTimer, &ai.timerSearch};
}

EnemyAIGrandpa* findGranpa(Engine& engine, Ref<GameObject>& cache) {
    if (!cache) cache = engine.scene().find(kGranpaParent);
    GameObject* o = cache.get();
    return o ? o->getComponent<EnemyAIGrandpa>() : nullptr;
}

bool alertGranpa(Engine& engine, Ref<GameObject>& cache, unsigned flags, std::string_view source) {
    EnemyAIGrandpa* him = findGranpa(engine, cache);
    // With no old man found, alert still runs, on an empty Hearing, and the caller learns of it
    // from the false returned below.
    alert(engine, him ? hearingOf(*him) : Hearing{}, flags, source);
    return him != nullptr;
}

}  // namespace moat::noise

// The noise contract bound to the old woman's own fields (kept apart from the marker procedures, so
// that a marker can be placed in a build without her).
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"

namespace moat::noise {

Hearing hearingOf(EnemyAIBrimla& ai) {
    return {&ai.brimlaHearObject, &ai.startTimerSearch, &ai.BrimlaSearching, &ai.resetSafeTimer, &ai.timerSearch};
}

EnemyAIBrimla* findBrimla(Engine& engine, Ref<GameObject>& cache) {
    if (!cache) cache = engine.scene().find(kBrimlaParent);
    GameObject* o = cache.get();
    return o ? o->getComponent<EnemyAIBrimla>() : nullptr;
}

bool alertBrimla(Engine& engine, Ref<GameObject>& cache, unsigned flags, std::string_view source) {
    EnemyAIBrimla* her = findBrimla(engine, cache);
    alert(engine, her ? hearingOf(*her) : Hearing{}, flags, source);
    return her != nullptr;
}

}  // namespace moat::noise

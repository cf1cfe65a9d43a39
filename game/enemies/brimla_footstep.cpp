/*
 * Plays one random footstep clip for each "step" event of the walk animation. The surface flags
 * are set from outside, by EnemyAIBrimla::ground.
 */
#include "game/enemies/brimla_footstep.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "game/core/stored_settings.h"

namespace moat {

void BrimlaFootstep::start() {
    if (auto* a = gameObject().getComponent<Animation>()) a->addEventHandler(this, "step", [this] { step(); });
}

void BrimlaFootstep::step() {
    // Practice, or the old man alone: she walks on unseen and unheard.
    if (stored::read(prefs(), stored::DifficultyData) == stored::Practice ||
        stored::read(prefs(), stored::brimlagrampsboth) == stored::OnlyOldMan)
        return;
    // Gravel wins over water if both flags are set, and walkFloor is not consulted: the floor list
    // is what remains when neither is.
    const std::vector<AudioClipPtr>& list = walkGrus ? footstepGrusBrimla : walkWater ? footstepWaterBrimla : footstepBrimla;
    if (list.empty()) return;
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    source->playOneShot(list[static_cast<size_t>(random().range(0, static_cast<int>(list.size()) - 1))], 1.0f);
}

}  // namespace moat

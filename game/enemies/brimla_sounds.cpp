/*
 * Plays a random clip from one of two lists; an empty list or a missing AudioSource means silence,
 * and a new clip replaces the one set on the source before.
 */
#include "game/enemies/brimla_sounds.h"

#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

void BrimlaSounds::startBrimlaSound() { playFrom(Talk); }

void BrimlaSounds::brimlaSkrattar() { playFrom(See); }

void BrimlaSounds::playFrom(const std::vector<AudioClipPtr>& list) {
    if (list.empty()) return;
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    source->setClip(list[static_cast<size_t>(random().range(0, static_cast<int>(list.size()) - 1))]);
    source->play();
}

}  // namespace moat

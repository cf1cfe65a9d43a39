#pragma once
// Her voice: a muttered line when a search ends (Talk) and a laugh when she spots the player (See),
// each a random clip of its list set on the object's own source and played.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace moat {

class BrimlaSounds : public Behaviour {
public:
    std::vector<AudioClipPtr> Talk;
    std::vector<AudioClipPtr> See;

    void startBrimlaSound();
    void brimlaSkrattar();

private:
    void playFrom(const std::vector<AudioClipPtr>& list);
};

}  // namespace moat

#pragma once
// What the old woman needs beyond her body (content/characters/characters.h builds that): the clips
// her behaviour asks for besides "Walk" and "idle", and her voice.
#include <vector>

#include "engine/audio/audio_clip.h"

namespace moat {
class GameObject;
}

namespace moat::characters {

// Adds "Look" (peering round, head craned), "Hit" (a two-handed blow), "lookBed" (bending low to look
// under a bed), "Stunned" (reeling) to the animation holder of her rig `root` ("BrimlaParent").
void addOldWomanClips(GameObject* root);

// Her muttered lines (when a search ends) and her cackles (when she spots the player), made once.
const std::vector<AudioClipPtr>& oldWomanTalk();
const std::vector<AudioClipPtr>& oldWomanSee();

}  // namespace moat::characters

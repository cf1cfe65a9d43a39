#pragma once
// The captions' place on the HUD ("CaptionsHolder", bottom centre, over the controls) and the one table
// of which sounds are captioned, in what words and from what loudness at the ear.
#include <vector>

#include "game/frontend/captions.h"

namespace moat {

class GameObject;
class Scene;

const std::vector<CaptionRule>& captionRules();
GameObject* buildCaptions(Scene& scene, GameObject* canvas);

}  // namespace moat

#pragma once
// The sound sources the wire files put on the house's objects: a source for an object's own script
// to play, and a sound object that plays while it is shown.
#include "engine/audio/audio_clip.h"

namespace moat {
class AudioSource;
class GameObject;
}  // namespace moat

namespace moat::house {

// The object's AudioSource (added when it has none) set to `clip`: in the world, heard in full up to
// 1.5 units and not past 25.
AudioSource* soundSource(GameObject* o, const AudioClipPtr& clip, bool loop, float volume = 0.9f);

// A sound object: shown, it plays its clip (once or looping); hidden, it is silent. It starts hidden.
// Null (an object the scene lacks) stays null.
GameObject* soundObject(GameObject* o, const AudioClipPtr& clip, bool loop, float volume = 0.9f);

}  // namespace moat::house

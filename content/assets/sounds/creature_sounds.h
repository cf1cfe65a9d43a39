#pragma once
// The creatures' own sounds, made by the synthesiser on first use and shared like the main bank:
//   monster_roar, monster_step
//   spider_see, spider_attack, spider_die, spider_scuttle (loop)
//   rat_squeak, rat_squeal
//   lift_hum (loop), lift_crush
//   maniac_breath_slow (loop), maniac_breath_fast (loop), maniac_hurt, maniac_freezed, maniac_see,
//   maniac_scream, maniac_sword, maniac_steps_walk (loop), maniac_steps_follow (loop)
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace moat::sounds {

// A creature sound; null for an unknown name.
AudioClipPtr creature(std::string_view name);
// Every name it makes, in a fixed order.
const std::vector<std::string_view>& creatureNames();

}  // namespace moat::sounds

#pragma once
// The traps' and gadgets' own sounds, made by the synthesiser on first use:
//   alarm_beep (the motion detector), dynamite_pip, explosion, spray_hiss (loop), ice_freeze,
//   trap_release (the jaws prised open)
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace moat::sounds {

// A gadget sound; null for an unknown name.
AudioClipPtr gadget(std::string_view name);
// Every name it makes, in a fixed order.
const std::vector<std::string_view>& gadgetNames();

}  // namespace moat::sounds

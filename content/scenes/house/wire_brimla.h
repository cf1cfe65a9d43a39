#pragma once

namespace moat {
class Engine;
namespace house {
// The old woman's behaviours on her rig ("BrimlaParent" and its parts): her AI with its points, holders
// and templates, her footsteps and voice, her extra clips; and the volumes she is part of (the first
// step into the upper hall, the cell in the torture room).
void wireBrimla(Engine& engine);
}  // namespace house
}  // namespace moat

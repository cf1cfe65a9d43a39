#pragma once

namespace moat {
class Engine;
namespace house {
// Puts the run controller on "GameController" with its covers, title cards, controls, item layouts,
// enemies and the gate and bridge (with their clips), the single-item placers on their groups, and
// builds the intro film.
void wireRun(Engine& engine);
}  // namespace house
}  // namespace moat

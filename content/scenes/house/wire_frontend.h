#pragma once
namespace moat {
class Engine;
namespace house {
// The in-game options on the HUD: the options button pauses, Resume resumes, Leave asks and goes
// back to the menu; the music toggle and the stored graphics quality.
void wireFrontend(Engine& engine);
}  // namespace house
}  // namespace moat

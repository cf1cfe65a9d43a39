#pragma once
namespace moat {
class Engine;
namespace house {
// The in-game options on the HUD: the options button pauses, Resume resumes, Leave asks and goes
// back to the menu; the music toggle and the stored graphics quality.
void wireFrontend(Engine& engine);
// What needs the whole scene, enemies included: the way back to the main menu (FetchAds on
// "GameController") and the nightmare look of the house and its people.
void wireFrontendLate(Engine& engine);
}  // namespace house
}  // namespace moat

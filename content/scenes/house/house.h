#pragma once

namespace moat {
class Engine;
namespace house {
// Registers the game scene "Scene": the house, its grounds and outbuildings.
void registerHouseScene(Engine& engine);
// Builds the scene into the engine's current scene (the registered builder calls this).
void buildHouse(Engine& engine);
}  // namespace house
}  // namespace moat

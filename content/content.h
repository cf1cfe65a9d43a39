#pragma once
#include <string>

namespace moat {

class Engine;

// Registers every scene and template of the game with the engine.
void registerContent(Engine& engine);
// The scene a normal launch starts in.
std::string firstScene();

}  // namespace moat

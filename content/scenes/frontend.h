#pragma once
// The front-end scenes: "Splash" (the start of every launch) and "Menu" (the main menu).
namespace moat {
class Engine;
void registerSplashScene(Engine& engine);
void registerMenuScene(Engine& engine);
}  // namespace moat

#pragma once
// The front-end scenes: "Splash" (the start of every launch), "Menu" (the main menu) and "Trailer"
// (the slow-motion trailer shot, started by hand with --scene Trailer).
namespace moat {
class Engine;
void registerSplashScene(Engine& engine);
void registerMenuScene(Engine& engine);
void registerTrailerScene(Engine& engine);
}  // namespace moat

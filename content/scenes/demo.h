#pragma once

namespace moat {
class Engine;
// A small engine scene for headless runs until the house is built: a lamp that a timed sequence
// lights and puts out, a visit counter kept in the stored settings, and a clock that reports.
void registerDemoScene(Engine& engine);
}  // namespace moat

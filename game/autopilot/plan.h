#pragma once
// What the autopilot knows of the house: the way to each thing a way out needs, where a person stands
// to reach it, and the order of the steps. Items of the day's layout are found where the layout puts
// them; the three things the house hides in one of several places (the car key, the fuel can, the
// crowbar) are looked for place by place until they are seen.
#include <vector>

#include "game/autopilot/autopilot.h"

namespace moat {

class Scene;

// The body's origin stands this far above the floor under it.
inline constexpr float kBodyAboveFloor = 1.49f;
// The title card and the rise from the bed: the controls come back about this long after the load.
inline constexpr double kControlsBackAfter = 16.5;

std::vector<AutoGoal> escapePlan(Escape escape, int layout, Scene& scene);
// The steps a new day puts before the one under way: out of the start bedroom, and the cellar door
// picked again (every day locks it) when it had been opened.
std::vector<AutoGoal> newDaySteps(Scene& scene, bool cellarWasOpen);

}  // namespace moat

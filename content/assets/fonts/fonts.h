#pragma once
// The game's UI font: DejaVu Sans from the system's fonts-dejavu-core package, found at run time.
#include <string>

namespace moat {

class UI;

// Loads the font into the UI. On failure prints one clear message naming the package and returns
// false; texts then draw nothing (the game runs on).
bool installUIFont(UI& ui);

}  // namespace moat

#pragma once
// Adds every engine service the game uses, in one place for the program, its tests and benchmarks.
#include <string>

#include "engine/audio/audio.h"

namespace moat {

class Engine;
class Window;

struct ServiceOptions {
    Window* window = nullptr;  // null: nothing is drawn (headless)
    AudioMode audio = AudioMode::None;
    std::string audioOut;      // record the mix to this wave file
};

void addStandardServices(Engine& engine, const ServiceOptions& options = {});

}  // namespace moat

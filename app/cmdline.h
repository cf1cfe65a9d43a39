#pragma once
// The command line of the game.
#include <cstdint>
#include <string>
#include <vector>

namespace moat {

struct Options {
    bool headless = false;
    double seconds = -1;  // < 0: until quit (headless: a default length)
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;
    std::string script;
    std::string autoplay;  // "", "gate", "car"
    std::string trace;
    std::string traceCats;
    std::string prefsDir;
    std::string audio;     // "", "auto", "none"
    std::string audioOut;  // record a wave file
    std::string recordInputs;  // write the window run's inputs as a replayable recording
    std::string replay;        // play a recording headless, as the recorded run went
    std::vector<std::pair<double, std::string>> screenshots;
    bool help = false;
    bool version = false;
};

enum class ParseResult { Run, Exit, Error };

std::string usage();
// Parses argv. Error: `error` holds a one-line reason.
ParseResult parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace moat

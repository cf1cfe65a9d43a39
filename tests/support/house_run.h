#pragma once
// Scripted runs of the game scene through the program itself (headless, a script of inputs) and
// their trace read back, a line per event.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/support/fixture.h"

namespace moat::test {

struct RunTrace {
    int code = -1;
    std::string err;
    std::vector<std::string> lines;

    // The first line at or after `from` holding every one of `parts`; -1 when there is none.
    int find(std::initializer_list<std::string> parts, int from = 0) const {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); i++) {
            bool all = true;
            for (const std::string& p : parts) all = all && lines[i].find(p) != std::string::npos;
            if (all) return i;
        }
        return -1;
    }
    int count(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (int i = find(parts); i >= 0; i = find(parts, i + 1)) n++;
        return n;
    }
    // A number field of a line, e.g. "y"; NaN when the line has none.
    static double number(const std::string& line, const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos ? NAN : std::stod(line.substr(at + key.size() + 3));
    }
};

// One step a run must reach: what it is, for the failure, and the parts of its trace line.
struct TraceStep {
    const char* what;
    std::initializer_list<std::string> parts;
};

// The steps come in this order, each at or after the line of the one before; the first that never
// comes is a test failure and ends the search. Returns the line of each step found.
inline std::vector<int> expectInOrder(const RunTrace& r, std::initializer_list<TraceStep> steps) {
    std::vector<int> lines;
    int at = 0;
    for (const TraceStep& s : steps) {
        const int found = r.find(s.parts, at);
        EXPECT_GE(found, 0) << "never: " << s.what;
        if (found < 0) break;
        lines.push_back(found);
        at = found;
    }
    return lines;
}

struct RunSetup {
    // The stored settings the run starts from: by default day 1 with the intro off, in Practice so
    // the old people cannot end the run early.
    std::string settings = "DifficultyData=4\nintroOnOff=1\n";
    std::string seed = "3";
    std::string traceCats;  // empty: every category
};

// Plays `script` (a path) for `seconds` of run time in the game scene and reads its trace.
inline RunTrace playHouse(const std::string& script, double seconds, const RunSetup& setup = {}) {
    TempDir prefs, out;
    std::ofstream(prefs.path() + "/settings.ini") << setup.settings;
    const std::string trace = out.path() + "/trace.jsonl";
    std::vector<std::string> args{"--headless", "--scene",  "Scene", "--seed", setup.seed, "--seconds",
                                  std::to_string(seconds), "--script", script, "--trace", trace, "--prefs-dir",
                                  prefs.path()};
    if (!setup.traceCats.empty()) args.insert(args.end(), {"--trace-cats", setup.traceCats});
    std::ostringstream o, e;
    RunTrace r;
    r.code = runMain(args, o, e);
    r.err = e.str();
    std::ifstream f(trace);
    for (std::string line; std::getline(f, line);) r.lines.push_back(line);
    return r;
}

}  // namespace moat::test

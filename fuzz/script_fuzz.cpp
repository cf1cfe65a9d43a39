// The script reader: any bytes give either a clean list of inputs the engine can take or one line
// naming the file, the line and the reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<moat::ScriptEvent> events;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!moat::parseScript(text, "f.txt", events, error)) {
        if (error.rfind("f.txt:", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    double last = 0;
    for (const moat::ScriptEvent& e : events) {
        if (!std::isfinite(e.time) || e.time < last) std::abort();  // played in time order
        last = e.time;
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z) || !std::isfinite(e.duration)) std::abort();
        if (e.kind == moat::ScriptEvent::Kind::Stick && (std::fabs(e.x) > 1 || std::fabs(e.y) > 1)) std::abort();
        if (e.target.find('\0') != std::string::npos) std::abort();
    }
    return 0;
}

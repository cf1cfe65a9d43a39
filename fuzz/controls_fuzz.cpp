// controls.ini: any bytes leave a mapping the input service can use, with a warning naming the file
// for every line it skipped.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/controls_config.h"
#include "game/player/controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game's own roles and default keys, as the file is read over them in play.
    moat::ControlsConfig c = moat::houseControls();
    c.parse(std::string(reinterpret_cast<const char*>(data), size), "controls.ini");
    for (float v : {c.mouseSensitivity, c.padLookSpeed, c.padDeadZone})
        if (!std::isfinite(v) || v < 0) std::abort();
    if (c.padDeadZone > 0.95f) std::abort();
    for (const auto& [role, keys] : c.keys) {
        if (!c.knownRole(role)) std::abort();
        for (const std::string& k : keys)
            if (!moat::ControlsConfig::validBindingKey(k)) std::abort();
    }
    for (const auto& [role, buttons] : c.pad)
        for (const std::string& b : buttons)
            if (!moat::ControlsConfig::validPadButton(b)) std::abort();
    for (const std::string& w : c.warnings)
        if (w.rfind("controls.ini:", 0) != 0) std::abort();
    return 0;
}

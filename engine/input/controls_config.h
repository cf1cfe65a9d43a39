#pragma once
// The desktop mapping of keys, mouse buttons and gamepad buttons onto the touch controls, and its
// file, controls.ini in the data folder (format in docs/controls.md). A damaged line is reported and
// skipped; the other lines and the defaults of what they do not mention stay in force.
#include <map>
#include <string>
#include <vector>

namespace moat {

struct ControlsConfig {
    // The button roles the file may bind, as the game names them ("hand", "door", ...). The stick's
    // four directions ("forward", "back", "left", "right") are always known: they are read as held.
    std::vector<std::string> roles;
    // Control role -> key names (as validKeyName, plus "mouse1" .. "mouse3"), e.g. "hand" -> {"e"}.
    std::map<std::string, std::vector<std::string>> keys;
    // Control role -> gamepad button names ("a", "b", "x", "y", "back", "start", "leftshoulder",
    // "rightshoulder", "lefttrigger", "righttrigger", "leftstick", "rightstick", "dpup" ...).
    std::map<std::string, std::vector<std::string>> pad;
    // Stick directions, in keys: "forward", "back", "left", "right".
    float mouseSensitivity = 1.0f;     // canvas units of look drag per pixel of mouse movement
    float padLookSpeed = 900.0f;       // canvas units per second at full right-stick deflection
    float padDeadZone = 0.2f;
    std::vector<std::string> warnings;  // "controls.ini:3: ..." for every skipped line

    // Applies the lines of `text` over the current values; `fileName` labels the warnings.
    void parse(const std::string& text, const std::string& fileName);
    // `base` with the file at `path` applied over it, if it exists (a missing file is no warning).
    static ControlsConfig load(const std::string& path, ControlsConfig base);

    static bool validBindingKey(const std::string& name);
    static bool validPadButton(const std::string& name);
    static bool stickRole(const std::string& role);
    bool knownRole(const std::string& role) const;
};

}  // namespace moat

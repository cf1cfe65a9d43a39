/*
 * Applies lines of the form "name = value" over the settings already held. Each line is cut at its
 * comment and split at the first equals sign, then taken as one of three numeric settings or as
 * the list of keys for an action. A line that fails a check adds a warning and changes nothing, so
 * the earlier value stays. load does this on a base handed to it, for which Input::loadConfig
 * passes the settings in use.
 */
#include "engine/input/controls_config.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/script.h"

namespace moat {

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

bool ControlsConfig::stickRole(const std::string& role) {
    return role == "forward" || role == "back" || role == "left" || role == "right";
}

// The comparison is exact while parse lower-cases the names it reads, so the entries of roles must
// be in lower case to be bound.
bool ControlsConfig::knownRole(const std::string& role) const {
    return stickRole(role) || std::find(roles.begin(), roles.end(), role) != roles.end();
}

bool ControlsConfig::validBindingKey(const std::string& name) {
    return validKeyName(name) || name == "mouse1" || name == "mouse2" || name == "mouse3";
}

bool ControlsConfig::validPadButton(const std::string& name) { return validPadButtonName(name); }

void ControlsConfig::parse(const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto warn = [&](const std::string& why) {
        warnings.push_back(fileName + ":" + std::to_string(lineNo) + ": " + why + "; line skipped");
    };
    while (std::getline(in, raw)) {
        lineNo++;
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::string line = trim(raw);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            warn("expected 'action = key ...'");
            continue;
        }
        std::string name = lower(trim(line.substr(0, eq)));
        std::string value = trim(line.substr(eq + 1));
        // Commas and blanks separate alike, so "e, mouse1" gives two keys. A number written "1,5"
        // becomes two words and is refused.
        std::replace(value.begin(), value.end(), ',', ' ');
        std::istringstream words(value);
        std::vector<std::string> list;
        for (std::string w; words >> w;) list.push_back(lower(w));

        if (name == "mouse_sensitivity" || name == "pad_look_speed" || name == "pad_dead_zone") {
            char* end = nullptr;
            double v = list.size() == 1 ? std::strtod(list[0].c_str(), &end) : 0;
            // The test !(v >= 0) is also true for NaN, which v < 0 would let through; infinity
            // falls to the upper limit.
            if (list.size() != 1 || !end || *end != '\0' || !(v >= 0) || v > 1e6) {
                warn("'" + name + "' takes one number of 0 or more");
                continue;
            }
            // The dead zone stops at 0.95 so that a stick pushed fully along an axis, at length 1,
            // still gets past it.
            if (name == "mouse_sensitivity") mouseSensitivity = static_cast<float>(v);
            else if (name == "pad_look_speed") padLookSpeed = static_cast<float>(v);
            else padDeadZone = std::min(0.95f, static_cast<float>(v));
            continue;
        }
        bool isPad = name.rfind("pad.", 0) == 0;
        std::string role = isPad ? name.substr(4) : name;
        if (!knownRole(role)) {
            std::string known;
            for (const char* s : {"forward", "back", "left", "right"}) known += (known.empty() ? "" : ", ") + std::string(s);
            for (auto& r : roles) known += ", " + r;
            warn("unknown action '" + name + "' (actions: " + known + ", each also as pad.<action>)");
            continue;
        }
        if (isPad && stickRole(role)) {
            warn("the gamepad moves with its left stick; '" + name + "' cannot be bound");
            continue;
        }
        bool ok = true;
        // One bad name drops the whole line: "hand = e, foo" leaves the former keys of hand in
        // place and does not bind e alone.
        for (auto& k : list) {
            if (isPad ? !validPadButton(k) : !validBindingKey(k)) {
                warn(std::string("unknown ") + (isPad ? "gamepad button" : "key") + " '" + k + "' for '" + name + "'");
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        // An empty list unbinds the action.
        (isPad ? pad : keys)[role] = list;
    }
}

ControlsConfig ControlsConfig::load(const std::string& path, ControlsConfig base) {
    ControlsConfig c = std::move(base);
    // Otherwise warnings carried in base from an earlier load would be reported again.
    c.warnings.clear();
    std::ifstream f(path);
    if (!f) return c;
    std::stringstream ss;
    ss << f.rdbuf();
    c.parse(ss.str(), path);
    return c;
}

}  // namespace moat

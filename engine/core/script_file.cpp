#include "engine/core/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

// The script format alone, with nothing of the engine, so that its reader can be fuzzed on its own.
namespace moat {

const char* scriptKindName(ScriptEvent::Kind k) {
    switch (k) {
        case ScriptEvent::Kind::Stick: return "stick";
        case ScriptEvent::Kind::Look: return "look";
        case ScriptEvent::Kind::Press: return "press";
        case ScriptEvent::Kind::Hold: return "hold";
        case ScriptEvent::Kind::Key: return "key";
        case ScriptEvent::Kind::KeyDown: return "keydown";
        case ScriptEvent::Kind::KeyUp: return "keyup";
        case ScriptEvent::Kind::Quit: return "quit";
        case ScriptEvent::Kind::Walk: return "walk";
        case ScriptEvent::Kind::Turn: return "turn";
        case ScriptEvent::Kind::Carry: return "carry";
        case ScriptEvent::Kind::Hide: return "hide";
        case ScriptEvent::Kind::Aim: return "aim";
    }
    return "?";
}

bool validKeyName(const std::string& key) {
    static const char* kNamed[] = {"space", "escape", "enter", "tab", "backspace", "up", "down", "left",
                                   "right", "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt", "f1",
                                   "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    if (key.size() == 1) {
        char c = key[0];
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
    return std::find_if(std::begin(kNamed), std::end(kNamed), [&](const char* n) { return key == n; }) !=
           std::end(kNamed);
}

namespace {
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
// A number that lands in a float field: beyond a float's range it would become an infinity there.
bool fitsFloat(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }
}  // namespace

bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out,
                 std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        lineNo++;
        // A NUL would end a number early and the rest of the line would be read as something else.
        if (raw.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptEvent ev;
        ev.line = lineNo;
        if (!parseNumber(w[0], ev.time) || ev.time < 0) return fail("'" + w[0] + "' is not a time in seconds");
        if (w.size() < 2) return fail("missing action after the time");
        const std::string& act = w[1];
        auto args = [&](size_t n, const char* usage) {
            if (w.size() != n + 2) {
                fail(std::string("'") + act + "' takes " + usage);
                return false;
            }
            return true;
        };
        if (act == "stick" || act == "look") {
            if (!args(2, act == "stick" ? "x y (each -1..1)" : "dx dy (pixels)")) return false;
            double x, y;
            if (!parseNumber(w[2], x) || !parseNumber(w[3], y)) return fail("'" + act + "' needs two numbers");
            if (!fitsFloat(x) || !fitsFloat(y)) return fail("'" + act + "' numbers out of range");
            if (act == "stick") {
                if (std::fabs(x) > 1 || std::fabs(y) > 1) return fail("stick position must be within -1..1");
                ev.kind = ScriptEvent::Kind::Stick;
            } else {
                ev.kind = ScriptEvent::Kind::Look;
            }
            ev.x = static_cast<float>(x);
            ev.y = static_cast<float>(y);
        } else if (act == "press") {
            if (!args(1, "an object name")) return false;
            ev.kind = ScriptEvent::Kind::Press;
            ev.target = w[2];
        } else if (act == "hold") {
            if (!args(2, "an object name and seconds")) return false;
            ev.kind = ScriptEvent::Kind::Hold;
            ev.target = w[2];
            if (!parseNumber(w[3], ev.duration) || ev.duration <= 0) return fail("hold time must be above 0");
        } else if (act == "key" || act == "keydown" || act == "keyup") {
            if (!args(1, "a key name")) return false;
            if (!validKeyName(w[2])) return fail("unknown key '" + w[2] + "'");
            ev.kind = act == "key" ? ScriptEvent::Kind::Key
                                   : (act == "keydown" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp);
            ev.target = w[2];
        } else if (act == "walk") {
            if (w.size() != 5 && w.size() != 6) return fail("'walk' takes an object name, x z and optionally how near");
            double x, z, within = 0.4;
            if (!parseNumber(w[3], x) || !parseNumber(w[4], z)) return fail("'walk' needs x and z as numbers");
            if (!fitsFloat(x) || !fitsFloat(z)) return fail("'walk' goal out of range");
            if (w.size() == 6 && (!parseNumber(w[5], within) || within <= 0))
                return fail("walk nearness must be above 0");
            ev.kind = ScriptEvent::Kind::Walk;
            ev.target = w[2];
            ev.x = static_cast<float>(x);
            ev.z = static_cast<float>(z);
            ev.duration = within;
        } else if (act == "turn") {
            if (!args(2, "an object name and degrees")) return false;
            double deg;
            if (!parseNumber(w[3], deg)) return fail("'turn' needs the degrees as a number");
            if (!fitsFloat(deg)) return fail("'turn' degrees out of range");
            ev.kind = ScriptEvent::Kind::Turn;
            ev.target = w[2];
            ev.x = static_cast<float>(deg);
        } else if (act == "hide") {
            if (!args(1, "an object name")) return false;
            ev.kind = ScriptEvent::Kind::Hide;
            ev.target = w[2];
        } else if (act == "carry") {
            if (!args(5, "an object name, x y z and the yaw")) return false;
            double x, y, z, yaw;
            if (!parseNumber(w[3], x) || !parseNumber(w[4], y) || !parseNumber(w[5], z) || !parseNumber(w[6], yaw))
                return fail("'carry' needs x y z and the yaw as numbers");
            if (!fitsFloat(x) || !fitsFloat(y) || !fitsFloat(z) || !fitsFloat(yaw)) return fail("'carry' numbers out of range");
            ev.kind = ScriptEvent::Kind::Carry;
            ev.target = w[2];
            ev.x = static_cast<float>(x);
            ev.y = static_cast<float>(y);
            ev.z = static_cast<float>(z);
            ev.yaw = static_cast<float>(yaw);
        } else if (act == "aim") {
            if (w.size() != 3 && w.size() != 5) return fail("'aim' takes an object name, or x y z");
            ev.kind = ScriptEvent::Kind::Aim;
            if (w.size() == 5) {
                double x, y, z;
                if (!parseNumber(w[2], x) || !parseNumber(w[3], y) || !parseNumber(w[4], z))
                    return fail("'aim' needs x y z as numbers");
                if (!fitsFloat(x) || !fitsFloat(y) || !fitsFloat(z)) return fail("'aim' point out of range");
                ev.x = static_cast<float>(x);
                ev.y = static_cast<float>(y);
                ev.z = static_cast<float>(z);
                ev.duration = 1;  // at a point, not at an object
            } else {
                ev.target = w[2];
            }
        } else if (act == "quit") {
            if (!args(0, "no arguments")) return false;
            ev.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown action '" + act +
                        "' (stick, look, press, hold, key, keydown, keyup, walk, turn, carry, aim, quit)");
        }
        out.push_back(std::move(ev));
    }
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

bool loadScriptFile(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot read the script file";
        return false;
    }
    // Read in pieces up to the cap, so an endless source (a device, a pipe that never ends) is
    // refused rather than read until memory runs out.
    std::string text;
    char buf[1 << 16];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        text.append(buf, static_cast<size_t>(f.gcount()));
        if (text.size() > kMaxScriptBytes) {
            error = path + ": longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB; not a script file";
            return false;
        }
    }
    if (f.bad()) {
        error = path + ": cannot read the script file";
        return false;
    }
    return parseScript(text, path, out, error);
}

}  // namespace moat

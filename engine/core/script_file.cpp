/*
 * Reads and writes input scripts, in which a line holds a time in seconds, an action word and its
 * arguments, and becomes one ScriptEvent. loadScriptFile reads a file up to a size cap and hands
 * the text to parseScript, which stops at the first bad line with a message naming file and line,
 * and otherwise leaves the events sorted by time. formatScriptLine goes the other way. Reading and
 * writing must agree on the action words and on which event field holds which argument, so a new
 * action goes into scriptKindName, parseScript and formatScriptLine together.
 */
#include "engine/core/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

// The script format alone, with nothing of the engine, so that its reader can be fuzzed on its own.
namespace moat {

// The words must be the ones parseScript compares against, as formatScriptLine writes them into
// lines meant to be read back. The switch has no default, so a compiler can warn about a kind left
// out; a value outside the listed kinds gives a question mark, which parseScript refuses as an
// unknown action.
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
        case ScriptEvent::Kind::Mouse: return "mouse";
        case ScriptEvent::Kind::Touch: return "touch";
        case ScriptEvent::Kind::Pad: return "pad";
        case ScriptEvent::Kind::Focus: return "focus";
        case ScriptEvent::Kind::Screen: return "screen";
    }
    return "?";
}

// Matching is exact and in lower case: "a" and "7" pass, "A" and "F1" do not.
// ControlsConfig::parse lower-cases its names before asking; parseScript does not.
// keyNameForScancode yields names from this same set, so a key added in one place needs adding in
// the other.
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

// The triggers are listed as buttons although a gamepad reports them as axes: Input::applyPad
// turns their travel into presses under these two names.
bool validPadButtonName(const std::string& name) {
    static const char* kButtons[] = {"a",          "b",          "x",         "y",          "back",
                                     "guide",      "start",      "leftstick", "rightstick", "leftshoulder",
                                     "rightshoulder", "dpup",    "dpdown",    "dpleft",     "dpright",
                                     "lefttrigger", "righttrigger"};
    return std::find_if(std::begin(kButtons), std::end(kButtons), [&](const char* b) { return name == b; }) !=
           std::end(kButtons);
}

// The triggers pass here as well as in validPadButtonName: "pad lefttrigger 20000" sets the
// travel, while "keydown pad:lefttrigger" presses it as a button.
bool validPadAxisName(const std::string& name) {
    return name == "leftx" || name == "lefty" || name == "rightx" || name == "righty" || name == "lefttrigger" ||
           name == "righttrigger";
}

namespace {
// A key a script can press: a keyboard key, or a gamepad button as "pad:<button>".
bool validScriptKey(const std::string& key) {
    // With position 0, rfind can match only at the start, so this is a prefix test: "pad:a" is
    // checked as the button "a".
    if (key.rfind("pad:", 0) == 0) return validPadButtonName(key.substr(4));
    return validKeyName(key);
}

// A whole number within [lo, hi].
bool parseWhole(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    if (s.empty()) return false;
    // Any spelling of a whole value will do: "3", "3.0" and "3e0" pass, "2.5" fails the floor test
    // and "3px" leaves end short of the terminator. out is written even when the answer is false,
    // so it counts only after true.
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && out == std::floor(out) && out >= lo && out <= hi;
}

// The whole word must be a number, as strtod stops at the first character it cannot use. "inf",
// "nan" and an overflowing "1e999" fail on isfinite, so the callers' range checks never meet a
// NaN, which would slip through a test such as x > 1.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
// A number that lands in a float field: beyond a float's range it would become an infinity there.
bool fitsFloat(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }
}  // namespace

// Appends to out without clearing it. On failure the events of the earlier lines stay there
// unsorted, so out is of use only after true.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out,
                 std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Returns false so that a check can set the message and leave in one statement. lineNo is
    // captured by reference, so the message names the line being read at that moment.
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        lineNo++;
        // A NUL would end a number early and the rest of the line would be read as something else.
        if (raw.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        // Splitting at white space also swallows the carriage return of a Windows line ending. It
        // makes an object name a single word: one with a space in it would count as two arguments.
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptEvent ev;
        ev.line = lineNo;
        // Times need not rise from line to line, since the events are sorted at the end.
        if (!parseNumber(w[0], ev.time) || ev.time < 0) return fail("'" + w[0] + "' is not a time in seconds");
        if (w.size() < 2) return fail("missing action after the time");
        const std::string& act = w[1];
        // n counts the words after the action, hence the 2 for the time and the action itself:
        // "2.0 hold lamp 1.5" has four words and passes for n = 2.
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
                // The limit is per axis, so 1 1 is accepted although its length is 1.41;
                // Input::stick() shortens such a vector.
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
            if (!validScriptKey(w[2])) return fail("unknown key '" + w[2] + "'");
            ev.kind = act == "key" ? ScriptEvent::Kind::Key
                                   : (act == "keydown" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp);
            ev.target = w[2];
        } else if (act == "walk") {
            if (w.size() != 5 && w.size() != 6) return fail("'walk' takes an object name, x z and optionally how near");
            // The nearness keeps 0.4 when the sixth word is absent. It travels in duration, and
            // formatScriptLine writes it out for every walk, so a line read without it is written
            // with 0.4.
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
            // The degrees travel in x, where formatScriptLine looks for them.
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
            // The word count alone tells the two forms apart, three words for a name and five for
            // a point, so a name made of digits is still a name.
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
        } else if (act == "mouse") {
            ev.kind = ScriptEvent::Kind::Mouse;
            // A bare "mouse" line has no third word, so the size is looked at before w[2] is
            // touched.
            const std::string what = w.size() > 2 ? w[2] : "";
            double a, b, c, d;
            constexpr double kPix = 1 << 24;  // window pixels, and what a float holds exactly
            if (what == "move") {
                if (w.size() != 7) return fail("'mouse move' takes x y dx dy (window pixels)");
                if (!parseWhole(w[3], -kPix, kPix, a) || !parseWhole(w[4], -kPix, kPix, b) ||
                    !parseWhole(w[5], -kPix, kPix, c) || !parseWhole(w[6], -kPix, kPix, d))
                    return fail("'mouse move' needs whole numbers of pixels");
                ev.x = static_cast<float>(a);
                ev.y = static_cast<float>(b);
                ev.dx = static_cast<float>(c);
                ev.dy = static_cast<float>(d);
            } else if (what == "down" || what == "up") {
                if (w.size() != 6) return fail("'mouse " + what + "' takes a button (1..3) and x y");
                // The button goes into c so that a and b stand for x and y here as they do for a
                // move.
                if (!parseWhole(w[3], 1, 3, c)) return fail("mouse button must be 1, 2 or 3");
                if (!parseWhole(w[4], -kPix, kPix, a) || !parseWhole(w[5], -kPix, kPix, b))
                    return fail("'mouse " + what + "' needs whole numbers of pixels");
                ev.button = static_cast<int>(c);
                ev.x = static_cast<float>(a);
                ev.y = static_cast<float>(b);
            } else if (what == "leave") {
                if (w.size() != 3) return fail("'mouse leave' takes no more");
            } else {
                return fail("'mouse' takes move, down, up or leave");
            }
            ev.target = what;
        } else if (act == "touch") {
            if (w.size() != 6) return fail("'touch' takes a finger, down|move|up and x y (0..1 of the screen)");
            double x, y;
            // Any 64-bit id the system gives a finger, read whole (a double would round the large ones).
            char* end = nullptr;
            // strtoll reports overflow through errno and does not reset it on success, so it is
            // zeroed first. 9223372036854775808, one past the largest value, is refused; without
            // this test it would pass as 9223372036854775807.
            errno = 0;
            const long long f = std::strtoll(w[2].c_str(), &end, 10);
            if (w[2].empty() || *end != '\0' || errno != 0) return fail("a finger is a whole number");
            if (w[3] != "down" && w[3] != "move" && w[3] != "up") return fail("'touch' takes down, move or up");
            if (!parseNumber(w[4], x) || !parseNumber(w[5], y) || !fitsFloat(x) || !fitsFloat(y))
                return fail("a touch is at x y as numbers (0..1 of the screen)");
            ev.kind = ScriptEvent::Kind::Touch;
            ev.finger = static_cast<int64_t>(f);
            ev.target = w[3];
            ev.x = static_cast<float>(x);
            ev.y = static_cast<float>(y);
        } else if (act == "pad") {
            ev.kind = ScriptEvent::Kind::Pad;
            // Only these two words stand alone. "pad a" is refused, because buttons are pressed
            // through the key actions, as in "keydown pad:a".
            if (w.size() == 3 && (w[2] == "connect" || w[2] == "disconnect")) {
                ev.target = w[2];
            } else if (w.size() == 4 && validPadAxisName(w[2])) {
                double v;
                // The range of the signed 16-bit value SDL gives for an axis; Input::applyPad
                // scales it to -1..1.
                if (!parseWhole(w[3], -32768, 32767, v)) return fail("a pad axis takes a whole number in -32768..32767");
                ev.target = w[2];
                ev.x = static_cast<float>(v);
            } else {
                return fail("'pad' takes connect, disconnect, or an axis (leftx, lefty, rightx, righty, lefttrigger, "
                            "righttrigger) and its value");
            }
        } else if (act == "focus") {
            if (!args(1, "lost or gained")) return false;
            if (w[2] != "lost" && w[2] != "gained") return fail("'focus' takes lost or gained");
            ev.kind = ScriptEvent::Kind::Focus;
            ev.target = w[2];
        } else if (act == "screen") {
            if (!args(2, "the width and height in pixels")) return false;
            double sw, sh;
            if (!parseWhole(w[2], 1, 16384, sw) || !parseWhole(w[3], 1, 16384, sh))
                return fail("a screen is 1..16384 pixels each way");
            ev.kind = ScriptEvent::Kind::Screen;
            ev.x = static_cast<float>(sw);
            ev.y = static_cast<float>(sh);
        } else if (act == "quit") {
            if (!args(0, "no arguments")) return false;
            ev.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown action '" + act +
                        "' (stick, look, press, hold, key, keydown, keyup, walk, turn, carry, aim, hide, mouse, "
                        "touch, pad, focus, screen, quit)");
        }
        out.push_back(std::move(ev));
    }
    // Stable, so that events of equal time keep the order of their lines: a keydown and a keyup
    // both at 2.0 could otherwise swap, and the key would stay down. Events already in out are
    // sorted in with the new ones.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

namespace {
// The shortest text that reads back to the same float.
std::string num(float v) {
    char buf[32];
    // Nine significant digits bring back any finite float, so the text is faithful at the latest
    // there. 0.1 passes at 6 digits; the float nearest 1/3 fails at 6 and 7 and passes at 8 as
    // 0.33333334.
    for (int digits = 6; digits <= 9; digits++) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}
}  // namespace

std::string formatScriptLine(const ScriptEvent& e) {
    // A time of 2/3 is written as 0.666666, where plain rounding would give 0.666667, a moment
    // after the frame.
    char t[40];
    // Floored: a line written at a frame's time must not come due a frame later when read back.
    std::snprintf(t, sizeof t, "%.6f", std::floor(e.time * 1e6) / 1e6);
    std::string s = std::string(t) + " " + scriptKindName(e.kind);
    auto add = [&](const std::string& w) { s += " " + w; };
    // The fields must be written in the order in which parseScript reads the words of the same
    // action.
    switch (e.kind) {
        case ScriptEvent::Kind::Stick:
        case ScriptEvent::Kind::Look:
        case ScriptEvent::Kind::Screen: add(num(e.x)); add(num(e.y)); break;
        case ScriptEvent::Kind::Press:
        case ScriptEvent::Kind::Key:
        case ScriptEvent::Kind::KeyDown:
        case ScriptEvent::Kind::KeyUp:
        case ScriptEvent::Kind::Hide:
        case ScriptEvent::Kind::Focus: add(e.target); break;
        case ScriptEvent::Kind::Hold: add(e.target); add(num(static_cast<float>(e.duration))); break;
        case ScriptEvent::Kind::Turn: add(e.target); add(num(e.x)); break;
        case ScriptEvent::Kind::Walk: add(e.target); add(num(e.x)); add(num(e.z)); add(num(static_cast<float>(e.duration))); break;
        case ScriptEvent::Kind::Carry: add(e.target); add(num(e.x)); add(num(e.y)); add(num(e.z)); add(num(e.yaw)); break;
        case ScriptEvent::Kind::Aim:
            // parseScript sets duration to 1 for a point, so 0 means an aim at a named object.
            if (e.duration == 0) add(e.target);
            else { add(num(e.x)); add(num(e.y)); add(num(e.z)); }
            break;
        case ScriptEvent::Kind::Mouse:
            add(e.target);
            // "leave" has no position and is written alone; what remains is down or up, where the
            // button comes before x and y.
            if (e.target == "move") { add(num(e.x)); add(num(e.y)); add(num(e.dx)); add(num(e.dy)); }
            else if (e.target != "leave") { add(std::to_string(e.button)); add(num(e.x)); add(num(e.y)); }
            break;
        case ScriptEvent::Kind::Touch: add(std::to_string(e.finger)); add(e.target); add(num(e.x)); add(num(e.y)); break;
        case ScriptEvent::Kind::Pad:
            add(e.target);
            if (e.target != "connect" && e.target != "disconnect") add(num(e.x));
            break;
        case ScriptEvent::Kind::Quit: break;
    }
    return s;
}

bool loadScriptFile(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    std::error_code ec;
    // The error code keeps this from throwing. A path that does not exist gives false here and is
    // reported by the failed open below. Folders are caught first because some systems open one as
    // a stream and fail only at the read.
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
    // The last piece is usually short: read then sets the fail state, but gcount still tells how
    // many bytes came, and they are kept. The next read gets nothing, and a gcount of 0 ends the
    // loop.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        text.append(buf, static_cast<size_t>(f.gcount()));
        // Tested after each piece, so text passes the cap by at most one buffer of 65536 bytes
        // before the file is refused.
        if (text.size() > kMaxScriptBytes) {
            error = path + ": longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB; not a script file";
            return false;
        }
    }
    // Reaching the end sets the eof and fail states but not bad, so this tells a read error from a
    // normal end, and a file cut short by an error is not parsed as if it were whole.
    if (f.bad()) {
        error = path + ": cannot read the script file";
        return false;
    }
    return parseScript(text, path, out, error);
}

}  // namespace moat

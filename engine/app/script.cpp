/*
 * Reads a text script of timed actions into events and plays them back while the game runs. The
 * parser splits each line into time, action and arguments, stops at the first bad line with a
 * message naming file and line, and sorts the events by time. The player's onInput then runs the
 * events that are due: input actions go to m_sink, while turn, carry and quit act directly. A walk
 * or an aim takes many frames; until it ends, m_walking or m_aiming holds back later events and
 * the script clock stands still.
 */
#include "engine/app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace moat {

// Gives back the script's own action words, so a trace reads like the lines that were played.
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
        case ScriptEvent::Kind::Aim: return "aim";
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new kind has no name yet.
    return "?";
}

// Accepts one lower-case letter or digit, or a name from the table, matched exactly: "a" and "f5"
// pass, "A" and an empty string do not.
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
// Takes the whole word or nothing: strtod must stop at the end of the string, so "1.5" passes and
// "1.5s" does not. NaN and infinities are refused too, including an overflow such as "1e999". A
// refused word may still have changed out, so read it only after true.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
// A number that lands in a float field: beyond a float's range it would become an infinity there.
bool fitsFloat(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }
}  // namespace

// Appends to out and does not clear it. After a failure out still holds the events from before the
// bad line, unsorted, so use it only after true. Object names are not looked up here; an unknown
// one shows only when its event is played. Since words end at white space and a comment starts at
// '#', a script cannot name an object that contains either.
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
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in an editor.
        lineNo++;
        // A NUL would end a number early and the rest of the line would be read as something else.
        if (raw.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        // Splitting at white space also drops the '\r' that Windows line endings leave, as the
        // file is read in binary.
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptEvent ev;
        ev.line = lineNo;
        if (!parseNumber(w[0], ev.time) || ev.time < 0) return fail("'" + w[0] + "' is not a time in seconds");
        if (w.size() < 2) return fail("missing action after the time");
        const std::string& act = w[1];
        auto args = [&](size_t n, const char* usage) {
            // n counts the words after the action; the time and the action make the other two, so
            // 'carry' with n = 5 needs 7 words.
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
            // Zero is refused because onInput passes a duration of 0 for a plain press, and the
            // two could not be told apart.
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
            // For a walk, duration is a distance, not a time: how near to the goal counts as
            // arrived. walkStep compares it with the distance left.
            ev.duration = within;
        } else if (act == "turn") {
            if (!args(2, "an object name and degrees")) return false;
            double deg;
            if (!parseNumber(w[3], deg)) return fail("'turn' needs the degrees as a number");
            if (!fitsFloat(deg)) return fail("'turn' degrees out of range");
            ev.kind = ScriptEvent::Kind::Turn;
            ev.target = w[2];
            ev.x = static_cast<float>(deg);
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
            // The word count alone decides: "2 aim Door" means an object, "2 aim 1 0 4" a point.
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
    // Lines may be written in any order, but the player stops at the first event not yet due, so
    // they must be sorted. The stable sort keeps file order for equal times: a keydown and a keyup
    // both at 2 stay as written.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

bool loadScriptFile(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    std::error_code ec;
    // Asked first because on some systems a folder opens like a file and fails only when read. The
    // form with an error_code does not throw; a missing path answers false and is reported by the
    // open below.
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
    // The last piece usually fills only part of the buffer: read then reports failure, but gcount
    // is above 0 and the bytes must be kept. The next round gets 0 and ends the loop.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        text.append(buf, static_cast<size_t>(f.gcount()));
        // Tested after each piece, so text passes the cap by at most one buffer (64 KiB) before it
        // is refused. Exactly the cap is still accepted.
        if (text.size() > kMaxScriptBytes) {
            error = path + ": longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB; not a script file";
            return false;
        }
    }
    // End of file and a read error both end the loop; without this test a script cut short by an
    // error would be parsed as if whole.
    if (f.bad()) {
        error = path + ": cannot read the script file";
        return false;
    }
    return parseScript(text, path, out, error);
}

// Clearing m_walking lets onInput go on with later events. The stick must go back to the centre,
// since the last step may have left it pushed forward. The trace holds the final position only if
// the object still exists.
void ScriptPlayer::endWalk(const char* result) {
    m_walking = false;
    if (m_sink) m_sink->scriptStick(0, 0);
    GameObject* o = m_engine->scene().find(m_walk.target);
    m_engine->trace().emit(TraceCat::Ui, [&] {
        TraceData d;
        d.field("event", "walk").field("target", m_walk.target).field("result", result);
        if (o) {
            Vec3 p = o->transform().position();
            d.field("x", p.x).field("y", p.y).field("z", p.z);
        }
        return d;
    });
}

// One frame of the walk: either ends it or steers toward the goal. Arrival is tested before the
// limits, so reaching the goal in the very frame the time runs out still counts as arrived.
void ScriptPlayer::walkStep() {
    GameObject* o = m_engine->scene().find(m_walk.target);
    if (!o) return endWalk("missing");
    // Unscaled, so slowing or stopping game time does not stretch the stuck and timeout limits.
    const double dt = m_engine->time().unscaledDeltaTime();
    m_walkTime += dt;
    m_sinceHeadway += dt;
    Vec3 p = o->transform().position();
    float dx = m_walk.x - p.x, dz = m_walk.z - p.z;
    // Height is left out, as the goal has only x and z. With the default nearness of 0.4, offsets
    // of 0.2 and 0.3 give about 0.36: arrived.
    if (std::sqrt(dx * dx + dz * dz) < m_walk.duration) return endWalk("arrived");
    Vec3 moved = p - m_headwayFrom;
    // Headway is measured from the last mark, not the last frame, so slow movement adds up. Pacing
    // to and fro within 0.3 of the mark does not reset the stuck clock.
    if (std::sqrt(moved.x * moved.x + moved.z * moved.z) > 0.3f) {
        m_headwayFrom = p;
        m_sinceHeadway = 0;
    }
    if (m_sinceHeadway > kWalkStuckSeconds) return endWalk("stuck");
    if (m_walkTime > kWalkMaxSeconds) return endWalk("timeout");
    if (!m_sink) return;
    float want = std::atan2(dx, dz) * 57.2957795f;  // 0 along +z, 90 along +x
    // Brings the difference into -180..180 so the turn goes the short way: wanted 170, facing -170
    // gives 340, which becomes -20.
    float err = std::remainder(want - o->transform().eulerAngles().y, 360.0f);
    m_sink->scriptLook(std::clamp(err * kWalkLookPerDegree, -kWalkMaxLook, kWalkMaxLook), 0);
    // Pushes forward only when roughly facing the goal; until then it turns with the stick
    // centred, so the walk does not set off the wrong way.
    m_sink->scriptStick(0, std::fabs(err) < kWalkFacing ? 1.0f : 0.0f);
}

namespace {

// Where the aim should rest on an object: the centre of its collider, else its origin. Of several
// objects of the name, the first one shown.
bool aimPoint(Scene& scene, const std::string& name, Vec3& out) {
    GameObject* o = nullptr;
    for (GameObject* c : scene.findAll(name))
        if (c->activeInHierarchy()) {
            o = c;
            break;
        }
    if (!o) return false;
    out = o->transform().position();
    // The collider's centre is in the object's own space, so it must go through the transform to
    // become a world point.
    if (auto* c = o->getComponent<Collider>()) out = o->transform().transformPoint(c->center());
    return true;
}

// The yaw and pitch (degrees, pitch up positive) of a direction.
void yawPitch(Vec3 d, float& yaw, float& pitch) {
    // atan2 uses only the ratio, so d need not have length 1: (1, 0, 0) gives yaw 90, and (0, 1,
    // 1) gives pitch 45.
    yaw = std::atan2(d.x, d.z) * 57.2957795f;
    pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2957795f;
}

}  // namespace

// off is the angle in degrees still left between view and goal; for "missing" it is 0 because
// nothing was measured.
void ScriptPlayer::endAim(const char* result, float off) {
    m_aiming = false;
    m_engine->trace().emit(TraceCat::Ui, [&] {
        TraceData d;
        d.field("event", "aim");
        if (m_aim.duration == 0) d.field("target", m_aim.target);
        else d.field("x", m_aim.x).field("y", m_aim.y).field("z", m_aim.z);
        return d.field("result", result).field("off", off);
    });
}

// One frame of the aim. An object's place is looked up anew each time, so a moving target is
// followed, and one that disappears or becomes inactive ends the aim as missing.
void ScriptPlayer::aimStep() {
    Scene& scene = m_engine->scene();
    GameObject* eye = scene.find("SeeRay");
    if (!eye) eye = scene.find("Main Camera");
    Vec3 goal{m_aim.x, m_aim.y, m_aim.z};
    if (!eye || (m_aim.duration == 0 && !aimPoint(scene, m_aim.target, goal))) return endAim("missing", 0);
    m_aimTime += m_engine->time().unscaledDeltaTime();
    float wantYaw, wantPitch, yaw, pitch;
    yawPitch(goal - eye->transform().position(), wantYaw, wantPitch);
    yawPitch(eye->transform().forward(), yaw, pitch);
    // Only yaw needs wrapping: both pitches lie within -90..90, so their plain difference is
    // already the way to turn.
    const float dYaw = std::remainder(wantYaw - yaw, 360.0f), dPitch = wantPitch - pitch;
    // Joins both errors into one figure: 3 degrees of yaw and 4 of pitch make 5.
    const float off = std::sqrt(dYaw * dYaw + dPitch * dPitch);
    if (off < kAimWithin) return endAim("on", off);
    if (m_aimTime > kAimMaxSeconds) return endAim("timeout", off);
    if (!m_sink) return;
    // Drag toward the goal, a share of the way each frame (a drag down looks down).
    m_sink->scriptLook(std::clamp(dYaw * kWalkLookPerDegree, -kWalkMaxLook, kWalkMaxLook),
                       std::clamp(-dPitch * kWalkLookPerDegree, -kWalkMaxLook, kWalkMaxLook));
}

// The script clock is unscaled time less m_paused. Say a walk written at 5 starts at 5.02:
// m_paused grows by 0.02. If it takes 3 seconds, m_paused is 3.02 when it ends at 8.02, the clock
// still reads 5, and a line written at 6 plays at 9.02.
void ScriptPlayer::onInput() {
    double real = m_engine->time().unscaledTime();
    if (m_walking) {
        // Added before the step, so the frame in which the walk ends counts as paused too.
        m_paused += real - m_lastNow;
        walkStep();
    } else if (m_aiming) {
        m_paused += real - m_lastNow;
        aimStep();
    }
    m_lastNow = real;
    double now = real - m_paused;
    // Runs all events due in this call, unless one starts a walk or aim that does not end at once.
    // The 1e-9 absorbs rounding, so an event due right now does not wait another frame.
    while (!m_walking && !m_aiming && m_next < m_events.size() && m_events[m_next].time <= now + 1e-9) {
        const ScriptEvent& e = m_events[m_next++];
        m_engine->trace().emit(TraceCat::Ui, [&] {
            TraceData d;
            d.field("event", "script").field("action", scriptKindName(e.kind));
            if (!e.target.empty()) d.field("target", e.target);
            return d;
        });
        if (e.kind == ScriptEvent::Kind::Quit) {
            m_engine->app().quit();
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Turn) {
            // Acts on the scene, not on the inputs: a scripted run can set its stage (a door open).
            for (GameObject* o : m_engine->scene().findAll(e.target)) {
                Vec3 a = o->transform().localEulerAngles();
                // Added to the present angle, so two turns of 90 make 180. This reaches every
                // object of the name, while a carry moves just one.
                o->transform().setLocalEulerAngles({a.x, a.y + e.x, a.z});
            }
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Carry) {
            // Acts on the scene: a scripted run's journey between the places it plays at.
            if (GameObject* o = m_engine->scene().find(e.target)) {
                o->transform().setPosition({e.x, e.y, e.z});
                Vec3 a = o->transform().eulerAngles();
                // Unlike a turn, the yaw here replaces the old one; the other two angles are kept.
                o->transform().setRotation(eulerToQuat({a.x, e.yaw, a.z}));
            }
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Aim) {
            m_aiming = true;
            m_aim = e;
            m_aimTime = 0;
            // Takes off the time by which this line was late, as for a walk, so the clock stands
            // at e.time during the aim.
            m_paused += now - e.time;
            aimStep();
            continue;
        }
        // The actions below need someone to receive them; without a sink they are traced and then
        // dropped.
        if (!m_sink) continue;
        switch (e.kind) {
            case ScriptEvent::Kind::Stick: m_sink->scriptStick(e.x, e.y); break;
            case ScriptEvent::Kind::Look: m_sink->scriptLook(e.x, e.y); break;
            case ScriptEvent::Kind::Press: m_sink->scriptPress(e.target, 0); break;
            case ScriptEvent::Kind::Hold: m_sink->scriptPress(e.target, e.duration); break;
            case ScriptEvent::Kind::Key:
                m_sink->scriptKey(e.target, true);
                m_sink->scriptKey(e.target, false);
                break;
            case ScriptEvent::Kind::KeyDown: m_sink->scriptKey(e.target, true); break;
            case ScriptEvent::Kind::KeyUp: m_sink->scriptKey(e.target, false); break;
            case ScriptEvent::Kind::Walk:
                m_walking = true;
                m_walk = e;
                m_walkTime = m_sinceHeadway = 0;
                // Headway starts from here. If the object is missing the old mark stays, but
                // walkStep then ends the walk at once.
                if (GameObject* o = m_engine->scene().find(e.target)) m_headwayFrom = o->transform().position();
                // Later lines count from when the walk ends: the clock stands still from this line's time.
                m_paused += now - e.time;
                walkStep();
                break;
            case ScriptEvent::Kind::Quit:
            case ScriptEvent::Kind::Turn:
            case ScriptEvent::Kind::Carry:
            case ScriptEvent::Kind::Aim: break;
        }
    }
}

}  // namespace moat

#pragma once
// Scripts of timed inputs for headless runs and tests (format in docs/script.md):
//
//   # seconds  action   arguments
//   0.5        stick    0 1
//   1.0        look     30 -5
//   2.0        press    HandButton
//   2.0        hold     LockpickButton 1.5
//   3.0        key      e
//   4.0        walk     Player 20 -6        steer Player to x 20, z -6 with the stick and the look pad
//   5.0        turn     door1 -100          turn every object named door1 by -100 degrees about the vertical
//   6.0        carry    Player 30 0 43 180  put Player at (30, 0, 43) facing yaw 180 (a script's journey)
//   7.0        aim      ReadyPumpCollider   drag the look pad until the view's centre rests on the object
//
// and the devices' own events, as a recording of a window run writes them (--record-inputs):
//
//   1.0        mouse    move 640 360 4 -2   the mouse at window pixel (640, 360), moved by (4, -2)
//   1.0        mouse    down 1 640 360      a mouse button (1 left, 2 middle, 3 right) pressed there
//   1.5        touch    7 down 0.25 0.8     finger 7 on the screen at (0.25, 0.8) of its width and height
//   2.0        pad      leftx -32768        a gamepad axis at a raw value; also pad connect|disconnect
//   2.0        keydown  pad:a               a gamepad button
//   3.0        focus    lost                the window lost (or gained) the keyboard
//   3.0        screen   1920 1080           the window's size changed
//
// Times are seconds of unscaled time from the start of the run, so a script can close a pause menu.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace moat {

struct ScriptEvent {
    enum class Kind {
        Stick, Look, Press, Hold, Key, KeyDown, KeyUp, Quit, Walk, Turn, Carry, Aim, Hide,
        // The devices' own events (a recorded window run).
        Mouse, Touch, Pad, Focus, Screen
    };
    double time = 0;
    Kind kind = Kind::Stick;
    float x = 0, y = 0;     // stick position or look drag in pixels
    std::string target;     // UI object name or key name; mouse, touch, pad, focus: what happened
    double duration = 0;    // hold; walk: how near counts as there
    float z = 0;            // walk: the goal is (x, z); carry: (x, y, z)
    float yaw = 0;          // carry: the facing
    float dx = 0, dy = 0;   // mouse move: the relative motion in pixels
    int button = 0;         // mouse down/up: 1 left, 2 middle, 3 right
    int64_t finger = 0;     // touch: the finger
    int line = 0;
};

const char* scriptKindName(ScriptEvent::Kind k);

// Parses a whole script. On the first bad line returns false with "FILE:LINE: reason" in `error`.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out,
                 std::string& error);
// Far more than hours of recorded play; a bigger file is not a script.
constexpr size_t kMaxScriptBytes = 64u << 20;
// Reads and parses a script file (not a folder, at most kMaxScriptBytes).
bool loadScriptFile(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);
bool validKeyName(const std::string& key);
// Gamepad buttons by name ("a", "start", "lefttrigger", ...); a script presses them as key "pad:<name>".
bool validPadButtonName(const std::string& name);
// Gamepad axes by name ("leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger").
bool validPadAxisName(const std::string& name);
// One line of the script format for an event, with its time floored to the microsecond (so that it
// comes due in the frame it was taken from), and every number written so it reads back to the same float.
std::string formatScriptLine(const ScriptEvent& e);

// Where script inputs go. The input service implements it; the default one only records them.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void scriptStick(float x, float y) = 0;
    virtual void scriptLook(float dx, float dy) = 0;
    // Press and release a UI control by object name (hold: keep it down for `seconds`).
    virtual void scriptPress(const std::string& objectName, double holdSeconds) = 0;
    virtual void scriptKey(const std::string& key, bool down) = 0;
    // The devices' own events: mouse, touch, pad and focus.
    virtual void scriptDevice(const ScriptEvent& e) = 0;
};

// The trace line a played script event gives (category "ui", event "script"); a recording traces the
// same line for each input it takes, so that its replay gives the same trace.
TraceData scriptTraceData(const ScriptEvent& e);

// Feeds due events to the sink at the start of each frame; traces each one under "ui".
class ScriptPlayer : public Service {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : m_events(std::move(events)) {}
    int order() const override { return -100; }  // before the input service reads its states
    void setSink(ScriptSink* sink) { m_sink = sink; }
    void onInput() override;
    bool finished() const { return m_next >= m_events.size() && !m_walking && !m_aiming; }

    // A walk turns the object (its yaw) toward the goal with look drags and pushes the stick forward
    // while it faces the goal. The script's clock stands still while a walk goes on, so the lines after
    // it keep their spacing from it however long the walk takes. It ends on arrival, or when the
    // object has made no headway for kWalkStuckSeconds, or after kWalkMaxSeconds; the trace says which.
    static constexpr double kWalkStuckSeconds = 3.0;
    static constexpr double kWalkMaxSeconds = 60.0;
    static constexpr float kWalkLookPerDegree = 3.3f;  // drag pixels per degree off the goal
    static constexpr float kWalkMaxLook = 150.0f;
    static constexpr float kWalkFacing = 25.0f;  // degrees off the goal at which the stick is pushed
    // An aim drags the look pad until the view (the object "SeeRay", else "Main Camera") points at the
    // object within kAimWithin degrees, or gives up after kAimMaxSeconds; the script's clock stands still
    // meanwhile, as for a walk.
    static constexpr float kAimWithin = 0.6f;
    static constexpr double kAimMaxSeconds = 4.0;

private:
    void walkStep();
    void endWalk(const char* result);
    void aimStep();
    void endAim(const char* result, float off, float distance = -1);

    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
    ScriptSink* m_sink = nullptr;
    double m_paused = 0;     // script time lost to walks
    double m_lastNow = 0;
    bool m_walking = false;
    ScriptEvent m_walk;
    double m_walkTime = 0, m_sinceHeadway = 0;
    bool m_aiming = false;
    ScriptEvent m_aim;
    double m_aimTime = 0;
    Vec3 m_headwayFrom{0};
};

}  // namespace moat

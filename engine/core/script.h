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
// Times are seconds of unscaled time from the start of the run, so a script can close a pause menu.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace moat {

struct ScriptEvent {
    enum class Kind { Stick, Look, Press, Hold, Key, KeyDown, KeyUp, Quit, Walk, Turn, Carry, Aim, Hide };
    double time = 0;
    Kind kind = Kind::Stick;
    float x = 0, y = 0;     // stick position or look drag in pixels
    std::string target;     // UI object name or key name
    double duration = 0;    // hold; walk: how near counts as there
    float z = 0;            // walk: the goal is (x, z); carry: (x, y, z)
    float yaw = 0;          // carry: the facing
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

// Where script inputs go. The input service implements it; the default one only records them.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void scriptStick(float x, float y) = 0;
    virtual void scriptLook(float dx, float dy) = 0;
    // Press and release a UI control by object name (hold: keep it down for `seconds`).
    virtual void scriptPress(const std::string& objectName, double holdSeconds) = 0;
    virtual void scriptKey(const std::string& key, bool down) = 0;
};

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

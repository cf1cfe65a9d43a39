#pragma once
// The autopilot: plays the game scene out to one of its two ways out (the gate, the car) through the
// controls a person uses. It walks along navigation paths with the joystick, turns with the look pad,
// presses and holds the HUD's buttons, waits for clips and doors, and looks away from the third enemy
// and runs from an old person it sees coming. It reads only what a player could see or hear (where he
// stands and looks, which buttons the HUD shows, what lies in view), except that it knows the house's
// plan: where each layout puts its items and what each way out needs, in order.
//
// Every decision is a short line in its log: what it goes for, what it did, what stopped it.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/math/math.h"

namespace moat {

class GameObject;

enum class Escape { Gate, Car };

// One thing the autopilot does with the controls.
struct AutoAct {
    enum class Kind {
        Go,        // along a navigation path to `p` (a floor point), within `a`
        Straight,  // straight at (p.x, p.z) within `a`, off the paths (a vent, a ladder's foot)
        Aim,       // the view onto `name`'s collider centre, or onto `p` when `name` is empty
        Press,     // press the button `name` once it shows (within `a` seconds)
        Hold,      // hold the button `name` for `a` seconds once it shows
        Use,       // aim at `name` (or `p`) and press `button`, stepping nearer while it does not show
        Wait,      // `a` seconds
        Until,     // until `until` holds, at most `a` seconds
        Face,      // turn the body to yaw `a`
        Climb,     // the climb button at a ladder's foot, then up until the body stops rising
        Spot,      // a look round for `name` (`button` says it for the log), within 7 s
    };
    Kind kind = Kind::Wait;
    std::string name, button;
    Vec3 p{0};
    float a = 0;
    float hold = 0;  // Use: hold the button this long (0: a press)
    std::function<bool()> until;
};

// A step of the way out: what it is for, its acts, and how the player sees that it worked.
// A goal may have several ways (the places an item may lie): they are tried in turn, the acts of each
// in order, until the goal is done; then the whole list once more before the autopilot gives up.
struct AutoGoal {
    std::string what;
    std::vector<std::vector<AutoAct>> ways;
    std::function<bool()> done;  // empty: a way's acts running through is enough
    std::string unlocks;         // the locked door this goal opens, for the paths after it
};

class Autopilot : public Service {
public:
    Autopilot(Escape escape, ScriptSink* sink, std::ostream* log);
    // After the script player, before the input service reads its states.
    int order() const override { return -90; }
    void onInput() override;
    void onSceneLoaded() override;

    bool finished() const { return m_finished; }
    bool won() const { return m_won; }
    int days() const { return m_day; }

    // Walking and aiming, as the script player steers.
    static constexpr float kLookPerDegree = 3.3f;
    static constexpr float kMaxLook = 150.0f;
    static constexpr float kFacing = 25.0f;
    static constexpr float kAimWithin = 0.6f;
    static constexpr double kStuckSeconds = 1.2;

private:
    void say(const std::string& line);
    void buildPlan();
    void startGoal();
    void nextAct();
    void actFailed(const std::string& why);
    bool stepAct(double dt);  // true when the act is over (m_actOk says how)
    bool stepGo(const AutoAct& a, double dt);
    bool steerTo(Vec3 goal, float near, double dt, bool pushStick = true);
    bool stepAim(Vec3 goal, double dt);
    bool aimGoal(const AutoAct& a, Vec3& goal) const;
    bool shown(const std::string& name) const;
    bool sees(GameObject* o, float maxDistance, float halfAngle) const;
    void watchDangers(double dt);
    AutoGoal fleeTheAttic(Vec3 from) const;
    void stopInputs();
    std::string inView() const;
    std::string ahead() const;

    struct LockedDoor {
        std::string name;
        Vec3 at;
        bool locked;
    };
    bool crossesLockedDoor(const std::vector<Vec3>& path) const;
    std::vector<Vec3> planPath(Vec3 from, Vec3 to) const;
    std::vector<Vec3> planPathRaw(Vec3 from, Vec3 to) const;
    void unlocked(const std::string& door);

    GameObject* body() const;
    GameObject* eye() const;
    Vec3 feet() const;

    Escape m_escape;
    ScriptSink* m_sink;
    std::ostream* m_log;
    bool m_inHouse = false, m_started = false, m_finished = false, m_won = false;
    int m_day = 1;
    int m_layout = 1;
    double m_clock = 0;

    std::vector<LockedDoor> m_lockedDoors;
    std::vector<AutoGoal> m_goals;
    size_t m_goal = 0;
    int m_try = 0;
    size_t m_way = 0;
    size_t m_act = 0;
    bool m_actOk = true;
    double m_actTime = 0, m_sinceHeadway = 0;
    Vec3 m_headwayFrom{0};
    std::vector<Vec3> m_path;
    size_t m_corner = 0;
    float m_planFeetY = 0;  // where the feet stood when the path was planned
    int m_approach = 0;
    int m_doorTries = 0;
    double m_doorWait = 0;
    Vec3 m_detour{0};
    bool m_hasDetour = false;
    int m_detours = 0;
    double m_holdLeft = 0;
    bool m_pressed = false;
    float m_lastY = 0;
    double m_still = 0;
    // Dangers.
    double m_lookAway = 0;
    bool m_fleeing = false;
    double m_trapHold = 0, m_lookDown = 0;
    bool m_lookedDown = false;
    std::vector<Vec3> m_followerWas;  // where each follower stood a frame ago
    double m_sinceVorthessa = 1e9;
    Vec3 m_lastBody{0};
};

// The name of an escape ("gate", "car"), and back; false for anything else.
const char* escapeName(Escape e);
bool parseEscape(const std::string& s, Escape& out);

}  // namespace moat

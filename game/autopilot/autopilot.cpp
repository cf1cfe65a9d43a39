#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/autopilot/plan.h"

namespace moat {

namespace {

constexpr float kDeg = 57.2957795f;
// The attic's own paths: those of its followers, the landing, the gallery and the west attic.
constexpr int kAtticPaths = 2;

void yawPitch(Vec3 d, float& yaw, float& pitch) {
    yaw = std::atan2(d.x, d.z) * kDeg;
    pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDeg;
}

float flatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The first shown object of a name.
GameObject* shownObject(Scene& scene, const std::string& name) {
    for (GameObject* o : scene.findAll(name))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

// The centre of an object's collider, else its origin.
Vec3 centreOf(GameObject* o) {
    Vec3 p = o->transform().position();
    if (auto* c = o->getComponent<Collider>()) p = o->transform().transformPoint(c->center());
    return p;
}

}  // namespace

const char* escapeName(Escape e) { return e == Escape::Gate ? "gate" : "car"; }

bool parseEscape(const std::string& s, Escape& out) {
    if (s == "gate") out = Escape::Gate;
    else if (s == "car") out = Escape::Car;
    else return false;
    return true;
}

Autopilot::Autopilot(Escape escape, ScriptSink* sink, std::ostream* log)
    : m_escape(escape), m_sink(sink), m_log(log) {}

void Autopilot::say(const std::string& line) {
    char head[48];
    std::snprintf(head, sizeof head, "[%6.1f s, day %d] ", m_clock, m_day);
    if (m_log) *m_log << head << line << std::endl;
    m_engine->trace().emit(TraceCat::Ui, [&] { return TraceData().field("event", "autoplay").field("line", line); });
}

GameObject* Autopilot::body() const { return m_engine->scene().find("Player"); }

GameObject* Autopilot::eye() const {
    Scene& s = m_engine->scene();
    GameObject* e = s.find("SeeRay");
    return e ? e : s.find("Main Camera");
}

Vec3 Autopilot::feet() const {
    GameObject* b = body();
    return b ? b->transform().position() - Vec3(0, kBodyAboveFloor, 0) : Vec3(0);
}

bool Autopilot::shown(const std::string& name) const { return shownObject(m_engine->scene(), name) != nullptr; }

// In view: within the distance, within the half angle of where the eye looks, nothing solid between.
bool Autopilot::sees(GameObject* o, float maxDistance, float halfAngle) const {
    GameObject* e = eye();
    if (!o || !e || !o->activeInHierarchy()) return false;
    const Vec3 from = e->transform().position(), at = centreOf(o);
    const Vec3 d = at - from;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist > maxDistance || dist < 1e-3f) return false;
    const Vec3 f = e->transform().forward();
    const float cosA = (d.x * f.x + d.y * f.y + d.z * f.z) / dist;
    if (cosA < std::cos(halfAngle / kDeg)) return false;
    RaycastHit hit;
    if (!m_engine->service<Physics>().raycast(from, d, hit, dist - 0.05f)) return true;
    // What the ray met first is the thing itself, or a part of it.
    for (Transform* t = &hit.gameObject->transform(); t; t = t->parent())
        if (&t->gameObject() == o) return true;
    for (Transform* t = &o->transform(); t; t = t->parent())
        if (&t->gameObject() == hit.gameObject) return true;
    return false;
}

// What the middle of the view rests on, as a player would say it.
std::string Autopilot::inView() const {
    GameObject* e = eye();
    RaycastHit hit;
    if (!e || !m_engine->service<Physics>().raycast(e->transform().position(), e->transform().forward(), hit, 8.0f))
        return "the view meets nothing near";
    char d[32];
    std::snprintf(d, sizeof d, "%.1f", hit.distance);
    return "the view meets " + hit.gameObject->name() + " at " + d;
}

// What the body walks into, at knee height.
std::string Autopilot::ahead() const {
    GameObject* b = body();
    RaycastHit hit;
    if (!b || !m_engine->service<Physics>().raycast(feet() + Vec3(0, 0.5f, 0), b->transform().forward(), hit, 2.0f))
        return "nothing in front at the knee";
    char d[32];
    std::snprintf(d, sizeof d, "%.1f", hit.distance);
    return hit.gameObject->name() + " in front at " + d;
}

void Autopilot::stopInputs() {
    if (!m_sink) return;
    m_sink->scriptStick(0, 0);
}

void Autopilot::onSceneLoaded() {
    m_inHouse = m_engine->scene().activeSceneName() == "Scene";
    if (!m_inHouse && m_started && !m_finished) {
        // Back at the menu: after the way out's film the game's main job is done; before it, the game
        // was lost (the last day's capture).
        m_finished = true;
        m_won = m_goal + 1 >= m_goals.size();
        if (m_won)
            say(std::string("the end: the ") + escapeName(m_escape) + " film played and the menu is back");
        else
            say("the game is over after " + std::to_string(m_day) + " days: the menu is back");
        m_engine->app().quit();
    }
}

AutoGoal Autopilot::fleeTheAttic(Vec3 from) const {
    AutoGoal g{"away from the attic's follower", {{}}, {}, ""};
    auto straight = [&g](float x, float z, float near) {
        g.ways[0].push_back({AutoAct::Kind::Straight, "", "", {x, 0, z}, near, 0, {}});
    };
    if (from.x < 12.5f) {
        straight(11.2f, 9.2f, 0.5f);
        straight(13.5f, 9.2f, 0.5f);
    }
    // The hatch's railing is open only on the ladder's side, north of it.
    straight(14, 16, 0.5f);
    straight(14, 22.5f, 0.5f);
    straight(17, 23, 0.4f);
    straight(17, 19.5f, 0.3f);
    g.ways[0].push_back({AutoAct::Kind::Wait, "", "", {0, 0, 0}, 20, 0, {}});
    return g;
}

void Autopilot::buildPlan() {
    // Locked doors the paths would lead through: the cellar doors (both relocked every day), the start
    // bedroom's door (locked on every close), the shed's (until its padlock is opened).
    m_lockedDoors = {{"cellar door", {16.7f, 0, 22}, true},
                     {"bulkhead door", {31.5f, -6.5f, 30}, true},
                     {"start bedroom door", {15, 6.5f, 5.2f}, true},
                     {"shed door", {50, 0, -9}, true}};
    // The layout shows itself by where its items lie: each layout's group of the house is its own.
    m_layout = 0;
    for (int i = 1; i <= 6 && !m_layout; i++)
        if (shown("objectsPlace" + std::to_string(i))) m_layout = i;
    if (!m_layout) m_layout = 1;
    m_goals = escapePlan(m_escape, m_layout, m_engine->scene());
    say(std::string("the ") + escapeName(m_escape) + " escape in item layout " + std::to_string(m_layout) + ": " +
        std::to_string(m_goals.size()) + " steps");
}

void Autopilot::startGoal() {
    m_way = 0;
    m_act = 0;
    m_try = 0;
    if (m_goal >= m_goals.size()) return;
    say("going for " + m_goals[m_goal].what);
    nextAct();
}

void Autopilot::nextAct() {
    m_actTime = m_sinceHeadway = 0;
    m_path.clear();
    m_corner = 0;
    m_approach = 0;
    m_doorTries = 0;
    m_doorWait = 0;
    m_hasDetour = false;
    m_detours = 0;
    m_lookedDown = false;
    m_pressed = false;
    m_holdLeft = 0;
    m_still = 0;
    if (GameObject* b = body()) {
        m_headwayFrom = b->transform().position();
        m_lastY = m_headwayFrom.y;
    }
}

void Autopilot::actFailed(const std::string& why) {
    stopInputs();
    const AutoGoal& g = m_goals[m_goal];
    say("stopped: " + why);
    m_act = 0;
    m_way++;
    if (m_way >= g.ways.size()) {
        m_way = 0;
        if (++m_try >= 2) {
            say("giving up on " + g.what + ": the way out is blocked here");
            m_finished = true;
            m_engine->app().quit();
            return;
        }
        say("trying " + g.what + " again");
    } else {
        say("trying another way to " + g.what);
    }
    nextAct();
}

bool Autopilot::steerTo(Vec3 goal, float near, double /*dt*/, bool pushStick) {
    GameObject* b = body();
    if (!b) return true;
    const Vec3 p = b->transform().position();
    if (flatDistance(p, goal) < near) return true;
    const float want = std::atan2(goal.x - p.x, goal.z - p.z) * kDeg;
    const float err = std::remainder(want - b->transform().eulerAngles().y, 360.0f);
    if (m_sink) {
        m_sink->scriptLook(std::clamp(err * kLookPerDegree, -kMaxLook, kMaxLook), 0);
        m_sink->scriptStick(0, pushStick && std::fabs(err) < kFacing ? 1.0f : 0.0f);
    }
    return false;
}

bool Autopilot::stepAim(Vec3 goal, double /*dt*/) {
    GameObject* e = eye();
    if (!e) return true;
    float wantYaw, wantPitch, yaw, pitch;
    yawPitch(goal - e->transform().position(), wantYaw, wantPitch);
    yawPitch(e->transform().forward(), yaw, pitch);
    const float dYaw = std::remainder(wantYaw - yaw, 360.0f), dPitch = wantPitch - pitch;
    if (std::sqrt(dYaw * dYaw + dPitch * dPitch) < kAimWithin) return true;
    if (m_sink)
        m_sink->scriptLook(std::clamp(dYaw * kLookPerDegree, -kMaxLook, kMaxLook),
                           std::clamp(-dPitch * kLookPerDegree, -kMaxLook, kMaxLook));
    return false;
}

bool Autopilot::aimGoal(const AutoAct& a, Vec3& goal) const {
    if (a.name.empty()) {
        goal = a.p;
        return true;
    }
    GameObject* o = shownObject(m_engine->scene(), a.name);
    if (!o) return false;
    goal = centreOf(o);
    return true;
}

bool Autopilot::crossesLockedDoor(const std::vector<Vec3>& path) const {
    for (size_t i = 0; i + 1 < path.size(); i++)
        for (const LockedDoor& d : m_lockedDoors) {
            if (!d.locked) continue;
            // Along the leg, a point each half unit.
            const Vec3 a = path[i], b = path[i + 1];
            const int n = 1 + static_cast<int>(flatDistance(a, b) / 0.5f);
            for (int k = 0; k <= n; k++) {
                const Vec3 q = a + (b - a) * (static_cast<float>(k) / static_cast<float>(n));
                if (flatDistance(q, d.at) < 1.6f && std::fabs(q.y - d.at.y) < 3.5f) return true;
            }
        }
    return false;
}

namespace {
// Corners the paths cut closer than a person passes: the foot of the main stair, where its banister
// ends. A path's corner there is moved out to where the body clears it, by two points round it.
struct TightCorner {
    Vec3 at, sideA, sideB;  // the corner, and the two points it is gone round by
};
// And the library's door into the north hall, beside the cellar door, whose leaf stands open along
// the wall there: the path keeps north of the leaf. And the cellar's arch from the stair hall into the
// workshop, whose south jamb the paths graze.
const TightCorner kTightCorners[] = {{{21.5f, 0, 8.8f}, {20.9f, 0, 6.9f}, {22.9f, 0, 7.1f}},
                                     {{15.6f, 0, 23.6f}, {16.0f, 0, 25.0f}, {17.4f, 0, 24.8f}},
                                     {{25.0f, -6.5f, 14.6f}, {24.0f, -6.5f, 15.2f}, {26.0f, -6.5f, 15.2f}}};

void widen(std::vector<Vec3>& path) {
    for (const TightCorner& c : kTightCorners) {
        auto near = [&](const Vec3& q) { return flatDistance(q, c.at) < 1.2f && std::fabs(q.y - c.at.y) < 1.0f; };
        for (size_t i = 1; i + 1 < path.size(); i++) {
            if (!near(path[i])) continue;
            size_t j = i;  // the run of corners about it
            while (j + 1 < path.size() - 1 && near(path[j + 1])) j++;
            // Round from the side the path comes from: the walkway (west of the banister) or the stair.
            const bool aFirst = path[i - 1].x < c.at.x;
            path.erase(path.begin() + static_cast<long>(i), path.begin() + static_cast<long>(j) + 1);
            path.insert(path.begin() + static_cast<long>(i), {aFirst ? c.sideA : c.sideB, aFirst ? c.sideB : c.sideA});
            break;
        }
    }
}
}  // namespace

std::vector<Vec3> Autopilot::planPath(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out = planPathRaw(from, to);
    widen(out);
    return out;
}

std::vector<Vec3> Autopilot::planPathRaw(Vec3 from, Vec3 to) const {
    Navigation& nav = m_engine->service<Navigation>();
    if (from.y > 12 && to.y < 12) {
        // Down from the attic: to the ladder's hatch from the gallery's side, and the drop.
        // The hatch's railing is open only on the ladder's side, north of it.
        NavPath attic = nav.calculatePath(from, {17, 13, 23}, kAtticPaths);
        std::vector<Vec3> out = attic.corners.empty() ? std::vector<Vec3>{from} : attic.corners;
        out.push_back({17, 13, 19.6f});
        return out;
    }
    NavPath path = nav.calculatePath(from, to);
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) return {};
    if (!crossesLockedDoor(path.corners)) return path.corners;
    // The paths know nothing of locks: round a locked door through the front door.
    const bool inside = from.x > 0 && from.x < 40 && from.z > 0 && from.z < 30;
    const Vec3 via = inside ? Vec3(20, 0, -2.5f) : Vec3(20, 0, 2.5f);
    NavPath first = nav.calculatePath(from, via), second = nav.calculatePath(via, to);
    if (first.corners.empty() || second.corners.empty()) return path.corners;
    std::vector<Vec3> out = first.corners;
    out.insert(out.end(), second.corners.begin() + 1, second.corners.end());
    return out;
}

bool Autopilot::stepGo(const AutoAct& a, double dt) {
    GameObject* b = body();
    if (!b) return true;
    const Vec3 p = b->transform().position();
    if (flatDistance(p, a.p) < a.a && std::fabs(p.y - kBodyAboveFloor - a.p.y) < 2.5f) {
        stopInputs();
        return true;
    }
    // A door in the way: the player stops against it, sees the door button and presses it.
    if (m_doorWait > 0) {
        m_doorWait -= dt;
        // Out of the leaf's swing while it opens.
        if (m_sink) m_sink->scriptStick(0, m_doorWait > 0.8 ? -1.0f : 0.0f);
        if (m_doorWait <= 0) {
            m_sinceHeadway = 0;
            m_path.clear();
        }
        return false;
    }
    if (m_hasDetour) {
        if (steerTo(m_detour, 0.3f, dt) || m_sinceHeadway > kStuckSeconds) {
            m_hasDetour = false;
            m_path.clear();
        }
        m_sinceHeadway += dt;
        return false;
    }
    if (m_path.empty() || m_corner >= m_path.size()) {
        m_path = planPath(feet(), a.p);
        m_planFeetY = feet().y;
        if (m_path.empty()) {
            // Off the walkable floor (an alcove, a pulled drawer's side): back to the nearest of it.
            Vec3 onMesh;
            if (m_engine->service<Navigation>().samplePosition(feet(), 4.0f, onMesh) &&
                flatDistance(onMesh, p) > 0.2f && m_detours < 10) {
                m_detours++;
                m_detour = onMesh;
                m_hasDetour = true;
                return false;
            }
        }
        if (m_path.empty()) {
            m_actOk = false;
            say("no path from (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.z)) + ")");
            return true;
        }
        m_corner = 1;
        if (m_corner >= m_path.size()) {
            m_path.push_back(a.p);
        }
    }
    const float feetY = p.y - kBodyAboveFloor;
    if (feetY < m_planFeetY - 3) {
        // Dropped through a hatch or off a loft: on from where the body landed.
        m_path.clear();
        return false;
    }
    auto reached = [&](const Vec3& c) { return flatDistance(p, c) < 0.35f && std::fabs(feetY - c.y) < 1.5f; };
    while (m_corner + 1 < m_path.size() && reached(m_path[m_corner])) m_corner++;
    const bool last = m_corner + 1 >= m_path.size();
    Vec3 goal = m_path[m_corner];
    // At the end of the path: as near as walking gets (the goal may stand beyond the walkable floor,
    // on a table); what follows steps nearer as it needs.
    if (last && reached(goal) && flatDistance(goal, a.p) >= a.a) {
        stopInputs();
        return true;
    }
    if (last && flatDistance(goal, a.p) < a.a) goal = a.p;
    if (steerTo(goal, last ? a.a : 0.35f, dt)) {
        if (last) {
            stopInputs();
            return true;
        }
        if (reached(goal)) m_corner++;
    }
    m_sinceHeadway += dt;
    if (flatDistance(p, m_headwayFrom) > 0.3f) {
        m_headwayFrom = p;
        m_sinceHeadway = 0;
    }
    if (m_sinceHeadway > kStuckSeconds) {
        if (shown("openDoorButton") && m_doorTries < 3) {
            m_doorTries++;
            m_sink->scriptPress("openDoorButton", 0);
            say("a door in the way: opened it");
            m_doorWait = 2.0;
            return false;
        }
        if (!m_lookedDown) {
            // Held where he stands, nothing in the way: a look down, at what holds his foot.
            m_lookedDown = true;
            m_lookDown = 1.2;
            m_sinceHeadway = 0;
            return false;
        }
        if (m_detours >= 10) {
            m_actOk = false;
            say("stuck at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ", " +
                std::to_string(int(p.z)) + "): " + ahead());
            return true;
        }
        // Something the paths do not know of (a banister's end, a chair): round it, on the side
        // nearest the way on that is clear at knee and chest height.
        const Vec3 fwd = b->transform().forward();
        const float base = std::atan2(fwd.x, fwd.z);
        m_detours++;
        bool found = false;
        for (float off : {40.f, -40.f, 70.f, -70.f, 100.f, -100.f, 140.f, -140.f}) {
            const float ang = base + off / kDeg;
            const Vec3 dir{std::sin(ang), 0, std::cos(ang)};
            bool clear = true;
            for (float up : {-0.9f, 0.3f}) {
                RaycastHit hh;
                if (m_engine->service<Physics>().raycast(p + Vec3(0, up, 0), dir, hh, 1.4f)) clear = false;
            }
            if (clear) {
                m_detour = p + dir * 1.0f;
                m_hasDetour = true;
                found = true;
                break;
            }
        }
        if (!found && m_sink) m_sink->scriptStick(0, -1);
        m_sinceHeadway = 0.5 * kStuckSeconds;
        m_path.clear();
    }
    if (m_actTime > 150) {
        m_actOk = false;
        say("the walk took too long");
        return true;
    }
    return false;
}

bool Autopilot::stepAct(double dt) {
    const AutoAct& a = m_goals[m_goal].ways[m_way][m_act];
    m_actTime += dt;
    m_actOk = true;
    switch (a.kind) {
        case AutoAct::Kind::Go: return stepGo(a, dt);
        case AutoAct::Kind::Straight: {
            if (steerTo(a.p, a.a, dt)) {
                stopInputs();
                return true;
            }
            GameObject* b = body();
            m_sinceHeadway += dt;
            if (b && flatDistance(b->transform().position(), m_headwayFrom) > 0.3f) {
                m_headwayFrom = b->transform().position();
                m_sinceHeadway = 0;
            }
            // Against something at the goal (a pulled drawer): as near as it goes.
            if (b && m_sinceHeadway > 0.6 && flatDistance(b->transform().position(), a.p) < std::max(0.35f, a.a + 0.4f)) {
                stopInputs();
                return true;
            }
            if (m_sinceHeadway > 3.0) {
                m_actOk = false;
                say("stuck on the way to (" + std::to_string(int(a.p.x)) + ", " + std::to_string(int(a.p.z)) + ")");
                return true;
            }
            return false;
        }
        case AutoAct::Kind::Face: {
            // The body turned to the yaw and the view levelled, as a player looks at a ladder.
            GameObject* b = body();
            GameObject* e = eye();
            if (!b || !e) return true;
            float yaw, pitch;
            yawPitch(e->transform().forward(), yaw, pitch);
            const float err = std::remainder(a.a - b->transform().eulerAngles().y, 360.0f);
            if (std::fabs(err) < 1.0f && std::fabs(pitch) < 1.0f) return true;
            if (m_sink)
                m_sink->scriptLook(std::clamp(err * kLookPerDegree, -kMaxLook, kMaxLook),
                                   std::clamp(pitch * kLookPerDegree, -kMaxLook, kMaxLook));
            return m_actTime > 3;
        }
        case AutoAct::Kind::Spot: {
            // A look round for a thing that may lie here: turned slowly through a full circle.
            for (GameObject* o : m_engine->scene().findAll(a.name))
                if (sees(o, 14, 40)) {
                    say("found " + a.button + " here");
                    return true;
                }
            if (m_actTime > 7) {
                m_actOk = false;
                say("no " + (a.button.rfind("the ", 0) == 0 ? a.button.substr(4) : a.button) + " here");
                return true;
            }
            GameObject* e = eye();
            float yaw = 0, pitch = 0;
            if (e) yawPitch(e->transform().forward(), yaw, pitch);
            if (m_sink) m_sink->scriptLook(55.0f * static_cast<float>(dt) * kLookPerDegree,
                                           std::clamp((pitch + 20) * kLookPerDegree, -kMaxLook, kMaxLook) * 0.1f);
            return false;
        }
        case AutoAct::Kind::Aim: {
            Vec3 goal;
            if (!aimGoal(a, goal)) {
                m_actOk = false;
                say("cannot see " + a.name);
                return true;
            }
            if (stepAim(goal, dt)) return true;
            if (m_actTime > 4) return true;  // near enough: the button tells
            return false;
        }
        case AutoAct::Kind::Press:
        case AutoAct::Kind::Hold:
            if (m_pressed) {
                m_holdLeft -= dt;
                return m_holdLeft <= 0;
            }
            if (shown(a.name)) {
                stopInputs();
                if (m_sink) m_sink->scriptPress(a.name, a.kind == AutoAct::Kind::Hold ? a.a : 0);
                m_pressed = true;
                m_holdLeft = a.kind == AutoAct::Kind::Hold ? a.a + 0.2 : 0;
                return m_holdLeft <= 0;
            }
            if (m_actTime > (a.kind == AutoAct::Kind::Press && a.a > 0 ? a.a : 2.0)) {
                m_actOk = false;
                say("the " + a.name + " does not show");
                return true;
            }
            return false;
        case AutoAct::Kind::Use: {
            Vec3 goal;
            if (m_holdLeft > 0) {
                // A held button: it may take away what it was held on (a lock picked).
                m_holdLeft -= dt;
                if (aimGoal(a, goal)) stepAim(goal, dt);
                return m_holdLeft <= 0;
            }
            if (!aimGoal(a, goal)) {
                m_actOk = false;
                say("cannot see " + (a.name.empty() ? std::string("the spot") : a.name));
                return true;
            }
            // Pressed only with the view on the thing: the hand button shows for whatever the view
            // rests on.
            const bool on = stepAim(goal, dt);
            if (shown(a.button) && on) {
                stopInputs();
                if (m_sink) m_sink->scriptPress(a.button, a.hold);
                if (a.hold > 0) {
                    m_holdLeft = a.hold + 0.2;
                    return false;
                }
                return true;
            }
            if (m_actTime > 2.0) {
                // Not in reach: a step nearer, then aim again.
                GameObject* b = body();
                if (!b || m_approach >= 6) {
                    stopInputs();
                    m_actOk = false;
                    say("the " + a.button + " does not show at " + (a.name.empty() ? "the spot" : a.name) + " (" +
                        inView() + ")");
                    return true;
                }
                const Vec3 p = b->transform().position();
                if (flatDistance(p, goal) < 0.9f) {
                    stopInputs();
                    m_approach = 6;
                    return false;
                }
                steerTo(goal, 0.9f, dt);
                if (m_actTime > 2.35) {
                    stopInputs();
                    m_approach++;
                    m_actTime = 1.0;
                }
            }
            return false;
        }
        case AutoAct::Kind::Wait: return m_actTime >= a.a;
        case AutoAct::Kind::Until:
            if (a.until && a.until()) {
                say("found " + a.name);
                return true;
            }
            if (m_actTime > a.a) {
                m_actOk = false;
                say("waited " + std::to_string(int(a.a)) + " s for " + a.name + " in vain");
                return true;
            }
            return false;
        case AutoAct::Kind::Climb: {
            GameObject* b = body();
            if (!b) return true;
            if (!m_pressed) {
                if (shown("climbButton")) {
                    if (m_sink) m_sink->scriptPress("climbButton", 0);
                    m_pressed = true;
                    m_lastY = b->transform().position().y;
                    m_still = 0;
                    return false;
                }
                if (m_actTime > 3) {
                    m_actOk = false;
                    say("the climb button does not show at the ladder");
                    return true;
                }
                return false;
            }
            const float y = b->transform().position().y;
            if (y > m_lastY + 0.01f) {
                m_lastY = y;
                m_still = 0;
            } else {
                m_still += dt;
            }
            return m_still > 1.5 && m_actTime > 2;
        }
    }
    return true;
}

void Autopilot::watchDangers(double dt) {
    // A bear trap holding him: looking down at it shows its release button, held until it opens.
    if (m_trapHold > 0) {
        m_trapHold -= dt;
        if (m_sink) m_sink->scriptLook(0, 20);
        return;
    }
    if (m_lookDown > 0) {
        m_lookDown -= dt;
        if (m_sink) {
            m_sink->scriptStick(0, 0);
            m_sink->scriptLook(0, 60);
        }
        if (m_lookDown <= 0 && shown("beartrapButton") && m_sink) {
            say("held where he stands: looked down and held the bear trap's release");
            m_sink->scriptPress("beartrapButton", 2.6);
            m_trapHold = 2.8;
        }
        return;
    }
    // The third enemy: looking at her is what she wants. Seen, she is looked away from at once.
    Scene& s = m_engine->scene();
    m_sinceVorthessa += dt;
    if (m_lookAway > 0) {
        m_lookAway -= dt;
        if (m_sink) m_sink->scriptLook(kMaxLook, 0);
        return;
    }
    GameObject* v = shownObject(s, "Vorthessa");
    GameObject* e = eye();
    if (v && e) {
        const Vec3 d = v->transform().position() + Vec3(0, 2.5f, 0) - e->transform().position();
        const Vec3 f = e->transform().forward();
        const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const bool inView = dist < 25 && (d.x * f.x + d.y * f.y + d.z * f.z) > 0.5f * dist;
        if (inView && m_sinceVorthessa > 5) {
            m_sinceVorthessa = 0;
            say("the third enemy stands in front: looked away from her");
            stopInputs();
            m_lookAway = 0.5;
        }
    }
}

void Autopilot::onInput() {
    if (!m_inHouse || m_finished) return;
    const double dt = m_engine->time().unscaledDeltaTime();
    m_clock += dt;
    GameObject* b = body();
    if (!b) return;
    const Vec3 p = b->transform().position();
    // The controls come back when the body can be turned: until then nothing is planned.
    if (!m_started) {
        if (m_clock < kControlsBackAfter) return;
        m_started = true;
        m_lastBody = p;
        buildPlan();
        m_goal = 0;
        startGoal();
        return;
    }
    const Vec3 jump = p - m_lastBody;
    if (std::sqrt(jump.x * jump.x + jump.y * jump.y + jump.z * jump.z) > 4 && m_goal < m_goals.size()) {
        // Carried off in a frame: a capture, and a new day in the start bedroom. The cellar doors are
        // locked again; the step under way starts again once out of the bedroom.
        m_day++;
        say("caught: a new day begins in the start bedroom");
        bool cellarWasOpen = false;
        for (LockedDoor& d : m_lockedDoors)
            if (d.name == "cellar door") {
                cellarWasOpen = !d.locked;
                d.locked = true;
            }
        stopInputs();
        std::vector<AutoGoal> again = newDaySteps(m_engine->scene(), cellarWasOpen);
        m_goals.insert(m_goals.begin() + static_cast<long>(m_goal), again.begin(), again.end());
        startGoal();
        m_lastBody = p;
        return;
    }
    m_lastBody = p;
    watchDangers(dt);
    if (m_lookAway > 0 || m_trapHold > 0 || m_lookDown > 0) return;
    if (!m_fleeing && feet().y > 12 && m_goal < m_goals.size()) {
        // The attic's follower coming at him: away down the ladder's hatch, a wait below while it
        // loses him, and the step under way again.
        // It walks its rounds without heeding him; once it has been shown him it runs (and breathes
        // fast and screams): a running follower near is one that hunts him.
        std::vector<GameObject*> followers = m_engine->scene().findAllWithTag("Maniac");
        if (m_followerWas.size() != followers.size()) m_followerWas.assign(followers.size(), Vec3(1e9f));
        for (size_t i = 0; i < followers.size(); i++) {
            GameObject* f = followers[i];
            const Vec3 at = f->transform().position();
            const Vec3 step = at - m_followerWas[i];
            m_followerWas[i] = at;
            const float speed = dt > 0 ? std::sqrt(step.x * step.x + step.z * step.z) / static_cast<float>(dt) : 0;
            const Vec3 d = at - p;
            if (speed > 5.5f && speed < 40 && std::sqrt(d.x * d.x + d.z * d.z) < 18) {
                say("the attic's follower comes at him: down through the hatch");
                stopInputs();
                m_fleeing = true;
                m_goals.insert(m_goals.begin() + static_cast<long>(m_goal), fleeTheAttic(p));
                startGoal();
                return;
            }
        }
    }
    if (m_goal >= m_goals.size()) return;
    AutoGoal& g = m_goals[m_goal];
    if (m_act >= g.ways[m_way].size()) {
        if (!g.done || g.done()) {
            say("done: " + g.what);
            if (g.what.rfind("away from", 0) == 0) m_fleeing = false;
            for (LockedDoor& d : m_lockedDoors)
                if (d.name == g.unlocks) d.locked = false;
            m_goal++;
            if (m_goal >= m_goals.size()) return;
            startGoal();
        } else {
            actFailed("the step ran through but " + g.what + " is not done");
        }
        return;
    }
    if (stepAct(dt)) {
        if (!m_actOk) {
            actFailed(g.what + " went wrong");
            return;
        }
        m_act++;
        nextAct();
    }
}

}  // namespace moat

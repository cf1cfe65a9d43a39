/*
 * Builds small navigation scenes for tests from sized boxes, agents and carving obstacles, and
 * steps the engine until a condition holds. The helpers only place objects in the scene. A test
 * lays out its geometry first, then calls bakeNow, and only after that asks for paths or sends
 * agents off. Geometry added later stays out of the mesh until another bake, whereas the obstacle
 * tests expect a carving change to show after a single step.
 */
#pragma once
// Small navigation fixtures: floors, walls and ramps as NavGeometry boxes, agents and doors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/navigation.h"
#include "engine/scene/gameobject.h"
#include "tests/support/fixture.h"

namespace moat::test {

// Ignores height, so a point straight above another is at distance 0. Check y separately where
// storeys matter.
inline float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavTest : public EngineTest {
protected:
    NavTest() : nav(engine.addService<Navigation>()) {}

    GameObject* box(const std::string& name, const Vec3& pos, const Vec3& size, NavArea area = NavArea::Walkable,
                    const Vec3& euler = {0, 0, 0}) {
        GameObject* o = make(name);
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        auto* g = o->addComponent<NavGeometry>();
        // The box is centred on the object's own origin, so a rotation turns it about its middle.
        g->setBox({0, 0, 0}, size);
        g->setArea(area);
        return o;
    }
    // A floor slab whose top is at `top`.
    GameObject* floorSlab(const Vec3& centerTop, float sx, float sz, float thickness = 0.3f) {
        // For a top at y 3 and thickness 0.3 the centre goes to 2.85 and the slab fills 2.7..3.
        return box("Floor", centerTop - Vec3(0, thickness / 2, 0), {sx, thickness, sz});
    }
    GameObject* wall(const Vec3& center, const Vec3& size) { return box("Wall", center, size, NavArea::Blocking); }
    NavMeshAgent* agent(const Vec3& pos, const std::string& name = "Agent") {
        GameObject* o = make(name);
        o->transform().setPosition(pos);
        return o->addComponent<NavMeshAgent>();
    }
    NavMeshObstacle* door(const Vec3& center, const Vec3& size, const Vec3& euler = {0, 0, 0}) {
        GameObject* o = make("Door");
        o->transform().setPosition(center);
        o->transform().setEulerAngles(euler);
        auto* d = o->addComponent<NavMeshObstacle>();
        d->setSize(size);
        return d;
    }
    // Wakes what was built, then bakes.
    void bakeNow() {
        step();
        nav.bake();
    }
    // Runs frames until `done` holds or `seconds` pass; true if it held.
    template <class F>
    bool runUntil(double seconds, F done) {
        // The condition is tested after each step, so at least one frame passes before it can
        // hold, and a time of zero returns false without asking.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            step();
            if (done()) return true;
        }
        return false;
    }

    Navigation& nav;
};

}  // namespace moat::test

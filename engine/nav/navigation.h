#pragma once
// The navigation service: bakes a tiled navigation mesh per agent type when a scene loads, keeps the
// carving obstacles (doors) cut into it, and moves the agents over it in phase 5 of the frame.
//
// Input is the NavGeometry boxes and meshes the scene builders put next to their colliders (walkable
// floors, stairs as ramps, blocking walls and furniture). Agents are NavMeshAgent components,
// obstacles NavMeshObstacle components. A scene without walkable geometry bakes nothing: agents
// report that they are off the mesh and stand still.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/math.h"

namespace moat {

class NavMeshAgent;
class NavMeshObstacle;
namespace nav_detail {
struct World;
struct Geometry;
}

// The size and abilities of a kind of walker; each type gets its own baked mesh.
struct NavAgentType {
    float radius = 0.5f;    // clearance kept from walls
    float height = 2.0f;    // headroom needed
    float maxClimb = 0.4f;  // highest ledge stepped up without a ramp
    float maxSlope = 45.0f; // steepest walkable slope, degrees
    // Where this walker lives: only triangles touching this box are baked for it (everywhere by
    // default), so a creature of one cellar or one attic does not pay for the whole house.
    Vec3 regionMin{-1e30f, -1e30f, -1e30f};
    Vec3 regionMax{1e30f, 1e30f, 1e30f};
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // from the start to the end of the path, both included
};

struct NavBakeStats {
    int triangles = 0;   // input triangles
    int tiles = 0;       // tile columns covering the geometry
    int layers = 0;      // navigation tiles (a column holds one per storey)
    int polygons = 0;
    double milliseconds = 0;
};

class Navigation : public Service {
public:
    Navigation();
    ~Navigation() override;

    // Before the animation service (it reads the poses the agents leave).
    int order() const override { return 10; }
    void onAnimate() override;
    void onSceneUnloading() override;
    void onSceneLoaded() override;

    // The agent types of the scene, by index (NavMeshAgent::agentType). Empty means one default type.
    // Scene builders declare them while building; they take effect at the next bake. Unloading a scene
    // returns to the default.
    void setAgentTypes(std::vector<NavAgentType> types);
    const std::vector<NavAgentType>& agentTypes() const { return m_types; }

    // Rebakes from the NavGeometry of the shown objects now, for every agent type. Agents are placed
    // again where they stand and re-path to their destinations; obstacles carve the new mesh.
    void bake();
    // Threads the bake may use; 0 (the default) takes what the machine offers, up to 8.
    void setBakeThreads(int n) { m_bakeThreads = n < 0 ? 0 : n; }
    bool hasMesh(int agentType = 0) const;
    const NavBakeStats& lastBake() const { return m_stats; }

    // The nearest point of the mesh within `maxDistance` of `p`.
    bool samplePosition(const Vec3& p, float maxDistance, Vec3& hit, int agentType = 0) const;
    // A path between two points near the mesh; Partial ends at the reachable point nearest `to`.
    NavPath calculatePath(const Vec3& from, const Vec3& to, int agentType = 0) const;

    // Debug drawing data in world space: the mesh as a triangle list (three points per triangle), and
    // the agents' paths as a line list (two points per segment).
    std::vector<Vec3> debugMeshTriangles(int agentType = 0) const;
    std::vector<Vec3> debugPaths() const;

    // Component side.
    void registerAgent(NavMeshAgent* a);
    void unregisterAgent(NavMeshAgent* a);
    void registerObstacle(NavMeshObstacle* o);
    void unregisterObstacle(NavMeshObstacle* o);
    nav_detail::World* world(int agentType) const;

private:
    static bool standable(const nav_detail::Geometry& geo, const NavAgentType& type);
    void reportEmptyBake(int type, const nav_detail::Geometry& geo);
    void clear();
    void syncObstacles();

    std::vector<NavAgentType> m_types;
    std::vector<std::unique_ptr<nav_detail::World>> m_worlds;  // by agent type; null: nothing walkable
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshObstacle*> m_obstacles;
    NavBakeStats m_stats;
    int m_bakeThreads = 0;
};

}  // namespace moat

#pragma once
// Inside engine/nav only: the baked mesh, tile cache, query and crowd of one agent type.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <memory>
#include <vector>

#include "engine/nav/navigation.h"

namespace moat::nav_detail {

// World-space triangles of every NavGeometry, with what the bake needs per triangle.
struct Geometry {
    std::vector<float> verts;           // x, y, z
    std::vector<int> tris;              // three vertex indices each
    std::vector<unsigned char> walkable;  // per triangle: may be stood on (slope aside)
    std::vector<float> upness;          // per triangle: cosine of the normal to up
    bool anyWalkable() const;
};

constexpr unsigned short kPolyWalk = 1;
constexpr int kMaxCrowdAgents = 128;

struct World {
    NavAgentType type;
    float cs = 0.25f, ch = 0.1f;
    int tileSize = 32;
    int tilesX = 0, tilesZ = 0;
    float origin[3] = {0, 0, 0};
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::unique_ptr<dtTileCacheAlloc> alloc;
    std::unique_ptr<dtTileCacheCompressor> compressor;
    std::unique_ptr<dtTileCacheMeshProcess> process;
    dtQueryFilter filter;
    int layers = 0;
    bool changed = false;  // tiles were rebuilt this frame: agents plan again
    bool cutsDue = false;  // obstacle requests not yet built into the tiles

    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Nearest polygon within the half extents; 0 when none.
    dtPolyRef nearest(const float* p, const float* halfExtents, float* out) const;
    int polygonCount() const;
};

// Bakes the geometry for one agent type on up to `threads` threads (0: what the machine offers, at
// most 8). Null when nothing walkable comes out.
std::unique_ptr<World> bakeWorld(const NavAgentType& type, const Geometry& geo, int threads);

inline const float* fp(const Vec3& v) { return &v.x; }
inline Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace moat::nav_detail

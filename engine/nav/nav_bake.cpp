// Baking one agent type: the geometry is rasterised tile by tile into heightfield layers (one per
// storey where storeys overlap), which the tile cache keeps so that obstacles can be cut in later and
// only their tiles rebuilt.
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/nav/nav_world.h"
#include "engine/platform/threads.h"

namespace moat::nav_detail {
namespace {

// The layers are small and live in memory only, so they are stored as they are.
struct RawCompressor final : dtTileCacheCompressor {
    // The output can't grow, so the input size is bound enough. dtBuildTileCacheLayer uses this to
    // size the block it allocates for a layer.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        // Checked before the copy, so a short buffer is reported as a failure and nothing is
        // written past its end.
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon the tile cache builds is plain walkable ground.
struct MeshProcess final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; i++) {
            polyAreas[i] = 0;
            // The query filter and the crowd's filter in bakeWorld both include only kPolyWalk, so
            // a polygon without this flag would exist in the mesh but never be found or walked on.
            polyFlags[i] = kPolyWalk;
        }
    }
};

// Measurements shared by every tile of one bake. cs, ch, the bounds and the region are in world
// units; the ints are counts of cells, vertical ones in units of ch and horizontal ones in units
// of cs.
struct Cells {
    float cs, ch;
    int walkableHeight, walkableClimb, walkableRadius;
    int tileSize, border;
    float bmin[3], bmax[3];
    Vec3 regionMin, regionMax;  // the agent type's region: cells outside it are not walked
};

// Cells outside the region are cut out before erosion, so the mesh keeps the agent's radius from
// the region's edge as it does from a wall.
void cutOutsideRegion(rcContext& ctx, const Cells& c, const float* tbmin, const float* tbmax, rcCompactHeightfield& chf) {
    // The tile's box is stretched by one unit down and up, so floors lying right on its bottom or
    // top fall inside the boxes below. With a tile from 0 to 3 and a region from 0.5 to 2, the
    // cuts run from -1 to 0.5 and from 2 to 4.
    const Vec3 lo(tbmin[0], tbmin[1] - 1, tbmin[2]), hi(tbmax[0], tbmax[1] + 1, tbmax[2]);
    // Clamping also covers a region that misses the tile: if it lies wholly to the east, rlo.x
    // becomes hi.x and the west box takes in the whole tile.
    const Vec3 rlo = glm::clamp(c.regionMin, lo, hi), rhi = glm::clamp(c.regionMax, lo, hi);
    if (rlo == lo && rhi == hi) return;
    const Vec3 boxes[6][2] = {
        {lo, {rlo.x, hi.y, hi.z}}, {{rhi.x, lo.y, lo.z}, hi},  // west and east of it
        {lo, {hi.x, hi.y, rlo.z}}, {{lo.x, lo.y, rhi.z}, hi},  // south and north
        {lo, {hi.x, rlo.y, hi.z}}, {{lo.x, rhi.y, lo.z}, hi},  // below and above
    };
    for (const auto& b : boxes) {
        // A side where the region reaches the tile's edge gives a box of no thickness, with
        // nothing to cut.
        if (b[0].x >= b[1].x || b[0].y >= b[1].y || b[0].z >= b[1].z) continue;
        const float bmin[3] = {b[0].x, b[0].y, b[0].z}, bmax[3] = {b[1].x, b[1].y, b[1].z};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, chf);
    }
}

// A plain handle without a destructor. The data comes from Detour's allocator, so it must end up
// either in the tile cache or in dtFree.
struct LayerBlob {
    unsigned char* data = nullptr;
    int size = 0;
};

// Turns the triangles binned for one tile into compressed layers appended to `out`. It only reads
// the shared input, so several threads may run it at once, given separate `comp` and `out`. If a
// step fails, the tile adds no layers and the bake goes on without it.
void buildTile(const Cells& c, int tx, int tz, const Geometry& geo, const std::vector<unsigned char>& areas,
               const std::vector<int>& tris, dtTileCacheCompressor& comp, std::vector<LayerBlob>& out) {
    if (tris.empty()) return;
    rcContext ctx(false);
    const float tcs = static_cast<float>(c.tileSize) * c.cs;
    const float bw = static_cast<float>(c.border) * c.cs;
    // The tile is widened by the border on each side, so erosion sees walls and edges just beyond
    // it and neighbouring tiles agree at the seam. With cs 0.25, 32 cells and a border of 5, tile
    // 1 spans 6.75 to 17.25 from the origin, which is 42 cells.
    float tbmin[3] = {c.bmin[0] + static_cast<float>(tx) * tcs - bw, c.bmin[1], c.bmin[2] + static_cast<float>(tz) * tcs - bw};
    float tbmax[3] = {c.bmin[0] + static_cast<float>(tx + 1) * tcs + bw, c.bmax[1],
                      c.bmin[2] + static_cast<float>(tz + 1) * tcs + bw};
    const int size = c.tileSize + 2 * c.border;

    rcHeightfield* hf = rcAllocHeightfield();
    if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, tbmin, tbmax, c.cs, c.ch)) {
        rcFreeHeightField(hf);
        return;
    }
    const float* v = geo.verts.data();
    for (int t : tris) {
        const int* i = &geo.tris[static_cast<size_t>(t) * 3];
        // Triangles that can't be walked on are rasterised too: they still block the way and take
        // headroom. Where spans merge with tops within walkableClimb cells of each other, the
        // walkable area wins.
        rcRasterizeTriangle(&ctx, v + i[0] * 3, v + i[1] * 3, v + i[2] * 3, areas[static_cast<size_t>(t)], *hf,
                            c.walkableClimb);
    }
    // Must run before the ledge filter, since it makes low obstacles such as kerbs walkable again
    // and would otherwise undo that filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);

    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    const bool ok = chf && rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Has to come before the erosion below, which then shrinks the floor from the cut as well.
    if (ok) cutOutsideRegion(ctx, c, tbmin, tbmax, *chf);
    if (!ok || !rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) {
        rcFreeCompactHeightfield(chf);
        return;
    }
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    // Layers come out without the border, so each is tileSize cells wide and its sizes fit the
    // header's bytes.
    if (lset && rcBuildHeightfieldLayers(&ctx, *chf, c.border, c.walkableHeight, *lset)) {
        for (int i = 0; i < lset->nlayers; i++) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // Detour calls the second horizontal tile axis y; here it is z.
            header.ty = tz;
            // Tells apart the storeys of one column; the cache refuses a second tile with the same
            // tx, ty and tlayer.
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            LayerBlob blob;
            if (dtStatusSucceed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons,
                                                      &blob.data, &blob.size)))
                out.push_back(blob);
        }
    }
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
}

// Rounds up: the smallest r for which 1 << r is at least v. So 4 gives 2, 5 gives 3, and both 0
// and 1 give 0.
int ilog2(unsigned v) {
    int r = 0;
    while ((1u << r) < v) r++;
    return r;
}

}  // namespace

bool Geometry::anyWalkable() const {
    return std::any_of(walkable.begin(), walkable.end(), [](unsigned char w) { return w != 0; });
}

// The crowd and the query point into the mesh, so they go first. The allocator, compressor and
// mesh process lent to the cache are members, and so outlive this body.
World::~World() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

// 0 means no query yet, a failed search or no polygon within the box. `out` is meaningful only
// when the result is not 0.
dtPolyRef World::nearest(const float* p, const float* halfExtents, float* out) const {
    dtPolyRef ref = 0;
    if (!query) return 0;
    if (dtStatusFailed(query->findNearestPoly(p, halfExtents, &filter, &ref, out))) return 0;
    return ref;
}

int World::polygonCount() const {
    int n = 0;
    // The pointer must be const: on a non-const mesh the call would pick Detour's private getTile
    // overload.
    const dtNavMesh* m = mesh;
    for (int i = 0; m && i < m->getMaxTiles(); i++) {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

std::unique_ptr<World> bakeWorld(const NavAgentType& type, const Geometry& geo, int threadLimit) {
    const size_t ntris = geo.tris.size() / 3;
    if (ntris == 0 || !geo.anyWalkable()) return nullptr;

    // Cells: half the radius across, a tenth of a metre up (a quarter of the climb for small climbs),
    // so that radius, climb and headroom come out close to what was asked.
    Cells c{};
    c.regionMin = type.regionMin;
    c.regionMax = type.regionMax;
    c.cs = std::clamp(type.radius * 0.5f, 0.05f, 0.3f);
    c.ch = std::clamp(type.maxClimb * 0.25f, 0.05f, 0.1f);
    c.walkableHeight = std::max(3, static_cast<int>(std::ceil(type.height / c.ch)));
    c.walkableClimb = std::max(0, static_cast<int>(std::floor(type.maxClimb / c.ch)));
    c.walkableRadius = std::max(0, static_cast<int>(std::ceil(type.radius / c.cs - 1e-4f)));
    c.tileSize = 32;
    c.border = c.walkableRadius + 3;
    rcCalcBounds(geo.verts.data(), static_cast<int>(geo.verts.size() / 3), c.bmin, c.bmax);
    // Heights are counted in cells from the bottom. The volume starts a hair above the whole cell
    // below the lowest geometry: floors at round heights then lie on cell tops instead of one cell up,
    // and the lowest floor is inside the volume even when it is flat at a whole cell (a floor at y 0
    // would fall just under a volume starting a hair above 0, and bake to nothing).
    c.bmin[1] = std::floor(c.bmin[1] / c.ch) * c.ch - c.ch + c.ch * 0.001f;
    c.bmax[1] += c.ch * 2;

    int gw = 0, gh = 0;
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &gw, &gh);
    const int tilesX = std::max(1, (gw + c.tileSize - 1) / c.tileSize);
    const int tilesZ = std::max(1, (gh + c.tileSize - 1) / c.tileSize);
    const float tcs = static_cast<float>(c.tileSize) * c.cs;
    const float bw = static_cast<float>(c.border) * c.cs;

    // Per triangle: walkable where it is flat enough; then binned into the tiles it overlaps.
    const float cosSlope = std::cos(std::clamp(type.maxSlope, 0.0f, 90.0f) * kDeg2Rad);
    std::vector<unsigned char> areas(ntris);
    std::vector<std::vector<int>> bins(static_cast<size_t>(tilesX * tilesZ));
    for (size_t t = 0; t < ntris; t++) {
        areas[t] = (geo.walkable[t] && geo.upness[t] >= cosSlope - 1e-5f) ? RC_WALKABLE_AREA : RC_NULL_AREA;
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; k++) {
            const float* p = &geo.verts[static_cast<size_t>(geo.tris[t * 3 + k]) * 3];
            lo[0] = std::min(lo[0], p[0]);
            hi[0] = std::max(hi[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[1] = std::max(hi[1], p[2]);
        }
        const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - c.bmin[0] - bw) / tcs)), 0, tilesX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] - c.bmin[0] + bw) / tcs)), 0, tilesX - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((lo[1] - c.bmin[2] - bw) / tcs)), 0, tilesZ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((hi[1] - c.bmin[2] + bw) / tcs)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; z++)
            for (int x = x0; x <= x1; x++) bins[static_cast<size_t>(z * tilesX + x)].push_back(static_cast<int>(t));
    }

    // Tiles are independent: build them on a few threads, each into its own slot, so the result does
    // not depend on the scheduling.
    const int ntiles = tilesX * tilesZ;
    std::vector<std::vector<LayerBlob>> blobs(static_cast<size_t>(ntiles));
    std::atomic<int> next{0};
    auto work = [&] {
        RawCompressor local;
        for (int i; (i = next.fetch_add(1)) < ntiles;)
            buildTile(c, i % tilesX, i / tilesX, geo, areas, bins[static_cast<size_t>(i)], local, blobs[static_cast<size_t>(i)]);
    };
    const int threads = workerThreads(threadLimit, std::min(8, ntiles));
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < threads - 1; i++) pool.emplace_back(work);
        work();
        for (auto& th : pool) th.join();
    }

    int layers = 0;
    for (auto& b : blobs) layers += static_cast<int>(b.size());
    if (layers == 0) return nullptr;

    auto w = std::make_unique<World>();
    w->type = type;
    w->cs = c.cs;
    w->ch = c.ch;
    w->tileSize = c.tileSize;
    w->tilesX = tilesX;
    w->tilesZ = tilesZ;
    dtVcopy(w->origin, c.bmin);
    w->alloc = std::make_unique<dtTileCacheAlloc>();
    w->compressor = std::make_unique<RawCompressor>();
    w->process = std::make_unique<MeshProcess>();
    w->filter.setIncludeFlags(kPolyWalk);
    w->filter.setExcludeFlags(0);
    w->layers = layers;

    const int tileBits = std::min(ilog2(static_cast<unsigned>(layers)), 14);
    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, c.bmin);
    tcp.cs = c.cs;
    tcp.ch = c.ch;
    tcp.width = c.tileSize;
    tcp.height = c.tileSize;
    tcp.walkableHeight = type.height;
    tcp.walkableRadius = type.radius;
    tcp.walkableClimb = type.maxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = 1 << tileBits;
    tcp.maxObstacles = 1024;

    dtNavMeshParams np{};
    dtVcopy(np.orig, c.bmin);
    np.tileWidth = tcs;
    np.tileHeight = tcs;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);

    w->cache = dtAllocTileCache();
    w->mesh = dtAllocNavMesh();
    auto freeBlobs = [&] {
        for (auto& bl : blobs)
            for (auto& b : bl) dtFree(b.data);
    };
    if (!w->cache || !w->mesh ||
        dtStatusFailed(w->cache->init(&tcp, w->alloc.get(), w->compressor.get(), w->process.get())) ||
        dtStatusFailed(w->mesh->init(&np))) {
        freeBlobs();
        return nullptr;
    }
    for (auto& bl : blobs) {
        for (auto& b : bl) {
            if (dtStatusFailed(w->cache->addTile(b.data, b.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                dtFree(b.data);
        }
    }
    for (int z = 0; z < tilesZ; z++)
        for (int x = 0; x < tilesX; x++) w->cache->buildNavMeshTilesAt(x, z, w->mesh);
    if (w->polygonCount() == 0) return nullptr;

    w->query = dtAllocNavMeshQuery();
    w->crowd = dtAllocCrowd();
    if (!w->query || dtStatusFailed(w->query->init(w->mesh, 8192)) || !w->crowd ||
        !w->crowd->init(kMaxCrowdAgents, type.radius, w->mesh))
        return nullptr;
    // One avoidance setting, on the cheap side: a house has few walkers at a time.
    dtObstacleAvoidanceParams ap = *w->crowd->getObstacleAvoidanceParams(0);
    ap.velBias = 0.5f;
    ap.adaptiveDivs = 5;
    ap.adaptiveRings = 2;
    ap.adaptiveDepth = 2;
    w->crowd->setObstacleAvoidanceParams(0, &ap);
    dtQueryFilter* f = w->crowd->getEditableFilter(0);
    f->setIncludeFlags(kPolyWalk);
    f->setExcludeFlags(0);
    return w;
}

}  // namespace moat::nav_detail

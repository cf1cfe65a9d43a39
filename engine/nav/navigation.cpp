/*
 * Turns the scene's NavGeometry into one baked mesh per agent type, keeps obstacle cuts in those
 * meshes current, steps the crowds and answers position and path queries. An agent type is an
 * index: m_types, m_worlds and an obstacle's refs all use it, and a null world stands for a type
 * whose bake gave no mesh. A bake clears the old worlds, gathers and bakes per type, cuts the
 * obstacles, then places the agents. In each frame obstacles are synced first, so agents plan and
 * move on the mesh as it is now. A world's changed flag carries the news of rebuilt tiles to the
 * agents and is lowered once they have all been stepped.
 */
#include "engine/nav/navigation.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"

namespace moat {

Navigation& Component::nav() const { return engine().service<Navigation>(); }

using nav_detail::fp;
using nav_detail::toVec;
using nav_detail::World;

Navigation::Navigation() : m_types{NavAgentType{}} {}

// Defined here, where World is a complete type, because destroying m_worlds deletes the worlds it
// owns.
Navigation::~Navigation() = default;

// Takes effect at the next bake; worlds already baked keep the type they were made with. An empty
// list becomes one default type, so index 0 always exists.
void Navigation::setAgentTypes(std::vector<NavAgentType> types) {
    m_types = types.empty() ? std::vector<NavAgentType>{NavAgentType{}} : std::move(types);
}

// Null both for an index out of range and for a type whose bake came out empty, so callers need
// just one check.
World* Navigation::world(int agentType) const {
    if (agentType < 0 || static_cast<size_t>(agentType) >= m_worlds.size()) return nullptr;
    return m_worlds[static_cast<size_t>(agentType)].get();
}

bool Navigation::hasMesh(int agentType) const { return world(agentType) != nullptr; }

void Navigation::registerAgent(NavMeshAgent* a) {
    // Registering twice is harmless: a second entry would step the agent twice per frame.
    if (std::find(m_agents.begin(), m_agents.end(), a) == m_agents.end()) m_agents.push_back(a);
}

void Navigation::unregisterAgent(NavMeshAgent* a) { std::erase(m_agents, a); }

void Navigation::registerObstacle(NavMeshObstacle* o) {
    if (std::find(m_obstacles.begin(), m_obstacles.end(), o) == m_obstacles.end()) m_obstacles.push_back(o);
}

// The cut has to go before the obstacle does, since its refs are the only handles to it. cutsDue
// is raised because syncObstacles walks m_obstacles, where this one no longer appears, and would
// otherwise see no reason to rebuild the tiles.
void Navigation::unregisterObstacle(NavMeshObstacle* o) {
    for (size_t i = 0; i < o->refs.size() && i < m_worlds.size(); i++)
        if (o->refs[i] && m_worlds[i]) {
            m_worlds[i]->cache->removeObstacle(o->refs[i]);
            m_worlds[i]->cutsDue = true;
        }
    o->refs.clear();
    std::erase(m_obstacles, o);
    syncObstacles();  // a destroyed door reopens the way at once
}

// Agents and obstacles let go before the worlds are destroyed, as their crowd slots and refs
// belong to those worlds. Empty refs also make the next syncObstacles cut each carving obstacle
// anew.
void Navigation::clear() {
    for (NavMeshAgent* a : m_agents) a->dropCrowd();
    for (NavMeshObstacle* o : m_obstacles) o->refs.clear();
    m_worlds.clear();
}

void Navigation::onSceneUnloading() {
    clear();
    // Agent types belong to a scene; the next one starts from the single default type unless it
    // sets its own before its bake.
    m_types = {NavAgentType{}};
    m_stats = {};
}

void Navigation::onSceneLoaded() { bake(); }

namespace {

// The bake input of one agent type: the enabled geometry marked for it, cut down to the triangles
// that touch its region.
nav_detail::Geometry gather(const std::vector<NavGeometry*>& sources, int index, const NavAgentType& type) {
    nav_detail::Geometry geo;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<float> up;
    for (NavGeometry* g : sources) {
        if (!g->enabled() || !g->bakesFor(index)) continue;
        verts.clear();
        tris.clear();
        up.clear();
        g->appendTriangles(verts, tris, up);
        // Maps a source's vertex index to its index in geo, with -1 for not copied yet. Shared
        // vertices are copied once per source, and those used only by dropped triangles not at
        // all.
        std::vector<int> remap(verts.size() / 3, -1);
        auto vertex = [&](int i) {
            const size_t at = static_cast<size_t>(i) * 3;
            return Vec3(verts[at], verts[at + 1], verts[at + 2]);
        };
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec3 lo(1e30f), hi(-1e30f);
            for (size_t k = 0; k < 3; k++) {
                lo = glm::min(lo, vertex(tris[t + k]));
                hi = glm::max(hi, vertex(tris[t + k]));
            }
            // Compares bounding boxes, so a triangle is kept whole if its box touches the region,
            // even where it sticks out. With a region from x 0 to 10, one spanning 9 to 14 stays
            // and one spanning 11 to 14 goes.
            if (glm::any(glm::lessThan(hi, type.regionMin)) || glm::any(glm::greaterThan(lo, type.regionMax))) continue;
            for (size_t k = 0; k < 3; k++) {
                int& r = remap[static_cast<size_t>(tris[t + k])];
                if (r < 0) {
                    r = static_cast<int>(geo.verts.size() / 3);
                    const Vec3 v = vertex(tris[t + k]);
                    geo.verts.insert(geo.verts.end(), {v.x, v.y, v.z});
                }
                geo.tris.push_back(r);
            }
            // upness and walkable get one entry per kept triangle, in step with geo.tris; t counts
            // indices, hence the division by 3.
            geo.upness.push_back(up[t / 3]);
            geo.walkable.push_back(g->area() == NavArea::Walkable ? 1 : 0);
        }
    }
    return geo;
}

}  // namespace

// Walkable faces flat enough for the agent type: a bake of such geometry that gives no mesh means the
// agents would stand still, which must not pass without a word.
bool Navigation::standable(const nav_detail::Geometry& geo, const NavAgentType& type) {
    // A smaller angle has a larger cosine: a 45 degree limit gives about 0.707, and a flat floor
    // with upness 1 passes. The small tolerance below lets a face exactly at the limit count
    // despite rounding.
    const float cosSlope = std::cos(std::clamp(type.maxSlope, 0.0f, 90.0f) * kDeg2Rad);
    for (size_t t = 0; t < geo.walkable.size(); t++)
        if (geo.walkable[t] && geo.upness[t] >= cosSlope - 1e-5f) return true;
    return false;
}

void Navigation::reportEmptyBake(int type, const nav_detail::Geometry& geo) {
    const int walkable = static_cast<int>(std::count(geo.walkable.begin(), geo.walkable.end(), 1));
    std::fprintf(stderr,
                 "moathouse: warning: the navigation bake for agent type %d made no mesh from %d walkable "
                 "triangles; agents of that type cannot move (are the floors smaller than the agent?)\n",
                 type, walkable);
    m_engine->trace().emit(TraceCat::Nav, [&] {
        return TraceData().field("event", "bakeEmpty").field("type", type).field("walkableTriangles", walkable);
    });
}

void Navigation::bake() {
    const auto t0 = std::chrono::steady_clock::now();
    clear();

    const std::vector<NavGeometry*> sources = m_engine->scene().findComponents<NavGeometry>();
    m_stats = {};
    for (size_t i = 0; i < m_types.size(); i++) {
        const nav_detail::Geometry geo = gather(sources, static_cast<int>(i), m_types[i]);
        if (i == 0) m_stats.triangles = static_cast<int>(geo.tris.size() / 3);
        // A null result is pushed too, which keeps the position in m_worlds equal to the agent
        // type.
        m_worlds.push_back(nav_detail::bakeWorld(m_types[i], geo, m_bakeThreads));
        // A type with no standable faces stays silent, since an empty mesh is then the expected
        // result.
        if (!m_worlds.back() && standable(geo, m_types[i])) reportEmptyBake(static_cast<int>(i), geo);
    }
    if (World* w = world(0)) {
        m_stats.tiles = w->tilesX * w->tilesZ;
        m_stats.layers = w->layers;
        m_stats.polygons = w->polygonCount();
    }

    // Doors already shut cut the fresh mesh, and agents stand on it where they are.
    syncObstacles();
    for (NavMeshAgent* a : m_agents) {
        if (!a->isActiveAndEnabled()) continue;
        // The mesh lies at the agent's feet, so the base offset is taken off: a transform at
        // height 1 with an offset of 1 is placed at height 0.
        if (World* w = world(a->agentType()))
            a->place(*w, a->transform().position() - vec3::up * a->baseOffset(), 1.0f);
    }
    // The cuts above raised the flag, but the agents were placed after them, so there is nothing
    // to plan again.
    for (auto& w : m_worlds)
        if (w) w->changed = false;
    m_stats.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

namespace {

struct CutShape {
    Vec3 center, half;
    float yaw;
};

CutShape shapeOf(const NavMeshObstacle& o) {
    const Transform& t = o.transform();
    // A mirrored object has a negative scale; the half extents must stay positive.
    const Vec3 scale = glm::abs(t.lossyScale());
    const Vec3 half = o.size() * scale * 0.5f;
    const Quat q = t.rotation();
    CutShape s{t.transformPoint(o.center()), half, 0.0f};
    const Vec3 up = q * vec3::up;
    // The cache's boxes can turn only about the vertical axis. 0.9995 is the cosine of about 1.8
    // degrees, so a slight lean still counts as upright.
    if (up.y > 0.9995f) {
        const Vec3 f = q * vec3::forward;
        s.yaw = std::atan2(f.x, f.z);
    } else {
        // Tipped over: cut the upright box that holds it.
        const Mat3 r = glm::mat3_cast(q);
        // Each rotated axis adds its absolute share to the upright extents. A leaf with half size
        // (0.5, 1, 0.05) tipped 90 degrees about x becomes (0.5, 0.05, 1), with yaw left at 0.
        s.half = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
    }
    return s;
}

bool sameCut(const CutShape& a, const NavMeshObstacle& o) {
    // Small moves (a door leaf settling) keep the cut: rebuilding tiles costs more than it helps.
    float dy = std::fabs(a.yaw - o.cutYaw);
    // Takes the short way round the circle: 179 and -179 degrees differ by 2, not 358.
    dy = std::min(dy, 2 * kPi - dy);
    // Measured against the cut in place, not the last frame, so slow drift adds up: at 0.02 per
    // frame the third step, 0.06 away, cuts again.
    return glm::length(a.center - o.cutCenter) < 0.05f && glm::length(a.half - o.cutHalf) < 0.05f && dy < 2.0f * kDeg2Rad;
}

}  // namespace

// Brings the cuts in line with what the obstacles want now. Removals and additions are only queued
// in the tile caches; the rebuild comes at the end, once per touched world, so several obstacles
// over one tile share the work.
void Navigation::syncObstacles() {
    bool anyCache = false;
    for (auto& w : m_worlds) anyCache |= w != nullptr;
    if (!anyCache) return;
    std::vector<char> touched(m_worlds.size(), 0);
    for (size_t i = 0; i < m_worlds.size(); i++)
        if (m_worlds[i] && m_worlds[i]->cutsDue) touched[i] = 1;
    auto flush = [&](World& w) {
        bool upToDate = false;
        // Each update builds at most one tile, so it is repeated until the cache reports that it
        // is done. The cap keeps a frame from hanging here.
        for (int i = 0; i < 4096 && !upToDate; i++)
            if (dtStatusFailed(w.cache->update(0, w.mesh, &upToDate))) break;
    };
    for (NavMeshObstacle* o : m_obstacles) {
        const bool want = o->wantsCarve();
        const bool have = !o->refs.empty();
        if (!want && !have) continue;
        CutShape shape{};
        bool moved = false;
        if (want) {
            const uint64_t stamp = o->transform().changeStamp();
            // The stamp spares unmoved obstacles the shape computation. It is stored even when the
            // cut is kept, while cutCenter, cutHalf and cutYaw change only with a new cut.
            if (!have || stamp != o->cutStamp || o->shapeChanged) {
                shape = shapeOf(*o);
                moved = !have || !sameCut(shape, *o);
                o->cutStamp = stamp;
                o->shapeChanged = false;
            }
        }
        if (have && (!want || moved)) {
            for (size_t i = 0; i < o->refs.size() && i < m_worlds.size(); i++) {
                if (!o->refs[i] || !m_worlds[i]) continue;
                // The cache's request queue has a fixed size; when it is full, flushing works it
                // off and makes room for a second try.
                if (dtStatusFailed(m_worlds[i]->cache->removeObstacle(o->refs[i]))) {
                    flush(*m_worlds[i]);
                    m_worlds[i]->cache->removeObstacle(o->refs[i]);
                }
                touched[i] = 1;
            }
            o->refs.clear();
        }
        // Reached by new obstacles and by moved ones whose refs were just cleared. In both cases
        // shape was filled in above.
        if (want && o->refs.empty()) {
            o->refs.assign(m_worlds.size(), 0);
            o->cutCenter = shape.center;
            o->cutHalf = shape.half;
            o->cutYaw = shape.yaw;
            for (size_t i = 0; i < m_worlds.size(); i++) {
                World* w = m_worlds[i].get();
                if (!w) continue;
                // Grown by the agent's radius (the mesh keeps agent centres that far from solids) and
                // down past the floor it stands on.
                const Vec3 half = shape.half + Vec3(w->type.radius, w->type.maxClimb + w->ch, w->type.radius);
                dtObstacleRef ref = 0;
                dtStatus st = w->cache->addBoxObstacle(fp(shape.center), fp(half), shape.yaw, &ref);
                if (dtStatusFailed(st) && dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
                    flush(*w);
                    st = w->cache->addBoxObstacle(fp(shape.center), fp(half), shape.yaw, &ref);
                }
                // A ref of 0 marks a world without this cut, and the removal loops skip it.
                if (dtStatusSucceed(st)) o->refs[i] = ref;
                touched[i] = 1;
            }
        }
    }
    for (size_t i = 0; i < m_worlds.size(); i++) {
        if (!touched[i] || !m_worlds[i]) continue;
        flush(*m_worlds[i]);
        m_worlds[i]->changed = true;
        m_worlds[i]->cutsDue = false;
    }
}

// The order matters: cuts, then beforeStep on each agent, then the crowds, then afterStep. With a
// delta time of 0 the crowds stand still, but the agents' hooks still run.
void Navigation::onAnimate() {
    const float dt = m_engine->time().deltaTime();
    syncObstacles();
    if (m_agents.empty()) return;
    // Agents may be created by hooks run from here (none today), so walk by index over a copy.
    const std::vector<NavMeshAgent*> agents = m_agents;
    for (NavMeshAgent* a : agents) a->beforeStep(dt);
    if (dt > 0) {
        for (auto& w : m_worlds)
            if (w && w->crowd->getAgentCount() > 0) w->crowd->update(dt, nullptr);
    }
    for (NavMeshAgent* a : agents) a->afterStep(dt);
    for (auto& w : m_worlds)
        if (w) w->changed = false;
}

bool Navigation::samplePosition(const Vec3& p, float maxDistance, Vec3& hit, int agentType) const {
    World* w = world(agentType);
    if (!w || maxDistance <= 0) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    float near[3];
    if (!w->nearest(fp(p), ext, near)) return false;
    // The search box reaches further at its corners than maxDistance. For a distance of 1, a point
    // off by 0.9 in both x and z lies about 1.27 away and is refused. hit is written only on
    // success.
    if (dtVdist(fp(p), near) > maxDistance) return false;
    hit = toVec(near);
    return true;
}

NavPath Navigation::calculatePath(const Vec3& from, const Vec3& to, int agentType) const {
    NavPath out;
    World* w = world(agentType);
    if (!w) return out;
    const NavAgentType& t = w->type;
    // The target may be snapped from further off than the start. For radius 0.3 and height 1.8 the
    // half extents are (1, 1.8, 1) at the start and (2, 2, 2) at the end.
    const float startExt[3] = {std::max(1.0f, 2 * t.radius), std::max(1.0f, t.height), std::max(1.0f, 2 * t.radius)};
    const float endExt[3] = {std::max(2.0f, 4 * t.radius), std::max(2.0f, t.height), std::max(2.0f, 4 * t.radius)};
    float s[3], e[3];
    const dtPolyRef sref = w->nearest(fp(from), startExt, s);
    const dtPolyRef eref = w->nearest(fp(to), endExt, e);
    if (!sref || !eref) return out;
    static constexpr int kMaxPolys = 1024;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int n = 0;
    const dtStatus st = w->query->findPath(sref, eref, s, e, &w->filter, polys.data(), &n, kMaxPolys);
    if (dtStatusFailed(st) || n == 0) return out;
    // When the goal polygon can't be reached, the search returns the way to the nearest one it
    // found, so a last polygon other than eref means a partial path. The end point is then moved
    // onto that polygon.
    bool partial = polys[static_cast<size_t>(n - 1)] != eref || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) w->query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], e, e, nullptr);
    const float dx = to.x - e[0], dz = to.z - e[2];
    // Reaching the polygon isn't enough if the target was snapped too far. With radius 0.3, an end
    // more than 0.6 away sideways makes the path Partial.
    partial |= std::sqrt(dx * dx + dz * dz) > t.radius + 0.3f || std::fabs(to.y - e[1]) > t.height;
    static constexpr int kMaxCorners = 256;
    std::vector<float> verts(kMaxCorners * 3);
    int count = 0;
    w->query->findStraightPath(s, e, polys.data(), n, verts.data(), nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; i++) out.corners.push_back(toVec(&verts[static_cast<size_t>(i) * 3]));
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out;
}

// Every three points in a row form one triangle, in world space.
std::vector<Vec3> Navigation::debugMeshTriangles(int agentType) const {
    std::vector<Vec3> out;
    World* w = world(agentType);
    if (!w) return out;
    const dtNavMesh* m = w->mesh;
    for (int i = 0; i < m->getMaxTiles(); i++) {
        const dtMeshTile* tile = m->getTile(i);
        // Tile slots that are not in use have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; p++) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; j++) {
                // Four bytes per detail triangle: three vertex indices, then edge flags that are
                // not needed here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                for (int k = 0; k < 3; k++) {
                    // Indices below vertCount name the polygon's own corners, the rest its extra
                    // detail vertices. With 4 corners, index 5 is detail vertex vertBase + 1.
                    const float* v = t[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    out.push_back(toVec(v));
                }
            }
        }
    }
    return out;
}

// Returns line segments as pairs of points: an agent with corners a and b gives position to a,
// then a to b, four points in all. At most 64 corners per agent are drawn.
std::vector<Vec3> Navigation::debugPaths() const {
    std::vector<Vec3> out;
    for (NavMeshAgent* a : m_agents) {
        if (a->m_crowdIndex < 0 || !a->m_hasPath) continue;
        World* w = world(a->m_crowdType);
        if (!w) continue;
        dtCrowdAgent* ag = w->crowd->getEditableAgent(a->m_crowdIndex);
        static constexpr int kMax = 64;
        float verts[kMax * 3];
        unsigned char flags[kMax];
        dtPolyRef polys[kMax];
        const int n = ag->corridor.findCorners(verts, flags, polys, kMax, w->query, &w->filter);
        Vec3 prev = toVec(ag->npos);
        for (int i = 0; i < n; i++) {
            const Vec3 c = toVec(&verts[i * 3]);
            out.push_back(prev);
            out.push_back(c);
            prev = c;
        }
    }
    return out;
}

}  // namespace moat

/*
 * Tracks the scene's cameras, meshes, lights, particles and lines, and turns them into a sorted
 * draw list for each camera. Components attach and detach themselves, and the lists hold plain
 * pointers that the service does not own. onLateFrame() steps the particles; onDraw() then calls
 * prepare() to refresh static batches and lights, plan() for each camera, and the Gpu to draw the
 * result, followed by the overlay and screenshots. Batches and their members point at each other,
 * so joinBatches() and leaveBatches() must change both sides together.
 */
#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

#include "engine/render/frustum.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/window.h"
#include "engine/scene/gameobject.h"

namespace moat {

Renderer& Component::render() const { return engine().service<Renderer>(); }

namespace {
// Keeps the order of the rest, and does nothing if `x` is not in the list, so detaching twice is
// harmless.
template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
}  // namespace

Renderer::Renderer(Window* window) : m_window(window) {
    // Without a window, a context or a working Gpu, m_gpu stays null: onDraw() returns at once and
    // screenshot requests are refused, but registration, batching and plan() still work.
    if (window && window->hasContext()) {
        std::string error;
        m_gpu = Gpu::create(error);
        if (!m_gpu) std::fprintf(stderr, "moathouse: drawing is off: %s\n", error.c_str());
    }
}

Renderer::~Renderer() {
    // Components that outlive the service (they should not) must not call back into it.
    for (Camera* c : m_cameras) c->m_service = nullptr;
    // The batches die with this object, so the renderers' pointers into them go too. A null
    // m_service also keeps the components' destructors from calling detach().
    for (MeshRenderer* r : m_renderers) {
        r->m_service = nullptr;
        r->m_batches.clear();
    }
    for (Light* l : m_lights) l->m_service = nullptr;
    for (ParticleSystem* p : m_particles) p->m_service = nullptr;
    for (LineRenderer* l : m_lines) l->m_service = nullptr;
}

void Renderer::setQualityLevel(int level) { m_quality = std::clamp(level, 0, 1); }

QualityLevel Renderer::quality() const {
    // Level 0 lights each object with at most 4 lights and draws at 0.7 of the resolution; level 1
    // uses the full light count and full size.
    return m_quality == 0 ? QualityLevel{4, 0.7f} : QualityLevel{kMaxLights, 1.0f};
}

// --- registration ---------------------------------------------------------------------------------

void Renderer::attach(Camera* c) {
    // An attached component is not listed twice.
    if (c->m_service) return;
    c->m_service = this;
    // Breaks ties between cameras of equal depth. Attaching again takes a new number, so the
    // camera then draws after its equals.
    c->m_order = m_cameraSerial++;
    m_cameras.push_back(c);
}
void Renderer::detach(Camera* c) {
    eraseOne(m_cameras, c);
    c->m_service = nullptr;
}

void Renderer::attach(MeshRenderer* r) {
    if (r->m_service) return;
    r->m_service = this;
    // Lets detach() find the entry without a search; it must stay equal to the renderer's index in
    // m_renderers.
    r->m_slot = m_renderers.size();
    r->m_lastStamp = r->transform().changeStamp();
    // Most things placed in a scene never move: they join the batches at once.
    r->m_quietFrames = kSettleFrames;
    // 0 means "in no batch". m_bindVersion starts at 1 and only counts up, so the two cannot be
    // mistaken for each other.
    r->m_batchedVersion = 0;
    m_renderers.push_back(r);
}
void Renderer::detach(MeshRenderer* r) {
    if (r->m_service != this) return;
    // Must happen before the renderer goes away, since the batches hold plain pointers to it.
    leaveBatches(r);
    size_t i = r->m_slot;
    if (i < m_renderers.size() && m_renderers[i] == r) {
        // The last entry fills the gap, so removal costs the same however long the list is: taking
        // A out of [A, B, C] leaves [C, B], with C's slot now 0. The order of m_renderers is
        // therefore not stable.
        m_renderers[i] = m_renderers.back();
        m_renderers[i]->m_slot = i;
        m_renderers.pop_back();
    }
    r->m_service = nullptr;
}

void Renderer::attach(Light* l) {
    if (l->m_service) return;
    l->m_service = this;
    m_lights.push_back(l);
}
void Renderer::detach(Light* l) {
    eraseOne(m_lights, l);
    l->m_service = nullptr;
}
void Renderer::attach(ParticleSystem* p) {
    if (p->m_service) return;
    p->m_service = this;
    m_particles.push_back(p);
}
void Renderer::detach(ParticleSystem* p) {
    eraseOne(m_particles, p);
    p->m_service = nullptr;
}
void Renderer::attach(LineRenderer* l) {
    if (l->m_service) return;
    l->m_service = this;
    m_lines.push_back(l);
}
void Renderer::detach(LineRenderer* l) {
    eraseOne(m_lines, l);
    l->m_service = nullptr;
}

std::vector<Camera*> Renderer::drawOrder() const {
    std::vector<Camera*> out;
    for (Camera* c : m_cameras) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Depth first, then attach order. The serial numbers differ, so no two cameras compare equal
    // and the result is the same in each frame.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->m_order < b->m_order;
    });
    return out;
}

// --- static batches -------------------------------------------------------------------------------

void Renderer::joinBatches(MeshRenderer* r) {
    // Recorded even if nothing below can be batched, so that prepare() does not try again every
    // frame. m_batches gets one entry for each material slot, and a null entry means that plan()
    // draws that slot on its own.
    r->m_batchedVersion = r->m_bindVersion;
    r->m_batches.assign(r->m_materials.size(), nullptr);
    if (!r->m_mesh || r->m_mesh->indices.empty()) return;
    const Bounds wb = r->worldBounds();
    // Grouping by grid cell keeps a batch's box small enough to be culled. floor() keeps the cells
    // equal in size across zero: centres at -0.5 and 0.5 cells go to cells -1 and 0, where a plain
    // cast to int would put both in 0.
    const Vec3 cell = glm::floor(wb.center / kBatchCell);
    for (size_t i = 0; i < r->m_materials.size(); i++) {
        const MaterialPtr& mat = r->m_materials[i];
        // Blended materials are sorted one by one every frame, so they never batch.
        if (!mat || mat->drawsTransparent()) continue;
        // Material slots beyond the last sub-mesh draw the last one again, as in Mesh::subMesh():
        // with 2 sub-meshes and 3 materials the slots use sub-meshes 0, 1 and 1.
        StaticBatch::Key key{r->m_mesh.get(), mat.get(), static_cast<uint32_t>(std::min(i, r->m_mesh->subMeshCount() - 1)),
                             r->gameObject().layer(), static_cast<int>(cell.x), static_cast<int>(cell.y),
                             static_cast<int>(cell.z)};
        auto& slot = m_batches[key];
        if (!slot) {
            slot = std::make_unique<StaticBatch>();
            slot->key = key;
            // The key holds bare addresses. Sharing ownership here keeps the mesh and material
            // alive as long as the batch, so a new object cannot turn up at the same address and
            // match an old key.
            slot->mesh = r->m_mesh;
            slot->material = mat;
            slot->id = m_nextBatchId++;
        }
        slot->members.push_back(r);
        slot->dirty = true;
        r->m_batches[i] = slot.get();
    }
}

// Takes the renderer out of its batches and marks them for rebuilding. A batch left empty stays in
// the map until prepare() sweeps it, so pointers and iterators held by callers remain valid.
void Renderer::leaveBatches(MeshRenderer* r) {
    for (StaticBatch* b : r->m_batches) {
        if (!b) continue;
        // Removes one entry per slot: a renderer whose slots share a key is listed in that batch
        // once for each of them.
        eraseOne(b->members, r);
        b->dirty = true;
    }
    r->m_batches.clear();
    r->m_batchedVersion = 0;
}

namespace {
// Writes 25 floats per instance: the 16 of the matrix, column by column, then 9 for the normals.
// The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2,1,1)
// gives a normal matrix with the diagonal (0.5,1,1). rebuildBatch() reserves space by the same
// count.
void appendInstance(std::vector<float>& out, const Mat4& m) {
    const float* p = &m[0][0];
    out.insert(out.end(), p, p + 16);
    Mat3 n = glm::transpose(glm::inverse(Mat3(m)));
    const float* q = &n[0][0];
    out.insert(out.end(), q, q + 9);
}
}  // namespace

void Renderer::rebuildBatch(StaticBatch& b) {
    b.instances.clear();
    b.instances.reserve(b.members.size() * 25);
    bool first = true;
    for (MeshRenderer* r : b.members) {
        const Mat4& m = r->transform().localToWorld();
        appendInstance(b.instances, m);
        Bounds wb = b.mesh->bounds().transformed(m);
        // The first box replaces the old bounds. Growing a default box instead would always pull
        // in the world origin.
        if (first) b.bounds = wb;
        else b.bounds.encapsulate(wb);
        first = false;
    }
    // prepare() compares this with the mesh's own version to notice edited mesh data, which also
    // changes the bounds.
    b.meshVersion = b.mesh->version;
    b.version++;
    b.dirty = false;
}

void Renderer::prepare() {
    const uint64_t frame = m_engine ? m_engine->time().frameCount() : 0;
    // plan() calls this for each camera, but the work is done once per frame count. Later calls in
    // the same frame use the batches and lights as they are.
    if (frame == m_preparedFrame) return;
    m_preparedFrame = frame;

    // Anything that moved leaves its batches; it comes back once it has kept still for a while.
    for (MeshRenderer* r : m_renderers) {
        const uint64_t stamp = r->transform().changeStamp();
        const bool moved = stamp != r->m_lastStamp;
        r->m_lastStamp = stamp;
        const bool inBatches = r->m_batchedVersion != 0;
        if (moved) {
            r->m_quietFrames = 0;
            if (inBatches) leaveBatches(r);
            continue;
        }
        // Counts still frames before batching, so that things that stop and start do not force a
        // rebuild each time. If kSettleFrames were 3, an object that stops would be counted for
        // three frames and join on the fourth; until then it is drawn singly.
        if (r->m_quietFrames < kSettleFrames) {
            r->m_quietFrames++;
            continue;
        }
        // A replaced mesh or material makes the batch keys stale. Leaving here resets
        // m_batchedVersion to 0, so the join below puts the renderer in its new batches in the
        // same pass.
        if (inBatches && r->m_batchedVersion != r->m_bindVersion) leaveBatches(r);
        if (inBatches && !r->m_batches.empty()) {
            // A layer change moves it to other batches.
            for (StaticBatch* b : r->m_batches) {
                if (b && b->key.layer != r->gameObject().layer()) {
                    leaveBatches(r);
                    // leaveBatches() has just cleared the list being walked, so the loop must end
                    // here.
                    break;
                }
            }
        }
        if (r->m_batchedVersion == 0) joinBatches(r);
    }
    // A batch whose material turned blended, or whose mesh changed, is taken apart or rebuilt.
    for (auto& [key, b] : m_batches) {
        if (b->material->drawsTransparent()) {
            // A copy, because leaveBatches() erases from b->members during the walk. The renderers
            // leave all their batches, are drawn singly this frame, and join again at the next
            // prepare() with the blended slot left out.
            auto members = b->members;
            for (MeshRenderer* r : members) leaveBatches(r);
        } else if (b->mesh->version != b->meshVersion) {
            b->dirty = true;
        }
    }
    // Runs after both loops above, so it sees each batch they emptied or marked. The Gpu's data
    // goes first, because the id is lost with the batch.
    for (auto it = m_batches.begin(); it != m_batches.end();) {
        StaticBatch& b = *it->second;
        if (b.members.empty()) {
            if (m_gpu) m_gpu->releaseBatch(b.id);
            it = m_batches.erase(it);
            continue;
        }
        if (b.dirty) rebuildBatch(b);
        ++it;
    }
    gatherLights();
}

// --- lights -----------------------------------------------------------------------------------------

void Renderer::gatherLights() {
    m_frameLights.clear();
    for (Light* l : m_lights) {
        // Lights that add nothing are dropped here, so they cannot take up one of an object's few
        // light places.
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        Vec3 c = l->color * l->intensity;
        if (c.r <= 0 && c.g <= 0 && c.b <= 0) continue;
        LightData d;
        d.type = l->type;
        d.position = l->transform().position();
        d.direction = l->transform().forward();
        d.color = c;
        // Keeps the division by the range in pickLights() away from zero.
        d.range = std::max(1e-3f, l->range);
        // spotAngle is the full angle of the cone. At 60 degrees the half angle is 30, so cosOuter
        // is about 0.866; the inner cone is 80% of that, 24 degrees, with cosInner about 0.914.
        // The narrower cone has the larger cosine.
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        d.cosOuter = std::cos(half);
        d.cosInner = std::cos(half * 0.8f);
        m_frameLights.push_back(d);
    }
}

// Fills the item with the lights that matter most to the box, as indices into m_frameLights; they
// hold until the next gatherLights(). A spot light is judged by its range alone, not by its cone.
void Renderer::pickLights(const Bounds& b, DrawItem& item) const {
    const int cap = std::min(quality().maxLightsPerObject, kMaxLights);
    float scores[kMaxLights] = {};
    item.lightCount = 0;
    const Vec3 lo = b.min(), hi = b.max();
    for (size_t i = 0; i < m_frameLights.size(); i++) {
        const LightData& l = m_frameLights[i];
        float score;
        const float strength = l.color.r * 0.3f + l.color.g * 0.59f + l.color.b * 0.11f;
        if (l.type == LightType::Directional) {
            // The large base puts directional lights ahead of local ones, whose scores stay near
            // their own brightness.
            score = 1e6f + strength;
        } else {
            // The nearest point of the box decides, so a light inside the box has distance 0 and
            // its full strength. With strength 2, range 10 and distance 5 the score is 1.
            Vec3 closest = glm::clamp(l.position, lo, hi);
            float d = glm::length(closest - l.position);
            if (d >= l.range) continue;
            score = strength * (1.0f - d / l.range);
        }
        // Keep the strongest `cap` lights, strongest first.
        int pos = item.lightCount;
        while (pos > 0 && scores[pos - 1] < score) pos--;
        // The list is full of lights at least as strong. Equal scores keep the earlier light in
        // front.
        if (pos >= cap) continue;
        // In a full list the weakest light falls off the end: with a cap of 4 and scores 9, 7, 5,
        // 3, a new 6 takes position 2 and leaves 9, 7, 6, 5.
        int last = std::min(item.lightCount, cap - 1);
        for (int k = last; k > pos; k--) {
            scores[k] = scores[k - 1];
            item.lights[k] = item.lights[k - 1];
        }
        scores[pos] = score;
        item.lights[pos] = static_cast<int>(i);
        item.lightCount = std::min(item.lightCount + 1, cap);
    }
}

// --- planning ---------------------------------------------------------------------------------------

FramePlan Renderer::plan(const Camera& cam, float aspect) {
    prepare();
    FramePlan out;
    const Frustum frustum(cam.projectionMatrix(aspect) * cam.viewMatrix());
    const Vec3 eye = cam.transform().position();
    const uint32_t mask = cam.cullingMask;
    // The mask of 31 keeps the shift within the 32 bits of the culling mask.
    auto layerShown = [&](int layer) { return (mask >> (layer & 31)) & 1u; };
    auto lit = [](const Material* m) {
        return m->shader() == ShaderKind::Lit || m->shader() == ShaderKind::Transparent;
    };

    for (auto& [key, b] : m_batches) {
        if (!layerShown(key.layer)) continue;
        if (!frustum.intersects(b->bounds)) {
            out.culled++;
            continue;
        }
        DrawItem it;
        it.kind = DrawItem::Kind::Batch;
        it.batch = b.get();
        it.mesh = b->mesh.get();
        it.subMesh = b->mesh->subMesh(key.subMesh);
        it.material = b->material.get();
        it.queue = it.material->renderQueue();
        it.distance = glm::length(b->bounds.center - eye);
        if (lit(it.material)) pickLights(b->bounds, it);
        out.items.push_back(it);
    }
    for (MeshRenderer* r : m_renderers) {
        if (!r->m_mesh || r->m_mesh->indices.empty() || !layerShown(r->gameObject().layer())) continue;
        bool boundsReady = false;
        Bounds wb;
        for (size_t i = 0; i < r->m_materials.size(); i++) {
            // This slot was already listed through its batch; one renderer can have some slots
            // batched and others not.
            if (i < r->m_batches.size() && r->m_batches[i]) continue;
            const Material* mat = r->m_materials[i].get();
            if (!mat) continue;
            // The box is worked out only at the first slot that needs it, so fully batched
            // renderers cost nothing here. If it is out of view the whole renderer is skipped and
            // counted once.
            if (!boundsReady) {
                wb = r->worldBounds();
                boundsReady = true;
                if (!frustum.intersects(wb)) {
                    out.culled++;
                    break;
                }
            }
            DrawItem it;
            it.kind = DrawItem::Kind::Single;
            it.renderer = r;
            it.mesh = r->m_mesh.get();
            it.subMesh = r->m_mesh->subMesh(i);
            it.material = mat;
            it.queue = mat->renderQueue();
            it.distance = glm::length(wb.center - eye);
            if (lit(mat)) pickLights(wb, it);
            out.items.push_back(it);
        }
    }
    for (ParticleSystem* p : m_particles) {
        if (p->m_particles.empty() || !layerShown(p->gameObject().layer())) continue;
        DrawItem it;
        it.kind = DrawItem::Kind::Particles;
        it.particles = p;
        // Particle systems are not tested against the frustum, and the whole system is sorted by
        // the position of its object.
        it.queue = renderqueue::kTransparent;
        it.distance = glm::length(p->transform().position() - eye);
        out.items.push_back(it);
    }
    for (LineRenderer* l : m_lines) {
        // A line needs two points to have a segment; it is sorted by the middle between its first
        // and last point.
        if (l->positions.size() < 2 || !layerShown(l->gameObject().layer())) continue;
        DrawItem it;
        it.kind = DrawItem::Kind::Line;
        it.line = l;
        it.queue = renderqueue::kTransparent;
        Vec3 mid = (l->worldPosition(0) + l->worldPosition(l->positionCount() - 1)) * 0.5f;
        it.distance = glm::length(mid - eye);
        out.items.push_back(it);
    }
    // Opaque queues first, near to far (hidden pixels are rejected before shading); blended ones after,
    // far to near so that each blends over what is behind it.
    std::stable_sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sort is stable, so items of equal queue and distance keep the order in which they
        // were added: batches, single meshes, particles, lines.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= renderqueue::kFirstTransparent) return a.distance > b.distance;
        return a.distance < b.distance;
    });
    return out;
}

// --- the frame ----------------------------------------------------------------------------------------

void Renderer::tracePose() {
    Trace& trace = m_engine->trace();
    if (!trace.on(TraceCat::Pose)) return;
    const double now = m_engine->time().unscaledTime();
    if (now < m_nextPoseTrace) return;
    // At most one record per second of unscaled time.
    m_nextPoseTrace = now + 1.0;
    // The camera drawn last is the one whose picture the player sees.
    const Camera* top = nullptr;
    for (const Camera* c : m_cameras) {
        // m_cameras is in attach order, so >= picks the later of two equal depths, the same camera
        // that drawOrder() puts last.
        if (c->isActiveAndEnabled() && (!top || c->depth >= top->depth)) top = c;
    }
    if (!top) return;
    const Transform& t = top->gameObject().transform();
    const Vec3 p = t.position();
    const Vec3 e = t.eulerAngles();
    trace.emit(TraceCat::Pose, [&] {
        return TraceData()
            .field("event", "camera")
            .field("name", top->gameObject().name())
            .field("x", p.x)
            .field("y", p.y)
            .field("z", p.z)
            .field("yaw", e.y)
            .field("pitch", e.x);
    });
}

void Renderer::onLateFrame() {
    tracePose();
    if (m_particles.empty()) return;
    const Time& t = m_engine->time();
    auto list = m_particles;  // a system's owner may hide it from a callback later; keep the walk stable
    for (ParticleSystem* p : list) {
        if (p->m_service == this) p->simulate(p->useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
    }
}

void Renderer::onDraw() {
    if (!m_gpu || !m_window) return;
    int w = 0, h = 0;
    m_window->drawableSize(w, h);
    // A window without area draws nothing, which also keeps the aspect ratio from dividing by
    // zero. Pending screenshots wait for a frame that is drawn.
    if (w <= 0 || h <= 0) return;
    m_stats = {};
    // Called before the batches are counted; the calls inside plan() then return early.
    prepare();
    m_stats.staticBatches = static_cast<int>(m_batches.size());
    m_gpu->beginFrame(w, h, quality().resolutionScale, m_settings);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    for (Camera* cam : drawOrder()) {
        FramePlan p = plan(*cam, aspect);
        m_stats.cameras++;
        m_stats.culled += p.culled;
        m_gpu->drawCamera(*cam, aspect, p, *this, m_stats);
    }
    m_gpu->endScene();
    if (m_overlay) {
        if (const UIDrawList* list = m_overlay()) m_gpu->drawOverlay(*list, m_stats);
    }
    takeScreenshots();
}

// --- screenshots --------------------------------------------------------------------------------------

bool Renderer::requestScreenshot(const std::string& path) {
    // True means only that the request is queued. The file is written at the end of a drawn frame,
    // and the listener hears how it went.
    if (!m_gpu) return false;
    m_requests.push_back(path);
    return true;
}

// `seconds` is a point on the unscaled clock, not a delay from now; a time already past is taken
// at the next drawn frame.
void Renderer::scheduleScreenshot(double seconds, const std::string& path) {
    m_scheduled.emplace_back(seconds, path);
}

bool Renderer::readFrame(Image& out) { return m_gpu && m_gpu->readFrame(out); }

void Renderer::takeScreenshots() {
    const double now = m_engine->time().unscaledTime();
    for (auto it = m_scheduled.begin(); it != m_scheduled.end();) {
        // The small margin lets a clock that rounding left just short of the time still count as
        // due.
        if (now + 1e-9 >= it->first) {
            m_requests.push_back(it->second);
            it = m_scheduled.erase(it);
        } else {
            ++it;
        }
    }
    if (m_requests.empty()) return;
    Image frame;
    // The frame is read back once and serves all the requests.
    const bool have = readFrame(frame);
    std::vector<uint8_t> rgb;
    if (have) {
        rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
        // Drops the alpha byte, so the picture is opaque whatever the frame's alpha holds: pixel 2
        // goes from bytes 8 to 10 of the source to bytes 6 to 8.
        for (size_t i = 0, n = static_cast<size_t>(frame.width) * frame.height; i < n; i++) {
            rgb[i * 3] = frame.rgba[i * 4];
            rgb[i * 3 + 1] = frame.rgba[i * 4 + 1];
            rgb[i * 3 + 2] = frame.rgba[i * 4 + 2];
        }
    }
    for (const std::string& path : m_requests) {
        // The last argument is the length of a row in bytes, 1920 for a width of 640. If the read
        // failed, nothing is written and each request is reported as failed.
        bool ok = have && stbi_write_png(path.c_str(), frame.width, frame.height, 3, rgb.data(), frame.width * 3) != 0;
        std::string error = ok ? "" : (have ? "cannot write " + path : "the frame could not be read");
        if (!ok) std::fprintf(stderr, "moathouse: screenshot failed: %s\n", error.c_str());
        if (m_screenshotListener) m_screenshotListener(path, ok, error);
    }
    m_requests.clear();
}

}  // namespace moat

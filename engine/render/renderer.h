#pragma once
// The drawing service: a forward renderer for a dark house. Cameras draw by depth (the highest on
// top), opaque things first (static meshes batched by mesh, material and region, so thousands of them
// cost a few hundred draw calls), then blended things sorted back to front, then the UI overlay.
//
// Without a GL context (headless runs, tests) the service keeps its registrations and simulates
// particles, but draws nothing and touches no GL.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/draw_list.h"

namespace moat {

class Window;

struct RenderSettings {
    bool fog = false;
    Vec4 fogColor{0.05f, 0.05f, 0.06f, 1};
    float fogStartDistance = 0.0f;  // linear fog: none before start, all colour from end on
    float fogEndDistance = 300.0f;
    Vec3 ambientLight{0.12f, 0.12f, 0.14f};
    Vec4 skyColor{0.02f, 0.02f, 0.03f, 1};  // what Skybox cameras clear to
    // Scales lit colours (in linear light) before they reach the screen: a dark scene can keep its
    // lamp and ambient values and still read on a small screen.
    float exposure = 1.0f;
    // The player's brightness (1 as made; 2 lifts the dark a lot, 0.5 sinks it), applied to the
    // finished colour of the 3D scene as a power, so black stays black and white stays white. The
    // scenes set only the fields above; this one stays as the player left it.
    float brightness = 1.0f;
};

// The power the brightness puts on an encoded colour (0..1), and that colour after it: shared by the
// renderer and by anything that must show the same curve (the brightness setting's test picture).
inline float brightnessPower(float brightness) { return 1.0f / std::clamp(brightness, 0.25f, 4.0f); }
inline float applyBrightness(float encoded, float brightness) {
    return std::pow(std::clamp(encoded, 0.0f, 1.0f), brightnessPower(brightness));
}

// What a quality level costs. Level 0 (low) lights each object with fewer lights and draws the 3D
// scene at a lower resolution; level 1 (high) uses up to every light the shader holds at full size.
struct QualityLevel {
    int maxLightsPerObject;
    float resolutionScale;
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;  // meshes drawn, batched or not
    int culled = 0;     // draws skipped by the frustum
    int staticBatches = 0;
    long long triangles = 0;
};

// A batch of static mesh renderers sharing mesh, sub-mesh, material and layer in one region.
struct StaticBatch {
    struct Key {
        const Mesh* mesh;
        const Material* material;
        uint32_t subMesh;
        int layer;
        int cx, cy, cz;
        auto operator<=>(const Key&) const = default;
    };
    Key key{};
    MeshPtr mesh;
    MaterialPtr material;
    std::vector<MeshRenderer*> members;
    std::vector<float> instances;  // per member: model matrix (16) and normal matrix (9)
    Bounds bounds;
    uint64_t meshVersion = 0;
    uint64_t version = 0;  // bumped on every rebuild, so the GPU copy follows
    uint64_t id = 0;
    bool dirty = true;
};

// One planned draw of a camera, before any GL: what, with which material and lights, how far.
struct DrawItem {
    enum class Kind { Batch, Single, Particles, Line };
    Kind kind = Kind::Single;
    const StaticBatch* batch = nullptr;
    MeshRenderer* renderer = nullptr;
    ParticleSystem* particles = nullptr;
    LineRenderer* line = nullptr;
    const Mesh* mesh = nullptr;
    SubMesh subMesh;
    const Material* material = nullptr;
    int queue = renderqueue::kGeometry;
    float distance = 0;
    int lights[8] = {};
    int lightCount = 0;
};

struct FramePlan {
    std::vector<DrawItem> items;  // in draw order
    int culled = 0;
};

class Renderer : public Service {
public:
    static constexpr int kMaxLights = 8;
    static constexpr int kSettleFrames = 30;  // frames a moved renderer stays out of the batches
    static constexpr float kBatchCell = 8.0f; // size of a batching region, world units

    // Without a window (or with a window that has no GL context) nothing is drawn.
    explicit Renderer(Window* window = nullptr);
    ~Renderer() override;

    // Late in each phase: particles simulate after lateUpdate moved things, drawing after the UI
    // built its draw list.
    int order() const override { return 1000; }
    void onLateFrame() override;
    void onDraw() override;

    bool hasContext() const { return m_gpu != nullptr; }
    RenderSettings& settings() { return m_settings; }
    const RenderSettings& settings() const { return m_settings; }
    int qualityLevel() const { return m_quality; }
    void setQualityLevel(int level);  // clamped to 0..1
    QualityLevel quality() const;

    // The UI: called after the cameras each drawn frame; null draws no overlay.
    void setOverlay(std::function<const UIDrawList*()> overlay) { m_overlay = std::move(overlay); }

    // Writes the next drawn frame to a PNG file. Returns false if nothing can be drawn (no context).
    bool requestScreenshot(const std::string& path);
    // Takes a screenshot once the run has lasted `seconds` of real time (the unscaled clock).
    void scheduleScreenshot(double seconds, const std::string& path);
    size_t pendingScreenshots() const { return m_requests.size() + m_scheduled.size(); }
    // Called with each file written (or failed, with the reason).
    void setScreenshotListener(std::function<void(const std::string& path, bool ok, const std::string& error)> f) {
        m_screenshotListener = std::move(f);
    }
    // The pixels of the last drawn frame (rows top to bottom); false without a context.
    bool readFrame(Image& out);

    const RenderStats& stats() const { return m_stats; }

    // Registered components.
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return m_renderers; }
    const std::vector<Light*>& lights() const { return m_lights; }
    // Cameras that draw this frame, lowest depth first.
    std::vector<Camera*> drawOrder() const;

    // The CPU half of drawing, usable without a context (tests): brings the static batches up to date
    // and plans what a camera draws, in order.
    void prepare();
    FramePlan plan(const Camera& cam, float aspect);
    size_t staticBatchCount() const { return m_batches.size(); }

    // Engine side, for the components.
    void attach(Camera* c);
    void detach(Camera* c);
    void attach(MeshRenderer* r);
    void detach(MeshRenderer* r);
    void attach(Light* l);
    void detach(Light* l);
    void attach(ParticleSystem* p);
    void detach(ParticleSystem* p);
    void attach(LineRenderer* l);
    void detach(LineRenderer* l);

    // Per-frame light data (world space), indexed by DrawItem::lights.
    struct LightData {
        LightType type;
        Vec3 position;
        Vec3 direction;
        Vec3 color;  // colour times intensity
        float range;
        float cosOuter, cosInner;
    };
    const std::vector<LightData>& frameLights() const { return m_frameLights; }

    struct Gpu;

private:
    void joinBatches(MeshRenderer* r);
    void leaveBatches(MeshRenderer* r);
    void rebuildBatch(StaticBatch& b);
    void gatherLights();
    void pickLights(const Bounds& b, DrawItem& item) const;
    void takeScreenshots();
    // With the "pose" trace asked for: the drawing camera's pose, once a second.
    void tracePose();
    double m_nextPoseTrace = 0;

    Window* m_window = nullptr;
    std::unique_ptr<Gpu> m_gpu;
    RenderSettings m_settings;
    int m_quality = 1;
    std::function<const UIDrawList*()> m_overlay;

    std::vector<Camera*> m_cameras;
    uint64_t m_cameraSerial = 0;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<Light*> m_lights;
    std::vector<ParticleSystem*> m_particles;
    std::vector<LineRenderer*> m_lines;

    std::map<StaticBatch::Key, std::unique_ptr<StaticBatch>> m_batches;
    uint64_t m_nextBatchId = 1;
    std::vector<LightData> m_frameLights;
    uint64_t m_preparedFrame = ~0ull;

    std::vector<std::string> m_requests;
    std::vector<std::pair<double, std::string>> m_scheduled;
    std::function<void(const std::string&, bool, const std::string&)> m_screenshotListener;
    RenderStats m_stats;
};

}  // namespace moat

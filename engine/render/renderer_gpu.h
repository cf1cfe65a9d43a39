#pragma once
// The OpenGL half of the renderer (engine side only): shader programs, the caches of meshes, static
// batches and textures on the GPU, and the passes of a frame. Made only when a context is current.
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace moat {

struct Renderer::Gpu {
    static std::unique_ptr<Gpu> create(std::string& error);
    virtual ~Gpu() = default;

    // Window size in pixels; the 3D scene is drawn at `scale` of it and stretched back in endScene().
    virtual void beginFrame(int width, int height, float scale, const RenderSettings& settings) = 0;
    virtual void drawCamera(const Camera& cam, float aspect, const FramePlan& plan, const Renderer& r,
                            RenderStats& stats) = 0;
    virtual void endScene() = 0;
    virtual void drawOverlay(const UIDrawList& list, RenderStats& stats) = 0;
    virtual bool readFrame(Image& out) = 0;
    virtual void releaseBatch(uint64_t id) = 0;
};

}  // namespace moat

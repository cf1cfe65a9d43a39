/*
 * Registers the line with the Renderer while enabled, and gives bounds-checked access to its
 * points, converting local ones to world space on request.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"

namespace moat {

LineRenderer::~LineRenderer() {
    if (m_service) m_service->detach(this);
}

void LineRenderer::onEnable() {
    if (auto* r = engine().findService<Renderer>()) r->attach(this);
}

void LineRenderer::onDisable() {
    if (m_service) m_service->detach(this);
}

void LineRenderer::setPosition(int i, const Vec3& p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::worldPosition(int i) const {
    // A bad index yields the world origin, which looks the same as a real point there.
    if (i < 0 || i >= positionCount()) return Vec3(0);
    const Vec3& p = positions[static_cast<size_t>(i)];
    return useWorldSpace ? p : transform().transformPoint(p);
}

}  // namespace moat

/*
 * Keeps a light registered with the Renderer while it is enabled, and exposes its numeric fields
 * by name. Setter and getter share one lookup, so a name added there works for both.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace moat {

Light::~Light() {
    if (m_service) m_service->detach(this);
}

void Light::onEnable() {
    if (auto* r = engine().findService<Renderer>()) r->attach(this);
}

void Light::onDisable() {
    if (m_service) m_service->detach(this);
}

namespace {
float* lightField(Light& l, std::string_view name) {
    if (name == "Light.intensity") return &l.intensity;
    if (name == "Light.range") return &l.range;
    if (name == "Light.spotAngle") return &l.spotAngle;
    if (name == "Light.color.r") return &l.color.r;
    if (name == "Light.color.g") return &l.color.g;
    if (name == "Light.color.b") return &l.color.b;
    // Both callers turn null into false, leaving the light or the caller's value untouched.
    return nullptr;
}
}  // namespace

bool Light::setFloatProperty(std::string_view name, float value) {
    float* f = lightField(*this, name);
    if (!f) return false;
    *f = value;
    return true;
}

bool Light::getFloatProperty(std::string_view name, float& value) const {
    // The cast is only for sharing the lookup; the field is just read.
    float* f = lightField(const_cast<Light&>(*this), name);
    if (!f) return false;
    value = *f;
    return true;
}

}  // namespace moat
